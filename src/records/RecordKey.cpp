#include "records/RecordKey.h"

#include "records/Cp1252.h"
#include "records/TextFile.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mera {

namespace {
// Each Windows-1252 byte's folded character as the byte that holds it, with kByte set; 0 where the fold
// is not a character the code page holds.
struct FoldTable {
    static constexpr quint16 kByte = 0x100;
    std::array<quint16, 256> fold{};
    std::array<char16_t, 256> unit{}; // the character each byte stands for

    FoldTable()
    {
        for (int b = 0; b < 256; ++b)
            unit[size_t(b)] = fromCp1252(QByteArray(1, char(b))).at(0).unicode();
        for (int b = 0; b < 256; ++b) {
            const QString folded = QString(QChar(unit[size_t(b)])).toCaseFolded();
            const int to = folded.size() == 1 ? byteOf(folded[0].unicode()) : -1;
            fold[size_t(b)] = to < 0 ? 0 : quint16(kByte | to);
        }
    }

    // The byte that holds the character, or -1.
    int byteOf(char16_t c) const
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return c;
        for (int b = 0x80; b < 0xA0; ++b) {
            if (unit[size_t(b)] == c)
                return b;
        }
        return -1;
    }
};

const FoldTable& foldTable()
{
    static const FoldTable table;
    return table;
}

// The high and low halves of the full product, folded together: a fast mixer of a word.
inline quint64 foldedProduct(quint64 a, quint64 b)
{
#ifdef __SIZEOF_INT128__
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return quint64(p) ^ quint64(p >> 64);
#else
    const quint64 aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const quint64 ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const quint64 mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    const quint64 lo = (mid << 32) | (ll & 0xFFFFFFFFu);
    const quint64 hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    return lo ^ hi;
#endif
}

// Sixteen bytes at a time in two lanes that do not wait on each other; the length closes the key.
class KeyHasher {
public:
    void add(quint64 first, quint64 second)
    {
        m_a = foldedProduct(m_a ^ first, 0x9E3779B97F4A7C15ULL);
        m_b = foldedProduct(m_b ^ second, 0xC2B2AE3D27D4EB4FULL);
    }
    quint64 result(quint64 length) const
    {
        quint64 h = foldedProduct(m_a ^ length, 0x165667B19E3779F9ULL) ^ m_b;
        h = foldedProduct(h, 0xD6E8FEB86659FD93ULL);
        h ^= h >> 31;
        return h ? h : 1;
    }

private:
    quint64 m_a = 0x243F6A8885A308D3ULL;
    quint64 m_b = 0x13198A2E03707344ULL;
};

inline void addBytes(KeyHasher& hasher, const uchar* sixteen)
{
    quint64 first, second;
    std::memcpy(&first, sixteen, 8);
    std::memcpy(&second, sixteen + 8, 8);
    hasher.add(first, second);
}

// Folds up to sixteen bytes into out (the rest zero); false when a byte's fold is outside the code page.
inline bool foldBytes(const uchar* p, qsizetype n, uchar* out)
{
    const FoldTable& table = foldTable();
    std::memset(out, 0, 16);
    for (qsizetype i = 0; i < n; ++i) {
        const quint16 f = table.fold[p[i]];
        if (!f)
            return false;
        out[i] = uchar(f);
    }
    return true;
}

// The key of folded text held in UTF-16: four units to a word.
quint64 unitKey(const QString& folded)
{
    KeyHasher hasher;
    const auto* u = reinterpret_cast<const char16_t*>(folded.constData());
    const qsizetype n = folded.size();
    qsizetype i = 0;
    quint64 words[2];
    for (; i + 8 <= n; i += 8) {
        std::memcpy(words, u + i, 16);
        hasher.add(words[0], words[1]);
    }
    if (i < n) {
        words[0] = words[1] = 0;
        std::memcpy(words, u + i, size_t(n - i) * 2);
        hasher.add(words[0], words[1]);
    }
    return hasher.result(quint64(n) | (quint64(1) << 63));
}
} // namespace

quint64 foldedKey(QByteArrayView cp1252Line)
{
    KeyHasher hasher;
    const auto* p = reinterpret_cast<const uchar*>(cp1252Line.data());
    const qsizetype size = cp1252Line.size();
    qsizetype i = 0;
    alignas(16) uchar folded[16];
    for (; i + 16 <= size; i += 16) {
#if defined(__SSE2__)
        // Plain ASCII, the usual case: capitals to small letters sixteen at a time.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(v) == 0) {
            const __m128i capital =
                _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('Z' + 1)));
            _mm_store_si128(reinterpret_cast<__m128i*>(folded),
                            _mm_add_epi8(v, _mm_and_si128(capital, _mm_set1_epi8(0x20))));
            addBytes(hasher, folded);
            continue;
        }
