/*
 * Qt Test cases exercise the records grid of the main window with a database. They cover
 * highlighting and painting, count and comment edits, the comment editor, deletion from the popup
 * menu and the Delete key, Enter handling, the undo stack, the font menu and the window's minimum
 * size. The Grid fixture extends StartedWindow and shows and activates the window so real mouse
 * and key events reach the view. Given file bytes, it loads them through Open Current Month. Tests
 * act on cells at their on-screen centres and queue answers beforehand. They then compare the
 * record store (Grid2), the model's display data, the labels, the session's unsaved flag and the
 * saved bytes. onEditor must be called before the action that opens the comment editor.
 */
#include "mainwindow/ui/StartedWindow.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/ui/ElasticWindow.h"
#include "support/ui/ModalDriver.h"
#include "windows/ui/formEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

using namespace mera;

namespace {
// Holds the fourteen column names in file order. Grid2 fields use this order, so field 8 is the
// quantity and field 13 the comment.
const QByteArray kHeader = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\t"
                           "Stage\tStatus\tComments\r\n";
// Builds a record line whose grid ref, count and comment vary. Tests use these to make records
// differ or collide. For example, Wren, SK2222, 2, second and Wren, SK2222, 7, second differ only
// in their count.
QByteArray recordLine(const QByteArray& species, const QByteArray& grid = "SK1234", const QByteArray& count = "1",
                      const QByteArray& comment = ".")
{
    return species + "\tLatin\tSite\t" + grid + "\t55\tHart MI\tHart MI\t05/03/2012\t" + count +
           "\tField record / observation\t0\tNot Recorded\tNot Recorded\t" + comment + "\r\n";
}

// The started window, shown, holding the records of a month file read from disk or none.
struct Grid : test::StartedWindow {
    // When called with bytes, the constructor loads them as the current month's records. With no
    // bytes, the grid starts empty.
    explicit Grid(const QByteArray& marchFile = {})
        : StartedWindow(WithDatabase, marchFile)
    {
        w.show();
        w.activateWindow();
        // If activation fails, QVERIFY marks the test failed and returns from the constructor
        // before any file is loaded.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!marchFile.isEmpty()) {
            // Any box shown while loading is cleared, so each test counts only the boxes its own
            // actions raise.
            w.mnuOpenCurr_Click();
            boxes.clear();
        }
    }
    QTableView* grid() const { return ui.Grid1; }
    // The cast relies on the view's model being the RecordTableModel.
    RecordTableModel* model() const { return static_cast<RecordTableModel*>(ui.Grid1->model()); }
    // The centre is in viewport coordinates, taken from visualRect, so the row must be on screen
    // for clicks there to land.
    QPoint cellCentre(int row, int col) const { return grid()->visualRect(grid()->model()->index(row, col)).center(); }
    void click(int row, int col) { QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(row, col)); }
    // The single click first makes the cell current, as it would be before a real double-click.
    void doubleClick(int row, int col)
    {
        click(row, col);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
    }
    // Setting the current index first makes the key act on that cell, whatever was current before.
    void pressKey(int row, int col, Qt::Key key)
    {
        grid()->setCurrentIndex(grid()->model()->index(row, col));
        QTest::keyClick(grid(), key);
    }
    // The right button over a cell, the current cell left where it was.
    void rightClick(const QPoint& pos)
    {
        // The context-menu event is sent straight to the viewport with the matching global
        // position, so no mouse press moves the current cell.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, grid()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid()->viewport(), &event);
    }
    // This reads the record store, so the column is a file field index, not a view column.
    QString field(int row, int col) { return w.Grid2().field(row, col); }
};

// Three records with distinct grid refs, counts 1 to 3 and comments. The third species is drawn
// red in the grid and has the widest name.
const QByteArray kThree = kHeader + recordLine("Robin", "SK1111", "1", "first") +
                          recordLine("Wren", "SK2222", "2", "second") +
                          recordLine("Red Kite (R)", "SK3333", "3", "third");

// Acts on the comment editor when it opens; `opened` tells whether it did.
void onEditor(bool& opened, std::function<void(formEdit&)> act)
{
    // The flag is reset so a stale true from an earlier editor cannot pass the check. The caller's
    // flag must outlive the handler that sets it.
    opened = false;
    test::whenModal(
        "formEdit",
        [&opened, act](QWidget* w) {
            opened = true;
            act(*static_cast<formEdit*>(w));
        },
        1500);
}
} // namespace

class tst_formdata_grid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void highlightFollowsTheClickedRow();
    void gridPresentation();
    void countChange_data();
    void countChange();
    void commentEdit_data();
    void commentEdit();
    void noEditOutsideTheirColumns();
    void entryCommentBox();
    void rightClickOnAnEmptyGrid();
    void deleteAsksAboutTheRowItTakes_data();
    void deleteAsksAboutTheRowItTakes();
    void deletingTheOnlyRecord_data();
    void deletingTheOnlyRecord();
    void deleteAsksAboutTheHighlightedRow_data();
    void deleteAsksAboutTheHighlightedRow();
    void enterAddsOnlyFromTheEntryArea_data();
    void enterAddsOnlyFromTheEntryArea();
    void undoAfterAddFromTheSpeciesBox();
    void monthFileAfterEditsAndDeletes();
    void undoTakesBackEachChange();
    void undoneDeletionsGoBackAsTheyCame();
    void fontMenu();
    void tabEntersAndLeavesTheGrid();
    void popupOffersUndoByName();
    void windowHeldAtHalfItsStartingSize();
};

