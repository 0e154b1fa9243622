#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/TestEnv.h"
#include "support/ui/Clipboard.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "windows/FieldOrder.h"
#include "windows/ui/RecordFindModel.h"
#include "windows/ui/formView.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace mera;

namespace {
const QByteArray kHeader = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\t"
                           "Stage\tStatus\tComments\r\n";
const QString kHeadingsLine = QStringLiteral("Species\tTaxon\tSite\tGrid Ref\tObserver\tDate\tNumber\tComments");

QByteArray line(const QByteArray& species, const QByteArray& date, const QByteArray& count,
                const QByteArray& comment = "")
{
    return species + "\tLatin " + species + "\tDunby Park\tSK1234\t55\tHart MI\tHart MI\t" + date + "\t" + count +
           "\tField record / observation\t0\tNot Recorded\tNot Recorded\t" + comment + "\r\n";
}

// Three records: the middle one a rarity.
const QByteArray kThree = kHeader + line("Robin", "05/03/2012", "2", "singing") +
                          line("Red Kite (R)", "04/03/2012", "1") + line("Wren", "11/02/2012", "12", "near the pond");

// The clipboard as the viewer fills it: every text put on it, in order.
struct CaughtClipboard {
    QStringList texts;
    ClipboardHandler previous;
    CaughtClipboard()
    {
        previous = setClipboardHandler([this](const QString& text) { texts << text; });
    }
    ~CaughtClipboard() { setClipboardHandler(previous); }
};

// A viewer over a data folder that holds the given files.
struct Viewer {
    test::TestEnv env;
    test::ScriptedMessages boxes;
    CaughtClipboard clipboard;
    std::unique_ptr<formView> w;
    QListWidget* File1 = nullptr;
    QTableView* Grid1 = nullptr;

    explicit Viewer(const QMap<QString, QByteArray>& files = {{"Hart MI_March_2012.tsv", kThree}})
    {
        env.makeDataPath();
        for (auto it = files.begin(); it != files.end(); ++it)
            test::TestEnv::writeFile(env.dataPath() + u'/' + it.key(), it.value());
        w = std::make_unique<formView>(env.dataPath());
        File1 = test::child<QListWidget>(w.get(), "File1");
        Grid1 = test::child<QTableView>(w.get(), "Grid1");
    }
    QString path(const QString& name) const { return env.dataPath() + u'/' + name; }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < File1->count(); ++i)
            names << File1->item(i)->text();
        return names;
    }
    void click(const QString& name)
    {
        const QList<QListWidgetItem*> found = File1->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        File1->setCurrentItem(found.first());
    }
    QString cell(int row, int col) const { return Grid1->model()->index(row, col).data().toString(); }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < Grid1->model()->rowCount(); ++row)
            texts << cell(row, col);
        return texts;
    }
    void trigger(const char* name) { w->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }
};

// Files this process has open, by path.
QStringList openFiles()
{
    QStringList paths;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        paths << fd.symLinkTarget();
    return paths;
}
} // namespace

class tst_formview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void wordsAndNames();
    void fileList_data();
    void fileList();
    void clickLoadsFileReadOnly();
    void unreadableFileLeavesGrid();
    void enterLoadsTheCurrentFile();
    void openFromAnyFolder();
    void copyCommands_data();
    void copyCommands();
    void copyAllSelectsEveryRecordFromTheTop();
    void copySelection();
    void rightClickShowsCopyMenu();
    void findText_data();
    void findText();
    void findTextKeyByKey();
    void findTextInOddLines_data();
    void findTextInOddLines();
    void findTextInLargeSet_data();
    void findTextInLargeSet();
    void sortByHeading();
    void compareFieldTexts_data();
    void compareFieldTexts();
    void resizeLimits();
};

