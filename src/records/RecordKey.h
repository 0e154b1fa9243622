#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace mera {

// A 64-bit hash of a record's line with case folded away, so that two lines that are the same record
// ignoring case have the same key. Computed straight from the Windows-1252 bytes a record is kept in,
// without making a folded copy; equal keys still need the lines compared, as unequal lines may share one.
// Never 0.
quint64 foldedKey(QByteArrayView cp1252Line);
quint64 foldedKey(const QString& line);

// How many records have each key: the duplicate index. One open-addressed table sized once for a whole
// file, so that indexing a large set is one pass with no rehashing.
class KeyCounts {
public:
    KeyCounts() = default;
    KeyCounts(KeyCounts&&) noexcept = default;
    KeyCounts& operator=(KeyCounts&&) noexcept = default;
    ~KeyCounts();

    // Empty, with room for n keys.
    void reset(qsizetype n = 0);
    void add(quint64 key);
    void remove(quint64 key); // one of them; nothing when none is held
    int count(quint64 key) const;

private:
    struct Slot {
        quint64 key; // 0: empty
        quint32 count;
    };
    struct Free {
        void operator()(Slot* slots) const;
    };
    void grow();
    size_t home(quint64 key) const { return size_t((key * 0x9E3779B97F4A7C15ULL) >> m_shift); }

    std::unique_ptr<Slot[], Free> m_slots;
    size_t m_capacity = 0; // a power of two
    int m_shift = 64;
    size_t m_used = 0;
};

} // namespace mera
