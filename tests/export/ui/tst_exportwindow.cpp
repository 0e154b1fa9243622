// File > Export in the main window: the choices, the words of a refused or failed export, and the same bytes as
// the command line for the same records.
#include "export/DatasetSettings.h"
#include "export/ExportFormat.h"
#include "library/ui/ChartsModule.h"
#include "library/ui/MyRecordsWindow.h"
#include "main/CommandLine.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/MonthFile.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace mera;
using test::StartedWindow;

namespace {

const DatasetInfo kDataset{QStringLiteral("Wexmoor Bird Records"), QStringLiteral("CC-BY-NC"),
                           QStringLiteral("Wexmoor Natural History Society")};

void addRecords(StartedWindow& s)
{
    const QList<QStringList> records = {
        {"Goshawk", "Astur gentilis", "Ashwick Wood", "SK878009", "55", "Hart MI", "Hart MI", "05/03/2012", "2",
         "Field record / observation", "0", "Not Recorded", "Not Recorded", "=pair displaying"},
        {"Robin", "Erithacus rubecula", "Barrow Hill Quarry", "SK981283", "55", "Hart MI", "Hart MI", "06/03/2012",
         "c.50", "Field record / observation", "0", "Not Recorded", "Not Recorded", "feeding, with \"others\""},
        {"Wren**", "", "My Pond**", "", "55", "Hart MI", "Hart MI", "07/03/2012", "1", "Field record / observation",
         "0", "Not Recorded", "Not Recorded", ""},
    };
    for (const QStringList& r : records)
        s.w.Grid2().append(r, false);
}

void installSensitiveList(const StartedWindow& s)
{
    QFile::copy(QStringLiteral(MERA_RUNTIME_DIR "/sensitive-species.tsv"),
                s.env.programDir() + QStringLiteral("/sensitive-species.tsv"));
}

void chooseFormat(QWidget* dialog, ExportFormat format)
{
    auto* box = test::child<QComboBox>(dialog, "cboFormat");
    box->setCurrentIndex(box->findData(int(format)));
}

// Opens File > Export, lets fill set the window up, then presses Export (and Cancel should the window stay).
void exportWith(StartedWindow& s, const std::function<void(QWidget*)>& fill)
{
    test::whenModal(QStringLiteral("formExport"), [&](QWidget* dialog) {
        fill(dialog);
        QTest::mouseClick(test::child<QPushButton>(dialog, "cmdExport"), Qt::LeftButton);
        if (dialog->isVisible())
            test::child<QPushButton>(dialog, "cmdCancel")->click();
    });
    s.w.findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
}

// The grid's records saved as March, and an April file of Dunn AB's with one record of the species.
void saveTwoMonths(StartedWindow& s, const QString& species, const QString& taxon, const QString& comment)
{
    addRecords(s);
    QCOMPARE(SaveRecords(s.w.Grid2(), s.march()), SaveResult::Saved);
    RecordStore april;
    april.append({species, taxon, "Ashwick Wood", "SK8700", "55", "Dunn AB", "Dunn AB", "02/04/2012", "3",
                  "Field record / observation", "0", "Not Recorded", "Not Recorded", comment},
                 false);
    QCOMPARE(SaveRecords(april, s.env.dataPath() + "/Dunn AB_April_2012.tsv"), SaveResult::Saved);
}

} // namespace

class tst_exportwindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setChartsModuleDir(QStringLiteral(MERA_RUNTIME_DIR)); }
    void cleanup() { test::closeLeftoverModals(); }
    void sameBytesAsCommandLine_data();
    void sameBytesAsCommandLine();
    void datasetDetailsKeptForNextTime();
    void refusedChoices_data();
    void refusedChoices();
    void failedExportIsTold();
    void damagedMonthFileIsToldAsOpenTellsIt();
    void dateRangeOverMonthFiles();
    void searchOfAllMonths();
    void fromMyRecords();
};

void tst_exportwindow::sameBytesAsCommandLine_data()
{
    QTest::addColumn<ExportFormat>("format");
    QTest::newRow("csv") << ExportFormat::Csv;
    QTest::newRow("dwc") << ExportFormat::DarwinCore;
}

