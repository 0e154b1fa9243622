#include "refdb/DBfuncs.h"

#include "refdb/RefDb.h"

#include <algorithm>

namespace mera {

namespace {
struct Source {
    QString name;
    QStringList columns;
    bool isTable;
};

// Names put into SQL come only from here, in their own spelling; values are always bound.
const QList<Source>& sources()
{
    static const QStringList species{QStringLiteral("Species"), QStringLiteral("Taxon"), QStringLiteral("Verified")};
    static const QStringList sites{QStringLiteral("Location"), QStringLiteral("GridRef"), QStringLiteral("Verified")};
    static const QList<Source> list{
        {QStringLiteral("Species"), species, true},
        {QStringLiteral("Sites"), sites, true},
        {QStringLiteral("Speciesinorder"), species, false},
        {QStringLiteral("Sitesinorder"), sites, false},
    };
    return list;
}

const Source* findSource(const QString& spelt)
{
    for (const Source& source : sources()) {
        if (source.name == spelt)
            return &source;
    }
    return nullptr;
}

// The source and column names as spelt in the database (source first), or an empty list when any
// of them is unknown. Like the engine, the names are matched without regard to case.
QStringList resolve(RefDb& db, const QString& sourceName, const QStringList& columns, bool tableOnly)
{
    const auto same = [](const QString& name) {
        return [&name](const QString& known) { return known.compare(name, Qt::CaseInsensitive) == 0; };
    };
    const auto source = std::find_if(sources().cbegin(), sources().cend(), [&](const Source& s) {
        return same(sourceName)(s.name) && (s.isTable || !tableOnly);
    });
    QStringList names;
    if (source != sources().cend()) {
        names.append(source->name);
        for (const QString& column : columns) {
            const auto found = std::find_if(source->columns.cbegin(), source->columns.cend(), same(column));
            if (found == source->columns.cend())
                break;
            names.append(*found);
        }
    }
    if (names.size() == columns.size() + 1)
        return names;
    db.setErrorText(QStringLiteral("The species and sites database has no ") +
                    (tableOnly ? QStringLiteral("table") : QStringLiteral("table or list")) + QStringLiteral(" \"") +
                    sourceName + QStringLiteral("\" with the columns \"") + columns.join(QStringLiteral("\", \"")) +
                    QStringLiteral("\"."));
    return {};
}

// "%", "_" and the escape character itself stand for themselves in the pattern.
QString likeLiteral(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    return escaped;
}
} // namespace

QStringList readColumn(RefDb& db, const QString& source, const QString& column)
{
    const QStringList names = resolve(db, source, {column}, false);
    if (names.isEmpty())
        return {};
    QStringList values;
    // A table lists in its own row order (an index would otherwise decide it); a view in its order.
    const bool isTable = findSource(names[0])->isTable;
    const QString sql = QStringLiteral("SELECT %2 FROM %1").arg(names[0], names[1]) +
                        (isTable ? QStringLiteral(" ORDER BY rowid") : QString());
    if (!db.read(sql, {}, [&](const auto& row) { values.append(row.text(0)); }))
        return {};
    return values;
}

void LookupValue(RefDb& db, const QString& table, const QString& keyColumn, const QString& valueColumn,
                 const QString& flagColumn, const QString& keyValue, QString& value, bool& flag)
{
    const QStringList names = resolve(db, table, {keyColumn, valueColumn, flagColumn}, true);
    if (names.isEmpty())
        return;
    // Rows are met in table order, so the last match is the one with the highest rowid.
    const QString sql = QStringLiteral("SELECT %3, %4 FROM %1 WHERE %2 = ?1 COLLATE NOCASE ORDER BY rowid DESC LIMIT 1")
                            .arg(names[0], names[1], names[2], names[3]);
    db.read(sql, {keyValue}, [&](const auto& row) {
        value = row.text(0);
        flag = row.integer(1) != 0;
    });
}

bool AddSite(RefDb& db, const QString& siteName, const QString& gridRef)
{
    return db.addSites({{siteName, gridRef, false}});
}

bool AddSpecies(RefDb& db, const QString& vernacular, const QString& latin)
{
    return db.addSpecies({{vernacular, latin, false}});
}

bool FindPartialMatch(RefDb& db, const QString& table, const QString& searchColumn, const QString& keyColumn,
                      const QString& flagColumn, const QString& searchText, QString& matchedName, QString& matchedKey,
                      bool& flag)
{
    const QStringList names = resolve(db, table, {searchColumn, keyColumn, flagColumn}, true);
    if (names.isEmpty())
        return false;
    const QString byText =
        QStringLiteral("SELECT %3, %4, %2 FROM %1 WHERE %2 LIKE ?1 ESCAPE '\\' ORDER BY rowid DESC LIMIT 1")
            .arg(names[0], names[1], names[2], names[3]);
    const QString pattern = QLatin1Char('%') + likeLiteral(searchText) + QLatin1Char('%');
    bool found = false;
    QString rowName;
    if (!db.read(byText, {pattern}, [&](const auto& row) {
            found = true;
            matchedKey = row.text(0);
            flag = row.integer(1) != 0;
            rowName = row.text(2);
        }))
        return false;
    if (!found)
        return false;
    // A row without a key is still a match (the shipped database's "My Garden" has no grid reference): it names itself.
    if (matchedKey.isEmpty()) {
        matchedName = rowName;
        return true;
    }
    // The name comes from the last row holding the matched key, which need not be the row found above.
    const QString byKey = QStringLiteral("SELECT %2 FROM %1 WHERE %3 = ?1 COLLATE NOCASE ORDER BY rowid DESC LIMIT 1")
                              .arg(names[0], names[1], names[2]);
    return db.read(byKey, {matchedKey}, [&](const auto& row) { matchedName = row.text(0); });
}

} // namespace mera