void tst_formview::wordsAndNames()
{
    Viewer v;
    formView& w = *v.w;
    QCOMPARE(w.windowTitle(), QStringLiteral("MERA Record Viewer"));
    QCOMPARE(test::child<QLabel>(&w, "Label2")->text(), QStringLiteral("Number of Records"));
    QCOMPARE(
        test::child<QLabel>(&w, "Label3")->text(),
        QStringLiteral("To Select Data in the Grid, Click on a Cell & Drag Mouse, while holding down the Left Mouse "
                       "Button, to Highlight the Cells you want to Select. Then Right-click to show the Copy "
                       "Options: Tip the Copied Data Will Paste Directly into Excel; Be Sure to Load Excel first "
                       "Then Copy from here and Paste."));
    QCOMPARE(test::child<QLabel>(&w, "Label4")->text(),
             QStringLiteral("List of Files in the MERA DB Records Folder: Click one & it will Load. "
                            "OR Use File>Open to Select Files You May Have in Other Folders"));
    QCOMPARE(test::child<QLabel>(&w, "Label5")->text(),
             QStringLiteral("Note: You Cannot Edit Records in this Window. Viewing Only"));
    QCOMPARE(test::child<QPushButton>(&w, "cmdDone")->text(), QStringLiteral("Done"));

    const QList<QAction*> menus = test::child<QMenuBar>(&w, "menuBar")->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.first()->text(), QStringLiteral("File"));
    QCOMPARE(menus.first()->menu()->objectName(), QStringLiteral("mnufile"));
    QStringList items;
    for (const QAction* a : menus.first()->menu()->actions())
        items << a->objectName() + u'=' + a->text();
    QCOMPARE(items, QStringList({"mnuOpen=Open", "mnuExit=Exit"}));
    items.clear();
    for (const QAction* a : test::child<QMenu>(&w, "mnuPop")->actions())
        items << a->objectName() + u'=' + a->text();
    QCOMPARE(items,
             QStringList({"mnuCopyS=Copy Selection", "mnuCopyAll=Copy All", "mnuCopyAllH=Copy All (With Headings)"}));

    // Headings before any file is loaded; the grid takes no edits.
    QCOMPARE(test::child<QTableView>(&w, "Grid1")->model()->columnCount(), 8);
    QStringList headings;
    for (int col = 0; col < 8; ++col)
        headings << test::child<QTableView>(&w, "Grid1")->model()->headerData(col, Qt::Horizontal).toString();
    QCOMPARE(headings.join(u'\t'), kHeadingsLine);
    QCOMPARE(test::child<QTableView>(&w, "Grid1")->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Done and File > Exit both close the window.
    for (const char* closer : {"cmdDone", "mnuExit"}) {
        w.show();
        QVERIFY(w.isVisible());
        if (QByteArray(closer) == "cmdDone")
            test::child<QPushButton>(&w, "cmdDone")->click();
        else
            v.trigger(closer);
        QVERIFY(!w.isVisible());
    }
}

void tst_formview::fileList_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("no record files") << QStringList{"user.con", "last.con"} << QStringList{};
    QTest::newRow("record files in any case, by name")
        << QStringList{"Hart MI_March_2012.tsv", "user.con", "OLD.TSV", "notes.txt", "b.Tsv", "a.tsv.bak"}
        << QStringList{"b.Tsv", "Hart MI_March_2012.tsv", "OLD.TSV"};
}

void tst_formview::fileList()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    QMap<QString, QByteArray> contents;
    for (const QString& name : files)
        contents.insert(name, kThree);
    Viewer v(contents);
    QDir(v.env.dataPath()).mkdir("folder.tsv"); // a folder is not a file, whatever its name
    QCOMPARE(v.w->File1Path(), v.env.dataPath());
    QCOMPARE(v.listed(), listed);
    QCOMPARE(test::child<QLabel>(v.w.get(), "Label1")->text(), QStringLiteral("0"));
}

