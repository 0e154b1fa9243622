/*
 * Checks the quick entry line and the type-ahead match lists of the main window. The Day fixture
 * starts a window with the database, shows it, fixes the day's site and date, and finds the quick
 * line and its note label by object name. Tests type lines using keys only, then compare the grid
 * and the saved month file with what the designed boxes and Add button produce for the same
 * records. Helpers build month files from "species|date" strings and replay the designed combo
 * type-ahead through AutoCompleteCombo, so the live box can be checked against it. Other tests
 * cover match-list keys and clicks, site matches after the database grows, the remembered site and
 * date, rarity descriptions and the life-list and year-list note.
 */
#include "entry/AutoComplete.h"
#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/RecordStore.h"
#include "support/TestEnv.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace mera;

namespace {
// The started window, shown and active, with the site and date of the day held in the entry area.
struct Day : test::StartedWindow {
    // The quick entry line, found by object name in the constructor.
    QLineEdit* quick;
    // The label where the life-list, year-list and rarity notes appear.
    QLabel* note;

    // With a March file (not loaded: the start's offer is answered No) and other files in the data folder.
    explicit Day(const QByteArray& marchFile = {}, const QMap<QString, QByteArray>& otherFiles = {})
        : StartedWindow(WithDatabase, marchFile, otherFiles)
    {
        // Showing and activating the window lets focus and typed keys reach its widgets.
        w.show();
        QApplication::setActiveWindow(&w);
        // Site and date are set once for the whole day, so each typed line supplies only count,
        // species and comment.
        ui.cboSite->setCurrentText("Old Mill Lane");
        ui.txtDate->setText("05/03/2012");
        quick = w.findChild<QLineEdit*>("txtQuick");
        note = w.findChild<QLabel*>("lblQuickNote");
        // qFatal ends the whole run at once, instead of every test failing later on a null
        // pointer.
        if (!quick || !note)
            qFatal("no quick entry line");
    }
    // Types the line into the quick entry line and presses Enter, keys only.
    void type(const QString& line)
    {
        // Focus comes first, so the keys go to the line and Enter reaches the line's own handler.
        quick->setFocus();
        QTest::keyClicks(quick, line);
        QTest::keyClick(quick, Qt::Key_Return);
    }
    // Everything the grid shows, row by row.
    QStringList gridText() const
    {
        QStringList rows;
        const QAbstractItemModel* model = ui.Grid1->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->data(model->index(r, c)).toString() + "|" +
                             model->data(model->index(r, c), Qt::ForegroundRole).toString();
            rows << cells.join('\t');
        }
        return rows;
    }
    // Saves with the Save button and returns the March file's bytes; no box answer is queued for
    // the save.
    QByteArray saved()
    {
        ui.cmdSave->click();
        return test::TestEnv::readFile(march());
    }
};

// A month file whose records are "species|date", the rest as Add makes them.
QByteArray monthFile(const QStringList& records)
{
    // This is the same fourteen-column header, ended by CRLF, that the program writes.
    QByteArray bytes = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\t"
                       "Stage\tStatus\tComments\r\n";
    for (const QString& record : records) {
        // f[0] is the species and f[1] the date, so "Wren|03/01/2012" gives one Wren on 03/01/2012
        // at Old Mill Lane, with every other field fixed.
        const QStringList f = record.split('|');
        bytes += (f[0] + "\tLatin\tOld Mill Lane\tSK9213\t55\tHart MI\tHart MI\t" + f[1] +
                  "\t1\tField record / observation\t0\tNot Recorded\tNot Recorded\t\r\n")
                     .toLatin1();
    }
    return bytes;
}

// One line of the morning: what is typed into the quick line, then the species, count and comment
// that the designed entry boxes get for the same record.
struct DayLine {
    const char* line;
    const char* species;
    const char* count;
    const char* comment;
};