void tst_exportwindow::sameBytesAsCommandLine()
{
    QFETCH(ExportFormat, format);
    StartedWindow s;
    installSensitiveList(s);
    addRecords(s);
    const QString fromWindow = s.env.root() + "/window" + exportFormatExtension(format);
    exportWith(s, [&](QWidget* dialog) {
        QVERIFY(test::child<QRadioButton>(dialog, "optGrid")->isChecked());
        chooseFormat(dialog, format);
        QCOMPARE(test::child<QGroupBox>(dialog, "fraDataset")->isEnabled(), format == ExportFormat::DarwinCore);
        test::child<QLineEdit>(dialog, "txtDatasetName")->setText(kDataset.datasetName);
        test::child<QComboBox>(dialog, "cboLicence")->setCurrentText(kDataset.license);
        test::child<QLineEdit>(dialog, "txtRightsHolder")->setText(kDataset.rightsHolder);
        test::child<QLineEdit>(dialog, "txtTarget")->setText(fromWindow);
    });
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(s.boxes.last().title, QStringLiteral("Export Records"));
    QVERIFY(s.boxes.last().text.startsWith("3 Record(s) Exported to " + QFileInfo(fromWindow).fileName()));
    QVERIFY(s.boxes.last().text.contains("1 Record(s) Have No Usable Grid Reference (the First is Record 3)"));
    QVERIFY(s.boxes.last().text.contains("1 Record(s) of Sensitive Species Give Their Position Only to the 10 km Square"));

    // The same records saved as the month file, then exported by the command line.
    QCOMPARE(SaveRecords(s.w.Grid2(), s.march()), SaveResult::Saved);
    const QString fromCommand = s.env.root() + "/command" + exportFormatExtension(format);
    const CommandLineOutcome outcome = parseCommandLine(
        {"mera-recorder", "export", "--format", exportFormatName(format), "--dataset-name", kDataset.datasetName,
         "--licence", kDataset.license, "--rights-holder", kDataset.rightsHolder, "-o", fromCommand, s.march()});
    QCOMPARE(outcome.exitCode, 0);
    const QByteArray bytes = test::TestEnv::readFile(fromWindow);
    QVERIFY(bytes.size() > 100);
    QCOMPARE(test::TestEnv::readFile(fromCommand), bytes);
}

// The data set's details are asked once: the next export offers them, and the command line takes them too.
void tst_exportwindow::datasetDetailsKeptForNextTime()
{
    StartedWindow s;
    addRecords(s);
    exportWith(s, [&](QWidget* dialog) {
        chooseFormat(dialog, ExportFormat::DarwinCore);
        test::child<QLineEdit>(dialog, "txtDatasetName")->setText(kDataset.datasetName);
        test::child<QComboBox>(dialog, "cboLicence")->setCurrentText(kDataset.license);
        test::child<QLineEdit>(dialog, "txtRightsHolder")->setText(kDataset.rightsHolder);
        test::child<QLineEdit>(dialog, "txtTarget")->setText(s.env.root() + "/first.csv");
    });
    QCOMPARE(readDatasetInfo(app().DataPath), kDataset);
    exportWith(s, [&](QWidget* dialog) {
        QCOMPARE(test::child<QLineEdit>(dialog, "txtDatasetName")->text(), kDataset.datasetName);
        QCOMPARE(test::child<QComboBox>(dialog, "cboLicence")->currentText(), kDataset.license);
        QCOMPARE(test::child<QLineEdit>(dialog, "txtRightsHolder")->text(), kDataset.rightsHolder);
        test::child<QPushButton>(dialog, "cmdCancel")->click();
    });
}

void tst_exportwindow::refusedChoices_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("words");
    QTest::newRow("no target") << "target" << "Please Choose the File to Export To";
    QTest::newRow("no month file") << "file" << "Please Choose the Month File to Export";
    QTest::newRow("dates the wrong way round") << "range" << "The First Date Comes After the Last";
    QTest::newRow("no data set name") << "dataset" << "Please Give the Data Set's Name and its Rights Holder";
    QTest::newRow("search date unreadable") << "search" << "Please Type the Search Dates as dd/mm/yyyy, or Leave Them Blank";
}

