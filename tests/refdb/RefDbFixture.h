#pragma once

#include "refdb/RefDb.h"

#include <QTemporaryDir>
#include <QTest>

namespace mera::test {

// A small database of our own in a temporary folder, open for the test.
struct RefDbFixture {
    static inline const QString kKey = QStringLiteral("fixture key; with \"quotes\"");

    QTemporaryDir dir;
    RefDb db;

    QString path() const { return dir.filePath(QStringLiteral("MERADb.mdb")); }

    bool make(const QList<SpeciesEntry>& species, const QList<SiteEntry>& sites)
    {
        QString error;
        const bool made = db.create(path(), kKey, &error) && db.addSpecies(species) && db.addSites(sites);
        if (!made)
            qWarning("fixture: %s", qPrintable(error + db.errorText()));
        return made;
    }
};

} // namespace mera::test