void tst_formview::enterLoadsTheCurrentFile()
{
    Viewer v({{"Hart MI_February_2012.tsv", kThree}, {"Hart MI_March_2012.tsv", kThree}});
    v.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.File1->setFocus();
    // Standing on a file without choosing it (as the first Tab into the list does) loads nothing yet.
    v.File1->selectionModel()->setCurrentIndex(v.File1->model()->index(1, 0), QItemSelectionModel::NoUpdate);
    QVERIFY(v.w->LoadedFile().isEmpty());
    QTest::keyClick(v.File1, Qt::Key_Return);
    QCOMPARE(v.w->LoadedFile(), v.path("Hart MI_March_2012.tsv"));
    QCOMPARE(v.Grid1->model()->rowCount(), 3);
    QVERIFY(v.w->isVisible());
}

void tst_formview::clickLoadsFileReadOnly()
{
    Viewer v;
    const QString file = v.path("Hart MI_March_2012.tsv");
    v.click("Hart MI_March_2012.tsv");
    QCOMPARE(v.w->LoadedFile(), file);
    QCOMPARE(test::child<QLabel>(v.w.get(), "Label1")->text(), QStringLiteral("3"));
    QCOMPARE(test::child<QTableView>(v.w.get(), "Grid1")->model()->rowCount(), 3);
    QStringList first;
    for (int col = 0; col < 8; ++col)
        first << v.cell(0, col);
    QCOMPARE(first.join(u'\t'),
             QStringLiteral("Robin\tLatin Robin\tDunby Park\tSK1234\tHart MI\t05/03/2012\t2\tsinging"));
    // The rarity's name in red, the others in the grid's own colour.
    const QModelIndex kite = test::child<QTableView>(v.w.get(), "Grid1")->model()->index(1, 0);
    QCOMPARE(kite.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QVERIFY(!test::child<QTableView>(v.w.get(), "Grid1")->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
    // Columns sized to their texts.
    QVERIFY(test::child<QTableView>(v.w.get(), "Grid1")->columnWidth(0) >
            test::child<QTableView>(v.w.get(), "Grid1")->fontMetrics().horizontalAdvance("Red Kite (R)"));
    // The file was read, closed and left as it was.
    QVERIFY(!openFiles().contains(file));
    QCOMPARE(test::TestEnv::readFile(file), kThree);
    QCOMPARE(v.boxes.count(), 0);
}

void tst_formview::unreadableFileLeavesGrid()
{
    Viewer v({{"a.tsv", kThree}, {"b.tsv", kHeader + line("Wren", "01/03/2012", "1")}});
    v.click("a.tsv");
    QVERIFY(QFile::remove(v.path("b.tsv"))); // gone since the list was made
    v.click("b.tsv");
    QCOMPARE(v.w->LoadedFile(), v.path("a.tsv"));
    QCOMPARE(test::child<QLabel>(v.w.get(), "Label1")->text(), QStringLiteral("3"));
    QCOMPARE(v.column(0), QStringList({"Robin", "Red Kite (R)", "Wren"}));
    // The list points at the file shown again; a beep says the click did not load.
    QCOMPARE(test::child<QListWidget>(v.w.get(), "File1")->currentItem()->text(), QStringLiteral("a.tsv"));
    QCOMPARE(v.boxes.beeps(), 1);
    QCOMPARE(v.boxes.count(), 0);
}

void tst_formview::openFromAnyFolder()
{
    Viewer v;
    QTemporaryDir other;
    const QString elsewhere = other.path() + "/Smith J_May_2011.tsv";
    test::TestEnv::writeFile(elsewhere, kHeader + line("Wren", "01/05/2011", "1") + line("Dunnock", "02/05/2011", "2"));
    QString askedFolder, askedFilter;
    QString answer = elsewhere;
    const OpenDialogHandler previous = setOpenDialogHandler([&](const QString& folder, const QString& filter) {
        askedFolder = folder;
        askedFilter = filter;
        return answer;
    });
    v.trigger("mnuOpen");
    QCOMPARE(askedFolder, v.env.dataPath());
    QCOMPARE(askedFilter, QStringLiteral("TSV Files (*.tsv)"));
    QCOMPARE(v.w->LoadedFile(), elsewhere);
    QCOMPARE(test::child<QLabel>(v.w.get(), "Label1")->text(), QStringLiteral("2"));
    QVERIFY(test::child<QListWidget>(v.w.get(), "File1")->selectedItems().isEmpty());

    // Cancel, and a file that cannot be read, change nothing.
    for (const QString& next : QStringList{QString(), other.path() + "/missing.tsv"}) {
        answer = next;
        v.trigger("mnuOpen");
        QCOMPARE(v.w->LoadedFile(), elsewhere);
        QCOMPARE(v.column(0), QStringList({"Wren", "Dunnock"}));
    }
    QCOMPARE(v.boxes.beeps(), 1);
    setOpenDialogHandler(previous);
}

void tst_formview::copyCommands_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QStringList>("clipboard");
    const QString robin = "Robin\tLatin Robin\tDunby Park\tSK1234\tHart MI\t05/03/2012\t2\tsinging";
    const QString kite = "Red Kite (R)\tLatin Red Kite (R)\tDunby Park\tSK1234\tHart MI\t04/03/2012\t1\t";
    const QString wren = "Wren\tLatin Wren\tDunby Park\tSK1234\tHart MI\t11/02/2012\t12\tnear the pond";
    QTest::newRow("Copy All") << kThree << QByteArray("mnuCopyAll")
                              << QStringList{robin + "\r\n" + kite + "\r\n" + wren};
    QTest::newRow("Copy All (With Headings)")
        << kThree << QByteArray("mnuCopyAllH")
        << QStringList{kHeadingsLine + "\r\n" + robin + "\r\n" + kite + "\r\n" + wren};
    // A file without records: Copy All puts nothing on the clipboard (it keeps what it held);
    // with headings, the headings line alone.
    QTest::newRow("no records: Copy All") << kHeader << QByteArray("mnuCopyAll") << QStringList{};
    QTest::newRow("no records: With Headings") << kHeader << QByteArray("mnuCopyAllH") << QStringList{kHeadingsLine};
    QTest::newRow("empty file: With Headings")
        << QByteArray() << QByteArray("mnuCopyAllH") << QStringList{kHeadingsLine};
}

void tst_formview::copyCommands()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, command);
    QFETCH(QStringList, clipboard);
    Viewer v({{"a.tsv", file}});
    v.click("a.tsv");
    QCOMPARE(v.w->LoadedFile(), v.path("a.tsv"));
    v.trigger(command.constData());
    QCOMPARE(v.clipboard.texts, clipboard);
    QCOMPARE(v.boxes.count(), 0);
}

