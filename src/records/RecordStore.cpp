#include "records/RecordStore.h"

#include "records/Cp1252.h"
#include "records/RecordKey.h"

#include <cstring>

namespace mera {

QString RecordRows::cleanField(QString text)
{
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

namespace {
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

RecordRows::Row RecordRows::makeRow(const QString& line, bool rare)
{
    Row row;
    row.rare = rare;
    int n = 0;
    for (qsizetype i = 0; i < line.size() && n < kFields - 1; ++i) {
        if (line[i] == u'\t')
            row.tabs[size_t(n++)] = quint32(i);
    }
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

QString RecordRows::field(int row, int col) const
{
    const Row& r = m_rows[size_t(row)];
    const qsizetype from = col == 0 ? 0 : qsizetype(r.tabs[size_t(col - 1)]) + 1;
    const qsizetype to = col == kFields - 1 ? charCount(r) : qsizetype(r.tabs[size_t(col)]);
    return decode(r, from, to - from);
}

bool RecordRows::fieldBytes(int row, int col, QByteArrayView& bytes) const
{
    const Row& r = m_rows[size_t(row)];
    if (r.wide)
        return false;
    const qsizetype from = col == 0 ? 0 : qsizetype(r.tabs[size_t(col - 1)]) + 1;
    const qsizetype to = col == kFields - 1 ? r.data.size() : qsizetype(r.tabs[size_t(col)]);
    bytes = QByteArrayView(r.data.constData() + from, to - from);
    return true;
}

QString RecordRows::line(int row) const
{
    const Row& r = m_rows[size_t(row)];
    return decode(r, 0, charCount(r));
}

QStringList RecordRows::cleaned(const QStringList& fields)
{
    return joinFields(fields).split(u'\t');
}

void RecordRows::append(const QStringList& fields, bool rare)
{
    m_rows.push_back(makeRow(joinFields(fields), rare));
}

void RecordRows::insertAt(int row, const QStringList& fields, bool rare)
{
    m_rows.insert(m_rows.begin() + row, makeRow(joinFields(fields), rare));
}

void RecordRows::appendFileLine(QByteArrayView line)
{
    Row row;
    const char* begin = line.data();
    qsizetype size = line.size();
    int n = 0;
    for (const char* p = begin; n < kFields - 1;) {
        const auto* tab = static_cast<const char*>(std::memchr(p, '\t', size_t(begin + size - p)));
        if (!tab)
            break;
        row.tabs[size_t(n++)] = quint32(tab - begin);
        p = tab + 1;
    }
    // A fifteenth field and beyond are not part of a record.
    if (n == kFields - 1) {
        const char* last = begin + row.tabs[kFields - 2] + 1;
        if (const auto* extra = static_cast<const char*>(std::memchr(last, '\t', size_t(begin + size - last))))
            size = extra - begin;
    }
    row.data = QByteArray(begin, size);
    // Lines are split at CR LF only, so a lone CR or LF can remain; it must not become a line break later.
    if (row.data.contains('\r') || row.data.contains('\n'))
        row.data.replace('\r', ' ').replace('\n', ' ');
    while (n < kFields - 1) {
        row.tabs[size_t(n++)] = quint32(row.data.size());
        row.data.append('\t');
    }
    row.rare = QByteArrayView(row.data.constData(), row.tabs[0]).contains(QByteArrayView(kRareMark));
    m_rows.push_back(std::move(row));
}

void RecordRows::setField(int row, int col, const QString& text)
{
    QStringList fields;
    fields.reserve(kFields);
    for (int c = 0; c < kFields; ++c)
        fields << (c == col ? text : field(row, c));
    Row& r = m_rows[size_t(row)];
    r = makeRow(joinFields(fields), r.rare);
}

void RecordRows::appendEncodedLine(int row, QChar separator, QByteArray& out) const
{
    const Row& r = m_rows[size_t(row)];
    if (!r.wide && separator == u'\t') {
        out += r.data;
        return;
    }
    QString text = line(row);
    if (separator != u'\t')
        text.replace(u'\t', separator);
    out += toCp1252(text);
}

quint64 RecordRows::foldedKey(int row) const
{
    const Row& r = m_rows[size_t(row)];
    return r.wide ? mera::foldedKey(line(row)) : mera::foldedKey(QByteArrayView(r.data));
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

void RecordStore::applyHeaderFormat(const QString& format)
{
    QStringList heads = format.split(u'|');
    for (QString& head : heads) {
        if (head.startsWith(u'^') || head.startsWith(u'<') || head.startsWith(u'>'))
            head.remove(0, 1);
        head = RecordRows::cleanField(head);
    }
    heads.resize(kFields);
    m_header = heads;
    Q_EMIT headerChanged();
}

void RecordStore::addKey(quint64 key)
{
    ++m_keyCounts[key];
}

void RecordStore::dropKey(quint64 key)
{
    const auto it = m_keyCounts.find(key);
    if (it != m_keyCounts.end() && --*it == 0)
        m_keyCounts.erase(it);
}

void RecordStore::indexAll()
{
    m_keys.clear();
    m_keyCounts.clear();
    m_keys.reserve(size_t(count()));
    m_keyCounts.reserve(count());
    for (int row = 0; row < count(); ++row) {
        m_keys.push_back(m_rows.foldedKey(row));
        addKey(m_keys.back());
    }
}

void RecordStore::append(const QStringList& fields, bool rare)
{
    const int row = count();
    Q_EMIT recordsAboutToBeInserted(row, row);
    m_rows.append(fields, rare);
    m_keys.push_back(m_rows.foldedKey(row));
    addKey(m_keys.back());
    Q_EMIT recordsInserted(row, row);
}

void RecordStore::insertRecord(int row, const QStringList& fields, bool rare)
{
    Q_EMIT recordsAboutToBeInserted(row, row);
    m_rows.insertAt(row, fields, rare);
    m_keys.insert(m_keys.begin() + row, m_rows.foldedKey(row));
    addKey(m_keys[size_t(row)]);
    Q_EMIT recordsInserted(row, row);
}

void RecordStore::setField(int row, int col, const QString& text)
{
    Q_EMIT fieldAboutToChange(row, col);
    m_rows.setField(row, col, text);
    dropKey(m_keys[size_t(row)]);
    m_keys[size_t(row)] = m_rows.foldedKey(row);
    addKey(m_keys[size_t(row)]);
    Q_EMIT fieldChanged(row, col);
}

void RecordStore::removeAt(int row)
{
    Q_EMIT recordsAboutToBeRemoved(row, row);
    m_rows.removeAt(row);
    dropKey(m_keys[size_t(row)]);
    m_keys.erase(m_keys.begin() + row);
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
    indexAll();
    Q_EMIT wasReset();
}

bool RecordStore::matchesOtherThan(int skip, const QStringList& fields) const
{
    // Every record held has fourteen fields, as has the new one once cleaned: the same record ignoring
    // case is the same line ignoring case.
    const QString line = joinFields(fields);
    const quint64 key = foldedKey(line);
    const auto it = m_keyCounts.constFind(key);
    if (it == m_keyCounts.cend())
        return false;
    // The only record with this key is the one being edited: nothing else can match.
    if (skip >= 0 && *it == 1 && m_keys[size_t(skip)] == key)
        return false;
    const QString folded = line.toCaseFolded();
    for (size_t row = 0; row < m_keys.size(); ++row) {
        if (int(row) != skip && m_keys[row] == key && m_rows.line(int(row)).toCaseFolded() == folded)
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