// A choice that cannot be exported is told and the window stays for the user to mend it.
void tst_exportwindow::refusedChoices()
{
    QFETCH(QString, setUp);
    QFETCH(QString, words);
    StartedWindow s;
    addRecords(s);
    const QString target = s.env.root() + "/out.csv";
    bool stayed = false;
    exportWith(s, [&](QWidget* dialog) {
        chooseFormat(dialog, setUp == "dataset" ? ExportFormat::DarwinCore : ExportFormat::Csv);
        if (setUp != "target")
            test::child<QLineEdit>(dialog, "txtTarget")->setText(target);
        if (setUp == "file")
            test::child<QRadioButton>(dialog, "optFile")->setChecked(true);
        if (setUp == "range") {
            test::child<QRadioButton>(dialog, "optRange")->setChecked(true);
            test::child<QDateEdit>(dialog, "dtFrom")->setDate(QDate(2012, 3, 9));
            test::child<QDateEdit>(dialog, "dtTo")->setDate(QDate(2012, 3, 8));
        }
        if (setUp == "search") {
            test::child<QRadioButton>(dialog, "optSearch")->setChecked(true);
            test::child<QLineEdit>(dialog, "txtSearchFrom")->setText("March 2012");
        }
        QTest::mouseClick(test::child<QPushButton>(dialog, "cmdExport"), Qt::LeftButton);
        stayed = dialog->isVisible();
    });
    QVERIFY(stayed);
    QCOMPARE(s.boxes.texts().value(0), words);
    QVERIFY(!QFile::exists(target));
}

void tst_exportwindow::failedExportIsTold()
{
    StartedWindow s;
    addRecords(s);
    exportWith(s, [&](QWidget* dialog) {
        chooseFormat(dialog, ExportFormat::Xlsx);
        test::child<QLineEdit>(dialog, "txtTarget")->setText(s.env.root() + "/no such folder/out.xlsx");
    });
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(s.boxes.last().text, QStringLiteral("The File out.xlsx Cannot be Created\r\n"
                                                 "The File or its Folder May be Read-Only, or the Folder May Not Exist\r\n"
                                                 "Nothing Has Been Written"));
}

void tst_exportwindow::damagedMonthFileIsToldAsOpenTellsIt()
{
    StartedWindow s;
    const QString damaged = s.env.dataPath() + "/Hart MI_April_2012.tsv";
    test::TestEnv::writeFile(damaged, QByteArray("Vernacular\r\n\0\0 not text", 23));
    const QString target = s.env.root() + "/out.csv";
    setOpenDialogHandler([&](const QString&, const QString&) { return damaged; });
    exportWith(s, [&](QWidget* dialog) {
        QVERIFY(!test::child<QRadioButton>(dialog, "optGrid")->isEnabled()); // the grid is empty
        QVERIFY(test::child<QRadioButton>(dialog, "optFile")->isChecked());
        test::child<QPushButton>(dialog, "cmdFile")->click();
        QCOMPARE(test::child<QLineEdit>(dialog, "txtFile")->text(), damaged);
        test::child<QLineEdit>(dialog, "txtTarget")->setText(target);
    });
    setOpenDialogHandler({});
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(s.boxes.last().text, noRecordsText(damaged));
    QCOMPARE(s.boxes.last().title, QStringLiteral("File Error"));
    QVERIFY(!QFile::exists(target));
}

// Every month file in the data folder, the records of the dates asked for.
void tst_exportwindow::dateRangeOverMonthFiles()
{
    StartedWindow s;
    saveTwoMonths(s, "Blackbird", "Turdus merula", "");
    const QString target = s.env.root() + "/range.csv";
    setSaveDialogHandler([&](const QString&, const QString&) -> QString { return s.env.root() + "/range"; });
    exportWith(s, [&](QWidget* dialog) {
        test::child<QRadioButton>(dialog, "optRange")->setChecked(true);
        test::child<QDateEdit>(dialog, "dtFrom")->setDate(QDate(2012, 3, 6));
        test::child<QDateEdit>(dialog, "dtTo")->setDate(QDate(2012, 4, 30));
        chooseFormat(dialog, ExportFormat::Csv);
        test::child<QPushButton>(dialog, "cmdTarget")->click();
        QCOMPARE(test::child<QLineEdit>(dialog, "txtTarget")->text(), target); // the extension added
    });
    setSaveDialogHandler({});
    QVERIFY(s.boxes.last().text.startsWith("3 Record(s) Exported to range.csv"));
    const QList<QByteArray> lines = test::TestEnv::readFile(target).split('\n');
    QCOMPARE(lines.size(), 5); // heading, three records, the end
    QVERIFY(lines[1].startsWith("Blackbird,"));
    QVERIFY(lines[2].startsWith("Robin,"));
    QVERIFY(lines[3].startsWith("Wren**,"));
}