void tst_formview::copyAllSelectsEveryRecordFromTheTop()
{
    QByteArray file = kHeader;
    for (int i = 1; i <= 300; ++i)
        file += line("Robin", "05/03/2012", QByteArray::number(i));
    Viewer v({{"a.tsv", file}});
    v.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.click("a.tsv");
    test::child<QTableView>(v.w.get(), "Grid1")->scrollToBottom();
    test::child<QTableView>(v.w.get(), "Grid1")
        ->setCurrentIndex(test::child<QTableView>(v.w.get(), "Grid1")->model()->index(250, 3));
    QVERIFY(test::child<QTableView>(v.w.get(), "Grid1")->verticalScrollBar()->value() > 0);

    for (const char* command : {"mnuCopyAll", "mnuCopyAllH"}) {
        v.trigger(command);
        const QModelIndexList selected =
            test::child<QTableView>(v.w.get(), "Grid1")->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 300 * 8);
        QCOMPARE(test::child<QTableView>(v.w.get(), "Grid1")->verticalScrollBar()->value(), 0);
        QCOMPARE(test::child<QTableView>(v.w.get(), "Grid1")->rowAt(0), 0);
        test::child<QTableView>(v.w.get(), "Grid1")->scrollToBottom();
    }
    QCOMPARE(v.clipboard.texts.size(), 2);
    QCOMPARE(v.clipboard.texts.at(0).count(QStringLiteral("\r\n")), 299);
    QCOMPARE(v.clipboard.texts.at(1).count(QStringLiteral("\r\n")), 300);
}

