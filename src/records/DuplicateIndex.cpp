#include "records/DuplicateIndex.h"

namespace mera {

namespace {
// Rows are compared as their tab-joined line split again, so a tab inside a field splits it there too.
QStringList asLineFields(const QStringList& fields)
{
    for (const QString& field : fields) {
        if (field.contains(QLatin1Char('\t')))
            return fields.join(QLatin1Char('\t')).split(QLatin1Char('\t'));
    }
    return fields.isEmpty() ? QStringList{QString()} : fields;
}

QStringList folded(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& field : fields)
        out << field.toCaseFolded();
    return out;
}

// The leading folded fields joined by tabs; no field holds a tab any more, so the key is unambiguous.
QString keyOf(const QStringList& foldedFields, qsizetype count)
{
    qsizetype length = count;
    for (qsizetype i = 0; i < count; ++i)
        length += foldedFields[i].size();
    QString key;
    key.reserve(length);
    for (qsizetype i = 0; i < count; ++i) {
        if (i)
            key += QLatin1Char('\t');
        key += foldedFields[i];
    }
    return key;
}
} // namespace

bool SameRecord(const QStringList& newFields, const QStringList& rowFields)
{
    const QStringList line = asLineFields(newFields);
    const QStringList row = asLineFields(rowFields);
    if (row.size() > line.size())
        return false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (row[i].compare(line[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

void DuplicateIndex::clear()
{
    m_rows.clear();
    m_size = 0;
}

void DuplicateIndex::add(const QStringList& fields)
{
    const QStringList row = folded(asLineFields(fields));
    ++m_rows[row.size()][keyOf(row, row.size())];
    ++m_size;
}

void DuplicateIndex::remove(const QStringList& fields)
{
    const QStringList row = folded(asLineFields(fields));
    const auto group = m_rows.find(row.size());
    if (group == m_rows.end())
        return;
    const auto entry = group->find(keyOf(row, row.size()));
    if (entry == group->end())
        return;
    if (--*entry == 0)
        group->erase(entry);
    if (group->isEmpty())
        m_rows.erase(group);
    --m_size;
}

bool DuplicateIndex::contains(const QStringList& newFields) const
{
    // Each length of row held looks up the line's leading fields.
    const QStringList line = folded(asLineFields(newFields));
    for (auto group = m_rows.cbegin(); group != m_rows.cend() && group.key() <= line.size(); ++group) {
        if (group->contains(keyOf(line, group.key())))
            return true;
    }
    return false;
}

} // namespace mera
