#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <memory>

namespace mera {

// What a file held when the records last agreed with it: its size, a hash of its bytes, and when it was last
// written (only to spare reading it again when nothing has touched it).
struct FileIdentity {
    qint64 size = -1; // -1: no file
    quint64 hash = 0;
    QDateTime modified;

    bool isFile() const { return size >= 0; }
    // Same bytes; the time is not part of what a file is.
    bool sameContent(const FileIdentity& other) const { return size == other.size && hash == other.hash; }
    QString toText() const; // "<size>:<hash in hex>"
    static FileIdentity fromText(const QString& text, bool* ok);

    static FileIdentity ofBytes(QByteArrayView bytes);
    // Reads the file; an identity with no file when it cannot be read.
    static FileIdentity ofFile(const QString& path);
    // True when the file on disk no longer holds what known describes: another size, or another time and other
    // bytes. A file that has gone counts as changed.
    static bool changedOnDisk(const QString& path, const FileIdentity& known);
};

// Hashes bytes handed over in pieces, as FileIdentity::ofBytes does the whole.
class ContentHasher {
public:
    ContentHasher();
    ~ContentHasher();
    void add(QByteArrayView bytes);
    FileIdentity identity() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
    qint64 m_size = 0;
};

} // namespace mera