void tst_formview::copySelection()
{
    Viewer v;
    v.click("Hart MI_March_2012.tsv");
    QAbstractItemModel* model = test::child<QTableView>(v.w.get(), "Grid1")->model();
    test::child<QTableView>(v.w.get(), "Grid1")
        ->selectionModel()
        ->select(QItemSelection(model->index(1, 5), model->index(2, 7)), QItemSelectionModel::ClearAndSelect);
    v.trigger("mnuCopyS");
    QCOMPARE(v.clipboard.texts, QStringList({QStringLiteral("04/03/2012\t1\t\r\n11/02/2012\t12\tnear the pond")}));
    // Nothing selected: nothing copied.
    test::child<QTableView>(v.w.get(), "Grid1")->clearSelection();
    v.trigger("mnuCopyS");
    QCOMPARE(v.clipboard.texts.size(), 1);
}

void tst_formview::rightClickShowsCopyMenu()
{
    Viewer v;
    v.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.click("Hart MI_March_2012.tsv");
    Q_EMIT test::child<QTableView>(v.w.get(), "Grid1")->customContextMenuRequested(QPoint(10, 10));
    QTRY_VERIFY(test::child<QMenu>(v.w.get(), "mnuPop")->isVisible());
    test::child<QMenu>(v.w.get(), "mnuPop")->close();
    QVERIFY(test::child<QMenuBar>(v.w.get(), "menuBar")->actions().size() ==
            1); // the pop-up never stands on the menu bar
}

void tst_formview::findText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("species");
    QTest::addColumn<QString>("count");
    QTest::newRow("species, any case") << "ROBIN" << QStringList{"Robin"} << "1 of 3";
    QTest::newRow("comment") << "pond" << QStringList{"Wren"} << "1 of 3";
    QTest::newRow("date") << "/03/" << QStringList{"Robin", "Red Kite (R)"} << "2 of 3";
    QTest::newRow("in every row") << "dunby" << QStringList{"Robin", "Red Kite (R)", "Wren"} << "3 of 3";
    // Method, VC and the other unshown fields are not searched.
    QTest::newRow("hidden field only") << "observation" << QStringList{} << "0 of 3";
    QTest::newRow("cleared") << "" << QStringList{"Robin", "Red Kite (R)", "Wren"} << "3";
}

void tst_formview::findText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, species);
    QFETCH(QString, count);
    Viewer v;
    QAbstractItemModelTester tester(test::child<QTableView>(v.w.get(), "Grid1")->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    v.click("Hart MI_March_2012.tsv");
    test::child<QLineEdit>(v.w.get(), "txtFind")->setText("x"); // a text set before, so that clearing is a change too
    test::child<QLineEdit>(v.w.get(), "txtFind")->setText(text);
    QCOMPARE(v.column(0), species);
    QCOMPARE(test::child<QLabel>(v.w.get(), "Label1")->text(), count);
    // Copy All copies what is shown.
    v.trigger("mnuCopyAll");
    QStringList copied;
    for (const QString& row : v.clipboard.texts.value(0).split("\r\n", Qt::SkipEmptyParts))
        copied << row.section(u'\t', 0, 0);
    QCOMPARE(copied, species);
    // A new file keeps the find text and counts again.
    v.click("Hart MI_March_2012.tsv");
    QCOMPARE(test::child<QLabel>(v.w.get(), "Label1")->text(), count);
}

