#include "records/FileIdentity.h"

#include "records/TextFile.h"

#include <QFileInfo>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace mera {

struct ContentHasher::State {
    XXH3_state_t xxh;
};

ContentHasher::ContentHasher()
    : m_state(std::make_unique<State>())
{
    XXH3_64bits_reset(&m_state->xxh);
}

ContentHasher::~ContentHasher() = default;

void ContentHasher::add(QByteArrayView bytes)
{
    XXH3_64bits_update(&m_state->xxh, bytes.data(), size_t(bytes.size()));
    m_size += bytes.size();
}

FileIdentity ContentHasher::identity() const
{
    FileIdentity id;
    id.size = m_size;
    id.hash = XXH3_64bits_digest(&m_state->xxh);
    return id;
}

QString FileIdentity::toText() const
{
    return QString::number(size) + u':' + QString::number(hash, 16);
}

FileIdentity FileIdentity::fromText(const QString& text, bool* ok)
{
    FileIdentity id;
    const qsizetype colon = text.indexOf(u':');
    bool sizeOk = false, hashOk = false;
    if (colon > 0) {
        id.size = text.left(colon).toLongLong(&sizeOk);
        id.hash = text.mid(colon + 1).toULongLong(&hashOk, 16);
    }
    *ok = sizeOk && hashOk && id.size >= 0;
    if (!*ok)
        id = FileIdentity();
    return id;
}

FileIdentity FileIdentity::ofBytes(QByteArrayView bytes)
{
    FileIdentity id;
    id.size = bytes.size();
    id.hash = XXH3_64bits(bytes.data(), size_t(bytes.size()));
    return id;
}

FileIdentity FileIdentity::ofFile(const QString& path)
{
    const QFileInfo info(path);
    QByteArray bytes;
    if (!info.isFile() || !readTextFileBytes(path, bytes))
        return {};
    FileIdentity id = ofBytes(bytes);
    id.modified = info.lastModified();
    return id;
}

bool FileIdentity::changedOnDisk(const QString& path, const FileIdentity& known)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return known.isFile();
    if (!known.isFile() || info.size() != known.size)
        return true;
    if (known.modified.isValid() && info.lastModified() == known.modified)
        return false;
    return !ofFile(path).sameContent(known);
}

} // namespace mera
