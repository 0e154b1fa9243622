#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace mera {

// The set's duplicate test: a row is the same record as a new one when each of the row's fields equals the
// new record's field at that position, ignoring case. A row with fewer fields is compared over its own
// fields only; a row with more fields than the new record never matches.
bool SameRecord(const QStringList& newFields, const QStringList& rowFields);

// Answers what SameRecord over every row held would answer, without walking the rows: rows are kept as
// case-folded keys, grouped by their number of fields. Equal rows may be held more than once.
class DuplicateIndex {
public:
    void clear();
    void add(const QStringList& fields);
    void remove(const QStringList& fields); // one of the equal rows; nothing when none is held
    bool contains(const QStringList& newFields) const;
    qsizetype size() const { return m_size; }

private:
    // Field count -> folded key of the row -> how many such rows.
    QMap<qsizetype, QHash<QString, int>> m_rows;
    qsizetype m_size = 0;
};

} // namespace mera