// Typed key by key and taken back, across two files: always the rows a plain search of the shown
// columns finds.
void tst_formview::findTextKeyByKey()
{
    const QByteArray a = kHeader +
                         line("Kestrel", "01/03/2012", "1",
                              "\xC9"
                              "cho of a kite") +
                         line("Song Thrush", "02/03/2012", "2", "singing by the SS Great Britain") +
                         line("Wren", "03/03/2012", "55",
                              "r\xE9"
                              "sum\xE9"
                              ": near the pond") +
                         line("Red Kite (R)", "04/03/2012", "1", "kkk");
    const QByteArray b = kHeader + line("Skylark", "05/03/2012", "3", "k") + line("Wren", "06/03/2012", "1");
    Viewer v({{"a.tsv", a}, {"b.tsv", b}});
    const auto expected = [&](const QString& text) {
        QStringList species;
        const RecordStore& store = v.w->Records();
        for (int row = 0; row < store.count(); ++row) {
            for (const int field : {0, 1, 2, 3, 6, 7, 8, 13}) {
                if (text.isEmpty() || store.field(row, field).contains(text, Qt::CaseInsensitive)) {
                    species << store.field(row, 0);
                    break;
                }
            }
        }
        return species;
    };
    const QStringList typed = {"k",  "ki",      "kit",   "kite",   "kit",     "ki",        "k",   "",     "S",
                               "SS", "S",       "s",     "\u00e9", "\u00c9C", "\u00e9cho", "",    "R",    "r\u00e9",
                               "55", "hart mi", "field", "pond",   "k",       "kk",        "kkk", "kkkk", ""};
    for (const char* file : {"a.tsv", "b.tsv", "a.tsv"}) {
        v.click(file);
        for (const QString& text : typed) {
            test::child<QLineEdit>(v.w.get(), "txtFind")->setText(text);
            QCOMPARE(v.column(0), expected(text));
        }
        test::child<QLineEdit>(v.w.get(), "txtFind")->setText("k"); // kept into the next file
    }
    QVERIFY(expected("hart mi").size() == 4 && expected("field").isEmpty() && expected("55").size() == 1);
}

// Lines of every shape the search meets: short and long lines, texts at a line's very end and a field's
// edges, a text in a field not shown before the same text in one that is, bytes outside ASCII. Unsorted and
// sorted by date either way (records of one date in file order), always the rows a plain search finds.
void tst_formview::findTextInOddLines_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"zzqq", "ville", "abcdefghij", "end", "12345678END", "extrafield", "bar", "caf", "sk12",
                             "@X", "e", "not recorded", "Latin Wren\tDunby", "4\t2", "01/03/2012\t5", ""})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void tst_formview::findTextInOddLines()
{
    QFETCH(QString, text);
    const QByteArray file =
        kHeader + "Wren\tLatin Wren\tDunby\tSK1234\t55\tzzqq\tHart MI\t02/03/2012\t1\tx\t0\ty\tz\tsaw zzqq\r\n" +
        "Rook\tCorvus\tNearby\tSK1\t55\tzzqq\tHart M\r\n" + // hidden only, close to the early end
        "Blackbird\tTurdus merula\tEndsville\r\n" +                         // three fields, text at the end
        line("Dunnock", "02/03/2012", "3") .replace("Field record / observation", "abcdefghij") +
        line("Jay", "01/03/2012", "4", "a long comment ending in 12345678end").replace("\r\n", "\textrafield\r\n") +
        line("Coot", "03/03/2012", "2", "caf\xE9 bar `x") + line("Moorhen", "02/03/2012", "1", "@x\xC1");
    Viewer v({{"a.tsv", file}});
    v.click("a.tsv");
    const RecordStore& store = v.w->Records();
    QCOMPARE(store.count(), 7);
    QStringList expected;
    for (int row = 0; row < store.count(); ++row) {
        for (const int field : {0, 1, 2, 3, 6, 7, 8, 13}) {
            if (text.isEmpty() || store.field(row, field).contains(text, Qt::CaseInsensitive)) {
                expected << store.line(row);
                break;
            }
        }
    }
    const auto shown = [&] {
        QStringList lines;
        for (int row = 0; row < v.Grid1->model()->rowCount(); ++row)
            lines << store.line(v.w->FindModel()->sourceRow(row));
        return lines;
    };
    auto* txtFind = test::child<QLineEdit>(v.w.get(), "txtFind");
    txtFind->setText(text);
    QCOMPARE(shown(), expected);
    const auto byDate = [&](const QString& a, const QString& b) {
        return mera::compareFieldTexts(7, a.section(u'\t', 7, 7), b.section(u'\t', 7, 7));
    };
    QStringList ascending = expected, descending = expected;
    std::stable_sort(ascending.begin(), ascending.end(), [&](const auto& a, const auto& b) { return byDate(a, b) < 0; });
    std::stable_sort(descending.begin(), descending.end(), [&](const auto& a, const auto& b) { return byDate(a, b) > 0; });
    v.Grid1->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(shown(), ascending);
    v.Grid1->sortByColumn(5, Qt::DescendingOrder);
    QCOMPARE(shown(), descending);
    // Typed again with the grid sorted: found afresh, not kept from before.
    txtFind->setText("qqqq");
    v.click("a.tsv");
    txtFind->setText(text);
    QCOMPARE(shown(), descending);
}