// No row is highlighted until one is clicked. Clicking any cell highlights the whole row in
// (128,128,255) and restores white on the row left behind.
void tst_formdata_grid::highlightFollowsTheClickedRow()
{
    Grid g(kThree);
    QCOMPARE(g.model()->highlightedRow(), -1);
    g.click(1, 2);
    QCOMPARE(g.model()->highlightedRow(), 1);
    const auto ground = [&](int row) {
        return g.model()->index(row, 4).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    QCOMPARE(ground(1), QColor(128, 128, 255));
    QCOMPARE(ground(0), QColor(Qt::white));
    QCOMPARE(ground(2), QColor(Qt::white));
    g.click(2, 0);
    QCOMPARE(ground(1), QColor(Qt::white));
    QCOMPARE(ground(2), QColor(128, 128, 255));
    // The rare species keeps its red text on the highlighted row.
    QCOMPARE(g.model()->index(2, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
}

// Checks the header settings, right-aligned counts and column widths. It then checks the painted
// pixels of a selected rare row.
void tst_formdata_grid::gridPresentation()
{
    Grid g(kThree);
    QHeaderView* headings = g.grid()->horizontalHeader();
    QVERIFY(!headings->highlightSections());
    QVERIFY(headings->stretchLastSection());
    QCOMPARE(g.model()->index(0, RecordTableModel::Number).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    // Each column leaves room for its widest text and the padding either side.
    const QFontMetrics metrics(g.grid()->font());
    // Column 3 shows grid refs, and its width must cover the widest, SK3333, plus 16 pixels of
    // padding.
    QVERIFY(g.grid()->columnWidth(3) >= metrics.horizontalAdvance("SK3333") + 16);

    // On the selected, highlighted row the rare species is still drawn red, on the highlight's blue.
    g.click(2, 0);
    QVERIFY(g.grid()->selectionModel()->isRowSelected(2));
    // The grab is in device pixels, so the scan below multiplies widget coordinates by the device
    // pixel ratio.
    const QImage shot = g.grid()->viewport()->grab().toImage();
    // The one-pixel inset keeps the cell's border lines out of the scan.
    const QRect cell = g.grid()->visualRect(g.model()->index(2, 0)).adjusted(1, 1, -1, -1);
    bool red = false;
    bool blue = false;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio());
            // The red test is loose so antialiased text pixels still count. The blue must match
            // the highlight colour exactly.
            red = red || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
            blue = blue || c == QColor(128, 128, 255);
        }
    }
    QVERIFY(red);
    QVERIFY(blue);
}

// The typed value goes into the entry box txtNum, and an edit gesture on a row's Number cell
// proposes that value as the new count. A different count asks Yes/No first, while invalid input
// or a duplicate shows one Ok box.
void tst_formdata_grid::countChange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // -1 for no question
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("key"); // 0: double-click
    const QString question =
        "You Have Changed the Species Count for Wren\r\nFrom 2 To 5\r\nDo Want to Accept the Change?";
    QTest::newRow("same count") << "2" << -1 << ""
                                << ""
                                << "2" << false << 0;
    QTest::newRow("new count, Yes") << "5" << int(Answer::Yes) << question << "Data Changed"
                                    << "5" << true << 0;
    QTest::newRow("new count by F2, Yes") << "5" << int(Answer::Yes) << question << "Data Changed"
                                          << "5" << true << int(Qt::Key_F2);
    QTest::newRow("new count by Enter, Yes") << "5" << int(Answer::Yes) << question << "Data Changed"
                                             << "5" << true << int(Qt::Key_Return);
    QTest::newRow("new count by Enter, No") << "5" << int(Answer::No) << question << "Data Changed"
                                            << "2" << false << int(Qt::Key_Enter);
    QTest::newRow("new count, No") << "5" << int(Answer::No) << question << "Data Changed"
                                   << "2" << false << 0;
    QTest::newRow("empty") << "" << -1 << "How Many of this Species?"
                           << "Data Entry Error"
                           << "2" << false << 0;
    QTest::newRow("not a number") << "5a" << -1 << "How Many of this Species?"
                                  << "Data Entry Error"
                                  << "2" << false << 0;
    // Typing 7 for the second record would make it identical to the third, so the change is
    // refused and the count stays 2.
    QTest::newRow("same as another record")
        << "7" << -1 << "This Record Already Exists in this Set of Data\r\nIt Cannot be Added"
        << "Duplicate Data"
        << "2" << false << 0;
}

