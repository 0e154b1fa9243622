// The "My Records" window through its controls: the lists and search show what the core computes (and the
// command line prints), the species page and its charts, copying and saving, the files left out, following
// a save, and opening a record's month in the main window.
#include "library/LibraryFixture.h"
#include "library/RecordSearch.h"
#include "library/SpeciesLists.h"
#include "gridref/ui/SquareMapWidget.h"
#include "library/ui/ChartsModule.h"
#include "library/ui/MyRecordsWindow.h"
#include "mainwindow/ui/StartedWindow.h"
#include "support/ui/Clipboard.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ScriptedMessages.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace mera;
using test::LibraryFixture;

namespace {

// Finds a control by object name anywhere below the widget. If none is found, qFatal stops the
// whole run, so a renamed control fails loudly instead of handing a null pointer to the test.
template <typename T> T* child(QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Reads each row through the view's own model, so any sorting or filtering it applies is seen.
// Cells are joined with '|', one string per row, the same shape tableRows gives for the core's
// tables.
QStringList gridRows(QTableView* grid)
{
    QStringList rows;
    const QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells.append(m->index(r, c).data().toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// Flattens a TextTable computed by the core into the same '|' joined form as gridRows, so a grid
// and listTable output can be compared whole with QCOMPARE.
QStringList tableRows(const TextTable& table)
{
    QStringList rows;
    for (const QStringList& row : table.rows)
        rows.append(row.join(QLatin1Char('|')));
    return rows;
}

// The axis's names of the bars, as they show.
QStringList barNames(QChartView* view)
{
    // Only the first horizontal axis is read. With no axis, or one that is not a category axis,
    // the names come back empty, which then fails any comparison with expected names.
    const auto axes = view->chart()->axes(Qt::Horizontal);
    auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
    QStringList names = axis ? axis->categories() : QStringList();
    // The removed character does not show on screen, so stripping it compares the names as the
    // user reads them. The two M's and three J's of the month chart then read as plain letters.
    for (QString& name : names)
        name.remove(QChar(0x200B));
    return names;
}

QList<qreal> barValues(QChartView* view)
{
    // Only the first series and its first bar set are read. value(0) gives null when there is no
    // series, so an undrawn chart yields an empty list instead of a crash.
    const auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    if (!series || series->barSets().isEmpty())
        return {};
    QList<qreal> values;
    const QBarSet* set = series->barSets().first();
    for (int i = 0; i < set->count(); ++i)
        values.append(set->at(i));
    return values;
}

// For its lifetime, every text sent to the clipboard lands in texts instead of the system
// clipboard. The destructor puts back the handler that was there before, so later tests see the
// usual behaviour.
struct CaughtClipboard {
    QStringList texts;
    ClipboardHandler previous;
    CaughtClipboard() { previous = setClipboardHandler([this](const QString& text) { texts << text; }); }
    ~CaughtClipboard() { setClipboardHandler(previous); }
};

} // namespace

class tst_myrecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Points the charts module at the runtime folder once, before any window of this class is
    // built.
    void initTestCase() { setChartsModuleDir(QStringLiteral(MERA_RUNTIME_DIR)); }
    void listsShowWhatTheCommandLinePrints()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        // The window reads the folder itself. The library built next reads it separately with the
        // same species order, so the expected rows come straight from the core functions the
        // command line uses.
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        RecordLibrary library;
        library.setSpeciesOrder(LibraryFixture::referenceList());
        library.load(dir.path());

        auto* grid = child<QTableView>(&w, "listGrid");
        QCOMPARE(child<QTabWidget>(&w, "tabs")->currentIndex(), 0);
        // The window opens on the first tab, showing the life list in British List order.
        QCOMPARE(gridRows(grid), tableRows(listTable(library, lifeList(library, ListOrder::BritishList), ListKind::Life)));
        // The fixture's ten records split as 4 listed species in 8 records plus 2 names outside
        // the list in 2 records; 8 + 2 = 10, the total the other tests expect.
        QCOMPARE(child<QLabel>(&w, "listTotals")->text(), QStringLiteral("4 species, 8 records; not countable: 2 names, 2 records"));

        // The order chosen here stays in force when the list kind changes, which is why the year
        // list below is compared in ListOrder::Alphabetical.
        child<QComboBox>(&w, "listOrder")->setCurrentIndex(1);
        QVERIFY(gridRows(grid).first().startsWith(QStringLiteral("1|Nuthatch|")));

        child<QComboBox>(&w, "listKind")->setCurrentIndex(1); // year
        auto* year = child<QComboBox>(&w, "listYear");
        QCOMPARE(year->currentText(), QStringLiteral("2013")); // the latest first
        year->setCurrentText(QStringLiteral("2012"));
        QCOMPARE(gridRows(grid),
                 tableRows(listTable(library, yearList(library, 2012, ListOrder::Alphabetical), ListKind::Year)));

        child<QComboBox>(&w, "listKind")->setCurrentIndex(2); // site
        child<QComboBox>(&w, "listSite")->setCurrentText(QStringLiteral("Swithland Wood"));
        // Three species rows for that site.
        QCOMPARE(gridRows(grid).size(), 3);

        child<QComboBox>(&w, "listKind")->setCurrentIndex(3); // months
        // One row per month that has records: March 2012 and May 2013.
        QCOMPARE(gridRows(grid), QStringList({"2012|March|4|3|1", "2013|May|6|4|1"}));
    }

    void searchAsYouType()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        auto* grid = child<QTableView>(&w, "resultsGrid");
        // Results are filled lazily: the grid stays empty until the search page is shown, then
        // holds all ten records because nothing is typed.
        QCOMPARE(grid->model()->rowCount(), 0); // filled when its page is turned to
        child<QTabWidget>(&w, "tabs")->setCurrentIndex(1);
        QCOMPARE(grid->model()->rowCount(), 10);
        // Nothing typed: every record as the search finds them, in the grid and in what the page shows.
        RecordLibrary library;
        library.setSpeciesOrder(LibraryFixture::referenceList());
        library.load(dir.path());
        // A default SearchQuery has every criterion empty, so it matches every record, in the
        // order the grid must show before any sort.
        const std::vector<RecordRef> every = searchRecords(library, SearchQuery{});
        QStringList rows;
        for (RecordRef ref : every)
            rows.append(resultRow(library, ref).join(QLatin1Char('|')));
        QCOMPARE(gridRows(grid), rows);
        // What the window reports as shown must be the same records, in the same order, as the
        // core's search.
        QVERIFY(w.shownRecords() == every);
        // The keys are typed one at a time, so the search runs as each letter arrives. Lower-case
        // "kite" still finds two records, so the species match ignores case.
        QTest::keyClicks(child<QLineEdit>(&w, "searchSpecies"), QStringLiteral("kite"));
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(child<QLabel>(&w, "resultsCount")->text(), QStringLiteral("2 records found"));
        child<QLineEdit>(&w, "searchSpecies")->clear();
        // Criteria combine: a start date and a comment word together leave exactly one record,
        // whose last cell names the month file it came from.
        child<QLineEdit>(&w, "searchFrom")->setText(QStringLiteral("01/05/2013"));
        child<QLineEdit>(&w, "searchComment")->setText(QStringLiteral("pair"));
        QCOMPARE(gridRows(grid), QStringList({"Nuthatch|Sitta europaea|Bradgate Park|SK5210|Smith J|01/05/2013|1|pair|"
                                              "Smith J_May_2013.tsv"}));
        child<QLineEdit>(&w, "searchComment")->clear();
        // Sorting goes through the view. The newest date comes first, so the sort compares dates,
        // not text.
        grid->sortByColumn(int(ResultColumn::Date), Qt::DescendingOrder);
        QCOMPARE(grid->model()->index(0, int(ResultColumn::Date)).data().toString(), QStringLiteral("20/05/2013"));
        // The order holds while the search changes.
        child<QLineEdit>(&w, "searchSite")->setText(QStringLiteral("bradgate"));
        QCOMPARE(grid->model()->index(0, int(ResultColumn::Date)).data().toString(), QStringLiteral("11/05/2013"));
    }