// A set large enough to be searched in two halves at once, with records kept in UTF-16 in both halves and
// hits on either side of the middle: the rows a plain search finds, in order.
void tst_formview::findTextInLargeSet_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"MARK", "bird 649", "ark 1", "\xC5\x91", "hidden", "zz"})
        QTest::newRow(text) << QString::fromUtf8(text);
}

void tst_formview::findTextInLargeSet()
{
    QFETCH(QString, text);
    RecordStore store;
    RecordTableModel model(&store);
    {
        RecordRows rows;
        for (int row = 0; row < 130000; ++row) {
            QStringList fields(RecordRows::kFields);
            fields[0] = QStringLiteral("Bird %1").arg(row);
            fields[5] = QStringLiteral("hidden"); // Recorder is not shown
            fields[7] = QStringLiteral("01/03/2012");
            if (row % 997 == 0 || (row >= 64900 && row < 65100 && row % 7 == 0))
                fields[13] = QStringLiteral("a mark %1").arg(row);
            if (row % 4999 == 0)
                fields[2] = QStringLiteral("Gy\u0151r"); // not in Windows-1252
            rows.append(fields, false);
        }
        store.replaceRecords(std::move(rows));
    }
    RecordFindModel find(&model);
    find.setFindText(text);
    QList<int> expected, shown;
    for (int row = 0; row < store.count(); ++row) {
        for (const int field : {0, 1, 2, 3, 6, 7, 8, 13}) {
            if (store.field(row, field).contains(text, Qt::CaseInsensitive)) {
                expected << row;
                break;
            }
        }
    }
    for (int row = 0; row < find.rowCount(); ++row)
        shown << find.sourceRow(row);
    QCOMPARE(shown, expected);
}

void tst_formview::sortByHeading()
{
    Viewer v({{"Hart MI_March_2012.tsv", kThree},
              {"b.tsv", kHeader + line("Wren", "01/03/2012", "1") + line("Blackcap", "02/03/2012", "1") +
                            line("Chaffinch", "03/03/2012", "1")}});
    v.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.w.get()));
    v.click("Hart MI_March_2012.tsv");
    QHeaderView* heading = test::child<QTableView>(v.w.get(), "Grid1")->horizontalHeader();
    QCOMPARE(v.column(0), QStringList({"Robin", "Red Kite (R)", "Wren"})); // file order at first
    const auto clickHeading = [&](int col) {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(col) + 5, heading->height() / 2));
    };
    clickHeading(5); // Date, by day
    QCOMPARE(v.column(5), QStringList({"11/02/2012", "04/03/2012", "05/03/2012"}));
    clickHeading(5);
    QCOMPARE(v.column(5), QStringList({"05/03/2012", "04/03/2012", "11/02/2012"}));
    clickHeading(6); // Number, by value
    QCOMPARE(v.column(6), QStringList({"1", "2", "12"}));
    clickHeading(0);
    QCOMPARE(v.column(0), QStringList({"Red Kite (R)", "Robin", "Wren"}));
    // The rarity stays red wherever it is sorted to.
    QCOMPARE(test::child<QTableView>(v.w.get(), "Grid1")
                 ->model()
                 ->index(0, 0)
                 .data(Qt::ForegroundRole)
                 .value<QBrush>()
                 .color(),
             QColor(255, 0, 0));
    // Sorted and filtered together; copying follows the order shown.
    test::child<QLineEdit>(v.w.get(), "txtFind")->setText("r");
    v.trigger("mnuCopyAll");
    QCOMPARE(v.clipboard.texts.constLast().section(u'\t', 0, 0), QStringLiteral("Red Kite (R)"));
    // Another file comes in sorted the same way.
    test::child<QLineEdit>(v.w.get(), "txtFind")->clear();
    v.click("b.tsv");
    QCOMPARE(v.column(0), QStringList({"Blackcap", "Chaffinch", "Wren"}));
}

