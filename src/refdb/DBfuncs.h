#pragma once

#include <QString>
#include <QStringList>

namespace mera {

class RefDb;

// The only access to the species and sites tables. Tables and columns are named as in the database
// ("Species": Species, Taxon, Verified; "Sites": Location, GridRef, Verified; the ordered views
// "Speciesinorder" and "Sitesinorder"); any other name is refused. On a failure the operation
// changes nothing it was given and leaves the reason in db.errorText().

// The column of a table or ordered view, in the source's order; empty on a failure.
QStringList readColumn(RefDb& db, const QString& source, const QString& column);

// The value and flag of the row whose key column equals keyValue, case aside. With several such rows
// the last one wins; with none the outputs keep what was passed in.
void LookupValue(RefDb& db, const QString& table, const QString& keyColumn, const QString& valueColumn,
                 const QString& flagColumn, const QString& keyValue, QString& value, bool& flag);

// New rows exactly as given, not verified. False (with db.errorText()) when nothing was stored.
bool AddSite(RefDb& db, const QString& siteName, const QString& gridRef);
bool AddSpecies(RefDb& db, const QString& vernacular, const QString& latin);

// Looks for rows whose search column contains searchText (case aside; "%", "_" and quotes are plain
// characters). The last such row gives matchedKey and flag, and the result is true; matchedName then
// becomes the search column of the last row holding that key, or the found row's own name when its key
// is empty. With no such row the result is false and the outputs are untouched.
bool FindPartialMatch(RefDb& db, const QString& table, const QString& searchColumn, const QString& keyColumn,
                      const QString& flagColumn, const QString& searchText, QString& matchedName, QString& matchedKey,
                      bool& flag);

} // namespace mera
