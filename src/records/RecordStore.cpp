/*
 * Keeps records as rows of Windows-1252 bytes, or of UTF-16 when a line holds characters that code
 * page lacks, with the end of each tab-separated field found once when the row is made. Rows read
 * from a file refer into the file's kept bytes and live in pooled blocks; rows added, edited back
 * in or put back later are allocated one by one, and the pointer list holds both kinds in order.
 * RecordStore wraps the rows, emits the model's signals around each change, and keeps a count for
 * each folded key. That count is built only at the first duplicate test and kept up to date by
 * addKey and dropKey from then on.
 */
#include "records/RecordStore.h"

#include "records/Cp1252.h"
#include "records/RecordKey.h"
#include "records/TextFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

namespace mera {

// Each separator becomes a blank, so the length stays the same: "a\tb" becomes "a b".
QString RecordRows::cleanField(QString text)
{
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

namespace {
// Always yields fourteen fields joined by thirteen tabs: fields "a" and "b" give "a\tb" followed
// by twelve more tabs, and a fifteenth field is dropped.
QString joinFields(const QStringList& fields)
{
    QString line;
    for (int col = 0; col < RecordRows::kFields; ++col) {
        if (col > 0)
            line += u'\t';
        if (col < fields.size())
            line += RecordRows::cleanField(fields[col]);
    }
    return line;
}

// ASCII and 0xA0–0xFF pass without conversion. The first other character sends the whole line
// through a round trip, which holds only if Windows-1252 can carry every character.
bool fitsCodePage(const QString& line)
{
    for (const QChar c : line) {
        if (c.unicode() >= 0x80 && (c.unicode() < 0xA0 || c.unicode() > 0xFF))
            return fromCp1252(toCp1252(line)) == line;
    }
    return true;
}

const QByteArray kRareMark = QByteArrayLiteral("(R)");
} // namespace

// Each row is copied into its own allocation and marked not pooled, so the copy owns no blocks.
// Rows that point into file bytes still do, and the copied m_buffers keep those bytes alive.
RecordRows::RecordRows(const RecordRows& other)
    : m_buffers(other.m_buffers)
{
    m_rows.reserve(other.count());
    for (int i = 0; i < other.count(); ++i) {
        Row copy = *other.at(i);
        copy.pooled = false;
        push(std::move(copy));
    }
}

// Emptying other's pointer list keeps its destructor from deleting rows that now belong here;
// moving the blocks leaves the rows at their addresses.
RecordRows::RecordRows(RecordRows&& other) noexcept
    : m_rows(std::move(other.m_rows))
    , m_blocks(std::move(other.m_blocks))
    , m_buffers(std::move(other.m_buffers))
    , m_blockSize(other.m_blockSize)
{
    other.m_rows.clear();
}

// Swapping with the by-value argument hands the old rows to it, and they are freed when it goes
// out of scope.
RecordRows& RecordRows::operator=(RecordRows other) noexcept
{
    std::swap(m_rows, other.m_rows);
    m_blocks.swap(other.m_blocks);
    m_buffers.swap(other.m_buffers);
    std::swap(m_blockSize, other.m_blockSize);
    return *this;
}

RecordRows::~RecordRows()
{
    clear();
}

// Pooled rows are freed with their blocks, so only the others are deleted one by one. The buffers
// go last, after no row refers to them.
void RecordRows::clear()
{
    for (int i = 0; i < count(); ++i) {
        if (!at(i)->pooled)
            delete at(i);
    }
    m_rows.clear();
    m_blocks.clear();
    m_buffers.clear();
}

// Sizes the next pooled block to the rows still to come: from empty, reserve(5000) gives one block
// of 5000 rows instead of several of 1024.
void RecordRows::reserve(int n)
{
    m_rows.reserve(n);
    m_blockSize = size_t(std::max(n - count(), 0));
}

// The unique_ptr frees the row if growing the pointer list throws.
void RecordRows::push(Row&& row)
{
    auto owned = std::make_unique<Row>(std::move(row));
    m_rows.push_back(owned.get());
    owned.release();
}

// A new block is started only when the last one is full, and a block never grows past its
// capacity, so no pooled row ever moves. After the first block, m_blockSize is 0 and later blocks
// hold 1024 rows.
void RecordRows::pushPooled(Row&& row)
{
    if (m_blocks.empty() || m_blocks.back().size() == m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        std::vector<Row>& block = m_blocks.back();
        block.reserve(std::max<size_t>(m_blockSize, 1024));
        if (qsizetype(block.capacity() * sizeof(Row)) >= kLargeBuffer)
            preferLargePages(block.data(), qsizetype(block.capacity() * sizeof(Row)));
        m_blockSize = 0;
    }
    row.pooled = true;
    m_rows.push_back(nullptr); // grown first: a failed growth leaves the block as it was
    m_blocks.back().push_back(std::move(row));
    m_rows.back() = &m_blocks.back().back();
}

// The pooled row's memory in its block is not reused.
void RecordRows::removeAt(int row)
{
    // A row of a block stays there, unused, until the rows go.
    if (!at(row)->pooled)
        delete at(row);
    m_rows.erase(row);
}

// XOR with tab bytes turns each tab into a zero byte. The mask expression sets the top bit of
// exactly the zero bytes, and countr_zero / 8 gives the byte's index in memory order. For
// "ab\tc…", bit 23 is set, which gives index 2. If fewer than n tabs are found, the line's end
// closes the last field. A line with two tabs returns 3, and with fourteen or more tabs the
// fourteenth tab ends field 14.
int RecordRows::fieldEnds(const char* line, qsizetype size, int n, quint32* ends)
{
    // Eight bytes at a time: fields are short, and a search call for each would cost more than it finds.
    int found = 0;
    qsizetype i = 0;
    constexpr quint64 kLow = 0x7F7F7F7F7F7F7F7FULL, kTabs = 0x0909090909090909ULL;
    for (; i + 8 <= size && found < n; i += 8) {
        quint64 word;
        std::memcpy(&word, line + i, 8);
        const quint64 x = word ^ kTabs; // a tab becomes a zero byte
        quint64 zeros = ~(((x & kLow) + kLow) | x | kLow);
        while (zeros && found < n) {
            ends[found++] = quint32(i + (std::countr_zero(zeros) >> 3));
            zeros &= zeros - 1;
        }
    }
    for (; i < size && found < n; ++i) {
        if (line[i] == '\t')
            ends[found++] = quint32(i);
    }
    if (found < n)
        ends[found++] = quint32(size);
    return found;
}

// A one-byte line uses the word-at-a-time search; a UTF-16 line is scanned a character at a time
// into the same layout. Both always record at least one field.
template <typename Char> void RecordRows::findFields(Row& row, const Char* begin, qsizetype size)
{
    if constexpr (sizeof(Char) == 1) {
        row.fields = quint8(fieldEnds(begin, size, kFields, row.ends.data()));
        return;
    }
    qsizetype start = 0;
    int n = 0;
    while (n < kFields) {
        qsizetype tab = size;
        for (qsizetype i = start; i < size; ++i) {
            if (begin[i] == Char(u'\t')) {
                tab = i;
                break;
            }
        }
        row.ends[size_t(n++)] = quint32(tab);
        if (tab >= size)
            break;
        start = tab + 1;
    }
    row.fields = quint8(n);
}

// Field ends are counted in characters, which equal bytes for Windows-1252 data and code units for
// wide data, so decode and field read both kinds with the same positions.
RecordRows::Row RecordRows::makeRow(const QString& line, bool rare)
{
    Row row;
    row.rare = rare;
    findFields(row, line.utf16(), line.size());
    if (fitsCodePage(line)) {
        row.data = toCp1252(line);
    } else {
        row.wide = true;
        row.data = QByteArray(reinterpret_cast<const char*>(line.constData()), line.size() * qsizetype(sizeof(QChar)));
    }
    return row;
}

QString RecordRows::decode(const Row& row, qsizetype from, qsizetype length)
{
    if (row.wide)
        return QString(reinterpret_cast<const QChar*>(row.data.constData()) + from, length);
    return fromCp1252(QByteArray::fromRawData(row.data.constData() + from, length));
}

// A field past those the line holds reads as empty; any other field starts one character after the
// previous field's end, skipping its tab.
QString RecordRows::field(int row, int col) const
{
    const Row& r = *at(row);
    if (col >= r.fields)
        return {};
    const qsizetype from = col == 0 ? 0 : qsizetype(r.ends[size_t(col - 1)]) + 1;
    return decode(r, from, qsizetype(r.ends[size_t(col)]) - from);
}

// A field the line lacks gives an empty view but still true; false only for wide rows.
bool RecordRows::fieldBytes(int row, int col, QByteArrayView& bytes) const
{
    const Row& r = *at(row);
    if (r.wide)
        return false;
    if (col >= r.fields) {
        bytes = QByteArrayView();
        return true;
    }
    const qsizetype from = col == 0 ? 0 : qsizetype(r.ends[size_t(col - 1)]) + 1;
    bytes = QByteArrayView(r.data.constData() + from, qsizetype(r.ends[size_t(col)]) - from);
    return true;
}

bool RecordRows::fieldBytes(int row, std::array<QByteArrayView, kFields>& fields) const
{
    const Row& r = *at(row);
    if (r.wide)
        return false;
    qsizetype from = 0;
    for (int col = 0; col < kFields; ++col) {
        if (col < r.fields) {
            fields[size_t(col)] = QByteArrayView(r.data.constData() + from, qsizetype(r.ends[size_t(col)]) - from);
            from = qsizetype(r.ends[size_t(col)]) + 1;
        } else {
            fields[size_t(col)] = QByteArrayView();
        }
    }
    return true;
}

// Stops at the end of the last field found, so anything past the fourteenth field is dropped.
// Missing fields are then padded with tabs: a three-field line gets eleven more tabs, fourteen
// fields in all.
QString RecordRows::line(int row) const
{
    const Row& r = *at(row);
    QString text = decode(r, 0, r.ends[size_t(r.fields - 1)]);
    if (r.fields < kFields)
        text += QString(kFields - r.fields, u'\t');
    return text;
}

QStringList RecordRows::cleaned(const QStringList& fields)
{
    return joinFields(fields).split(u'\t');
}

void RecordRows::append(const QStringList& fields, bool rare)
{
    push(makeRow(joinFields(fields), rare));
}

QString RecordRows::keptLine(int row) const
{
    const Row& r = *at(row);
    return decode(r, 0, charCount(r));
}

// The line is kept as given, without joinFields, so a short line or extra fields go back exactly
// as keptLine gave them.
void RecordRows::insertLineAt(int row, const QString& line, bool rare)
{
    auto owned = std::make_unique<Row>(makeRow(line, rare));
    m_rows.insert(row, owned.get());
    owned.release();
}

// Only the most recently kept buffer is checked: a line inside it is referenced, and any other
// line is copied.
void RecordRows::appendFileLine(QByteArrayView line)
{
    Q_ASSERT(!line.contains('\r') && !line.contains('\n'));
    Row row;
    const QByteArray* file = m_buffers.empty() ? nullptr : &m_buffers.back();
    if (file && line.data() >= file->constData() && line.data() + line.size() <= file->constData() + file->size())
        row.data = QByteArray::fromRawData(line.data(), line.size());
    else
        row.data = line.toByteArray();
    findFields(row, row.data.constData(), row.data.size());
    // The mark counts only within the first field.
    row.rare = QByteArrayView(row.data.constData(), row.ends[0]).contains(QByteArrayView(kRareMark));
    // Keyed while the line is still in the cache; a short or long line is keyed by its fields when needed.
    if (row.fields == kFields && qsizetype(row.ends[kFields - 1]) == row.data.size()) {
        row.key = mera::foldedKey(QByteArrayView(row.data));
        row.keyed = true;
    }
    pushPooled(std::move(row));
}

// CRs and LFs become blanks, but tabs stay as field separators; the mark is looked for before the
// first tab.
void RecordRows::appendTextLine(const QString& line)
{
    QString clean = line;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const qsizetype tab = clean.indexOf(u'\t');
    const bool rare = QStringView(clean).left(tab < 0 ? clean.size() : tab).contains(QLatin1StringView(kRareMark));
    push(makeRow(clean, rare));
}

// Rebuilding through joinFields turns a short line into fourteen fields. makeRow produces a fresh,
// unkeyed row, so the key is worked out again, and pooled is carried over because the row stays in
// its block.
void RecordRows::setField(int row, int col, const QString& text)
{
    QStringList fields;
    fields.reserve(kFields);
    for (int c = 0; c < kFields; ++c)
        fields << (c == col ? text : field(row, c));
    Row& r = *at(row);
    // Fields past the fourteenth are not the user's to edit here; they stay as they came.
    QString line = joinFields(fields);
    // The appended tail starts at the fourteenth field's end, so it includes the tab before field
    // fifteen.
    if (r.fields == kFields && qsizetype(r.ends[kFields - 1]) < charCount(r))
        line += decode(r, r.ends[kFields - 1], charCount(r) - r.ends[kFields - 1]);
    const bool pooled = r.pooled;
    r = makeRow(line, r.rare);
    r.pooled = pooled;
}

// A byte row joined by tabs is copied as kept; anything else is decoded and converted, with tabs
// swapped for the separator.
void RecordRows::appendEncodedLine(int row, QChar separator, QByteArray& out) const
{
    const Row& r = *at(row);
    if (!r.wide && separator == u'\t') {
        out += r.data;
        return;
    }
    QString text = decode(r, 0, charCount(r));
    if (separator != u'\t')
        text.replace(u'\t', separator);
    out += toCp1252(text);
}

// Worked example: row "a" at offset 0 and row "b" at offset 3, with "\r\n" at offsets 1–2, give
// the run "a\r\nb" and return 2.
int RecordRows::fileRun(int row, int end, QByteArrayView& run) const
{
    const Row& first = *at(row);
    if (first.wide || first.data.isEmpty())
        return 0;
    const char* const begin = first.data.constData();
    const char* fileEnd = nullptr;
    for (const QByteArray& file : m_buffers) {
        if (begin >= file.constData() && begin + first.data.size() <= file.constData() + file.size()) {
            fileEnd = file.constData() + file.size();
            break;
        }
    }
    if (!fileEnd)
        return 0;
    // A row that follows in the same file, straight after a CR LF: an edited row has bytes of its own.
    const char* stop = begin + first.data.size();
    int n = 1;
    for (; row + n < end; ++n) {
        const Row& next = *at(row + n);
        const char* const from = next.data.constData();
        // The address and bounds tests come before stop is read, and from + size ≤ fileEnd keeps
        // stop[0] and stop[1] inside the buffer.
        if (next.wide || from != stop + 2 || from + next.data.size() > fileEnd || stop[0] != '\r' || stop[1] != '\n')
            break;
        stop = from + next.data.size();
    }
    run = QByteArrayView(begin, stop - begin);
    return n;
}

quint64 RecordRows::foldedKey(int row) const
{
    const Row& r = *at(row);
    if (!r.keyed) {
        // The key is of the fourteen fields: a short line or one with more fields is keyed by its fields.
        const bool exact = r.fields == kFields && qsizetype(r.ends[kFields - 1]) == r.data.size();
        // Keying a wide or inexact line through line() gives it the same key as joinFields gives
        // the same fourteen fields. matchesOtherThan depends on that.
        r.key = r.wide || !exact ? mera::foldedKey(line(row)) : mera::foldedKey(QByteArrayView(r.data));
        r.keyed = true;
    }
    return r.key;
}

RecordStore::RecordStore(QObject* parent)
    : QObject(parent)
{
    applyHeaderFormat(defaultHeaderFormat());
}

QString RecordStore::defaultHeaderFormat()
{
    return QStringLiteral("^Vernacular|^Taxon|^Site|^Gridref|^VC|^Recorder|^Determiner|^Date|^Quantity|^Method|"
                          "^Sex|^Stage|^Status|^Comments");
}

namespace {
// One leading alignment character is stripped and the list is resized to fourteen, padded with
// empty heads or cut.
QStringList headsOf(const QString& format)
{
    QStringList heads = format.split(u'|');
    for (QString& head : heads) {
        if (head.startsWith(u'^') || head.startsWith(u'<') || head.startsWith(u'>'))
            head.remove(0, 1);
        head = RecordRows::cleanField(head);
    }
    heads.resize(RecordRows::kFields);
    return heads;
}
} // namespace

QStringList RecordStore::defaultHeader()
{
    return headsOf(defaultHeaderFormat());
}

void RecordStore::applyHeaderFormat(const QString& format)
{
    m_header = headsOf(format);
    Q_EMIT headerChanged();
}

// Before indexAll has run there is no index to keep; indexAll counts this row later.
void RecordStore::addKey(int row)
{
    if (m_indexed)
        m_keyCounts.add(m_rows.foldedKey(row));
}

void RecordStore::dropKey(int row)
{
    if (m_indexed)
        m_keyCounts.remove(m_rows.foldedKey(row));
}

void RecordStore::indexAll() const
{
    if (m_indexed)
        return;
    // Sized for the current count before every row's key is added.
    m_keyCounts.reset(count());
    for (int row = 0; row < count(); ++row)
        m_keyCounts.add(m_rows.foldedKey(row));
    m_indexed = true;
}

void RecordStore::append(const QStringList& fields, bool rare)
{
    const int row = count();
    Q_EMIT recordsAboutToBeInserted(row, row);
    m_rows.append(fields, rare);
    addKey(row);
    Q_EMIT recordsInserted(row, row);
}

void RecordStore::insertRecordLine(int row, const QString& line, bool rare)
{
    Q_EMIT recordsAboutToBeInserted(row, row);
    m_rows.insertLineAt(row, line, rare);
    addKey(row);
    Q_EMIT recordsInserted(row, row);
}

// The old key is removed before the edit and the new one added after it, because the key depends
// on the whole line.
void RecordStore::setField(int row, int col, const QString& text)
{
    Q_EMIT fieldAboutToChange(row, col);
    dropKey(row);
    m_rows.setField(row, col, text);
    addKey(row);
    Q_EMIT fieldChanged(row, col);
}

void RecordStore::removeAt(int row)
{
    Q_EMIT recordsAboutToBeRemoved(row, row);
    dropKey(row);
    m_rows.removeAt(row);
    Q_EMIT recordsRemoved(row, row);
}

void RecordStore::clear()
{
    replaceRecords(RecordRows());
}

void RecordStore::replaceRecords(RecordRows rows)
{
    Q_EMIT aboutToBeReset();
    m_rows = std::move(rows);
    // Indexed when first asked for a duplicate: a set that is only shown (the viewer's) never pays for it.
    m_keyCounts = KeyCounts();
    m_indexed = false;
    Q_EMIT wasReset();
}

bool RecordStore::matchesOtherThan(int skip, const QStringList& fields) const
{
    // Every record held has fourteen fields, as has the new one once cleaned: the same record ignoring
    // case is the same line ignoring case.
    const QString line = joinFields(fields);
    const quint64 key = foldedKey(line);
    indexAll();
    // Different lines can share a key, so a nonzero count only means a match is possible; the scan
    // below compares the folded lines themselves.
    const int held = m_keyCounts.count(key);
    if (held == 0)
        return false;
    // The only record with this key is the one being edited: nothing else can match.
    if (skip >= 0 && held == 1 && m_rows.foldedKey(skip) == key)
        return false;
    const QString folded = line.toCaseFolded();
    for (int row = 0; row < count(); ++row) {
        if (row != skip && m_rows.foldedKey(row) == key && m_rows.line(row).toCaseFolded() == folded)
            return true;
    }
    return false;
}

bool RecordStore::RecordExists(const QStringList& fields) const
{
    return matchesOtherThan(-1, fields);
}

bool RecordStore::recordExistsBesides(int row, const QStringList& fields) const
{
    // The row's present fields stand in the index too; the edit is weighed against the other rows alone.
    return matchesOtherThan(row, fields);
}

} // namespace mera
