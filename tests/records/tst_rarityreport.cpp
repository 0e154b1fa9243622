#include "records/RarityReport.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>
#include <QTest>

using namespace mera;

class tst_rarityreport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportOfARecord();
    void fileBesideTheMonthFile();
};

void tst_rarityreport::reportOfARecord()
{
    RarityReport report = RarityReport::fromRecord({"Hoopoe (R)**", "Upupa epops", "WXR Dam**", "SK920315", "55",
                                                     "Hart MI", "Hart MI", "07/03/2012", "2",
                                                     "Field record / observation", "0", "Not Recorded",
                                                     "Not Recorded", "feeding"});
    QCOMPARE(report.species, QStringLiteral("Hoopoe"));
    QCOMPARE(report.site, QStringLiteral("WXR Dam"));
    report.otherObservers = "Hart AB";
    report.conditions = "sunny, 30 m, 8x42";
    report.description = "Pinkish buff,\nblack and white wings.";
    QCOMPARE(report.text(), QStringLiteral("Description of a Rarity\r\n\r\nSpecies: Hoopoe\r\nScientific name: Upupa "
                                           "epops\r\nDate: 07/03/2012\r\nSite: WXR Dam\r\nGrid reference: "
                                           "SK920315\r\nNumber: 2\r\nObserver: Hart MI\r\nOther observers: Hart "
                                           "AB\r\nConditions and optics: sunny, 30 m, 8x42\r\n\r\nDescription:\r\n"
                                           "Pinkish buff,\r\nblack and white wings."));
}

void tst_rarityreport::fileBesideTheMonthFile()
{
    QTemporaryDir dir;
    const QString month = dir.filePath("Hart MI_March_2012.tsv");
    RarityReport report;
    report.species = "Brunnich's Guillemot";
    report.date = "07/03/2012";
    QCOMPARE(rarityReportPath(month, report), dir.filePath("Hart MI_March_2012 Brunnich's Guillemot 07-03-2012.txt"));
    test::TestEnv::writeFile(rarityReportPath(month, report), "x");
    QCOMPARE(rarityReportPath(month, report),
             dir.filePath("Hart MI_March_2012 Brunnich's Guillemot 07-03-2012 (2).txt"));
    // Nothing in a species' name leads out of the folder.
    report.species = "../../etc/passwd";
    QCOMPARE(QFileInfo(rarityReportPath(month, report)).path(), dir.path());
}

QTEST_GUILESS_MAIN(tst_rarityreport)
#include "tst_rarityreport.moc"