// A morning's list as an observer types it: codes of both kinds, the count first or last, names, a
// scientific name, comments, a rarity.
const DayLine kDay[] = {
    {"7 bt", "Blue Tit", "7", ""},
    {"4 gt", "Great Tit", "4", ""},
    {"3 b", "Blackbird", "3", ""},
    {"r 2", "Robin", "2", ""},
    {"2 wr singing", "Wren", "2", "singing"},
    {"1 d", "Dunnock", "1", ""},
    {"12 ch", "Chaffinch", "12", ""},
    {"goldf 8", "Goldfinch", "8", ""},
    {"2 gr", "Greenfinch", "2", ""},
    {"15 hs", "House Sparrow", "15", ""},
    {"40 sg flock over", "Starling", "40", "flock over"},
    {"22 wp", "Woodpigeon", "22", ""},
    {"2 cd", "Collared Dove", "2", ""},
    {"3 mg", "Magpie", "3", ""},
    {"5 c", "Carrion Crow", "5", ""},
    {"30 jd", "Jackdaw", "30", ""},
    {"60 rook", "Rook", "60", ""},
    {"1 jay", "Jay", "1", ""},
    {"2 ct", "Coal Tit", "2", ""},
    {"9 long tailed tit", "Long-tailed Tit", "9", ""},
    {"2 gc", "Goldcrest", "2", ""},
    {"1 cc singing", "Chiffchaff", "1", "singing"},
    {"1 bc", "Blackcap", "1", ""},
    {"2 st", "Song Thrush", "2", ""},
    {"1 m", "Mistle Thrush", "1", ""},
    {"1 gs drumming", "Great Spotted Woodpecker", "1", "drumming"},
    {"1 g", "Green Woodpecker", "1", ""},
    {"2 nh", "Nuthatch", "2", ""},
    {"1 treec", "Treecreeper", "1", ""},
    {"3 pw", "Pied Wagtail", "3", ""},
    {"1 h", "Grey Heron", "1", ""},
    {"14 ma", "Mallard", "14", ""},
    {"6 mh", "Moorhen", "6", ""},
    {"11 co", "Coot", "11", ""},
    {"2 mute swan", "Mute Swan", "2", ""},
    {"45 cg", "Canada Goose", "45", ""},
    {"120 bh", "Black-headed Gull", "120", ""},
    {"2 bz", "Buzzard", "2", ""},
    {"1 k hovering", "Kestrel", "1", "hovering"},
    {"1 upupa", "Hoopoe (R)", "1", ""},
};

// A data folder holding the user file and, beside the program, the shipped database: a first start.
void prepareFirstStart(test::TestEnv& env)
{
    env.installShippedDb();
    // makeDataPath creates the data folder so that the user file can be written into it.
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
}

// What the designed type-ahead makes of keys typed one by one into an empty box.
QString designedText(const QStringList& entries, const QString& keys, qsizetype* selected)
{
    // The list is built from the species box's own entries, so the expectation follows whatever
    // list the database gave.
    const AutoCompleteList list(entries);
    QString text;
    qsizetype caret = 0;
    *selected = 0;
    // Each key goes to AutoCompleteCombo with the text and caret so far, as a key press in an
    // initially empty box would.
    for (const QChar key : keys) {
        const TypeAheadResult r = AutoCompleteCombo(list, text, caret, key.unicode());
        if (r.apply) {
            text = r.text;
            // With a selection, the caret is taken from the selection's start, where the next key
            // goes; otherwise it is taken from the reported caret.
            caret = r.selLength > 0 ? r.selStart : r.caret;
            *selected = r.selLength;
        }
    }
    // Returns an empty string, with nothing selected, when no key was applied.
    return text;
}
} // namespace

class tst_quickentry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void dayByKeyboardMatchesAdd();
    void lineFaults_data();
    void lineFaults();
    void refusedRecordLeavesLineAndEntryArea();
    void upRecallsEarlierLines();
    void designedCompletionUnchanged_data();
    void designedCompletionUnchanged();
    void matchesListChoosesByKeys();
    void siteMatchesListTakesAClick();
    void siteMatchesFollowTheDatabase_data();
    void siteMatchesFollowTheDatabase();
    void siteAndRecentSpeciesFirst();
    void siteAndDateRememberedAcrossRuns();
    void rarityDescriptionOffered();
    void newSpeciesNote_data();
    void newSpeciesNote();
    void noteTakenBackWithItsRecord();
    void noteCountsTheLoadedFileOnce();
};

void tst_quickentry::dayByKeyboardMatchesAdd()
{
    QStringList designedGrid;
    QByteArray designedFile;
    {
        // The first window is filled through the designed boxes and the Add button; its scope
        // ends, taking its environment with it, before the keyboard run starts.
        Day d;
        for (const DayLine& r : kDay) {
            d.ui.cboSpecies->setCurrentText(r.species);
            d.ui.txtNum->setText(r.count);
            d.ui.txtComment->setText(r.comment);
            d.ui.cmdAdd->click();
        }
        QVERIFY2(d.boxes.shown().isEmpty(), qPrintable(d.boxes.texts().join(" | ")));
        QCOMPARE(d.w.Grid2().count(), 40);
        // The grid and file from the designed route become the expectation for the quick lines.
        designedGrid = d.gridText();
        designedFile = d.saved();
    }
    Day d;
    for (const DayLine& r : kDay) {
        d.type(r.line);
        // Each accepted line clears the quick line, so a leftover line means a refusal; the
        // failing line is printed.
        QVERIFY2(d.quick->text().isEmpty(), r.line);
    }
    QVERIFY2(d.boxes.shown().isEmpty(), qPrintable(d.boxes.texts().join(" | ")));
    QCOMPARE(d.w.Grid2().count(), 40);
    QCOMPARE(d.ui.lblNum->text(), QStringLiteral("40"));
    // The same cells, the same colours and the same file bytes show that the quick line makes
    // exactly the records Add makes.
    QCOMPARE(d.gridText(), designedGrid);
    QCOMPARE(d.saved(), designedFile);
    // The rarity is stored under its list name, including the " (R)" mark.
    QVERIFY(designedFile.contains("Hoopoe (R)"));
}

