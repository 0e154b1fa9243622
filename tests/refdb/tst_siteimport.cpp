#include "refdb/RefDbFixture.h"

#include "refdb/DBfuncs.h"
#include "refdb/SiteImport.h"

#include <QFile>
#include <QTest>

using namespace mera;

class tst_siteimport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void plansTheSocietyList();
    void importAddsEverySiteVerifiedAsTheFileSays();
    void writeErrorAddsNothing();
    void tabSeparatedInTheCodePage();
    void unreadableFiles_data();
    void unreadableFiles();

private:
    std::unique_ptr<test::RefDbFixture> m_fixture;
};

namespace {

QByteArray societyList()
{
    QFile file(QStringLiteral(MERA_TEST_DATA_DIR "/sites/society.csv"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture");
    return file.readAll();
}

QStringList siteNames(RefDb& db)
{
    return readColumn(db, QStringLiteral("Sites"), QStringLiteral("Location"));
}

} // namespace

void tst_siteimport::init()
{
    m_fixture = std::make_unique<test::RefDbFixture>();
    QVERIFY(m_fixture->make({}, {{QStringLiteral("Old Mill Lane"), QStringLiteral("SK1234"), true},
                                 {QStringLiteral("Cademan Wood"), QStringLiteral("SK4417"), false}}));
}

void tst_siteimport::plansTheSocietyList()
{
    RefDb& db = m_fixture->db;
    const SiteImportPlan plan = planSiteImport(db, societyList());
    QCOMPARE(plan.fileError, QString());

    QStringList added;
    for (qsizetype i = 0; i < plan.toAdd.size(); ++i)
        added << QStringLiteral("%1 %2 %3 %4")
                     .arg(plan.lines[i])
                     .arg(plan.toAdd[i].Location, plan.toAdd[i].GridRef)
                     .arg(plan.toAdd[i].Verified ? "true" : "false");
    // The blanks of a reference are taken out; a missing flag is verified: the list is the society's.
    QCOMPARE(added, (QStringList{"2 Bradgate Park SK5310 true", "3 Swithland Wood SK538129 true",
                                 "4 Rutland Water SK9207 false", "6 Beacon Hill (North) SK5114 true",
                                 "9 Fosse Meadows SP4891 true"}));

    QStringList skipped;
    for (const SiteImportSkip& skip : plan.skipped)
        skipped << QStringLiteral("%1 %2: %3").arg(skip.line).arg(skip.name, skip.reason);
    QCOMPARE(skipped,
             (QStringList{
                 "5 Old Mill: already present as Old Mill Lane at SK1234",
                 "7 Mill Pond #2: the name holds characters a site name cannot",
                 "8 Watermead: grid reference: a tetrad is two digits and a letter other than O",
                 "10 Bradgate: repeats Bradgate Park of line 2",
                 "11 Ashby Wolds: grid reference: an odd number of digits: easting and northing need as many each",
                 "12 Stamford Meadows: a tetrad cannot be a site's grid reference: records need its digits",
                 "13 Far Away: grid reference: outside the recording area (SK, SP and TF)",
                 "15 : a quoted field is not closed",
                 "16 : 4 fields where the first line names 3",
                 "17 Eyebrook Reservoir: the verified flag \"maybe\" is neither yes nor no",
                 "18 Launde, Big Wood: the name holds characters a site name cannot",
             }));
    // Planning writes nothing.
    QCOMPARE(siteNames(db), (QStringList{"Old Mill Lane", "Cademan Wood"}));
}

void tst_siteimport::importAddsEverySiteVerifiedAsTheFileSays()
{
    RefDb& db = m_fixture->db;
    const SiteImportPlan plan = planSiteImport(db, societyList());
    QVERIFY2(importSites(db, plan), qPrintable(db.errorText()));
    QCOMPARE(siteNames(db), (QStringList{"Old Mill Lane", "Cademan Wood", "Bradgate Park", "Swithland Wood",
                                         "Rutland Water", "Beacon Hill (North)", "Fosse Meadows"}));
    QString gridRef;
    bool verified = false;
    LookupValue(db, "Sites", "Location", "GridRef", "Verified", "Swithland Wood", gridRef, verified);
    QCOMPARE(gridRef, QStringLiteral("SK538129"));
    QVERIFY(verified);
    LookupValue(db, "Sites", "Location", "GridRef", "Verified", "Rutland Water", gridRef, verified);
    QVERIFY(!verified);
    // The same list again adds nothing: every site is present now.
    const SiteImportPlan again = planSiteImport(db, societyList());
    QVERIFY(again.toAdd.isEmpty());
    QCOMPARE(again.skipped.size(), plan.skipped.size() + plan.toAdd.size());
}

void tst_siteimport::writeErrorAddsNothing()
{
    RefDb& db = m_fixture->db;
    // The third of the five inserts fails, as a full disk would make it.
    QVERIFY(db.write(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON Sites WHEN NEW.Location = 'Rutland Water' "
                                    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"),
                     {{}}));
    const SiteImportPlan plan = planSiteImport(db, societyList());
    QCOMPARE(plan.toAdd.size(), 5);
    QVERIFY(!importSites(db, plan));
    QVERIFY2(db.errorText().contains(QStringLiteral("disk is full")), qPrintable(db.errorText()));
    QCOMPARE(siteNames(db), (QStringList{"Old Mill Lane", "Cademan Wood"}));
}

void tst_siteimport::tabSeparatedInTheCodePage()
{
    RefDb& db = m_fixture->db;
    const QByteArray bytes = "Location\tGridRef\r\nCaf\xe9 Lane\tSK1111\r\n\"Birstall Meadows\"\tSK 59 09\r\n"
                             "Syston\tTF0000\r\nEmpty\t\r\n\tSK1234";
    const SiteImportPlan plan = planSiteImport(db, bytes);
    QCOMPARE(plan.fileError, QString());
    QCOMPARE(plan.toAdd.size(), 2);
    QCOMPARE(plan.toAdd[0].Location, QStringLiteral("Birstall Meadows"));
    QCOMPARE(plan.toAdd[0].GridRef, QStringLiteral("SK5909"));
    QCOMPARE(plan.toAdd[1].GridRef, QStringLiteral("TF0000"));
    QCOMPARE(plan.skipped.size(), 3);
    QCOMPARE(plan.skipped[0].name, QStringLiteral("Caf\u00e9 Lane"));
    QCOMPARE(plan.skipped[0].reason, QStringLiteral("the name holds characters a site name cannot"));
    QCOMPARE(plan.skipped[1].reason, QStringLiteral("no grid reference"));
    QCOMPARE(plan.skipped[2].reason, QStringLiteral("no site name"));
    QCOMPARE(plan.skipped[2].line, 6);
}

void tst_siteimport::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString header =
        QStringLiteral("The first line must name the columns: the site's name and its grid reference "
                       "(and, if wanted, whether it is verified).");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("The file holds no site list.");
    QTest::newRow("blank lines") << QByteArray("\r\n \r\n") << QStringLiteral("The file holds no site list.");
    QTest::newRow("no header") << QByteArray("Bradgate Park,SK5310\r\n") << header;
    QTest::newRow("no grid column") << QByteArray("Name,Verified\r\nBradgate Park,yes\r\n") << header;
}

void tst_siteimport::unreadableFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    RefDb& db = m_fixture->db;
    const SiteImportPlan plan = planSiteImport(db, bytes);
    QCOMPARE(plan.fileError, error);
    QVERIFY(plan.toAdd.isEmpty());
    QVERIFY(!importSites(db, plan));
    QCOMPARE(siteNames(db).size(), 2);
}

QTEST_GUILESS_MAIN(tst_siteimport)
#include "tst_siteimport.moc"
