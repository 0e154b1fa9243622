#include "windows/ui/RecordFindModel.h"

#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "windows/FieldOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mera {

namespace {
// Enough texts for typing a word and taking it back; each is one bit a record.
constexpr int kTextsKept = 32;
// Below this many records a search is quicker than starting a thread.
constexpr int kRowsForTwoThreads = 100000;

constexpr bool isShownField(int field)
{
    for (const auto& shown : RecordTableModel::kShown) {
        if (int(shown.field) == field)
            return true;
    }
    return false;
}

// Whether each field of a line is shown, and the last one that is.
constexpr std::array<bool, RecordRows::kFields> kIsShown = [] {
    std::array<bool, RecordRows::kFields> shown{};
    for (int field = 0; field < RecordRows::kFields; ++field)
        shown[size_t(field)] = isShownField(field);
    return shown;
}();
constexpr int kLastShown = [] {
    int last = 0;
    for (int field = 0; field < RecordRows::kFields; ++field) {
        if (kIsShown[size_t(field)])
            last = field;
    }
    return last;
}();

// 0x80 in each byte of x that is zero, nothing in the others.
constexpr quint64 zeroBytes(quint64 x)
{
    constexpr quint64 kLow = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & kLow) + kLow) | x | kLow);
}

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}
} // namespace

RecordFindModel::RecordFindModel(RecordTableModel* source, QObject* parent)
    : QAbstractTableModel(parent)
    , m_records(source)
{
    // Whatever changes the records makes the kept results stale: the shown rows are made again at once.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &RecordFindModel::sourceAboutToChange);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &RecordFindModel::sourceAboutToChange);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &RecordFindModel::sourceAboutToChange);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RecordFindModel::sourceAboutToChange);
    connect(source, &QAbstractItemModel::modelReset, this, &RecordFindModel::sourceChanged);
    connect(source, &QAbstractItemModel::layoutChanged, this, &RecordFindModel::sourceChanged);
    connect(source, &QAbstractItemModel::rowsInserted, this, &RecordFindModel::sourceChanged);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &RecordFindModel::sourceChanged);
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) {
                    sourceAboutToChange();
                    sourceChanged();
                } else if (rowCount() > 0) {
                    Q_EMIT dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()), roles);
                }
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    Q_EMIT headerDataChanged(orientation, first, last);
                else if (rowCount() > 0)
                    Q_EMIT headerDataChanged(orientation, 0, rowCount() - 1);
            });
}

void RecordFindModel::sourceAboutToChange()
{
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void RecordFindModel::sourceChanged()
{
    forgetRecords();
    orderRows();
    pickRows();
    if (m_resetting) {
        m_resetting = false;
        endResetModel();
    }
}

void RecordFindModel::forgetRecords()
{
    m_found.clear();
    m_rankedColumn = -1;
}

void RecordFindModel::setFindText(const QString& text)
{
    if (text == m_text)
        return;
    // One reset rather than a signal per run of rows that comes or goes: at a million records a
    // scattered result would otherwise send the view thousands of removals.
    beginResetModel();
    m_text = text;
    pickRows();
    endResetModel();
}

void RecordFindModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= RecordTableModel::ColumnCount)
        column = -1;
    if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selected and current cells stay on their records.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> records;
    records.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        records.push_back(sourceRow(index.row()));
    m_sortColumn = column;
    m_sortOrder = order;
    orderRows();
    pickRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = rowOfSource(records[size_t(i)]);
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int RecordFindModel::rowOfSource(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= m_records->rowCount())
        return -1;
    if (m_identity)
        return sourceRow;
    if (m_rowOfSource.empty()) {
        m_rowOfSource.assign(size_t(m_records->rowCount()), -1);
        for (size_t row = 0; row < m_rows.size(); ++row)
            m_rowOfSource[size_t(m_rows[row])] = int(row);
    }
    return m_rowOfSource[size_t(sourceRow)];
}

int RecordFindModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_identity ? m_records->rowCount() : int(m_rows.size());
}

int RecordFindModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RecordTableModel::ColumnCount;
}

