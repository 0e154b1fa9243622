#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "refdb/SearchEntries.h"
#include "refdb/SqlConnection.h"
#include "support/AppPaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mera;

namespace {
// A working copy as the previous version made it: its schema, word for word, and no species codes.
const char* const kVersion1[] = {
    "CREATE TABLE Species (Species TEXT NOT NULL COLLATE NOCASE, Taxon TEXT NOT NULL COLLATE NOCASE, "
    "Verified INTEGER NOT NULL DEFAULT 0 CHECK (Verified IN (0, 1)))",
    "CREATE TABLE Sites (Location TEXT NOT NULL COLLATE NOCASE, GridRef TEXT NOT NULL COLLATE NOCASE, "
    "Verified INTEGER NOT NULL DEFAULT 0 CHECK (Verified IN (0, 1)))",
    "CREATE INDEX SpeciesBySpecies ON Species (Species)",
    "CREATE INDEX SpeciesByTaxon ON Species (Taxon)",
    "CREATE INDEX SitesByLocation ON Sites (Location)",
    "CREATE INDEX SitesByGridRef ON Sites (GridRef)",
    "CREATE VIEW Speciesinorder AS SELECT Species, Taxon, Verified FROM Species ORDER BY Species, rowid",
    "CREATE VIEW Sitesinorder AS SELECT Location, GridRef, Verified FROM Sites ORDER BY Location, rowid",
    "PRAGMA user_version = 1",
};

// Every row of both tables with its rowid, as text.
QStringList everyRow(RefDb& db)
{
    QStringList rows;
    const auto take = [&](const SqlConnection::Row& row) {
        rows << row.text(0) + '|' + row.text(1) + '|' + row.text(2) + '|' + row.text(3);
    };
    db.read("SELECT rowid, Species, Taxon, Verified FROM Species ORDER BY rowid", {}, take);
    db.read("SELECT rowid, Location, GridRef, Verified FROM Sites ORDER BY rowid", {}, take);
    return rows;
}
} // namespace

class tst_dbupgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void olderCopyOpensAsItIs();
    void upgradeKeepsTheUsersOwnRows();
    void withoutTheShippedFileNothingChanges();

private:
    QString copyPath() const { return m_dir->filePath("MERADb.mdb"); }
    QString shippedPath() const { return QStringLiteral(MERA_RUNTIME_DIR "/MERADb.mdb"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_dbupgrade::init()
{
    AppPaths::setProgramDir(QStringLiteral(MERA_RUNTIME_DIR));
    m_dir = std::make_unique<QTemporaryDir>();
    SqlConnection sql;
    QVERIFY(sql.open(copyPath(), databaseKey().toUtf8(), SqlConnection::Mode::CreateNew));
    for (const char* statement : kVersion1)
        QVERIFY2(sql.run(QString::fromLatin1(statement)), qPrintable(sql.errorText()));
    // Some shipped rows, and the user's own: a species of their own name for a coded species, one
    // with no code, unverified sites, a name in odd case.
    const QList<QVariantList> species{{"Blue Tit", "Cyanistes caeruleus", 1},
                                      {"Wren", "Troglodytes troglodytes", 1},
                                      {"Garden blue tit", "cyanistes CAERULEUS", 0},
                                      {"Escaped Parakeet", "Psittacula sp", 0}};
    for (const QVariantList& row : species)
        QVERIFY(sql.run("INSERT INTO Species (Species, Taxon, Verified) VALUES (?1, ?2, ?3)", row));
    const QList<QVariantList> sites{{"Old Mill Lane", "SK9213", 1}, {"Back Field", "SK123456", 0}};
    for (const QVariantList& row : sites)
        QVERIFY(sql.run("INSERT INTO Sites (Location, GridRef, Verified) VALUES (?1, ?2, ?3)", row));
}

void tst_dbupgrade::cleanup()
{
    m_dir.reset();
    AppPaths::reset();
}

void tst_dbupgrade::olderCopyOpensAsItIs()
{
    RefDb db;
    QString error;
    QVERIFY2(db.open(copyPath(), databaseKey(), &error), qPrintable(error));
    QCOMPARE(db.version(), 1);
    QCOMPARE(readColumn(db, "Speciesinorder", "Species").size(), 4);
    QList<SpeciesCode> codes{{"x", "y", "z"}};
    QVERIFY(db.readSpeciesCodes(codes));
    QVERIFY(codes.isEmpty());
    QList<SearchEntry> entries;
    QVERIFY(speciesSearchEntries(db, entries));
    QCOMPARE(entries.size(), 4);
}

void tst_dbupgrade::upgradeKeepsTheUsersOwnRows()
{
    RefDb db;
    QVERIFY(db.open(copyPath(), databaseKey()));
    const QStringList before = everyRow(db);
    QCOMPARE(before.size(), 6);
    QVERIFY2(upgradeFromShipped(db, shippedPath(), databaseKey()), qPrintable(db.errorText()));
    QCOMPARE(db.version(), RefDb::kSchemaVersion);
    QCOMPARE(everyRow(db), before);
    db.close();

    // Opened again, the file is of the current version and holds every code of the shipped one.
    QVERIFY(db.open(copyPath(), databaseKey()));
    QCOMPARE(db.version(), RefDb::kSchemaVersion);
    QCOMPARE(everyRow(db), before);
    QList<SpeciesCode> codes;
    QVERIFY(db.readSpeciesCodes(codes));
    QCOMPARE(codes.size(), 586);
    QVERIFY(upgradeFromShipped(db, QStringLiteral("/no/such/file"), databaseKey())); // nothing left to do

    // The user's own species goes by the codes of its scientific name.
    QList<SearchEntry> entries;
    QVERIFY(speciesSearchEntries(db, entries));
    PickerSearch search;
    search.assign(entries);
    QStringList found;
    for (const PickerSearch::Found& f : search.find("bluti"))
        found << search.name(f.index);
    QCOMPARE(found, (QStringList{"Blue Tit", "Garden blue tit"}));
}

void tst_dbupgrade::withoutTheShippedFileNothingChanges()
{
    RefDb db;
    QVERIFY(db.open(copyPath(), databaseKey()));
    const QStringList before = everyRow(db);
    QVERIFY(!upgradeFromShipped(db, m_dir->filePath("missing.mdb"), databaseKey()));
    QVERIFY(!db.errorText().isEmpty());
    QCOMPARE(db.version(), 1);
    QCOMPARE(everyRow(db), before);
    QCOMPARE(readColumn(db, "Sitesinorder", "Location"), (QStringList{"Back Field", "Old Mill Lane"}));
}

QTEST_GUILESS_MAIN(tst_dbupgrade)
#include "tst_dbupgrade.moc"