void tst_formdata_grid::countChange()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, box);
    QFETCH(QString, title);
    QFETCH(QString, count);
    QFETCH(bool, unsaved);
    QFETCH(int, key);
    // The third record copies the second except for its count of 7, which sets up the duplicate
    // case.
    Grid g(kHeader + recordLine("Robin", "SK1111", "1", "first") + recordLine("Wren", "SK2222", "2", "second") +
           recordLine("Wren", "SK2222", "7", "second"));
    g.ui.txtNum->setText(typed);
    if (answer >= 0)
        g.boxes.answer(Answer(answer));
    if (key == 0)
        g.doubleClick(1, RecordTableModel::Number);
    else
        g.pressKey(1, RecordTableModel::Number, Qt::Key(key));
    if (box.isEmpty()) {
        QCOMPARE(g.boxes.count(), 0);
    } else {
        QCOMPARE(g.boxes.texts(), QStringList{box});
        QCOMPARE(g.boxes.last().title, title);
        // Boxes that ask a question use Yes/No. Error boxes use a single Ok.
        QCOMPARE(g.boxes.last().buttons, answer >= 0 ? Buttons::YesNo : Buttons::Ok);
    }
    // The record store and the model's display text must agree after every outcome.
    QCOMPARE(g.field(1, 8), count);
    QCOMPARE(g.model()->index(1, RecordTableModel::Number).data().toString(), count);
    QCOMPARE(g.w.session().UnsavedRecords(), unsaved);
}

// Each act is done inside the editor on the second record, whose comment is "second".
void tst_formdata_grid::commentEdit_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("act"); // what is done in the editor
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("box");
    QTest::newRow("double-click, typed, Ok") << false << "type"
                                             << "second and more" << true << "";
    QTest::newRow("F2, typed, Ok") << true << "type"
                                   << "second and more" << true << "";
    QTest::newRow("typed, Cancel") << false << "cancel"
                                   << "second" << false << "";
    QTest::newRow("Ok untouched") << true << "ok"
                                  << "second" << false << "";
    // An emptied comment is stored as ".", the same placeholder the file lines use.
    QTest::newRow("emptied, Ok") << false << "empty"
                                 << "." << true << "";
    QTest::newRow("a paste with breaks") << true << "paste"
                                         << "second a b c" << true << "";
    // FIRST would make the second record match the first, which differs only by "first". The
    // expected refusal shows the duplicate check ignores case, and the comment stays "second".
    QTest::newRow("same as another record")
        << false << "first"
        << "second" << false << "This Record Already Exists in this Set of Data\r\nIt Cannot be Added";
}

// The editor must open with the record's current comment. The record counts as unsaved only when
// its text actually changed.
void tst_formdata_grid::commentEdit()
{
    QFETCH(bool, byKey);
    QFETCH(QString, act);
    QFETCH(QString, comment);
    QFETCH(bool, unsaved);
    QFETCH(QString, box);
    Grid g(kHeader + recordLine("Robin", "SK1111", "1", "first") + recordLine("Robin", "SK1111", "1", "second"));
    QString given;
    bool opened = false;
    onEditor(opened, [&](formEdit& e) {
        given = test::child<QPlainTextEdit>(&e, "Text1")->toPlainText();
        if (act == "type") {
            QTest::keyClicks(test::child<QPlainTextEdit>(&e, "Text1"), " and more");
        } else if (act == "cancel") {
            QTest::keyClicks(test::child<QPlainTextEdit>(&e, "Text1"), " and more");
            test::child<QPushButton>(&e, "cmdCancel")->click();
            // Cancel returns early so the Ok click below is not reached.
            return;
        } else if (act == "empty") {
            test::child<QPlainTextEdit>(&e, "Text1")->clear();
        } else if (act == "paste") {
            // A paste that went round the editor's own cleaning still reaches the record as one line.
            test::child<QPlainTextEdit>(&e, "Text1")->setPlainText("second a\tb\nc");
        } else if (act == "first") {
            test::child<QPlainTextEdit>(&e, "Text1")->setPlainText("FIRST");
        }
        test::child<QPushButton>(&e, "cmdOk")->click();
    });
    if (byKey)
        g.pressKey(1, RecordTableModel::Comments, Qt::Key_F2);
    else
        g.doubleClick(1, RecordTableModel::Comments);
    QVERIFY(opened);
    QCOMPARE(given, QStringLiteral("second"));
    QCOMPARE(g.field(1, 13), comment);
    QCOMPARE(g.model()->index(1, RecordTableModel::Comments).data().toString(), comment);
    QCOMPARE(g.w.session().UnsavedRecords(), unsaved);
    QCOMPARE(g.boxes.texts(), box.isEmpty() ? QStringList() : QStringList{box});
}