QVariant RecordFindModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_records->data(m_records->index(sourceRow(index.row()), index.column()), role);
}

QVariant RecordFindModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return m_records->headerData(section, orientation, role);
    if (section < 0 || section >= rowCount())
        return {};
    return m_records->headerData(sourceRow(section), orientation, role);
}

bool RecordFindModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    return orientation == Qt::Horizontal && m_records->setHeaderData(section, orientation, value, role);
}

bool RecordFindModel::latin1Text(int row, int column, QByteArrayView& text) const
{
    return row >= 0 && row < rowCount() && m_records->latin1Text(sourceRow(row), column, text);
}

bool RecordFindModel::latin1Row(int row, QByteArrayView* texts, int columns) const
{
    return row >= 0 && row < rowCount() && m_records->latin1Row(sourceRow(row), texts, columns);
}

void RecordFindModel::pickRows()
{
    m_rowOfSource.clear();
    const Bits* shown = m_text.isEmpty() ? nullptr : &matches();
    m_identity = !shown && m_sortColumn < 0;
    if (m_identity) {
        std::vector<int>().swap(m_rows);
        return;
    }
    const int records = m_records->rowCount();
    size_t count = size_t(records);
    if (shown) {
        count = 0;
        for (const quint64 word : shown->words)
            count += size_t(std::popcount(word));
    }
    m_rows.resize(count);
    int* out = m_rows.data();
    if (m_sortColumn < 0) {
        for (size_t w = 0; w < shown->words.size(); ++w) {
            for (quint64 bits = shown->words[w]; bits; bits &= bits - 1)
                *out++ = int(w * 64 + size_t(std::countr_zero(bits)));
        }
    } else {
        for (const int record : m_order) {
            if (!shown || shown->test(record))
                *out++ = record;
        }
    }
}

const RecordFindModel::Bits& RecordFindModel::matches()
{
    const int rows = m_records->rowCount();
    auto known = m_found.constFind(m_text);
    if (known != m_found.constEnd() && known->rows == rows)
        return *known;

    // A row without a text shown before holds no longer text that contains it: only the rows that the
    // longest such text found need searching.
    const Bits* within = nullptr;
    qsizetype longest = 0;
    for (auto it = m_found.constBegin(); it != m_found.constEnd(); ++it) {
        if (it.key().size() > longest && it->rows == rows && m_text.contains(it.key(), Qt::CaseInsensitive)) {
            within = &*it;
            longest = it.key().size();
        }
    }
    Bits found;
    found.rows = rows;
    found.words.assign((size_t(rows) + 63) / 64, 0);
    if (rows > 0 && !m_text.contains(u'\t')) // no field holds a tab
        search(found, within);
    if (m_found.size() >= kTextsKept)
        m_found.clear();
    return *m_found.insert(m_text, std::move(found));
}

void RecordFindModel::search(Bits& found, const Bits* within) const
{
    const Finder finder(m_text);
    const ByteFinder bytes(m_text);
    const int rows = found.rows;
    if (!bytes.usable()) {
        for (int row = 0; row < rows; ++row) {
            if ((!within || within->test(row)) && decodedRowShows(row, finder))
                found.set(row);
        }
        return;
    }
    // The records' own bytes, a line after another; those kept in UTF-16 are decoded after, here.
    const RecordRows& records = m_records->store()->rows();
    const auto searchLines = [&](int first, int last, std::vector<int>& wide) {
        records.forEachLine(first, last, [&](int row, const char* line, const quint32* ends, int fields) {
            if (within && !within->test(row))
                return;
            if (!line)
                wide.push_back(row);
            else if (bytes.lineShows(line, ends, fields))
                found.set(row);
        });
    };
    // A large set in two halves at once, each setting bits of its own words.
    const int half = rows >= kRowsForTwoThreads && std::thread::hardware_concurrency() > 1 ? rows / 2 / 64 * 64 : rows;
    std::vector<int> wide, wideAfter;
    std::jthread second; // joined also when this thread throws
    if (half < rows)
        second = std::jthread(searchLines, half, rows, std::ref(wideAfter));
    searchLines(0, half, wide);
    if (second.joinable())
        second.join();
    wide.insert(wide.end(), wideAfter.begin(), wideAfter.end());
    for (const int row : wide) {
        if (decodedRowShows(row, finder))
            found.set(row);
    }
}