void tst_quickentry::lineFaults_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("words");

    // Every expected message except the ambiguous one ends with this hint.
    const QString example = "\r\nType a Count and a Species Code or Name, e.g. 7 BT or 1 Red Kite";
    QTest::newRow("unknown code") << "7 zq" << "No Species Goes by \"zq\"" + example;
    QTest::newRow("count alone") << "7" << "No Species Follows the Count" + example;
    QTest::newRow("count the box refuses")
        << "bt 2.5" << "The Count \"2.5\" Must be a Whole Number in the Figures 0 to 9" + example;
    // For an ambiguous word, the message lists every species it could mean, one per line, and asks
    // for more instead of giving the hint.
    QTest::newRow("ambiguous") << "2 kite"
                               << "\"kite\" Could be Any of These Species:\r\nBlack Kite\r\nBlack-winged Kite (R)\r\nRed Kite\r\n"
                                  "Type More of the Name, or its Code";
}

void tst_quickentry::lineFaults()
{
    QFETCH(QString, line);
    QFETCH(QString, words);
    Day d;
    d.type(line);
    // Exactly one box, titled Quick Entry, and no record added.
    QCOMPARE(d.boxes.texts(), QStringList{words});
    QCOMPARE(d.boxes.last().title, QStringLiteral("Quick Entry"));
    QCOMPARE(d.w.Grid2().count(), 0);
    // The line is kept as typed, so it can be corrected instead of retyped.
    QCOMPARE(d.quick->text(), line);
}

void tst_quickentry::refusedRecordLeavesLineAndEntryArea()
{
    Day d;
    d.type("3 bt");
    QCOMPARE(d.w.Grid2().count(), 1);
    // The same record again: the designed duplicate box, nothing added, the line and entry area kept.
    d.ui.cboSpecies->setCurrentText("Robin");
    d.ui.txtNum->setText("5");
    d.ui.txtComment->setText("mine");
    d.boxes.clear();
    d.type("3 bt");
    QCOMPARE(d.boxes.texts(),
             QStringList{"This Record Already Exists in this Set of Data\r\nIt Cannot be Added"});
    QCOMPARE(d.w.Grid2().count(), 1);
    QCOMPARE(d.quick->text(), QStringLiteral("3 bt"));
    QCOMPARE(d.ui.cboSpecies->currentText(), QStringLiteral("Robin"));
    // Setting the species to Robin filled in its Latin name through the lookup.
    QCOMPARE(d.ui.txtLatin->text(), QStringLiteral("Erithacus rubecula"));
    QCOMPARE(d.ui.txtNum->text(), QStringLiteral("5"));
    QCOMPARE(d.ui.txtComment->text(), QStringLiteral("mine"));
    // No site: the designed words.
    d.ui.cboSite->setCurrentText("");
    d.boxes.clear();
    QTest::keyClick(d.quick, Qt::Key_Return);
    QCOMPARE(d.boxes.texts(), QStringList{"You have not Entered a Site!"});
    QCOMPARE(d.w.Grid2().count(), 1);
    QCOMPARE(d.quick->text(), QStringLiteral("3 bt"));
}

void tst_quickentry::upRecallsEarlierLines()
{
    Day d;
    d.type("2 gc");
    d.type("1 wr");
    // Up walks back through the lines entered, newest first.
    QTest::keyClick(d.quick, Qt::Key_Up);
    QCOMPARE(d.quick->text(), QStringLiteral("1 wr"));
    QTest::keyClick(d.quick, Qt::Key_Up);
    QCOMPARE(d.quick->text(), QStringLiteral("2 gc"));
    QTest::keyClick(d.quick, Qt::Key_Up);
    // At the oldest line, Up does nothing more.
    QCOMPARE(d.quick->text(), QStringLiteral("2 gc"));
    QTest::keyClick(d.quick, Qt::Key_Down);
    QTest::keyClick(d.quick, Qt::Key_Down);
    // Down past the newest line gives an empty line.
    QCOMPARE(d.quick->text(), QString());
    // A recalled line, changed, makes a new record.
    QTest::keyClick(d.quick, Qt::Key_Up);
    // Up recalls "1 wr"; two Backspaces remove "wr", and typing "b" makes "1 b", which adds a
    // third record, a Blackbird.
    QTest::keyClick(d.quick, Qt::Key_Backspace);
    QTest::keyClick(d.quick, Qt::Key_Backspace);
    QTest::keyClicks(d.quick, "b");
    QTest::keyClick(d.quick, Qt::Key_Return);
    QCOMPARE(d.w.Grid2().count(), 3);
    // field(row, column): row 2 is the third record, and column 0 is its species.
    QCOMPARE(d.w.Grid2().field(2, 0), QStringLiteral("Blackbird"));
}