// A record cell without an edit action of its own must not open anything on double-click, F2 or
// Return.
void tst_formdata_grid::noEditOutsideTheirColumns()
{
    // Any window that opens is noted and closed.
    bool opened = false;
    // The timer fires every 10 ms. It also runs inside a modal's own event loop, so it can close a
    // modal that would otherwise block the test.
    QTimer guard;
    guard.callOnTimeout([&] {
        if (QApplication::activeModalWidget()) {
            opened = true;
            test::closeLeftoverModals();
        }
    });
    guard.start(10);

    Grid g(kThree);
    // A count is typed so that a Number edit, if one wrongly ran, would show a question box.
    g.ui.txtNum->setText("9");
    for (int col : {0, 2, 3, 5}) {
        g.doubleClick(0, col);
        g.pressKey(0, col, Qt::Key_F2);
        g.pressKey(0, col, Qt::Key_Return);
        // The wait lets the guard fire at least once after each gesture.
        QTest::qWait(30);
        QVERIFY2(!opened, qPrintable(QString::number(col)));
    }
    QCOMPARE(g.boxes.count(), 0);

    // On an empty grid F2 never edits the heading row.
    Grid empty;
    empty.grid()->setFocus();
    QTest::keyClick(empty.grid(), Qt::Key_F2);
    QTest::qWait(30);
    QVERIFY(!opened);
    // Column 7 of the view is Comments, the column F2 would edit. The header text checks it was
    // not turned into an edit.
    QCOMPARE(empty.model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Comments"));
}

// The comment editor also opens from the entry area's comment box. There it edits only the box
// text, not any record.
void tst_formdata_grid::entryCommentBox()
{
    Grid g;
    // The session is marked saved so the unsaved check below shows only what this editing did.
    g.w.session().setSaved();
    g.ui.txtComment->setText("by the gate");
    bool opened = false;
    QString given;
    onEditor(opened, [&](formEdit& e) {
        given = test::child<QPlainTextEdit>(&e, "Text1")->toPlainText();
        QTest::keyClicks(test::child<QPlainTextEdit>(&e, "Text1"), ", two");
        test::child<QPushButton>(&e, "cmdOk")->click();
    });
    QTest::mouseDClick(g.ui.txtComment, Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(given, QStringLiteral("by the gate"));
    QCOMPARE(g.ui.txtComment->text(), QStringLiteral("by the gate, two"));
    // No record changed, so nothing is waiting to be saved.
    QVERIFY(!g.w.session().UnsavedRecords());

    onEditor(opened, [&](formEdit& e) {
        QTest::keyClicks(test::child<QPlainTextEdit>(&e, "Text1"), "x");
        test::child<QPushButton>(&e, "cmdCancel")->click();
    });
    QTest::keyClick(g.ui.txtComment, Qt::Key_F2);
    QVERIFY(opened);
    QCOMPARE(g.ui.txtComment->text(), QStringLiteral("by the gate, two"));

    g.ui.txtComment->setFocus();
    g.ui.txtComment->end(false);
    // Tab from the end of the box moves on and leaves the text as it was.
    QTest::keyClick(g.ui.txtComment, Qt::Key_Tab);
    QCOMPARE(g.ui.txtComment->text(), QStringLiteral("by the gate, two"));
}

// On an empty grid, a right-click shows one plain Ok box with no icon and does not show the popup
// menu.
void tst_formdata_grid::rightClickOnAnEmptyGrid()
{
    Grid g;
    g.rightClick(QPoint(10, 10));
    QCOMPARE(g.boxes.count(), 1);
    QCOMPARE(g.boxes.last().text, QStringLiteral("Cannot Delete Last Row\r\nUse Clear & Restart to Remove Last Row"));
    QCOMPARE(g.boxes.last().title, kAppTitle);
    QCOMPARE(g.boxes.last().buttons, Buttons::Ok);
    QCOMPARE(g.boxes.last().icon, Icon::None);
    QVERIFY(!g.ui.mnuP->isVisible());
}

void tst_formdata_grid::deleteAsksAboutTheRowItTakes_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("count");
    QTest::newRow("menu, Yes") << false << int(Answer::Yes) << QStringList{"Robin", "Wren"} << "2";
    QTest::newRow("menu, No") << false << int(Answer::No) << QStringList{"Robin", "Wren", "Red Kite (R)"} << "3";
    QTest::newRow("Delete key, Yes") << true << int(Answer::Yes) << QStringList{"Robin", "Wren"} << "2";
    QTest::newRow("Delete key, No") << true << int(Answer::No) << QStringList{"Robin", "Wren", "Red Kite (R)"} << "3";
}

// The row clicked first is row 0, but the deletion acts on row 2, the Red Kite at SK3333. The menu
// takes the row under the pointer and the key takes the keyed row.
void tst_formdata_grid::deleteAsksAboutTheRowItTakes()
{
    QFETCH(bool, byKey);
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    QFETCH(QString, count);
    Grid g(kThree);
    // After setSaved, the unsaved flag afterwards depends only on whether Yes deleted a record.
    g.w.session().setSaved();
    g.click(0, 0);
    g.boxes.answer(Answer(answer));
    if (byKey) {
        g.pressKey(2, 1, Qt::Key_Delete);
    } else {
        // The current row stays on the first record; the menu is opened over the third.
        g.rightClick(g.cellCentre(2, 1));
        QVERIFY(g.ui.mnuP->isVisible());
        QCOMPARE(g.w.DeleteRow, 2);
        g.ui.mnuDel->trigger();
        // The popup opened from the sent event is hidden so it does not stay up after the action.
        g.ui.mnuP->hide();
    }
    QCOMPARE(g.boxes.texts(),
             QStringList{"Are You Sure You Want to Delete Species Red Kite (R) at Grid Ref. SK3333 ?"});
    QCOMPARE(g.boxes.last().title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(g.boxes.last().buttons, Buttons::YesNo);
    QStringList species;
    for (int row = 0; row < g.w.Grid2().count(); ++row)
        species << g.field(row, 0);
    QCOMPARE(species, left);
    QCOMPARE(g.model()->rowCount(), int(left.size()));
    QCOMPARE(g.ui.lblNum->text(), count);
    QCOMPARE(g.w.session().UnsavedRecords(), answer == int(Answer::Yes));
}

// The only record comes either from the month file or from unsaved entry, and is deleted from the
// menu or with the key.
void tst_formdata_grid::deletingTheOnlyRecord_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("records of no file") << false << false;
    QTest::newRow("records of the month file") << true << false;
    QTest::newRow("Delete key, records of no file") << false << true;
    QTest::newRow("Delete key, records of the month file") << true << true;
}

void tst_formdata_grid::deletingTheOnlyRecord()
{
    QFETCH(bool, fromFile);
    QFETCH(bool, byKey);
    Grid g(fromFile ? kHeader + recordLine("Robin") : QByteArray());
    if (!fromFile)
        g.addUnsaved("Robin");
    // The label is set to 1 so that seeing 0 afterwards shows the deletion updated it.
    g.ui.lblNum->setText("1");
    if (byKey) {
        // The key always asks, the only record too; Enter gives No.
        g.boxes.answer(Answer::No);
        g.pressKey(0, 0, Qt::Key_Delete);
        QCOMPARE(g.boxes.texts(), QStringList{"Are You Sure You Want to Delete Species Robin at Grid Ref. SK1234 ?"});
        QCOMPARE(g.boxes.last().defaultButton, std::optional<Answer>(Answer::No));
        QCOMPARE(g.w.Grid2().count(), 1);
        g.boxes.clear();
        g.boxes.answer(Answer::Yes);
        g.pressKey(0, 0, Qt::Key_Delete);
        QCOMPARE(g.boxes.count(), 1);
    } else {
        g.rightClick(g.cellCentre(0, 0));
        g.ui.mnuDel->trigger();
        g.ui.mnuP->hide();
        QCOMPARE(g.boxes.count(), 0); // the menu asks nothing for the last record
    }
    g.boxes.clear();
    QCOMPARE(g.w.Grid2().count(), 0);
    QCOMPARE(g.ui.lblNum->text(), QStringLiteral("0"));
    // Either the file still holds the record, or the record was never saved and Ctrl+Z can bring it back:
    // the set stays unsaved, so Quit asks.
    QVERIFY(g.w.session().UnsavedRecords());

    // A set loaded from a file saves as a header-only file with no box. A set never saved is
    // refused as empty, and no file is created.
    g.ui.cmdSave->click();
    if (fromFile) {
        QCOMPARE(g.boxes.count(), 0);
        QCOMPARE(test::TestEnv::readFile(g.march()), kHeader);
        QVERIFY(!g.w.session().UnsavedRecords());
    } else {
        QCOMPARE(g.boxes.texts(), QStringList{"There are No Records to Save!"});
        QCOMPARE(g.boxes.last().title, QStringLiteral("Tha Data Grid is Empty"));
        QVERIFY(!QFile::exists(g.march()));
    }
}

// The current row and the right-clicked row differ in some rows. This checks that the highlight
// follows the menu's row and not the earlier click.
void tst_formdata_grid::deleteAsksAboutTheHighlightedRow_data()
{
    QTest::addColumn<int>("current");     // the row clicked first
    QTest::addColumn<int>("rightClicked"); // the row deleted from the menu
    QTest::newRow("the current row") << 1 << 1;
    QTest::newRow("a row below the current one") << 0 << 2;
    QTest::newRow("a row above the current one") << 3 << 1;
    QTest::newRow("the last row, current") << 3 << 3;
}

void tst_formdata_grid::deleteAsksAboutTheHighlightedRow()
{
    QFETCH(int, current);
    QFETCH(int, rightClicked);
    Grid g(kThree + recordLine("Goldcrest", "SK4444", "4", "fourth"));
    // This reads the species of whichever row is highlighted now.
    const auto speciesShown = [&] { return g.field(g.model()->highlightedRow(), 0); };
    g.click(current, 1);
    g.rightClick(g.cellCentre(rightClicked, 1));
    QCOMPARE(g.model()->highlightedRow(), rightClicked); // the row the menu will take is the one shown
    g.boxes.answer(Answer::Yes);
    g.ui.mnuDel->trigger();
    g.ui.mnuP->hide();
    QCOMPARE(g.w.Grid2().count(), 3);
    // The highlight and the focus cell stay one row.
    QCOMPARE(g.model()->highlightedRow(), g.grid()->currentIndex().row());
    QVERIFY(g.model()->highlightedRow() >= 0);

    const QString shown = speciesShown();
    g.boxes.clear();
    g.boxes.answer(Answer::No);
    g.grid()->setFocus();
    // The Delete key goes to whatever widget has focus, as a user's key press would. The question
    // must name the highlighted species, with No as the default.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(g.boxes.count(), 1);
    QVERIFY2(g.boxes.last().text.startsWith("Are You Sure You Want to Delete Species " + shown + " at"),
             qPrintable(g.boxes.last().text));
    QCOMPARE(g.boxes.last().defaultButton, std::optional<Answer>(Answer::No));
    QCOMPARE(g.w.Grid2().count(), 3);

    g.boxes.answer(Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(g.w.Grid2().count(), 2);
    for (int row = 0; row < 2; ++row)
        QVERIFY(g.field(row, 0) != shown);
    QCOMPARE(g.model()->highlightedRow(), g.grid()->currentIndex().row());
}

// Return adds a record only from the entry boxes. From the grid it must not add one.
void tst_formdata_grid::enterAddsOnlyFromTheEntryArea_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("adds");
    QTest::newRow("records grid") << "Grid1" << false;
    QTest::newRow("number box") << "txtNum" << true;
    QTest::newRow("comment box") << "txtComment" << true;
    QTest::newRow("date box") << "txtDate" << true;
}

void tst_formdata_grid::enterAddsOnlyFromTheEntryArea()
{
    QFETCH(QString, box);
    QFETCH(bool, adds);
    Grid g(kThree);
    g.ui.cboSpecies->setCurrentText("Goldfinch");
    g.ui.cboSite->setCurrentText("Old Mill Lane");
    g.ui.txtDate->setText("04/03/2012");
    auto* target = g.w.findChild<QWidget*>(box);
    QVERIFY(target);
    target->setFocus();
    // A cell with no action of its own: Enter on Number or Comments runs that cell's change instead.
    if (target == g.grid())
        g.grid()->setCurrentIndex(g.model()->index(1, RecordTableModel::Site));
    // Focus can arrive after setFocus returns, so the comparison is retried until it matches.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(g.boxes.count() == 0, qPrintable(g.boxes.texts().join(" | ")));
    QCOMPARE(g.w.Grid2().count(), adds ? 4 : 3);
    // The second record's count stays 2, so Return changed no record as a side effect.
    QCOMPARE(g.field(1, 8), QStringLiteral("2"));
}

// The species is typed into the combo and Return pressed there, so the record is added from the
// species box. Ctrl+Z must then undo the Add and not the box's typing.
void tst_formdata_grid::undoAfterAddFromTheSpeciesBox()
{
    Grid g(kThree);
    g.ui.cboSpecies->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Goldfinch");
    g.ui.cboSite->setCurrentText("Old Mill Lane");
    g.ui.txtDate->setText("04/03/2012");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(g.boxes.count() == 0, qPrintable(g.boxes.texts().join(" | ")));
    QCOMPARE(g.w.Grid2().count(), 4);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g.ui.cboSpecies));

    // The typing went into the record: Ctrl+Z takes back the Add.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(g.w.Grid2().count(), 3);
    QCOMPARE(g.ui.lblNum->text(), QStringLiteral("3"));

    // Typing of its own is the box's to take back first, then the records'.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return adds Goldfinch again, making 4 records. The first Ctrl+Z in the comment box undoes
    // its own typed "x", and only the second undoes the Add.
    QCOMPARE(g.w.Grid2().count(), 4);
    g.ui.txtComment->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g.ui.txtComment));
    QTest::keyClicks(g.ui.txtComment, "x");
    QTest::keyClick(g.ui.txtComment, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(g.ui.txtComment->text(), QString());
    QCOMPARE(g.w.Grid2().count(), 4);
    QTest::keyClick(g.ui.txtComment, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(g.w.Grid2().count(), 3);
}

// Setting row 0's count to 12, appending to row 1's comment and deleting row 2 (the Red Kite) must
// save as the three remaining lines, in order, with the edits applied.
void tst_formdata_grid::monthFileAfterEditsAndDeletes()
{
    Grid g(kThree + recordLine("Goldcrest", "SK4444", "4", "fourth"));
    g.ui.txtNum->setText("12");
    g.boxes.answer(Answer::Yes);
    g.doubleClick(0, RecordTableModel::Number);
    bool opened = false;
    onEditor(opened, [](formEdit& e) {
        QTest::keyClicks(test::child<QPlainTextEdit>(&e, "Text1"), " by the pool");
        test::child<QPushButton>(&e, "cmdOk")->click();
    });
    g.doubleClick(1, RecordTableModel::Comments);
    QVERIFY(opened);
    g.boxes.answer(Answer::Yes);
    g.pressKey(2, 0, Qt::Key_Delete);
    QVERIFY(g.w.session().UnsavedRecords());
    g.ui.cmdSave->click();
    QCOMPARE(test::TestEnv::readFile(g.march()), kHeader + recordLine("Robin", "SK1111", "12", "first") +
                                                     recordLine("Wren", "SK2222", "2", "second by the pool") +
                                                     recordLine("Goldcrest", "SK4444", "4", "fourth"));
}

// Four undoable changes are made: an Add, a count change, a comment edit and a deletion. Undoing
// each one must restore the store's bytes, the label and the column widths.
void tst_formdata_grid::undoTakesBackEachChange()
{
    Grid g(kThree);
    // The store's bytes are serialised with tab separators to compare the records before and
    // after.
    const QByteArray before = gridFileBytes(g.w.Grid2(), 0, u'\t');
    QList<int> widths;
    for (int col = 0; col < 8; ++col)
        widths << g.grid()->columnWidth(col);

    g.ui.cboSpecies->setCurrentText("Goldfinch");
    g.ui.cboSite->setCurrentText("Old Mill Lane");
    g.ui.txtDate->setText("04/03/2012");
    g.ui.cmdAdd->click();
    QVERIFY2(g.boxes.count() == 0, qPrintable(g.boxes.texts().join(" | ")));
    QCOMPARE(g.w.Grid2().count(), 4);
    g.ui.txtNum->setText("8");
    g.boxes.answer(Answer::Yes);
    g.doubleClick(0, RecordTableModel::Number);
    bool opened = false;
    onEditor(opened, [](formEdit& e) {
        test::child<QPlainTextEdit>(&e, "Text1")->setPlainText("changed");
        test::child<QPushButton>(&e, "cmdOk")->click();
    });
    g.pressKey(1, RecordTableModel::Comments, Qt::Key_F2);
    g.boxes.answer(Answer::Yes);
    g.pressKey(2, 0, Qt::Key_Delete); // the red kite, the widest species
    QCOMPARE(g.w.Grid2().count(), 3);
    // Only the count question and the delete question show boxes. The comment edit asks nothing.
    QVERIFY2(g.boxes.count() == 2, qPrintable(g.boxes.texts().join(" | ")));

    QCOMPARE(g.w.undoStack()->count(), 4);
    g.w.activateWindow(); // offscreen, a closed dialog hands no activation back
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&g.w));
    // Each Ctrl+Z moves the undo index down by one: 3, 2, 1, then 0.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(g.grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g.w.undoStack()->index(), 3 - step);
    }
    QCOMPARE(gridFileBytes(g.w.Grid2(), 0, u'\t'), before);
    QCOMPARE(g.ui.lblNum->text(), QStringLiteral("3"));
    QVERIFY(!g.ui.mnuUndo->isEnabled());
    QVERIFY(g.model()->index(2, 0).data(Qt::ForegroundRole).isValid()); // the rare mark came back
    // Column widths come back because the widest name, the Red Kite's, returns with its record.
    for (int col = 0; col < 7; ++col)                                   // the last column stretches
        QCOMPARE(g.grid()->columnWidth(col), widths[col]);

    // Records that have been replaced cannot be taken back.
    g.boxes.answer(Answer::Yes);
    g.pressKey(0, 0, Qt::Key_Delete);
    g.boxes.answer(Answer::Yes);
    g.ui.cmdClear->click();
    // After Clear, the undo entry is disabled and triggering it leaves the grid empty.
    QVERIFY(!g.ui.mnuUndo->isEnabled());
    g.ui.mnuUndo->trigger();
    QCOMPARE(g.w.Grid2().count(), 0);
}