RecordFindModel::Finder::Finder(const QString& text)
    : m_text(text)
    , m_matcher(text, Qt::CaseInsensitive)
{
    // An ASCII first character has no case forms but its upper and lower one (bar k and s, which have a
    // third), so the fast search for one character can look for both.
    const QChar first = text.isEmpty() ? QChar() : text.front();
    m_quick = first.unicode() > 0 && first.unicode() < 0x80 && !QStringLiteral("kKsS").contains(first);
    m_lower = first.toLower();
    m_upper = first.toUpper();
}

qsizetype RecordFindModel::Finder::indexIn(QStringView line, qsizetype from) const
{
    if (!m_quick)
        return m_matcher.indexIn(line, from);
    const qsizetype last = line.size() - m_text.size();
    qsizetype lower = -2, upper = -2; // next place of each case form at or after `from`; -2 not looked for
    while (from <= last) {
        if (lower != -1 && lower < from)
            lower = line.indexOf(m_lower, from);
        if (m_upper == m_lower)
            upper = -1;
        else if (upper != -1 && upper < from)
            upper = line.indexOf(m_upper, from);
        const qsizetype at = lower < 0 ? upper : (upper < 0 ? lower : std::min(lower, upper));
        if (at < 0 || at > last)
            return -1;
        if (line.mid(at, m_text.size()).compare(m_text, Qt::CaseInsensitive) == 0)
            return at;
        from = at + 1;
    }
    return -1;
}

RecordFindModel::ByteFinder::ByteFinder(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return;
        m_lower += char(c.toLower().unicode());
    }
    m_usable = !m_lower.isEmpty();
    if (!m_usable)
        return;
    // A byte ORed with 0x20 equals a lower-case letter only when it is that letter in either case.
    constexpr quint64 kEach = 0x0101010101010101ULL;
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? kEach * 0x20 : 0; };
    m_first = kEach * uchar(m_lower.front());
    m_firstFold = fold(m_lower.front());
    m_last = kEach * uchar(m_lower.back());
    m_lastFold = fold(m_lower.back());
}

bool RecordFindModel::ByteFinder::matchesAt(const char* p, qsizetype from, qsizetype to) const
{
    for (qsizetype i = from; i < to; ++i) {
        if (asciiLower(p[i]) != m_lower[i])
            return false;
    }
    return true;
}

qsizetype RecordFindModel::ByteFinder::indexIn(const char* line, qsizetype size, qsizetype from) const
{
    // Windows-1252 has no character outside ASCII whose case forms include an ASCII one, so an ASCII text is
    // found in the bytes as in the decoded line. Eight places at a time: a place is looked at closely only
    // when its first and last characters both match. The last eight places end at the line's end, with the
    // places already looked at masked off, so nothing past the line is read.
    const qsizetype n = m_lower.size();
    const qsizetype lastStart = size - n;
    const auto candidates = [&](qsizetype at) {
        quint64 first, last;
        std::memcpy(&first, line + at, 8);
        std::memcpy(&last, line + at + n - 1, 8);
        return zeroBytes((first | m_firstFold) ^ m_first) & zeroBytes((last | m_lastFold) ^ m_last);
    };
    const auto firstMatch = [&](qsizetype at, quint64 places) -> qsizetype {
        for (; places; places &= places - 1) {
            const qsizetype place = at + (std::countr_zero(places) >> 3);
            if (matchesAt(line + place, 1, n - 1))
                return place;
        }
        return -1;
    };
    qsizetype p = from;
#if defined(__SSE2__)
    // Sixteen places at a time where the processor can, the same way.
    const __m128i first = _mm_set1_epi8(char(m_first)), firstFold = _mm_set1_epi8(char(m_firstFold));
    const __m128i last = _mm_set1_epi8(char(m_last)), lastFold = _mm_set1_epi8(char(m_lastFold));
    for (; p + 15 <= lastStart; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + p + n - 1));
        auto places = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFold), first),
                                                               _mm_cmpeq_epi8(_mm_or_si128(b, lastFold), last))));
        for (; places; places &= places - 1) {
            const qsizetype place = p + std::countr_zero(places);
            if (matchesAt(line + place, 1, n - 1))
                return place;
        }
    }
