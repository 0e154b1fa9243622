#include "records/RecordKey.h"

#include "records/Cp1252.h"

#include <array>

namespace mera {

namespace {
// Each Windows-1252 byte as the UTF-16 unit its character folds to; 0 where the fold is not one unit.
struct FoldTable {
    std::array<char16_t, 256> unit{};
    FoldTable()
    {
        for (int b = 0; b < 256; ++b) {
            const QString folded = fromCp1252(QByteArray(1, char(b))).toCaseFolded();
            unit[size_t(b)] = folded.size() == 1 ? folded[0].unicode() : 0;
        }
    }
};

const FoldTable& foldTable()
{
    static const FoldTable table;
    return table;
}

// Folded units packed four to a word, each word stirred in; the length closes the key.
class KeyHasher {
public:
    void add(char16_t unit)
    {
        m_word = (m_word << 16) | unit;
        if (++m_count % 4 == 0) {
            m_hash = (m_hash ^ m_word) * 0x9E3779B97F4A7C15ULL;
            m_hash ^= m_hash >> 29;
            m_word = 0;
        }
    }
    // Four units at once, the hasher at a word boundary.
    void addWord(quint64 word)
    {
        m_hash = (m_hash ^ word) * 0x9E3779B97F4A7C15ULL;
        m_hash ^= m_hash >> 29;
        m_count += 4;
    }
    quint64 result() const
    {
        quint64 h = (m_hash ^ m_word) + m_count * 0xD6E8FEB86659FD93ULL;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
        return h ^ (h >> 31);
    }

private:
    quint64 m_hash = 0x243F6A8885A308D3ULL;
    quint64 m_word = 0;
    quint64 m_count = 0;
};
} // namespace

quint64 foldedKey(QByteArrayView cp1252Line)
{
    const FoldTable& table = foldTable();
    KeyHasher hasher;
    const auto* p = reinterpret_cast<const uchar*>(cp1252Line.data());
    const qsizetype size = cp1252Line.size();
    qsizetype i = 0;
    // Four bytes at a time make one word of the key, as four single units would.
    for (; i + 4 <= size; i += 4) {
        const char16_t a = table.unit[p[i]], b = table.unit[p[i + 1]], c = table.unit[p[i + 2]],
                       d = table.unit[p[i + 3]];
        if (!a || !b || !c || !d)
            return foldedKey(fromCp1252(cp1252Line.toByteArray()));
        hasher.addWord((quint64(a) << 48) | (quint64(b) << 32) | (quint64(c) << 16) | d);
    }
    for (; i < size; ++i) {
        const char16_t unit = table.unit[p[i]];
        if (unit == 0)
            return foldedKey(fromCp1252(cp1252Line.toByteArray()));
        hasher.add(unit);
    }
    return hasher.result();
}

quint64 foldedKey(const QString& line)
{
    const QString folded = line.toCaseFolded();
    KeyHasher hasher;
    for (const QChar c : folded)
        hasher.add(c.unicode());
    return hasher.result();
}

} // namespace mera