void tst_formdata_grid::undoneDeletionsGoBackAsTheyCame()
{
    // Lines the user never edited keep their bytes through a deletion taken back: fields past the
    // fourteenth, a short line and the code page's undefined bytes.
    QByteArray longLine = recordLine("Robin", "SK1111");
    // The extra fields are inserted just before the final CRLF, so they sit after the fourteenth
    // field.
    longLine.insert(longLine.size() - 2, "\textra\tmore");
    const QByteArray file =
        kHeader + longLine + "Wren\tLatin\tSite\tSK2222\r\n" + recordLine("Goldcrest \x81\x9D", "SK3333");
    Grid g(file);
    QCOMPARE(g.w.Grid2().count(), 3);
    // Each row in turn is deleted and taken back, so every kind of line goes through a deletion
    // undone.
    for (int row = 0; row < 3; ++row) {
        g.boxes.answer(Answer::Yes);
        g.pressKey(row, 0, Qt::Key_Delete);
        QCOMPARE(g.w.Grid2().count(), 2);
        g.w.mnuUndo_Click();
        QCOMPARE(g.w.Grid2().count(), 3);
    }
    // Taking the changes back still leaves the set unsaved. The save must then reproduce the
    // original bytes exactly.
    QVERIFY(g.w.session().UnsavedRecords());
    g.ui.cmdSave->click();
    QCOMPARE(test::TestEnv::readFile(g.march()), file);
}

