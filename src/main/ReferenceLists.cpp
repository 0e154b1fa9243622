#include "main/ReferenceLists.h"

#include "refdb/DBfuncs.h"

namespace mera {

namespace {

// A list that comes back empty was read when the database reports no fault.
bool readList(RefDb& db, const QString& source, const QString& column, QStringList& items)
{
    items = readColumn(db, source, column);
    return !items.isEmpty() || db.errorText().isEmpty();
}

} // namespace

ReferenceLists readReferenceLists(const QString& path, const QString& key, const QString& shippedPath)
{
    ReferenceLists lists;
    auto db = std::make_unique<RefDb>();
    if (!db->open(path, key, &lists.openError)) {
        lists.locked = db->wasLocked();
        return lists;
    }
    // A working copy made by an earlier version takes the species codes; without them it still serves.
    upgradeFromShipped(*db, shippedPath, key);
    // Both lists are tried, so a damaged one does not cost the other.
    lists.speciesRead = readList(*db, QStringLiteral("Speciesinorder"), QStringLiteral("Species"), lists.species);
    const QString speciesError = db->errorText();
    lists.sitesRead = readList(*db, QStringLiteral("Sitesinorder"), QStringLiteral("Location"), lists.sites);
    lists.listError = lists.speciesRead ? db->errorText() : speciesError;
    lists.db = std::move(db);
    return lists;
}

} // namespace mera