void tst_quickentry::designedCompletionUnchanged_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("matchesShown");
    // A plain prefix completes inline with no list; a code, a word inside a name, a Latin name or
    // a hyphened part opens the list; a string matching nothing shows neither.
    QTest::newRow("prefix completes") << "Goldcr" << false;
    QTest::newRow("small letters") << "rob" << true;
    QTest::newRow("code, no prefix") << "bt" << true;
    QTest::newRow("word") << "gull" << true;
    QTest::newRow("Latin") << "troglo" << true;
    QTest::newRow("hyphened") << "black-h" << true;
    QTest::newRow("nothing anywhere") << "qqq" << false;
}

void tst_quickentry::designedCompletionUnchanged()
{
    QFETCH(QString, keys);
    QFETCH(bool, matchesShown);
    Day d;
    QStringList entries;
    // The box's own entries, in the box's order, feed the designed routine.
    for (int i = 0; i < d.ui.cboSpecies->count(); ++i)
        entries << d.ui.cboSpecies->itemText(i);
    qsizetype selected = 0;
    const QString expected = designedText(entries, keys, &selected);

    d.ui.cboSpecies->setFocus();
    QTest::keyClicks(d.ui.cboSpecies, keys);
    QLineEdit* edit = d.ui.cboSpecies->lineEdit();
    QCOMPARE(edit->text(), expected);
    // The selected length is the completed tail that the designed routine left selected.
    QCOMPARE(edit->selectedText().size(), selected);
    auto* matches = d.w.findChild<QListWidget*>("cboSpeciesMatches");
    QVERIFY(matches);
    QCOMPARE(matches->isVisible(), matchesShown);
    // The list never shows more than twelve matches.
    QVERIFY(matches->count() <= 12);
    // Enter with no match marked keeps its designed meaning: Add, here refused for want of a Latin name
    // unless the box holds a whole name.
    QTest::keyClick(d.ui.cboSpecies, Qt::Key_Return);
    QVERIFY(!matches->isVisible());
    QCOMPARE(edit->text(), expected);
    // Either one record was added or one box refused it, never both and never neither.
    QCOMPARE(d.w.Grid2().count() + d.boxes.shown().size(), 1);
}

void tst_quickentry::matchesListChoosesByKeys()
{
    Day d;
    auto* matches = d.w.findChild<QListWidget*>("cboSpeciesMatches");
    d.ui.cboSpecies->setFocus();
    QTest::keyClicks(d.ui.cboSpecies, "bt");
    QVERIFY(matches->isVisible());
    QCOMPARE(matches->item(0)->text(), QStringLiteral("Blue Tit"));
    // With nothing marked when the list first opens, Enter alone would still mean Add.
    QCOMPARE(matches->currentRow(), -1);
    QTest::keyClick(d.ui.cboSpecies, Qt::Key_Down);
    QCOMPARE(matches->currentRow(), 0);
    QTest::keyClick(d.ui.cboSpecies, Qt::Key_Return);
    QVERIFY(!matches->isVisible());
    QCOMPARE(d.ui.cboSpecies->currentText(), QStringLiteral("Blue Tit"));
    QCOMPARE(d.ui.txtLatin->text(), QStringLiteral("Cyanistes caeruleus"));
    // Enter on a marked match takes it into the box, with its Latin name, and adds nothing.
    QCOMPARE(d.w.Grid2().count(), 0); // chosen, not added
    QVERIFY(d.boxes.shown().isEmpty());
    // Enter now adds, as designed.
    QTest::keyClick(d.ui.cboSpecies, Qt::Key_Return);
    QCOMPARE(d.w.Grid2().count(), 1);

    // Down then Up leaves the list unmarked; Escape closes it and keeps the text.
    QTest::keyClicks(d.ui.cboSpecies, "troglo");
    QVERIFY(matches->isVisible());
    QTest::keyClick(d.ui.cboSpecies, Qt::Key_Down);
    QTest::keyClick(d.ui.cboSpecies, Qt::Key_Up);
    // Down then Up returns to -1, with nothing marked.
    QCOMPARE(matches->currentRow(), -1);
    QTest::keyClick(d.ui.cboSpecies, Qt::Key_Escape);
    QVERIFY(!matches->isVisible());
    // The expected text starts with a capital although "troglo" was typed in small letters.
    QCOMPARE(d.ui.cboSpecies->currentText(), QStringLiteral("Troglo"));
}