// The undo entry's text names the newest undoable change and follows the stack as changes are made
// and undone.
void tst_formdata_grid::popupOffersUndoByName()
{
    Grid g(kThree);
    // Below the designed two entries, after a line.
    const QList<QAction*> entries = g.ui.mnuP->actions();
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries.at(0), g.ui.mnuDel);
    QCOMPARE(entries.at(1), g.ui.mnuCancel);
    QVERIFY(entries.at(2)->isSeparator());
    QCOMPARE(entries.at(3), g.ui.mnuUndo);
    QCOMPARE(g.ui.mnuUndo->text(), QStringLiteral("&Undo"));
    QVERIFY(!g.ui.mnuUndo->isEnabled());

    g.ui.txtNum->setText("5");
    g.boxes.answer(Answer::Yes);
    g.doubleClick(1, RecordTableModel::Number);
    QCOMPARE(g.ui.mnuUndo->text(), QStringLiteral("&Undo Change Count"));
    g.boxes.answer(Answer::Yes);
    // Setting DeleteRow chooses the row mnuDel_Click removes without a right-click.
    g.w.DeleteRow = 0;
    g.w.mnuDel_Click();
    QCOMPARE(g.ui.mnuUndo->text(), QStringLiteral("&Undo Delete Record"));
    QVERIFY(g.ui.mnuUndo->isEnabled());
    g.ui.mnuUndo->trigger();
    QCOMPARE(g.w.Grid2().count(), 3);
    QCOMPARE(g.ui.mnuUndo->text(), QStringLiteral("&Undo Change Count"));
}