#endif
        if (!foldBytes(p + i, 16, folded))
            return foldedKey(fromCp1252(cp1252Line.toByteArray()));
        addBytes(hasher, folded);
    }
    if (i < size) {
        if (!foldBytes(p + i, size - i, folded))
            return foldedKey(fromCp1252(cp1252Line.toByteArray()));
        addBytes(hasher, folded);
    }
    return hasher.result(quint64(size));
}

quint64 foldedKey(const QString& line)
{
    // Folded text the code page can hold is keyed by its bytes, as a record kept in the code page is.
    const QString folded = line.toCaseFolded();
    const FoldTable& table = foldTable();
    QByteArray bytes(folded.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const int b = table.byteOf(folded[i].unicode());
        if (b < 0)
            return unitKey(folded);
        bytes[i] = char(b);
    }
    return foldedKey(QByteArrayView(bytes));
}

KeyCounts::~KeyCounts() = default;

void KeyCounts::Free::operator()(Slot* slots) const
{
    std::free(slots);
}

void KeyCounts::reset(qsizetype n)
{
    m_slots.reset();
    m_capacity = 0;
    m_shift = 64;
    m_used = 0;
    m_more.clear();
    if (n <= 0)
        return;
    // At most two thirds full.
    size_t capacity = 16;
    int shift = 60;
    while (capacity * 2 < size_t(n) * 3) {
        capacity *= 2;
        --shift;
    }
    const size_t bytes = capacity * sizeof(Slot);
    void* memory = nullptr;
    if (qsizetype(bytes) >= kLargeBuffer) {
        // A large table is touched all over as it fills: large pages spare a fault for every few keys.
        memory = std::aligned_alloc(kLargePage, (bytes + kLargePage - 1) & ~(kLargePage - 1));
        if (memory) {
            preferLargePages(memory, qsizetype(bytes));
            std::memset(memory, 0, bytes);
        }
    } else {
        memory = std::calloc(capacity, sizeof(Slot));
    }
    if (!memory)
        throw std::bad_alloc();
    m_slots.reset(static_cast<Slot*>(memory));
    m_capacity = capacity;
    m_shift = shift;
}

size_t KeyCounts::find(quint64 id) const
{
    size_t at = home(id);
    while (m_slots[at] && (m_slots[at] & ~kCount) != id)
        at = (at + 1) & (m_capacity - 1);
    return at;
}

void KeyCounts::grow()
{
    KeyCounts bigger;
    bigger.reset(qsizetype(std::max<size_t>(m_used * 2, 16)));
    for (size_t i = 0; i < m_capacity; ++i) {
        if (m_slots[i])
            bigger.m_slots[bigger.find(m_slots[i] & ~kCount)] = m_slots[i];
    }
    bigger.m_used = m_used;
    bigger.m_more = std::move(m_more);
    *this = std::move(bigger);
}

void KeyCounts::add(quint64 key)
{
    if ((m_used + 1) * 3 > m_capacity * 2)
        grow();
    const quint64 id = idOf(key);
    Slot& s = m_slots[find(id)];
    if (!s) {
        s = id | 1;
        ++m_used;
    } else if ((s & kCount) == kCount) {
        ++m_more[id];
    } else {
        ++s;
    }
}

int KeyCounts::count(quint64 key) const
{
    if (!m_capacity)
        return 0;
    const quint64 id = idOf(key);
    const Slot s = m_slots[find(id)];
    const int n = int(s & kCount);
    return n == int(kCount) ? n + m_more.value(id) : n;
}

void KeyCounts::remove(quint64 key)
{
    if (!m_capacity)
        return;
    const quint64 id = idOf(key);
    size_t at = find(id);
    Slot& s = m_slots[at];
    if (!s)
        return;
    if ((s & kCount) == kCount) {
        const auto more = m_more.find(id);
        if (more != m_more.end()) {
            if (--*more == 0)
                m_more.erase(more);
            return;
        }
    }
    if (--s & kCount)
        return;
    // The keys after it in its run move back, so that no search stops short at the gap.
    const size_t mask = m_capacity - 1;
    size_t gap = at;
    for (size_t next = (gap + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
        const size_t want = home(m_slots[next] & ~kCount);
        // The key may fill the gap when its home does not lie after the gap on the way to where it is.
        if (((next - want) & mask) >= ((next - gap) & mask)) {
            m_slots[gap] = m_slots[next];
            gap = next;
        }
    }
    m_slots[gap] = 0;
    --m_used;
}

} // namespace mera