void tst_quickentry::siteMatchesListTakesAClick()
{
    Day d;
    auto* matches = d.w.findChild<QListWidget*>("cboSiteMatches");
    QVERIFY(matches);
    d.ui.cboSite->setFocus();
    QTest::keyClicks(d.ui.cboSite, "dam");
    QVERIFY(matches->isVisible());
    // "dam" matches a site where it is a separate word of the name, not the start.
    QCOMPARE(matches->item(0)->text(), QStringLiteral("WXR Dam"));
    // A click takes an entry too.
    QTest::mouseClick(matches->viewport(), Qt::LeftButton, {},
                      matches->visualItemRect(matches->item(0)).center());
    QVERIFY(!matches->isVisible());
    QCOMPARE(d.ui.cboSite->currentText(), QStringLiteral("WXR Dam"));
    // Taking a site fills in its grid reference too.
    QCOMPARE(d.ui.txtGrid->text(), QStringLiteral("SK920315"));
}

void tst_quickentry::siteMatchesFollowTheDatabase_data()
{
    // afterShow fills the lists only once the window is on screen; imported brings the site in
    // through the import menu instead of Add Site.
    QTest::addColumn<bool>("afterShow");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("site");
    // Started as a test starts it (lists filled during start-up) and as the program starts (once on screen).
    QTest::newRow("added") << false << false << "nook"
                           << "Quarry Pond Nook";
    QTest::newRow("imported, lists filled once shown") << true << true << "north"
                                                       << "Beacon Hill (North)";
}

// The searches are read when first used, and read again once a site has joined the database since.
void tst_quickentry::siteMatchesFollowTheDatabase()
{
    QFETCH(bool, afterShow);
    QFETCH(bool, imported);
    QFETCH(QString, typed);
    QFETCH(QString, site);
    test::TestEnv env;
    prepareFirstStart(env);
    test::ScriptedMessages boxes;
    formData w;
    // This must be set before Form_Load, so that the start leaves the lists for later.
    if (afterShow)
        w.fillPickersAfterShow();
    QVERIFY(w.Form_Load());
    test::MainControls ui(w);
    w.show();
    QApplication::setActiveWindow(&w);
    if (afterShow) {
        // QTRY_VERIFY keeps processing events, up to its timeout, until the sites have arrived.
        w.openDatabaseWhenShown();
        QTRY_VERIFY(ui.cboSite->count() > 0);
    }
    auto* matches = w.findChild<QListWidget*>("cboSiteMatches");
    const auto matchesOf = [&](const QString& text) {
        QApplication::setActiveWindow(&w); // back from the menu's dialogs
        ui.cboSite->setFocus();
        // Selecting all first makes the typed text replace what was there before.
        ui.cboSite->lineEdit()->selectAll();
        QTest::keyClicks(ui.cboSite, text);
        QStringList names;
        // Names are read only while the list is open, so a closed list gives an empty result.
        for (int row = 0; matches->isVisible() && row < matches->count(); ++row)
            names << matches->item(row)->text();
        // Escape closes the list, so the next call starts from a closed list.
        QTest::keyClick(ui.cboSite, Qt::Key_Escape);
        return names;
    };
    // This first search reads the site matches before the new site exists.
    QCOMPARE(matchesOf("dam").value(0), QStringLiteral("WXR Dam"));
    QVERIFY(!matchesOf(typed).contains(site));

    OpenDialogHandler previous;
    if (imported) {
        // The file dialog is replaced by a handler that returns the test CSV; the handler in place
        // before is put back after the import.
        previous = setOpenDialogHandler(
            [](const QString&, const QString&) { return QStringLiteral(MERA_TEST_DATA_DIR "/sites/society.csv"); });
        test::whenModal("ImportSites", [](QWidget* preview) {
            // The import's preview dialog is accepted by clicking its Import button.
            QTest::mouseClick(test::child<QPushButton>(preview, "cmdImport"), Qt::LeftButton);
        });
        w.findChild<QAction*>("mnuImportSites")->trigger();
        setOpenDialogHandler(std::move(previous));
    } else {
        test::whenModal("Dialog", [site](QWidget* dialog) {
            QTest::keyClicks(test::child<QLineEdit>(dialog, "Text1"), site);
            QTest::keyClicks(test::child<QLineEdit>(dialog, "Text2"), "sk1234");
            test::child<QPushButton>(dialog, "OKButton")->click();
        });
        w.findChild<QAction*>("mnuAddSite")->trigger();
    }
    QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(" | ")));
    QVERIFY(ui.cboSite->findText(site) >= 0);
    // The matches now include the new site, so the searches were read again after it joined.
    QVERIFY(matchesOf(typed).contains(site));
}