// A search of every month file, as My Records searches: the species, site, dates and comment words asked for.
void tst_exportwindow::searchOfAllMonths()
{
    StartedWindow s;
    saveTwoMonths(s, "Robin", "Erithacus rubecula", "by the gate");
    const QString target = s.env.root() + "/search.csv";
    exportWith(s, [&](QWidget* dialog) {
        auto* species = test::child<QLineEdit>(dialog, "txtSearchSpecies");
        QVERIFY(!species->isEnabled());
        test::child<QRadioButton>(dialog, "optSearch")->setChecked(true);
        QVERIFY(species->isEnabled());
        species->setText("rob");
        test::child<QLineEdit>(dialog, "txtSearchFrom")->setText("1/4/2012");
        chooseFormat(dialog, ExportFormat::Csv);
        test::child<QLineEdit>(dialog, "txtTarget")->setText(target);
    });
    QVERIFY(s.boxes.last().text.startsWith("1 Record(s) Exported to search.csv"));
    const QList<QByteArray> lines = test::TestEnv::readFile(target).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith("Robin,Erithacus rubecula,Ashwick Wood,SK8700,55,Dunn AB,Dunn AB,2012-04-02,3,"));
}

// My Records exports what its page shows: here a search's results, through the same window.
void tst_exportwindow::fromMyRecords()
{
    StartedWindow s;
    saveTwoMonths(s, "Robin", "Erithacus rubecula", "by the gate");
    s.w.findChild<QAction*>(QStringLiteral("mnuMyRecords"))->trigger();
    auto* records = s.w.findChild<MyRecordsWindow*>();
    QVERIFY(records);
    auto* button = test::child<QPushButton>(records, "exportRecords");
    QVERIFY(button->isVisible());
    test::child<QTabWidget>(records, "tabs")->setCurrentIndex(1);
    test::child<QLineEdit>(records, "searchSite")->setText("ashwick");
    QCOMPARE(records->shownRecords().size(), size_t(2));
    const QString target = s.env.root() + "/shown.csv";
    QString offered;
    test::whenModal(QStringLiteral("formExport"), [&](QWidget* dialog) {
        auto* shown = test::child<QRadioButton>(dialog, "optGrid");
        offered = shown->text();
        QVERIFY(shown->isChecked());
        // A month file comes in while the question is open, ahead of the others by name: the records
        // exported are those the page shows once it is answered, not those it showed before.
        RecordStore january;
        january.append({"Wren", "Troglodytes troglodytes", "Ashwick Wood", "SK8700", "55", "Abbot C", "Abbot C",
                        "09/01/2012", "1", "Field record / observation", "0", "Not Recorded", "Not Recorded", ""},
                       false);
        QCOMPARE(SaveRecords(january, s.env.dataPath() + "/Abbot C_January_2012.tsv"), SaveResult::Saved);
        records->reload();
        QCOMPARE(records->shownRecords().size(), size_t(3));
        chooseFormat(dialog, ExportFormat::Csv);
        test::child<QLineEdit>(dialog, "txtTarget")->setText(target);
        QTest::mouseClick(test::child<QPushButton>(dialog, "cmdExport"), Qt::LeftButton);
    });
    button->click();
    QCOMPARE(offered, QStringLiteral("The records shown in My Records (2)"));
    QVERIFY(s.boxes.last().text.startsWith("3 Record(s) Exported to shown.csv"));
    const QList<QByteArray> lines = test::TestEnv::readFile(target).split('\n');
    QCOMPARE(lines.size(), 5);
    // In the order the results show them.
    const QAbstractItemModel* shown = test::child<QTableView>(records, "resultsGrid")->model();
    for (int r = 0; r < 3; ++r)
        QVERIFY(lines[r + 1].startsWith(QByteArray(shown->index(r, 0).data().toString().toUtf8() + ',')));
    QVERIFY(lines.join().contains("Robin,Erithacus rubecula,Ashwick Wood,SK8700,55,Dunn AB,"));
    QVERIFY(lines.join().contains("Goshawk,Astur gentilis,Ashwick Wood,"));
    QVERIFY(lines.join().contains("Wren,Troglodytes troglodytes,Ashwick Wood,SK8700,55,Abbot C,"));

    // A list gives the records it is made from; the map shows no records to export.
    auto* tabs = test::child<QTabWidget>(records, "tabs");
    tabs->setCurrentIndex(0);
    QCOMPARE(records->shownRecords().size(), size_t(5));
    tabs->setCurrentIndex(3);
    QVERIFY(!button->isEnabled());
}

QTEST_MAIN(tst_exportwindow)
#include "tst_exportwindow.moc"
