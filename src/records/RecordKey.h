#pragma once

#include <QByteArrayView>
#include <QHash>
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
    // A slot is one word: the key's top 56 bits, and below them how many records have it (up to 255; the
    // rest are counted in m_more). 0 is an empty slot.
    using Slot = quint64;
    static constexpr quint64 kCount = 0xFF;
    static quint64 idOf(quint64 key) { return key & ~kCount ? key & ~kCount : kCount + 1; }
    struct Free {
        void operator()(Slot* slots) const;
    };
    void grow();
    size_t home(quint64 id) const { return size_t((id * 0x9E3779B97F4A7C15ULL) >> m_shift); }
    size_t find(quint64 id) const; // the slot holding id, or the empty slot where it would go

    std::unique_ptr<Slot[], Free> m_slots;
    size_t m_capacity = 0; // a power of two
    int m_shift = 64;
    size_t m_used = 0;
    QHash<quint64, int> m_more; // counts past 255, by id
};

} // namespace mera
