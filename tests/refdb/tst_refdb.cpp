#include "refdb/RefDbFixture.h"

#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "refdb/SqlConnection.h"
#include "support/AppPaths.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace mera;

namespace {
const QList<SpeciesEntry> kSpecies{
    {QStringLiteral("Wren"), QStringLiteral("Troglodytes troglodytes"), true},
    {QStringLiteral("blackbird"), QStringLiteral("Turdus merula"), true},
    {QStringLiteral("Song Thrush"), QStringLiteral("Turdus philomelos"), false},
    {QStringLiteral("Blackcap"), QStringLiteral("Sylvia atricapilla"), true},
};
// Table order matters: the last matching row wins.
const QList<SiteEntry> kSites{
    {QStringLiteral("Old Mill Lane"), QStringLiteral("SK1234"), true},
    {QStringLiteral("Windy Ridge"), QStringLiteral("TF5555"), false},
    {QStringLiteral("Heron Pool"), QStringLiteral("SP1111"), true},
    {QStringLiteral("heron pool"), QStringLiteral("SP2222"), false},
    {QStringLiteral("100% Wood"), QStringLiteral("SK2000"), true},
    {QStringLiteral("Under_score Lane"), QStringLiteral("SK3000"), true},
    {QStringLiteral("O'Brien's \"Copse\""), QStringLiteral("SK4000"), true},
    {QStringLiteral("Nameless Marsh"), QString(), true},
    {QStringLiteral("Far Field"), QStringLiteral("TF5555"), true},
    {QStringLiteral("Zed Meadow"), QStringLiteral("SK9999"), true},
};
} // namespace

class tst_refdb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void lookupValue_data();
    void lookupValue();
    void findPartialMatch_data();
    void findPartialMatch();
    void addStoresExactly_data();
    void addStoresExactly();
    void unknownNamesAreRefused();
    void openFailures_data();
    void openFailures();
    void databaseKey();

private:
    std::unique_ptr<test::RefDbFixture> m_fixture;
};

void tst_refdb::init()
{
    m_fixture = std::make_unique<test::RefDbFixture>();
    QVERIFY(m_fixture->make(kSpecies, kSites));
}

void tst_refdb::lookupValue_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("flag");
    // Outputs start as "kept" and true, so an untouched output shows.
    QTest::newRow("site") << "Sites"
                          << "Old Mill Lane"
                          << "SK1234" << true;
    QTest::newRow("case aside") << "Sites"
                                << "OLD MILL lane"
                                << "SK1234" << true;
    QTest::newRow("last of two wins") << "Sites"
                                      << "Heron Pool"
                                      << "SP2222" << false;
    QTest::newRow("no partial match") << "Sites"
                                      << "Old Mill"
                                      << "kept" << true;
    QTest::newRow("percent is plain") << "Sites"
                                      << "100%"
                                      << "kept" << true;
    QTest::newRow("quotes") << "Sites"
                            << "O'Brien's \"Copse\""
                            << "SK4000" << true;
    QTest::newRow("species") << "Species"
                             << "song thrush"
                             << "Turdus philomelos" << false;
}

void tst_refdb::lookupValue()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, flag);
    const bool species = table == QLatin1String("Species");
    QString gotValue = QStringLiteral("kept");
    bool gotFlag = true;
    LookupValue(m_fixture->db, table, species ? "Species" : "Location", species ? "Taxon" : "GridRef", "Verified", key,
                gotValue, gotFlag);
    QCOMPARE(gotValue, value);
    QCOMPARE(gotFlag, flag);
    QVERIFY(m_fixture->db.errorText().isEmpty());
}

void tst_refdb::findPartialMatch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("flag");
    // Outputs start as "untouched", "" and false.
    QTest::newRow("inside, case aside") << "mill" << true << "Old Mill Lane"
                                        << "SK1234" << true;
    QTest::newRow("longer than the name") << "Old Mill Lane North" << false << "untouched"
                                          << "" << false;
    QTest::newRow("last match wins") << "heron" << true << "heron pool"
                                     << "SP2222" << false;
    QTest::newRow("name is last row with the key") << "windy" << true << "Far Field"
                                                   << "TF5555" << false;
    QTest::newRow("empty key is a match") << "nameless" << true << "Nameless Marsh"
                                          << "" << true;
    QTest::newRow("percent is plain") << "%" << true << "100% Wood"
                                      << "SK2000" << true;
    QTest::newRow("underscore is plain") << "_" << true << "Under_score Lane"
                                         << "SK3000" << true;
    QTest::newRow("double quotes") << "\"Copse\"" << true << "O'Brien's \"Copse\""
                                   << "SK4000" << true;
    QTest::newRow("apostrophe") << "'" << true << "O'Brien's \"Copse\""
                                << "SK4000" << true;
}

void tst_refdb::findPartialMatch()
{
    QFETCH(QString, search);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(bool, flag);
    QString gotName = QStringLiteral("untouched");
    QString gotKey;
    bool gotFlag = false;
    QCOMPARE(
        FindPartialMatch(m_fixture->db, "Sites", "Location", "GridRef", "Verified", search, gotName, gotKey, gotFlag),
        found);
    QCOMPARE(gotName, name);
    QCOMPARE(gotKey, key);
    QCOMPARE(gotFlag, flag);
    QVERIFY(m_fixture->db.errorText().isEmpty());
}

