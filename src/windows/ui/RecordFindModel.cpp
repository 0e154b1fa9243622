#include "windows/ui/RecordFindModel.h"

#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "windows/FieldOrder.h"

#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace mera {

namespace {
// Enough texts for typing a word and taking it back; each is one bit a record.
constexpr int kTextsKept = 32;

constexpr bool isShownField(int field)
{
    for (const auto& shown : RecordTableModel::kShown) {
        if (int(shown.field) == field)
            return true;
    }
    return false;
}
} // namespace

RecordFindModel::RecordFindModel(RecordTableModel* source, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_records(source)
{
    setSourceModel(source);
    // Whatever changes the records makes the kept results stale; they are made again when next asked for.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &RecordFindModel::forgetRecords);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &RecordFindModel::forgetRecords);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RecordFindModel::forgetRecords);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &RecordFindModel::forgetRecords);
    connect(source, &QAbstractItemModel::dataChanged, this, &RecordFindModel::forgetRecords);
}

void RecordFindModel::forgetRecords()
{
    m_found.clear();
    m_shown = nullptr;
    m_rankedColumn = -1;
}

void RecordFindModel::setFindText(const QString& text)
{
    if (text == m_text)
        return;
    // One reset rather than a signal per run of rows that comes or goes: at 100 000 records a
    // scattered result would otherwise send the view thousands of removals.
    beginResetModel();
    m_text = text;
    m_shown = nullptr;
    endResetModel();
}

void RecordFindModel::sort(int column, Qt::SortOrder order)
{
    m_rankedColumn = -1;
    QSortFilterProxyModel::sort(column, order);
}

bool RecordFindModel::latin1Text(int row, int column, QByteArrayView& text) const
{
    const QModelIndex source = mapToSource(index(row, column));
    return source.isValid() && m_records->latin1Text(source.row(), column, text);
}

bool RecordFindModel::latin1Row(int row, QByteArrayView* texts, int columns) const
{
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() && m_records->latin1Row(source.row(), texts, columns);
}

bool RecordFindModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (m_text.isEmpty())
        return true;
    const Bits& found = matches();
    return sourceRow < int(found.size()) && found[size_t(sourceRow)];
}

const RecordFindModel::Bits& RecordFindModel::matches() const
{
    const int rows = m_records->store()->count();
    // Asked once a row while the view's rows are made: the answer for the text in use is kept at hand.
    if (m_shown && int(m_shown->size()) == rows)
        return *m_shown;
    auto known = m_found.constFind(m_text);
    if (known != m_found.constEnd() && int(known->size()) == rows) {
        m_shown = &*known;
        return *known;
    }

    // A row without a text shown before holds no longer text that contains it: only the rows that the
    // longest such text found need searching.
    const Bits* within = nullptr;
    qsizetype longest = 0;
    for (auto it = m_found.constBegin(); it != m_found.constEnd(); ++it) {
        if (it.key().size() > longest && int(it->size()) == rows && m_text.contains(it.key(), Qt::CaseInsensitive)) {
            within = &*it;
            longest = it.key().size();
        }
    }
    Bits found(size_t(rows), false);
    const Finder finder(m_text);
    const ByteFinder bytes(m_text);
    if (!m_text.contains(u'\t')) { // no field holds a tab
        for (int row = 0; row < rows; ++row) {
            if (!within || (*within)[size_t(row)])
                found[size_t(row)] = rowShows(row, finder, bytes);
        }
    }
    if (m_found.size() >= kTextsKept)
        m_found.clear();
    m_shown = &*m_found.insert(m_text, std::move(found));
    return *m_shown;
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
    if (m_usable) {
        m_first = m_lower.front();
        m_firstUpper = char(QChar(m_first).toUpper().unicode());
    }
}

qsizetype RecordFindModel::ByteFinder::indexIn(QByteArrayView line, qsizetype from) const
{
    // Windows-1252 has no character outside ASCII whose case forms include an ASCII one, so an ASCII text is
    // found in the bytes as in the decoded line. memchr looks for each case form of the first character.
    const qsizetype n = m_lower.size();
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* const text = m_lower.constData();
    const char* lower = nullptr; // next place of each case form at or after `from`
    const char* upper = m_firstUpper == m_first ? end : nullptr;
    for (const char* p = begin + from; p + n <= end; ++p) {
        if (!lower || lower < p)
            lower = static_cast<const char*>(std::memchr(p, m_first, size_t(end - p)));
        if (!lower)
            lower = end;
        if (!upper || upper < p) {
            upper = static_cast<const char*>(std::memchr(p, m_firstUpper, size_t(end - p)));
            if (!upper)
                upper = end;
        }
        p = std::min(lower, upper);
        if (p + n > end)
            return -1;
        qsizetype i = 1;
        while (i < n && asciiLower(p[i]) == text[i])
            ++i;
        if (i == n)
            return p - begin;
    }
    return -1;
}

bool RecordFindModel::rowShows(int row, const Finder& finder, const ByteFinder& bytes) const
{
    std::array<QByteArrayView, RecordRows::kFields> fields;
    if (bytes.usable() && m_records->store()->rows().fieldBytes(row, fields)) {
        // The fields lie one after another in the record's line: one search over the line, and a hit
        // counts when it lies in a shown field.
        int last = RecordRows::kFields - 1;
        while (last > 0 && fields[size_t(last)].data() == nullptr)
            --last;
        const char* const begin = fields[0].data();
        if (!begin)
            return false;
        const QByteArrayView line(begin, fields[size_t(last)].data() + fields[size_t(last)].size() - begin);
        qsizetype from = 0;
        while (true) {
            const qsizetype hit = bytes.indexIn(line, from);
            if (hit < 0)
                return false;
            int field = 0;
            while (field < last && fields[size_t(field + 1)].data() <= begin + hit)
                ++field;
            const QByteArrayView in = fields[size_t(field)];
            if (isShownField(field) && begin + hit + bytes.size() <= in.data() + in.size())
                return true;
            from = hit + 1;
        }
    }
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

bool RecordFindModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (m_rankedColumn != left.column() || int(m_rank.size()) != m_records->store()->count())
        rankRows(left.column());
    return m_rank[size_t(left.row())] < m_rank[size_t(right.row())];
}

void RecordFindModel::rankRows(int column) const
{
    // The column's texts are read once and compared once here; sorting the shown rows afterwards, at
    // every key typed into the find box, compares two numbers.
    const RecordStore& store = *m_records->store();
    const int field = int(RecordTableModel::kShown[size_t(column)].field);
    const int rows = store.count();
    QStringList texts;
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row)
        texts << store.field(row, field);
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
    m_rankedColumn = column;
}

} // namespace mera