    void speciesPageAndCharts()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        child<QComboBox>(&w, "speciesPicker")->setCurrentText(QStringLiteral("Wren"));
        // Wren has two records, one in March 2012 and one in May 2013.
        QCOMPARE(child<QTableView>(&w, "speciesGrid")->model()->rowCount(), 2);
        // Twelve bars counted from zero: index 2 is March and index 4 is May, one record each.
        QList<qreal> months(12, 0);
        months[2] = 1;
        months[4] = 1;
        QCOMPARE(barValues(child<QChartView>(&w, "monthChart")), months);
        QCOMPARE(barValues(child<QChartView>(&w, "yearChart")), QList<qreal>({1, 1}));
        // A bar a month under its own letter: the axis drops names it has already.
        QCOMPARE(barNames(child<QChartView>(&w, "monthChart")),
                 QStringList({"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"}));
        QCOMPARE(barNames(child<QChartView>(&w, "yearChart")), QStringList({"2012", "2013"}));
        // Index 1 of the measure box is birds. The March Wren record holds three birds, so March
        // and 2012 read 3, while May and 2013 stay at 1.
        child<QComboBox>(&w, "chartMeasure")->setCurrentIndex(1); // birds
        months[2] = 3;
        QCOMPARE(barValues(child<QChartView>(&w, "monthChart")), months);
        QCOMPARE(barValues(child<QChartView>(&w, "yearChart")), QList<qreal>({3, 1}));
    }

    void mapsFillTheSquaresOfTheRecords()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        const auto refs = [](SquareMapWidget* map) {
            QStringList out;
            for (const GridCell& cell : map->squares().cells())
                out.append(cell.ref());
            return out;
        };
        auto* map = child<SquareMapWidget>(&w, "distributionMap");
        // Like the search page, the map is drawn only once its page is turned to.
        QVERIFY(map->squares().cells().empty()); // drawn when it is turned to
        child<QTabWidget>(&w, "tabs")->setCurrentWidget(child<QWidget>(&w, "mapPage"));
        QCOMPARE(child<QComboBox>(&w, "mapSpecies")->currentText(), QStringLiteral("All Species"));
        // All species over all years at the default square size cover two squares.
        QCOMPARE(refs(map), QStringList({"SK50", "SK51"}));
        child<QComboBox>(&w, "mapYear")->setCurrentText(QStringLiteral("2012"));
        child<QComboBox>(&w, "mapSquares")->setCurrentIndex(1); // tetrads
        // Year and square size filter together: in 2012 the records fall in three tetrads.
        QCOMPARE(refs(map), QStringList({"SK50X", "SK51F", "SK51L"}));
        child<QComboBox>(&w, "mapSpecies")->setCurrentText(QStringLiteral("Robin"));
        QCOMPARE(refs(map), QStringList({"SK51F"}));
        // The count line follows the same filters: one Robin record gives one square.
        QCOMPARE(child<QLabel>(&w, "mapCount")->text(), QStringLiteral("1 square from 1 record"));

        // The species page's map, at the size chosen for the map.
        child<QComboBox>(&w, "speciesPicker")->setCurrentText(QStringLiteral("Wren"));
        // The species page's map takes its square size from the map page, so Wren's squares come
        // out as tetrads here.
        QCOMPARE(refs(child<SquareMapWidget>(&w, "speciesMap")), QStringList({"SK50X", "SK51L"}));

        // The scripted save dialog keeps only the suggested file name and puts it in the temporary
        // folder. The names checked below therefore come from the map page's current species and
        // year.
        const SaveDialogHandler previous = setSaveDialogHandler(
            [&dir](const QString& path, const QString&) { return dir.filePath(QFileInfo(path).fileName()); });
        child<QPushButton>(&w, "saveMapPng")->click();
        child<QPushButton>(&w, "saveMapSvg")->click();
        setSaveDialogHandler(previous);
        // The PNG must load as an image with a width, and the SVG must contain an svg element.
        QVERIFY(QImage(dir.filePath(QStringLiteral("Robin 2012.png"))).width() > 0);
        QVERIFY(test::TestEnv::readFile(dir.filePath(QStringLiteral("Robin 2012.svg"))).contains("<svg"));
    }

    void copiesAndSavesCsv()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        CaughtClipboard clipboard;
        child<QPushButton>(&w, "copyAll")->click();
        // One click makes exactly one clipboard write: a tab-separated table with CRLF line ends,
        // the heading first, then the first species in British List order.
        QCOMPARE(clipboard.texts.size(), 1);
        QVERIFY(clipboard.texts[0].startsWith(
            QStringLiteral("No.\tSpecies\tTaxon\tFirst Date\tFirst Site\tLast Date\tRecords\tBirds\tNote\r\n"
                           "1\tRed Kite (R)\tMilvus milvus\t04/03/2012\tSwithland Wood**\t10/05/2013\t2\t2\t\r\n")));

        const QString csv = dir.path() + QStringLiteral("/out/life.csv");
        // The folder is made first, so the path the scripted dialog returns can be written.
        QDir().mkpath(dir.path() + QStringLiteral("/out"));
        QString suggested;
        const SaveDialogHandler previous = setSaveDialogHandler([&](const QString& path, const QString&) {
            suggested = path;
            return csv;
        });
        child<QPushButton>(&w, "saveCsv")->click();
        setSaveDialogHandler(previous);
        // The dialog's suggested file name is captured to check the default name offered for the
        // life list.
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Life List.csv"));
        const QByteArray bytes = test::TestEnv::readFile(csv);
        // The same heading and first row as the clipboard copy, comma-separated this time, after
        // three fixed leading bytes.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFNo.,Species,Taxon,First Date,First Site,Last Date,Records,Birds,Note\r\n"
                                 "1,Red Kite (R),Milvus milvus,04/03/2012,Swithland Wood**,10/05/2013,2,2,\r\n"));
    }

    void tellsOfFilesNotRead()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        // The message catcher exists before the window, so any box the window shows is caught
        // rather than blocking.
        test::ScriptedMessages boxes;
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        w.show();
        auto* line = child<QPushButton>(&w, "filesNotRead");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("4 files not read..."));
        // Opening the window shows no box; the list of files comes only when the button is
        // clicked.
        QCOMPARE(boxes.count(), 0); // only when asked
        line->click();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Files Not Read"));
        // Four files are reported, each with its reason, in order of file name.
        QCOMPARE(boxes.last().text,
                 QStringLiteral("These files of the data folder were left out:\r\n"
                                "Hart MI_April_2013.tsv: its first line is not the heading of a month file\r\n"
                                "Hart MI_July_2013.tsv: it is empty\r\n"
                                "Hart MI_June_2013.tsv: it is damaged or not a month file: no record could be read from it\r\n"
                                "notes.tsv: its name does not give a month and year (name_Month_Year.tsv)"));
    }

    void followsASave()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        QCOMPARE(child<QLabel>(&w, "recordsLine")->text(), QStringLiteral("10 records in 3 month files"));
        // The search seen once, then out of sight while the save comes: it catches up when turned to again.
        auto* tabs = child<QTabWidget>(&w, "tabs");
        auto* results = child<QTableView>(&w, "resultsGrid")->model();
        tabs->setCurrentIndex(1);
        QCOMPARE(results->rowCount(), 10);
        tabs->setCurrentIndex(0);
        // QSaveFile writes to a temporary file and renames it over the damaged June file on
        // commit, as a save in the main window would. QTRY_COMPARE then polls until the window has
        // picked the change up.
        QSaveFile save(dir.path() + QStringLiteral("/Hart MI_June_2013.tsv"));
        QVERIFY(save.open(QIODevice::WriteOnly));
        save.write(LibraryFixture::header() + LibraryFixture::line("Nuthatch", "Sitta europaea", "Bradgate Park", "SK5210",
                                                                   "Hart MI", "01/06/2013", "1", ""));
        QVERIFY(save.commit());
        QTRY_COMPARE(child<QLabel>(&w, "recordsLine")->text(), QStringLiteral("11 records in 4 month files"));
        // The June file now reads, so the files not read drop from 4 to 3, and records go from 10
        // to 11 in 4 month files.
        QCOMPARE(child<QPushButton>(&w, "filesNotRead")->text(), QStringLiteral("3 files not read..."));
        // Column 6 is Records in the life list heading. The second row reads 3 once the June
        // record is counted.
        QCOMPARE(child<QTableView>(&w, "listGrid")->model()->index(1, 6).data().toString(), QStringLiteral("3"));
        // The search page was hidden during the save; turning back to it brings it up to 11
        // records.
        tabs->setCurrentIndex(1);
        QCOMPARE(results->rowCount(), 11);
        QCOMPARE(child<QLabel>(&w, "resultsCount")->text(), QStringLiteral("11 records found"));
    }

    // The library the program read already (for the quick entry's notes): a file saved since is shown at
    // the opening, and whoever reads the folder again, the window follows.
    void showsALibraryReadAlready()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        auto library = std::make_shared<RecordLibrary>();
        // The shared library is loaded with no species order. The June file is written only
        // afterwards, so the window must catch up when it opens.
        library->load(dir.path());
        const QByteArray june = LibraryFixture::header() + LibraryFixture::line("Nuthatch", "Sitta europaea", "Bradgate Park",
                                                                                "SK5210", "Hart MI", "01/06/2013", "1", "");
        LibraryFixture::write(dir.path() + QStringLiteral("/Hart MI_June_2013.tsv"), june);
        MyRecordsWindow w(library, LibraryFixture::referenceList());
        // The window works on the very library it was given, not a copy, so a refresh by anyone
        // holding it reaches the window.
        QCOMPARE(&w.library(), library.get());
        QCOMPARE(child<QLabel>(&w, "recordsLine")->text(), QStringLiteral("11 records in 4 month files"));
        // In British List order, as when the window reads the files itself.
        MyRecordsWindow own(dir.path(), LibraryFixture::referenceList());
        // The window applies the British List order itself, so its list matches one built by a
        // window that read the folder on its own.
        QCOMPARE(gridRows(child<QTableView>(&w, "listGrid")), gridRows(child<QTableView>(&own, "listGrid")));

        // The empty July file is overwritten with the June record. Refreshing the shared library
        // raises the window's line from 11 to 12 records in 5 files.
        LibraryFixture::write(dir.path() + QStringLiteral("/Hart MI_July_2013.tsv"), june);
        QVERIFY(library->refresh()); // as the notes do when the grid is cleared
        QCOMPARE(child<QLabel>(&w, "recordsLine")->text(), QStringLiteral("12 records in 5 month files"));
    }

    // From the main window: View > My Records, then a record's month opened with the usual question.
    void opensARecordsMonthInTheMainWindow()
    {
        test::StartedWindow sw;
        LibraryFixture::write(sw.env.dataPath() + QStringLiteral("/Hart MI_May_2013.tsv"),
                              LibraryFixture::header() + LibraryFixture::line("Wren", "Troglodytes troglodytes", "Bradgate Park",
                                                                              "SK5210", "Hart MI", "01/05/2013", "1", "") +
                                  LibraryFixture::line("Robin", "Erithacus rubecula", "Bradgate Park", "SK5210", "Hart MI",
                                                       "02/05/2013", "1", ""));
        // An unsaved Robin in the main grid makes opening another month ask before discarding it.
        sw.addUnsaved(QStringLiteral("Robin"));
        sw.w.findChild<QAction*>(QStringLiteral("mnuMyRecords"))->trigger();
        auto* w = sw.w.findChild<MyRecordsWindow*>();
        QVERIFY(w && w->isVisible());
        // The shipped species list gives the British List order: Wren comes before Robin.
        QVERIFY(child<QTableView>(w, "listGrid")->model()->index(0, 1).data().toString() == QStringLiteral("Wren"));

        auto* grid = child<QTableView>(w, "resultsGrid");
        child<QTabWidget>(w, "tabs")->setCurrentIndex(1);
        // The second search result is selected, and it lies in the May file.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // Answers are queued before the click. Cancel keeps the unsaved record, so the main grid
        // still holds one row.
        sw.boxes.answer(Answer::Cancel);
        child<QPushButton>(w, "openMonth")->click();
        QCOMPARE(sw.boxes.count(), 1);
        QCOMPARE(sw.boxes.last().title, QStringLiteral("Confirm Delete"));
        QCOMPARE(sw.w.Grid2().count(), 1); // kept

        // Yes discards the unsaved Robin and loads the May file's two records, making it the month
        // in use and the loaded file.
        sw.boxes.answer(Answer::Yes);
        child<QPushButton>(w, "openMonth")->click();
        QCOMPARE(sw.boxes.count(), 2);
        QCOMPARE(sw.w.Grid2().count(), 2);
        QCOMPARE(sw.w.monthInUse().FileMonthName, QStringLiteral("May"));
        QCOMPARE(sw.w.session().LoadedFile(), sw.env.dataPath() + QStringLiteral("/Hart MI_May_2013.tsv"));

        // The same month again: nothing to ask, nothing reloaded.
        child<QPushButton>(w, "openMonth")->click();
        QCOMPARE(sw.boxes.count(), 2);
    }

    // MERA_SCREENSHOTS=folder keeps pictures of the window for a look by eye (run again with QT_SCALE_FACTOR=2).
    void drawsItsPages()
    {
        QTemporaryDir dir;
        LibraryFixture::writeAll(dir.path());
        MyRecordsWindow w(dir.path(), LibraryFixture::referenceList());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tabs = child<QTabWidget>(&w, "tabs");
        child<QComboBox>(&w, "speciesPicker")->setCurrentText(QStringLiteral("Wren"));
        const QString folder = qEnvironmentVariable("MERA_SCREENSHOTS");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Without this the grab could show the page before it is laid out. Pictures are saved
            // only when the folder variable is set; either way each page must grab to a non-null
            // pixmap.
            QCoreApplication::processEvents(); // laid out again, as before the page is painted on screen
            const QPixmap picture = w.grab();
            QVERIFY(!picture.isNull());
            if (!folder.isEmpty())
                picture.save(QStringLiteral("%1/myrecords-%2.png").arg(folder).arg(i));
        }
    }
};

QTEST_MAIN(tst_myrecords)
#include "tst_myrecords.moc"