void tst_formview::compareFieldTexts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("dates by year first") << 7 << "31/12/2011"
                                         << "01/01/2012" << -1;
    QTest::newRow("dates by month before day") << 7 << "30/01/2012"
                                               << "01/02/2012" << -1;
    QTest::newRow("same date") << 7 << "05/03/2012"
                               << "05/03/2012" << 0;
    QTest::newRow("a date before a text that is none") << 7 << "05/03/2012"
                                                       << "March" << -1;
    QTest::newRow("counts by value") << 8 << "9"
                                     << "10" << -1;
    QTest::newRow("a count before a text") << 8 << "200"
                                           << "many" << -1;
    QTest::newRow("names without regard to case") << 0 << "robin"
                                                  << "Red Kite" << 1;
    QTest::newRow("names equal but for case") << 0 << "wren"
                                              << "WREN" << 0;
}

void tst_formview::compareFieldTexts()
{
    QFETCH(int, field);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const auto sign = [](int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); };
    QCOMPARE(sign(mera::compareFieldTexts(field, a, b)), order);
    QCOMPARE(sign(mera::compareFieldTexts(field, b, a)), -order);
}

void tst_formview::resizeLimits()
{
    // A desktop whose fonts are smaller than 8 points: the viewer's are held at 8; larger ones are kept.
    const QFont appFont = QApplication::font();
    QFont small = appFont;
    small.setPointSizeF(6.5);
    QApplication::setFont(small);
    Viewer v;
    QApplication::setFont(appFont);
    formView& w = *v.w;
    const QSize start = w.size();
    // Half the starting size, or more where the layout's own minimum needs it (controls are never cut).
    QCOMPARE(w.minimumSize(), (start / 2).expandedTo(w.layout()->totalMinimumSize()));
    for (const QWidget* widget : w.findChildren<QWidget*>())
        QVERIFY2(widget->font().pointSizeF() >= 8 || widget->font().pointSizeF() < 0, qPrintable(widget->objectName()));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(start.width() / 3, start.height());
    QTRY_COMPARE(w.width(), w.minimumWidth());
    QVERIFY(w.width() >= start.width() / 2);
    QCOMPARE(w.height(), start.height()); // held in one direction only
    // A font made smaller later is raised again at the next resize; a large one is never touched.
    QFont tiny = test::child<QLabel>(&w, "Label5")->font();
    tiny.setPointSizeF(7);
    test::child<QLabel>(&w, "Label5")->setFont(tiny);
    QFont large = test::child<QLabel>(&w, "Label2")->font();
    large.setPointSizeF(12);
    test::child<QLabel>(&w, "Label2")->setFont(large);
    w.resize(start);
    QTRY_COMPARE(test::child<QLabel>(&w, "Label5")->font().pointSizeF(), 8.0);
    QCOMPARE(test::child<QLabel>(&w, "Label2")->font().pointSizeF(), 12.0);
    // The grid grows with the window.
    const int gridWidth = test::child<QTableView>(&w, "Grid1")->width();
    w.resize(start.width() + 200, start.height() + 100);
    QTRY_VERIFY(test::child<QTableView>(&w, "Grid1")->width() > gridWidth);
}

QTEST_MAIN(tst_formview)
#include "tst_formview.moc"