// Tab into the grid makes the newest row (2) current and highlighted. Down at the last row stays
// there, and Up moves to row 1.
void tst_formdata_grid::tabEntersAndLeavesTheGrid()
{
    Grid g(kThree);
    g.ui.cmdToday->setFocus();
    QTest::keyClick(g.ui.cmdToday, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g.grid());
    // The focus shows: the newest record is current and highlighted.
    QCOMPARE(g.grid()->currentIndex().row(), 2);
    QCOMPARE(g.model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(128, 128, 255));
    QTest::keyClick(g.grid(), Qt::Key_Down);
    QCOMPARE(g.grid()->currentIndex().row(), 2);
    QTest::keyClick(g.grid(), Qt::Key_Up);
    QCOMPARE(g.grid()->currentIndex().row(), 1);
    // Tab leaves for the next control rather than walking the cells.
    QTest::keyClick(g.grid(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g.ui.cmdSave);
}

// The menu steps the listed controls' font size. Seventeen steps in either direction end at 16 and
// at 8 points, so the size stops at those limits. The labels, the Add button and the frame keep
// their sizes.
void tst_formdata_grid::fontMenu()
{
    Grid g(kThree);
    const int rarePoints = g.ui.lblRare->font().pointSize();
    const int commentPoints = g.ui.lblComment->font().pointSize();
    const int buttonPoints = g.ui.cmdAdd->font().pointSize();
    const int framePoints = g.w.findChild<QGroupBox*>("Frame1")->font().pointSize();
    const int firstWidth = g.grid()->columnWidth(0);
    const QList<QWidget*> changed = {g.ui.txtNum,  g.ui.txtUser, g.ui.txtComment, g.ui.cboSpecies,
                                     g.ui.cboYear, g.ui.Grid1,   g.ui.lblNum,     g.w.findChild<QLabel*>("Label4")};
    for (int i = 0; i < 17; ++i)
        g.ui.mnuIncFont->trigger();
    for (QWidget* w : changed)
        QVERIFY2(w->font().pointSize() == 16, qPrintable(w->objectName()));
    // Column 0 widens as the font grows and narrows below its start as the font shrinks.
    QVERIFY(g.grid()->columnWidth(0) > firstWidth);
    QCOMPARE(g.ui.lblRare->font().pointSize(), rarePoints);
    QCOMPARE(g.ui.lblComment->font().pointSize(), commentPoints);
    QCOMPARE(g.ui.cmdAdd->font().pointSize(), buttonPoints);
    QCOMPARE(g.w.findChild<QGroupBox*>("Frame1")->font().pointSize(), framePoints);
    for (int i = 0; i < 17; ++i)
        g.ui.mnuDecFont->trigger();
    for (QWidget* w : changed)
        QVERIFY2(w->font().pointSize() == 8, qPrintable(w->objectName()));
    QVERIFY(g.grid()->columnWidth(0) < firstWidth);
}

// The size hold exists only after the window is set up, and then keeps each side at least half of
// the recorded starting size.
void tst_formdata_grid::windowHeldAtHalfItsStartingSize()
{
    // Nothing holds the window before it is set up.
    {
        test::TestEnv env;
        formData w;
        const test::MainControls ui(w);
        QVERIFY(!w.elastic());
        w.resize(300, 200);
        QVERIFY(!w.elastic());
    }
    Grid g;
    const QSize recorded = g.w.elastic()->startSize();
    const QSize start = g.w.size();
    g.w.resize(start.width(), recorded.height() / 3);
    // For example, with a recorded height of 600, asking for 200 gives 300, or the window's
    // minimum height if that is larger. The width is left alone.
    QCOMPARE(g.w.height(), std::max(recorded.height() / 2, g.w.minimumHeight()));
    QVERIFY(g.w.height() >= recorded.height() / 2);
    QCOMPARE(g.w.width(), start.width());
    g.w.resize(recorded.width() / 3, start.height());
    QVERIFY(g.w.width() >= recorded.width() / 2);
    QCOMPARE(g.w.height(), start.height());
    g.w.resize(start);
    QCOMPARE(g.w.size(), start);
}

// QTEST_MAIN supplies main and runs the private slots. The moc include is needed for the Q_OBJECT
// class defined in this file.
QTEST_MAIN(tst_formdata_grid)
#include "tst_formdata_grid.moc"
