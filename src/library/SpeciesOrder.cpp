#include "library/SpeciesOrder.h"

#include "refdb/RefDb.h"
#include "support/AppPaths.h"

#include <QFileInfo>

namespace mera {

QStringList referenceSpeciesOrder(RefDb& db)
{
    QStringList names;
    // Rows lie in the order they were added: the list's order, then the user's own species.
    if (!db.read(QStringLiteral("SELECT Species FROM Species WHERE Verified = 1 ORDER BY rowid"), {},
                 [&names](const auto& row) { names.append(row.text(0)); }))
        return {};
    return names;
}

QStringList referenceSpeciesOrder(const QString& dataFolder, QString* errorText)
{
    QString path = dataFolder + QStringLiteral("/MERADb.mdb");
    if (!QFileInfo::exists(path))
        path = AppPaths::programDir() + QStringLiteral("/MERADb.mdb");
    RefDb db;
    if (!db.open(path, databaseKey(), errorText))
        return {};
    QStringList names = referenceSpeciesOrder(db);
    if (names.isEmpty() && errorText)
        *errorText = db.errorText();
    return names;
}

} // namespace mera
