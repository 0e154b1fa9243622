#include "refdb/RefDbFixture.h"

#include "refdb/DBfuncs.h"
#include "refdb/ui/ImportSites.h"
#include "support/TestEnv.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace mera;

class tst_importsites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void previewThenImport();
    void cancelAddsNothing();
    void writeErrorAddsNothing();
    void refusedBeforeThePreview_data();
    void refusedBeforeThePreview();

private:
    // Chooses the file when the Open dialog asks, and runs the menu command.
    void run(const QString& file, RefDb* db);

    std::unique_ptr<test::TestEnv> m_env;
    std::unique_ptr<test::RefDbFixture> m_fixture;
    test::ScriptedMessages m_boxes;
    QComboBox m_cboSite;
    OpenDialogHandler m_previous;
};

namespace {
const QString kSociety = QStringLiteral(MERA_TEST_DATA_DIR "/sites/society.csv");

QStringList column(const QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, column)->text();
    return texts;
}

QStringList items(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}
} // namespace

void tst_importsites::init()
{
    m_env = std::make_unique<test::TestEnv>();
    m_fixture = std::make_unique<test::RefDbFixture>();
    QVERIFY(m_fixture->make({}, {{"Old Mill Lane", "SK1234", true}}));
    m_cboSite.clear();
    m_cboSite.addItem(QStringLiteral("Old Mill Lane"));
    m_boxes.clear();
}

void tst_importsites::cleanup()
{
    test::closeLeftoverModals();
    setOpenDialogHandler(std::move(m_previous));
    m_fixture.reset();
    m_env.reset();
}

void tst_importsites::run(const QString& file, RefDb* db)
{
    m_previous = setOpenDialogHandler([file](const QString&, const QString& filter) {
        if (!filter.startsWith(QStringLiteral("Site Lists (*.csv *.tsv *.txt)")))
            qFatal("filter %s", qPrintable(filter));
        return file;
    });
    mnuImportSites_Click(db, &m_cboSite);
}

void tst_importsites::previewThenImport()
{
    bool previewed = false;
    test::whenModal(QStringLiteral("ImportSites"), [&](QWidget* preview) {
        previewed = true;
        QCOMPARE(preview->windowTitle(), QStringLiteral("Import Sites"));
        QCOMPARE(test::child<QLabel>(preview, "lblSummary")->text(),
                 QStringLiteral("society.csv: 5 sites will be added, 11 lines are skipped."));
        const auto* add = test::child<QTableWidget>(preview, "tblAdd");
        QCOMPARE(column(add, 1), (QStringList{"Bradgate Park", "Swithland Wood", "Rutland Water", "Beacon Hill (North)",
                                              "Fosse Meadows"}));
        QCOMPARE(column(add, 2).at(1), QStringLiteral("SK538129"));
        QCOMPARE(column(add, 3).at(2), QStringLiteral("No"));
        const auto* skipped = test::child<QTableWidget>(preview, "tblSkipped");
        QCOMPARE(column(skipped, 0).first(), QStringLiteral("5"));
        QCOMPARE(column(skipped, 3).first(), QStringLiteral("already present as Old Mill Lane at SK1234"));
        QTest::mouseClick(test::child<QPushButton>(preview, "cmdImport"), Qt::LeftButton);
    });
    run(kSociety, &m_fixture->db);
    QVERIFY(previewed);
    QVERIFY2(m_boxes.shown().isEmpty(), qPrintable(m_boxes.texts().join(" | ")));
    const QStringList expected{"Old Mill Lane", "Bradgate Park",       "Swithland Wood",
                               "Rutland Water", "Beacon Hill (North)", "Fosse Meadows"};
    QCOMPARE(readColumn(m_fixture->db, "Sites", "Location"), expected);
    // The picker is refilled from the ordered view, each site once.
    QCOMPARE(items(m_cboSite).size(), expected.size());
    for (const QString& site : expected)
        QVERIFY2(items(m_cboSite).contains(site), qPrintable(site));
}

void tst_importsites::cancelAddsNothing()
{
    test::whenModal(QStringLiteral("ImportSites"), [](QWidget* preview) {
        QTest::mouseClick(test::child<QPushButton>(preview, "cmdCancel"), Qt::LeftButton);
    });
    run(kSociety, &m_fixture->db);
    QVERIFY(m_boxes.shown().isEmpty());
    QCOMPARE(readColumn(m_fixture->db, "Sites", "Location"), QStringList{"Old Mill Lane"});
    QCOMPARE(items(m_cboSite), QStringList{"Old Mill Lane"});
}

void tst_importsites::writeErrorAddsNothing()
{
    RefDb& db = m_fixture->db;
    QVERIFY(db.write(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON Sites WHEN NEW.Location = 'Rutland Water' "
                                    "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"),
                     {{}}));
    test::whenModal(QStringLiteral("ImportSites"), [](QWidget* preview) {
        QTest::mouseClick(test::child<QPushButton>(preview, "cmdImport"), Qt::LeftButton);
    });
    run(kSociety, &db);
    QCOMPARE(m_boxes.count(), 1);
    QCOMPARE(m_boxes.last().title, QStringLiteral("Database Error"));
    QVERIFY2(m_boxes.last().text.contains(QStringLiteral("disk is full")), qPrintable(m_boxes.last().text));
    QCOMPARE(readColumn(db, "Sites", "Location"), QStringList{"Old Mill Lane"});
    QCOMPARE(items(m_cboSite), QStringList{"Old Mill Lane"});
}

void tst_importsites::refusedBeforeThePreview_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file at all
    QTest::addColumn<bool>("database");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart");
    QTest::newRow("no database") << QByteArray("Name,Grid\r\nA,SK1234\r\n") << false << "Database Error"
                                 << "The Species and Sites Database could not be Opened\r\nNew Sites cannot be Added";
    QTest::newRow("no header") << QByteArray("Bradgate Park,SK5310\r\n") << true << "Import Sites"
                               << "The first line must name the columns";
    QTest::newRow("missing file") << QByteArray() << true << "Import Sites"
                                  << "The Site List could not be Read\r\n";
}

void tst_importsites::refusedBeforeThePreview()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, database);
    QFETCH(QString, title);
    QFETCH(QString, textStart);
    QString file = m_env->root() + QStringLiteral("/sites.csv");
    if (contents.isEmpty())
        file += QStringLiteral(".missing");
    else
        test::TestEnv::writeFile(file, contents);
    bool previewed = false;
    test::whenModal(
        QStringLiteral("ImportSites"),
        [&](QWidget* preview) {
            previewed = true;
            preview->close();
        },
        200);
    run(file, database ? &m_fixture->db : nullptr);
    QTest::qWait(250); // the watch for a preview runs out
    QVERIFY(!previewed);
    QCOMPARE(m_boxes.count(), 1);
    QCOMPARE(m_boxes.last().title, title);
    QVERIFY2(m_boxes.last().text.startsWith(textStart), qPrintable(m_boxes.last().text));
    QCOMPARE(readColumn(m_fixture->db, "Sites", "Location"), QStringList{"Old Mill Lane"});
}

QTEST_MAIN(tst_importsites)
#include "tst_importsites.moc"