void tst_quickentry::siteAndRecentSpeciesFirst()
{
    Day d;
    auto* matches = d.w.findChild<QListWidget*>("cboSpeciesMatches");
    const auto firstMatch = [&] {
        d.ui.cboSpecies->setFocus();
        d.ui.cboSpecies->lineEdit()->selectAll();
        QTest::keyClicks(d.ui.cboSpecies, "kite");
        // Empty when the list stayed closed, so a list that never opened fails the comparison.
        const QString first = matches->isVisible() ? matches->item(0)->text() : QString();
        QTest::keyClick(d.ui.cboSpecies, Qt::Key_Escape);
        return first;
    };
    // "kite" matches Black Kite, Black-winged Kite (R) and Red Kite; with nothing recorded, list
    // order puts Black Kite first.
    QCOMPARE(firstMatch(), QStringLiteral("Black Kite")); // list order
    d.type("1 red kite");
    // Red Kite, just recorded at Old Mill Lane, now comes first.
    QCOMPARE(firstMatch(), QStringLiteral("Red Kite"));
    d.ui.cboSite->setCurrentText("WXR Dam");
    // The rule traced over the next lines: at a site, the species recorded there come first, the
    // latest first; at a site with none, the latest anywhere comes first.
    d.type("1 kb");
    QCOMPARE(firstMatch(), QStringLiteral("Black Kite")); // recorded here, and the latest
    d.ui.cboSite->setCurrentText("Old Mill Lane");
    QCOMPARE(firstMatch(), QStringLiteral("Red Kite")); // recorded at this site
    d.ui.cboSite->setCurrentText("Windy Ridge");
    QCOMPARE(firstMatch(), QStringLiteral("Black Kite")); // the latest anywhere
}

void tst_quickentry::siteAndDateRememberedAcrossRuns()
{
    test::TestEnv env;
    prepareFirstStart(env);
    test::ScriptedMessages boxes;
    {
        formData w;
        // A first run adds and saves one record, so that its site and date are kept for later
        // runs.
        QVERIFY(w.Form_Load());
        test::MainControls ui(w);
        // On a first start nothing has been remembered yet, so the site is empty.
        QVERIFY(ui.cboSite->currentText().isEmpty());
        ui.cboSpecies->setCurrentText("Robin");
        ui.cboSite->setCurrentText("WXR Dam");
        ui.txtDate->setText("4/3/2012");
        ui.cmdAdd->click();
        QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join(" | ")));
        ui.cmdSave->click();
        QCOMPARE(w.Grid2().count(), 1);
    }
    // The remembered entries are stored in this file in the data folder.
    QVERIFY(QFile::exists(env.dataPath() + "/mera-entry.ini"));
    // Started as a test starts it (lists filled during start-up), then as the program starts (lists
    // filled once the window is on screen).
    for (const bool afterShow : {false, true}) {
        // The answer is queued again on each pass, because the saved March file makes every start
        // offer to load it.
        boxes.answer(Answer::No); // the offer to load the month file
        formData w;
        if (afterShow)
            w.fillPickersAfterShow();
        QVERIFY(w.Form_Load());
        test::MainControls ui(w);
        if (afterShow) {
            w.show();
            w.openDatabaseWhenShown();
            QTRY_VERIFY(ui.cboSite->count() > 0);
        }
        // The message says which way of starting failed.
        QVERIFY2(ui.cboSite->currentText() == QStringLiteral("WXR Dam"), afterShow ? "after show" : "at start");
        QCOMPARE(ui.txtGrid->text(), QStringLiteral("SK920315"));
        // The date typed as 4/3/2012 comes back in dd/mm/yyyy form as 04/03/2012.
        QCOMPARE(ui.txtDate->text(), QStringLiteral("04/03/2012"));
        // The species is not remembered.
        QVERIFY(ui.cboSpecies->currentText().isEmpty());
    }
}

void tst_quickentry::rarityDescriptionOffered()
{
    Day d;
    auto* describe = d.w.findChild<QPushButton*>("cmdDescribe");
    auto* note = d.w.findChild<QLabel*>("lblQuickNote");
    QVERIFY(describe && note);
    // The button stays hidden until a rarity is added.
    QVERIFY(!describe->isVisible());
    d.type("2 upupa feeding");
    // The offer is a button and a note, with no box asking.
    QVERIFY(d.boxes.shown().isEmpty()); // offered, not asked
    QVERIFY(describe->isVisible());
    QCOMPARE(note->text(), QStringLiteral("A Rarity, New for Your Life List: Hoopoe"));
    // Closed without saving: nothing written, the offer stays.
    test::whenModal("RarityDescription", [](QWidget* window) {
        test::child<QPushButton>(window, "cmdCancelDescription")->click();
    });
    // Cancel in the description window writes nothing and leaves the button shown.
    describe->click();
    QVERIFY(describe->isVisible());
    test::whenModal("RarityDescription", [](QWidget* window) {
        test::child<QLineEdit>(window, "txtConditions")->setText("sunny");
        test::child<QPlainTextEdit>(window, "txtDescription")->setPlainText("Pinkish buff\nCrest");
        test::child<QPushButton>(window, "cmdSaveDescription")->click();
    });
    describe->click();
    // The name is the month file's base name, then the species without its "(R)" mark, then the
    // record's date with dashes, ending .txt.
    const QString file = d.env.dataPath() + "/Hart MI_March_2012 Hoopoe 05-03-2012.txt";
    const QByteArray expected = "Description of a Rarity\r\n\r\nSpecies: Hoopoe\r\nScientific name: Upupa epops\r\n"
                                "Date: 05/03/2012\r\nSite: Old Mill Lane\r\nGrid reference: SK9213\r\nNumber: 2\r\n"
                                "Observer: Hart MI\r\nOther observers: \r\nConditions and optics: sunny\r\n\r\n"
                                "Description:\r\nPinkish buff\r\nCrest\r\n";
    QCOMPARE(test::TestEnv::readFile(file), expected);
    // The clipboard holds the same text, inner CRLFs included, but without the final line break,
    // which the comparison adds back.
    QCOMPARE(QGuiApplication::clipboard()->text().toLatin1() + "\r\n", expected);
    QCOMPARE(note->text(), QStringLiteral("Description Saved and Copied: Hart MI_March_2012 Hoopoe 05-03-2012.txt"));
    // Once the description is saved, the offer goes.
    QVERIFY(!describe->isVisible());
    // A species that is no rarity takes the offer away.
    d.type("1 upupa");
    // Another Hoopoe brings the offer back.
    QVERIFY(describe->isVisible());
    d.type("1 bt");
    QVERIFY(!describe->isVisible());
    // Blue Tit is no rarity, so the offer goes and the note tells only of the life list.
    QCOMPARE(note->text(), QStringLiteral("New for Your Life List: Blue Tit"));
    d.type("2 bt");
    // A second Blue Tit is no longer new, so the note is cleared.
    QVERIFY(note->text().isEmpty());
}