void tst_refdb::addStoresExactly_data()
{
    QTest::addColumn<bool>("site");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("site") << true << "New Pit"
                          << "SK5678";
    QTest::newRow("site with quotes") << true << "Bob's \"Big\" Pond"
                                      << "TF12";
    QTest::newRow("site with wildcards") << true << "50% Wood_Edge \\"
                                         << "SP1";
    QTest::newRow("blanks kept") << true << "  Spaced  Out "
                                 << "SK1";
    QTest::newRow("species") << false << "Cetti's Warbler"
                             << "Cettia cetti";
    QTest::newRow("species, sql-like") << false << "x'); DROP TABLE Species; --"
                                       << "Bad \"Taxon";
}

void tst_refdb::addStoresExactly()
{
    QFETCH(bool, site);
    QFETCH(QString, name);
    QFETCH(QString, key);
    RefDb& db = m_fixture->db;
    const QString table = site ? QStringLiteral("Sites") : QStringLiteral("Species");
    const QString nameColumn = site ? QStringLiteral("Location") : QStringLiteral("Species");
    const QString keyColumn = site ? QStringLiteral("GridRef") : QStringLiteral("Taxon");
    QVERIFY(site ? AddSite(db, name, key) : AddSpecies(db, name, key));

    const QStringList names = readColumn(db, table, nameColumn);
    QCOMPARE(names.size(), (site ? kSites.size() : kSpecies.size()) + 1);
    QCOMPARE(names.constLast(), name);
    QString storedKey;
    bool verified = true;
    LookupValue(db, table, nameColumn, keyColumn, "Verified", name, storedKey, verified);
    QCOMPARE(storedKey, key);
    QVERIFY(!verified);
    QString foundName;
    QString foundKey;
    QVERIFY(FindPartialMatch(db, table, nameColumn, keyColumn, "Verified", name, foundName, foundKey, verified));
    QCOMPARE(foundName, name);
}

void tst_refdb::unknownNamesAreRefused()
{
    RefDb& db = m_fixture->db;
    QString value = QStringLiteral("kept");
    bool flag = true;
    LookupValue(db, "Sites; DROP TABLE Sites", "Location", "GridRef", "Verified", "x", value, flag);
    QVERIFY(db.errorText().contains(QStringLiteral("has no table")));
    LookupValue(db, "Sites", "Location", "GridRef\" FROM Species --", "Verified", "x", value, flag);
    QVERIFY(!db.errorText().isEmpty());
    QCOMPARE(value, QStringLiteral("kept"));
    // Views are lists, not tables to search in.
    QString name;
    QString key;
    QVERIFY(!FindPartialMatch(db, "Sitesinorder", "Location", "GridRef", "Verified", "mill", name, key, flag));
    QVERIFY(!db.errorText().isEmpty());
    QCOMPARE(readColumn(db, "Sites", "Location").size(), kSites.size());
}

void tst_refdb::openFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "none.mdb" << test::RefDbFixture::kKey << "was not found.";
    QTest::newRow("wrong key") << "MERADb.mdb"
                               << "wrong key"
                               << "is damaged, or the database key in the program's settings does not fit it.";
    QTest::newRow("damaged file") << "garbage.mdb" << test::RefDbFixture::kKey
                                  << "is damaged, or the database key in the program's settings does not fit it.";
    QTest::newRow("not our tables") << "other.mdb" << test::RefDbFixture::kKey
                                    << "does not hold the species and sites tables.";
    QTest::newRow("no key") << "MERADb.mdb"
                            << ""
                            << "no database key is set in the program's settings file";
}

void tst_refdb::openFailures()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, reason);
    m_fixture->db.close();
    const QString dir = m_fixture->dir.path();
    QByteArray garbage(8192, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) % 251);
    test::TestEnv::writeFile(dir + "/garbage.mdb", garbage);
    SqlConnection other;
    QVERIFY(other.open(dir + "/other.mdb", test::RefDbFixture::kKey.toUtf8(), SqlConnection::Mode::CreateNew));
    QVERIFY(other.run("CREATE TABLE Birds (Name TEXT)"));
    other.close();

    RefDb db;
    QString error;
    QVERIFY(!db.open(dir + QLatin1Char('/') + file, key, &error));
    QVERIFY(!db.isOpen());
    QVERIFY2(error.startsWith("The species and sites database could not be opened: "), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(db.errorText(), error);

    // The program stays up with empty lists; nothing is stored, and the caller is told so.
    QVERIFY(readColumn(db, "Speciesinorder", "Species").isEmpty());
    QString value = QStringLiteral("kept");
    bool flag = true;
    LookupValue(db, "Sites", "Location", "GridRef", "Verified", "Old Mill Lane", value, flag);
    QCOMPARE(value, QStringLiteral("kept"));
    QString name;
    QString gridRef;
    QVERIFY(!FindPartialMatch(db, "Sites", "Location", "GridRef", "Verified", "mill", name, gridRef, flag));
    QVERIFY(!AddSite(db, "New Pit", "SK1234"));
    QCOMPARE(db.errorText(), QStringLiteral("The species and sites database is not open."));
}

void tst_refdb::databaseKey()
{
    test::TestEnv env;
    QCOMPARE(mera::databaseKey(), QString());
    test::TestEnv::writeFile(settingsFilePath(), "; settings\r\n[Database]\r\nKey=\"a;b, \\\"c\\\" \\\\d\"\r\n");
    QCOMPARE(mera::databaseKey(), QStringLiteral("a;b, \"c\" \\d"));
    QCOMPARE(settingsFilePath(), env.programDir() + QStringLiteral("/mera-recorder.ini"));
}

QTEST_GUILESS_MAIN(tst_refdb)
#include "tst_refdb.moc"