#endif
    for (; p + 7 <= lastStart; p += 8) {
        if (const quint64 places = candidates(p)) {
            if (const qsizetype hit = firstMatch(p, places); hit >= 0)
                return hit;
        }
    }
    if (p > lastStart)
        return -1;
    if (lastStart >= 7) {
        const qsizetype at = lastStart - 7;
        return firstMatch(at, candidates(at) & (~quint64(0) << (8 * (p - at))));
    }
    for (; p <= lastStart; ++p) {
        if (matchesAt(line + p, 0, n))
            return p;
    }
    return -1;
}

bool RecordFindModel::ByteFinder::lineShows(const char* line, const quint32* ends, int fields) const
{
    // Only as far as the last shown field. A hit lies within one field, as no field holds a tab and neither
    // does the text; after a hit in a field not shown the search goes on at the next field.
    const int last = std::min(fields, kLastShown + 1) - 1;
    const qsizetype size = ends[last];
    qsizetype from = 0;
    int field = 0;
    while (true) {
        const qsizetype hit = indexIn(line, size, from);
        if (hit < 0)
            return false;
        while (qsizetype(ends[field]) <= hit)
            ++field;
        if (kIsShown[size_t(field)])
            return true;
        from = qsizetype(ends[field]) + 1;
    }
}

bool RecordFindModel::decodedRowShows(int row, const Finder& finder) const
{
    // One decoded line a record rather than eight fields; a hit counts when it lies in a shown field.
    const QString line = m_records->store()->line(row);
    qsizetype from = 0;
    int field = 0;
    qsizetype scanned = 0;
    while (true) {
        const qsizetype hit = finder.indexIn(line, from);
        if (hit < 0)
            return false;
        for (; scanned < hit; ++scanned) {
            if (line.at(scanned) == u'\t')
                ++field;
        }
        if (isShownField(field))
            return true;
        from = hit + 1;
    }
}

void RecordFindModel::orderRows()
{
    if (m_sortColumn < 0) {
        std::vector<int>().swap(m_order);
        return;
    }
    const int rows = m_records->rowCount();
    if (m_rankedColumn != m_sortColumn || int(m_rank.size()) != rows)
        rankRows(m_sortColumn);
    // Records in order of their places, those of one place in the file's order (either way round).
    std::vector<int> starts(size_t(m_rankCount) + 1, 0);
    const bool down = m_sortOrder == Qt::DescendingOrder;
    const auto place = [&](int row) { return down ? m_rankCount - 1 - m_rank[size_t(row)] : m_rank[size_t(row)]; };
    for (int row = 0; row < rows; ++row)
        ++starts[size_t(place(row)) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    m_order.resize(size_t(rows));
    for (int row = 0; row < rows; ++row)
        m_order[size_t(starts[size_t(place(row))]++)] = row;
}

void RecordFindModel::rankRows(int column)
{
    // The column's texts are read once and compared once here; a key typed into the find box then reads
    // the shown rows off the order without comparing anything.
    const int field = int(RecordTableModel::kShown[size_t(column)].field);
    const int rows = m_records->rowCount();
    QStringList texts;
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row)
        texts << m_records->store()->field(row, field);
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compareFieldTexts(field, texts.at(a), texts.at(b)) < 0; });
    m_rank.assign(size_t(rows), 0);
    int place = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compareFieldTexts(field, texts.at(order[i - 1]), texts.at(order[i])) != 0)
            ++place;
        m_rank[size_t(order[i])] = place;
    }
    m_rankCount = rows > 0 ? place + 1 : 0;
    m_rankedColumn = column;
}

} // namespace mera