void tst_quickentry::newSpeciesNote_data()
{
    QTest::addColumn<QStringList>("files");  // "file name|species|date": records of the data folder
    QTest::addColumn<QStringList>("before"); // quick lines typed first
    QTest::addColumn<int>("saveBefore"); // 1: then saved; 2: saved and cleared
    QTest::addColumn<bool>("verified"); // then Wren is added with Add, verified or not
    QTest::addColumn<QString>("note");

    // Common file-name prefixes, each ending in "|" so that a species and date can follow.
    const QString feb11 = "Hart MI_February_2011.tsv|";
    const QString jan12 = "Hart MI_January_2012.tsv|";
    const QString life = "New for Your Life List: Wren";
    QTest::newRow("new for life") << QStringList() << QStringList() << 0 << true << life;
    // Wren was seen in 2011 but not yet in 2012, so it is new for the year but not for life.
    QTest::newRow("new for the year only")
        << QStringList{feb11 + "Robin|01/02/2011", feb11 + "Wren|12/02/2011"} << QStringList() << 0 << true
        << "New for 2012: Wren";
    QTest::newRow("on the year list") << QStringList{jan12 + "Wren|03/01/2012"} << QStringList() << 0 << true
                                      << "";
    // Records later in the same year count too, so Wren is not new.
    QTest::newRow("later in the year") << QStringList{"Hart MI_November_2012.tsv|Wren|20/11/2012"}
                                       << QStringList() << 0 << true << "";
    // Spaces, capitals and the " (R)" mark are ignored when names are matched.
    QTest::newRow("another spelling") << QStringList{feb11 + " WREN (R) |12/02/2011"} << QStringList() << 0
                                      << true << "New for 2012: Wren";
    // Unverified records, marked "**", do not count.
    QTest::newRow("only unverified before") << QStringList{jan12 + "Wren**|03/01/2012"} << QStringList() << 0
                                            << true << life;
    // Only the user's own files count.
    QTest::newRow("only in another observer's file")
        << QStringList{"Smith J_January_2012.tsv|Wren|03/01/2012"} << QStringList() << 0 << true << "";
    // An unverified Wren gets no note.
    QTest::newRow("not countable") << QStringList() << QStringList() << 0 << false << "";
    QTest::newRow("earlier in the unsaved grid") << QStringList() << QStringList{"2 r", "2 wr"} << 0 << true
                                                 << "";
    QTest::newRow("others in the unsaved grid") << QStringList() << QStringList{"2 r", "1 bt"} << 0 << true
                                                << life;
    QTest::newRow("saved this run") << QStringList() << QStringList{"2 wr"} << 1 << true << "";
    QTest::newRow("saved and cleared") << QStringList() << QStringList{"2 wr"} << 2 << true << "";
    // Only Robin was saved, so Wren stays new for life.
    QTest::newRow("another saved and cleared") << QStringList() << QStringList{"2 r"} << 2 << true << life;
}

void tst_quickentry::newSpeciesNote()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, before);
    QFETCH(int, saveBefore);
    QFETCH(bool, verified);
    QFETCH(QString, note);
    QMap<QString, QStringList> records;
    // Groups records by file name; the two February 2011 entries of the year-only row become one
    // file holding a Robin and a Wren.
    for (const QString& f : files)
        records[f.section('|', 0, 0)] << f.section('|', 1);
    QMap<QString, QByteArray> folder;
    for (auto r = records.cbegin(); r != records.cend(); ++r)
        folder.insert(r.key(), monthFile(r.value()));
    // There is no March file, and the grouped files go into the data folder.
    Day d({}, folder);
    for (const QString& line : before)
        d.type(line);
    // 1 means saved after the typed lines; 2 means saved and then cleared as well.
    if (saveBefore > 0) {
        d.ui.cmdSave->click();
        QVERIFY(QFile::exists(d.march()));
    }
    if (saveBefore > 1) {
        d.ui.cmdClear->click();
        QCOMPARE(d.w.Grid2().count(), 0);
    }
    d.ui.cboSpecies->setCurrentText("Wren");
    // When unchecked, the record is unverified and its species gets "**".
    d.ui.chkSpecies->setChecked(verified);
    d.ui.txtNum->setText("3");
    d.ui.cmdAdd->click();
    QVERIFY2(d.boxes.shown().isEmpty(), qPrintable(d.boxes.texts().join(" | ")));
    // The last row's species shows whether the record went in verified.
    QCOMPARE(d.w.Grid2().field(d.w.Grid2().count() - 1, 0),
             verified ? QStringLiteral("Wren") : QStringLiteral("Wren**"));
    QCOMPARE(d.note->text(), note);
}

void tst_quickentry::noteTakenBackWithItsRecord()
{
    Day d;
    auto* describe = d.w.findChild<QPushButton*>("cmdDescribe");
    d.type("1 upupa");
    QCOMPARE(d.note->text(), QStringLiteral("A Rarity, New for Your Life List: Hoopoe"));
    QVERIFY(describe->isVisible());
    // Ctrl+Z from the line takes the Add back, and the note and offer with it: the species is new again.
    QTest::keyClick(d.quick, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(d.w.Grid2().count(), 0);
    QVERIFY(d.note->text().isEmpty());
    QVERIFY(!describe->isVisible());
    // The species is new again, so the rarity note returns.
    d.type("1 upupa");
    QCOMPARE(d.note->text(), QStringLiteral("A Rarity, New for Your Life List: Hoopoe"));
    d.type("2 r");
    d.type("1 bt");
    QCOMPARE(d.note->text(), QStringLiteral("New for Your Life List: Blue Tit"));
    // Another record deleted: the note stays, and the species deleted is new again.
    d.w.DeleteRow = 1;
    // Yes answers the deletion question.
    d.boxes.answer(Answer::Yes);
    d.w.mnuDel_Click();
    QCOMPARE(d.w.Grid2().count(), 2);
    // Deleting a record other than the newest keeps the current note.
    QCOMPARE(d.note->text(), QStringLiteral("New for Your Life List: Blue Tit"));
    d.type("3 r");
    // With its only record deleted, Robin counts as new again.
    QCOMPARE(d.note->text(), QStringLiteral("New for Your Life List: Robin"));
    d.w.mnuUndo_Click(); // that Add
    QVERIFY(d.note->text().isEmpty());
    d.w.mnuUndo_Click(); // the deletion
    d.type("3 r");
    // After both undos Robin is back in the grid, so the new Robin is not new.
    QVERIFY(d.note->text().isEmpty());
    QVERIFY2(d.boxes.shown().size() == 1, qPrintable(d.boxes.texts().join(" | "))); // the deletion's question
}

void tst_quickentry::noteCountsTheLoadedFileOnce()
{
    // A March file with one Wren and one Robin.
    const QByteArray march = monthFile({"Wren|01/03/2012", "Robin|02/03/2012"});
    {
        // Not loaded: the file on disk counts beside the grid.
        Day d(march);
        d.type("3 wr");
        // The Wren on disk counts, so there is no note.
        QVERIFY(d.note->text().isEmpty());
    }
    Day d(march);
    // Loads the March file into the grid; from now on its records count through the grid only.
    d.w.mnuOpenCurr_Click();
    QCOMPARE(d.w.Grid2().count(), 2);
    // Loaded, its records are those of the grid: the Wren deleted there no longer counts.
    d.w.DeleteRow = 0;
    d.boxes.answer(Answer::Yes);
    d.w.mnuDel_Click();
    QCOMPARE(d.w.Grid2().count(), 1);
    d.type("3 wr");
    // With the grid's Wren deleted, the copy still on disk does not count, so Wren is new.
    QCOMPARE(d.note->text(), QStringLiteral("New for Your Life List: Wren"));
    d.w.mnuUndo_Click(); // the Add
    d.w.mnuUndo_Click(); // the deletion: the Wren is back in the grid
    d.type("4 wr");
    // The restored Wren counts again.
    QVERIFY(d.note->text().isEmpty());
    QCOMPARE(d.boxes.shown().size(), 1); // the deletion's question
}

QTEST_MAIN(tst_quickentry)
#include "tst_quickentry.moc"
