/*
 * Drives the main window's entry area as a user would and checks what it accepts, refuses and
 * records. Started shows a StartedWindow and fills the entry boxes in one call. putIn offers text
 * by paste keys, context menu, drop or input method, so one data table can hold every way against
 * the same key rules. Tests read results from Grid2 (the record set), from the Grid1 model the
 * user sees, and from the messages and beeps held by the ScriptedMessages boxes. cleanup closes
 * any modal a failed test left open, so the next test starts without one.
 */
#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace mera;

namespace {
// The started window, shown, with a way to fill the entry area.
struct Started : test::StartedWindow {
    // Shown so that focus, popups and clicks behave as on screen; tests that need keyboard focus
    // also wait for the window to become active.
    Started() { w.show(); }
    // Species and site go through setCurrentText, so their lookups run as for a pick; nothing is
    // recorded until cmdAdd is clicked or Return is pressed.
    void enter(const QString& species, const QString& site, const QString& date, const QString& num = "1",
               const QString& comment = "")
    {
        ui.cboSpecies->setCurrentText(species);
        ui.cboSite->setCurrentText(site);
        ui.txtDate->setText(date);
        ui.txtNum->setText(num);
        ui.txtComment->setText(comment);
    }
};

// Puts text into a box the way a user would without typing it: the keyboard's paste, the context menu's
// Paste, a drop at the end of the text, or an input method's commit. target takes the keys (a combo box
// for its line edit).
void putIn(QWidget* target, QLineEdit* edit, const QString& way, const QString& text)
{
    // Set for every way, though only the keys and menu read it; a drop carries its own mime data
    // and the input method its commit string.
    QGuiApplication::clipboard()->setText(text);
    if (way == "keys") {
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "menu") {
        // The menu may run its own loop (a read-only box's) or just pop up: act on it either way.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                // Only an enabled Paste is triggered: a read-only box greys it, so nothing is
                // pasted there and the box stays unchanged.
                if (action->text().startsWith("&Paste") && action->isEnabled())
                    action->trigger();
            }
            menu->close();
        });
        // Sent to the line edit, not the combo box, because the edit owns the standard context
        // menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(edit, &event);
        // Waits at most about half a second (50 × 10 ms) for the popup to close, so the caller's
        // checks see the result.
        for (int i = 0; i < 50 && QApplication::activePopupWidget(); ++i)
            QTest::qWait(10);
    } else if (way == "drop") {
        QMimeData mime;
        mime.setText(text);
        // Three pixels from the right edge puts the drop after the last character. In the count
        // row, '1' plus a dropped '7 or so' gives '17'.
        const QPoint end(edit->width() - 3, edit->height() / 2);
        // Enter first, then drop: the order in which a real drag delivers them.
        QDragEnterEvent enter(end, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(end, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
    } else {
        // Sent to target rather than edit, so a combo box handles the commit as it would from a
        // real input method.
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(target, &input);
    }
}
} // namespace

class tst_formdata_entry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a modal left open by one failure cannot block the next
    // test.
    void cleanup() { test::closeLeftoverModals(); }
    void pickersFollowTheLists();
    void myGardenTakesTheObserversGridRef_data();
    void myGardenTakesTheObserversGridRef();
    void addBuildsTheRecordAndResetsTheEntry();
    void unverifiedAndGardenMarks();
    void rareSpeciesCellIsRed();
    void addRefusals_data();
    void addRefusals();
    void keysOfTheEntryArea();
    void pastedTextObeysTheKeyRules_data();
    void pastedTextObeysTheKeyRules();
    void typingIntoTheOpenList();
    void emptyingAPickerEmptiesWhatItFilled_data();
    void emptyingAPickerEmptiesWhatItFilled();
    void enterAddsFromTheEntryArea_data();
    void enterAddsFromTheEntryArea();
    void countStepsWithTheArrowKeys();
    void clickIntoAFilledPickerSelectsIt();
    void todayAndYearLists();
    void datePickerOpensFromTheDateBox();
};

void tst_formdata_entry::pickersFollowTheLists()
{
    Started s;
    s.ui.cboSpecies->setCurrentText("Robin");
    QCOMPARE(s.ui.txtLatin->text(), QStringLiteral("Erithacus rubecula"));
    QVERIFY(s.ui.chkSpecies->isChecked());
    // One extra letter matches no species, so the Latin name and the species tick are both
    // cleared.
    s.ui.cboSpecies->setCurrentText("Robinx");
    QCOMPARE(s.ui.txtLatin->text(), QString());
    QVERIFY(!s.ui.chkSpecies->isChecked());
    s.ui.cboSite->setCurrentText("Old Mill Lane");
    // Only the reference's leading letter is checked, so the test holds whatever the site list's
    // exact reference is.
    QVERIFY(s.ui.txtGrid->text().startsWith("S") || s.ui.txtGrid->text().startsWith("T"));
}

void tst_formdata_entry::myGardenTakesTheObserversGridRef_data()
{
    QTest::addColumn<QString>("site");
    // Matching ignores case and outer blanks; each spelling must give the observer's reference
    // SK123456 from the user file.
    QTest::newRow("as listed") << "My Garden";
    QTest::newRow("any case") << "MY GARDEN";
    QTest::newRow("with blanks") << "  my garden ";
}

void tst_formdata_entry::myGardenTakesTheObserversGridRef()
{
    QFETCH(QString, site);
    Started s;
    // Unticked first, so the last check shows that the garden lookup leaves the tick alone.
    s.ui.chkSite->setChecked(false);
    s.ui.cboSite->setCurrentText(site);
    QCOMPARE(s.ui.txtGrid->text(), QStringLiteral("SK123456"));
    QVERIFY(!s.ui.chkSite->isChecked()); // left as it was
}

void tst_formdata_entry::addBuildsTheRecordAndResetsTheEntry()
{
    Started s;
    // The date is typed short as '5/3/12'. The record stores '05/03/2012', while the box keeps the
    // text as typed.
    s.enter("Robin", "Old Mill Lane", "5/3/12", "3", "two singing");
    s.ui.cmdAdd->click();
    QVERIFY2(s.boxes.shown().isEmpty(), qPrintable(s.boxes.texts().join(" | ")));
    QCOMPARE(s.w.Grid2().count(), 1);
    // Record fields follow the order used by StartedWindow::addUnsaved: field 7 is the date and
    // field 13 the comment.
    QCOMPARE(s.w.Grid2().field(0, 7), QStringLiteral("05/03/2012"));
    QCOMPARE(s.w.Grid2().field(0, 4), QStringLiteral("55"));
    QCOMPARE(s.w.Grid2().field(0, 5), QStringLiteral("Hart MI"));
    QCOMPARE(s.w.Grid2().field(0, 13), QStringLiteral("two singing"));
    // Grid1 uses its own column layout: column 5 is the date and column 6 the count.
    const QAbstractItemModel* model = s.ui.Grid1->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->data(model->index(0, 5)).toString(), QStringLiteral("05/03/2012"));
    QCOMPARE(model->data(model->index(0, 6)).toString(), QStringLiteral("3"));
    // lblNum shows the number of records. The count and comment reset after an add, while species
    // and date stay for the next record.
    QCOMPARE(s.ui.lblNum->text(), QStringLiteral("1"));
    QCOMPARE(s.ui.txtNum->text(), QStringLiteral("1"));
    QVERIFY(s.ui.txtComment->text().isEmpty());
    QCOMPARE(s.ui.cboSpecies->currentText(), QStringLiteral("Robin"));
    QCOMPARE(s.ui.txtDate->text(), QStringLiteral("5/3/12"));
    QVERIFY(s.w.session().UnsavedRecords());

    // A changed count or comment makes a new record; a change of case alone does not.
    s.ui.txtNum->setText("3");
    s.ui.txtComment->setText("TWO SINGING");
    s.ui.cmdAdd->click();
    QCOMPARE(s.boxes.last().title, QStringLiteral("Duplicate Data"));
    // Count 4 makes the record new, so a second one goes in and lblNum reads 2.
    s.ui.txtNum->setText("4");
    s.ui.txtComment->setText("two singing");
    s.ui.cmdAdd->click();
    QCOMPARE(s.w.Grid2().count(), 2);
    QCOMPARE(s.ui.lblNum->text(), QStringLiteral("2"));
}

void tst_formdata_entry::unverifiedAndGardenMarks()
{
    Started s;
    s.enter("Robin", "My Garden", "05/03/2012");
    s.ui.chkSpecies->setChecked(false); // as for a species added by the user
    s.ui.cmdAdd->click();
    // The unticked species gets '**' after its name. The garden site is written as '**Garden' with
    // the town and observer from the user file, and takes the observer's grid reference.
    QCOMPARE(s.w.Grid2().field(0, 0), QStringLiteral("Robin**"));
    QCOMPARE(s.w.Grid2().field(0, 2), QStringLiteral("**Garden Dunby Hart MI"));
    QCOMPARE(s.w.Grid2().field(0, 3), QStringLiteral("SK123456"));

    // A leading blank: the picker still finds the garden, the record keeps the text as typed.
    s.enter("Robin", " My Garden", "04/03/2012");
    // With the site tick off, the record keeps the site text as typed and marks it with '**' at
    // the end, instead of the expanded garden text.
    s.ui.chkSite->setChecked(false);
    s.ui.cmdAdd->click();
    QCOMPARE(s.w.Grid2().count(), 2);
    QCOMPARE(s.w.Grid2().field(1, 2), QStringLiteral(" My Garden**"));
}

void tst_formdata_entry::rareSpeciesCellIsRed()
{
    Started s;
    // Row 0 holds the '(R)' species and row 1 holds Robin; only row 0's species cell is red, not
    // its other cells and not Robin's.
    s.enter("Hoopoe (R)", "Old Mill Lane", "05/03/2012");
    s.ui.cmdAdd->click();
    s.enter("Robin", "Old Mill Lane", "05/03/2012");
    s.ui.cmdAdd->click();
    const QAbstractItemModel* model = s.ui.Grid1->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(model->data(model->index(0, 1), Qt::ForegroundRole).value<QColor>() != QColor(255, 0, 0));
    QVERIFY(model->data(model->index(1, 0), Qt::ForegroundRole).value<QColor>() != QColor(255, 0, 0));
}

void tst_formdata_entry::addRefusals_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("mend"); // the box given the focus, its text selected

    const QString mill = QStringLiteral("Old Mill Lane");
    // Both month refusals end with this line, after the month (and, for another year, the year)
    // that the date names.
    const QString choose = QStringLiteral("\r\nPlease Choose That Month for this Record");
    QTest::newRow("no species") << "" << mill << "05/03/2012"
                                << "1" << QStringList{"You have not Entered a Species!"} << "cboSpecies";
    QTest::newRow("species not listed") << "Robinx" << mill << "05/03/2012"
                                        << "1" << QStringList{"You have not Entered a Latin Name!"} << "cboSpecies";
    QTest::newRow("site not listed") << "Robin"
                                     << "Nowhere"
                                     << "05/03/2012"
                                     << "1" << QStringList{"You have not Entered a Valid Grid Reference!"} << "cboSite";
    QTest::newRow("no count") << "Robin" << mill << "05/03/2012"
                              << "" << QStringList{"How Many of this Species?"} << "txtNum";
    // The window starts on 5 March 2012, so the 6th is in the future; this row shows two messages
    // in turn.
    QTest::newRow("tomorrow") << "Robin" << mill << "06/03/2012"
                              << "1"
                              << QStringList{"Selected Date is In the Future!\r\nPlease Re-Enter It",
                                             "You have Entered an Invalid Date!"}
                              << "txtDate";
    QTest::newRow("another month") << "Robin" << mill << "05/02/2012"
                                   << "1" << QStringList{"The Record You are Entering is For February" + choose}
                                   << "txtDate";
    // Only two- and four-digit years are years; a month file holds one month of one year.
    QTest::newRow("three-digit year") << "Robin" << mill << "5/3/201"
                                      << "1" << QStringList{"You have Entered an Invalid Date!"} << "txtDate";
    QTest::newRow("one-digit year") << "Robin" << mill << "5/3/2"
                                    << "1" << QStringList{"You have Entered an Invalid Date!"} << "txtDate";
    // Another year names month and year, while February of the start year names only the month.
    QTest::newRow("another year") << "Robin" << mill << "5/3/1995"
                                  << "1" << QStringList{"The Record You are Entering is For March 1995" + choose}
                                  << "txtDate";
}

void tst_formdata_entry::addRefusals()
{
    QFETCH(QString, species);
    QFETCH(QString, site);
    QFETCH(QString, date);
    QFETCH(QString, num);
    QFETCH(QStringList, messages);
    QFETCH(QString, mend);
    Started s;
    // The comment 'kept' shows that a refusal leaves the entry as it was.
    s.enter(species, site, date, num, "kept");
    // Focus starts on cmdAdd, so the focus check below shows that the refusal moved it.
    s.ui.cmdAdd->setFocus();
    s.ui.cmdAdd->click();
    QCOMPARE(s.boxes.texts(), messages);
    QCOMPARE(s.w.Grid2().count(), 0);
    QCOMPARE(s.ui.txtComment->text(), QStringLiteral("kept"));
    QVERIFY(!s.w.session().UnsavedRecords());
    // The focus goes to the box to mend, its text selected so that typing replaces it.
    QWidget* focus = s.w.focusWidget();
    QCOMPARE(focus ? focus->objectName() : QString(), mend);
    auto* combo = qobject_cast<QComboBox*>(focus);
    QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(focus);
    // The whole text is selected, so typing replaces it; for a combo box the check is made on its
    // line edit.
    QCOMPARE(edit->selectedText(), edit->text());
}

void tst_formdata_entry::keysOfTheEntryArea()
{
    Started s;
    s.ui.cboSpecies->setFocus();
    // 'b' completes to a species beginning with B and leaves the completed part selected after the
    // typed letter, hence a selection start of 1.
    QTest::keyClicks(s.ui.cboSpecies, "b");
    QVERIFY(s.ui.cboSpecies->currentText().startsWith('B'));
    QCOMPARE(s.ui.cboSpecies->lineEdit()->selectionStart(), 1);
    // A digit is refused with a beep and not inserted.
    QTest::keyClick(s.ui.cboSpecies, Qt::Key_1);
    QCOMPARE(s.boxes.beeps(), 1);
    QVERIFY(!s.ui.cboSpecies->currentText().contains('1'));

    s.ui.txtLatin->setText("Turdus");
    // The looked-up Latin box ignores typing and does not beep: only the 'a' typed into txtNum
    // below raises the beep count from 1 to 2.
    QTest::keyClicks(s.ui.txtLatin, "xyz");
    QCOMPARE(s.ui.txtLatin->text(), QStringLiteral("Turdus"));
    s.ui.txtNum->setText("");
    QTest::keyClicks(s.ui.txtNum, "1a2");
    QCOMPARE(s.ui.txtNum->text(), QStringLiteral("12"));
    QCOMPARE(s.boxes.beeps(), 2);
}

void tst_formdata_entry::pastedTextObeysTheKeyRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("before"); // all selected before the paste, except for a drop
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");

    // The count takes digits only, as typed; a paste with nothing to let in leaves the box as it was.
    QTest::newRow("count, Ctrl+V a word") << "txtNum"
                                          << "keys"
                                          << "1"
                                          << "lots"
                                          << "1" << 1;
    // Only the digits of '12 birds\r\n' go in, replacing the selected '1', and the whole paste
    // costs one beep rather than one per refused character.
    QTest::newRow("count, Ctrl+V a cell") << "txtNum"
                                          << "keys"
                                          << "1"
                                          << "12 birds\r\n"
                                          << "12" << 1;
    QTest::newRow("count, menu") << "txtNum"
                                 << "menu"
                                 << "1"
                                 << "3x"
                                 << "3" << 1;
    // A drop does not replace the selection, so '7' lands after the '1' already there.
    QTest::newRow("count, drop") << "txtNum"
                                 << "drop"
                                 << "1"
                                 << "7 or so"
                                 << "17" << 1;
    QTest::newRow("count, input method") << "txtNum"
                                         << "input"
                                         << "1"
                                         << "4a"
                                         << "4" << 1;
    // The pickers take what their keys take.
    QTest::newRow("species, Ctrl+V") << "cboSpecies"
                                     << "keys"
                                     << ""
                                     << "R0bin"
                                     << "Rbin" << 1;
    // A plain name dropped into the species box goes in without a beep.
    QTest::newRow("species, drop") << "cboSpecies"
                                   << "drop"
                                   << ""
                                   << "Robin"
                                   << "Robin" << 0;
    // The comma is refused with one beep; the rest replaces the selected 'Old Mill Lane'.
    QTest::newRow("site, menu") << "cboSite"
                                << "menu"
                                << "Old Mill Lane"
                                << "Mill Lane, North"
                                << "Mill Lane North" << 1;
    // The looked-up boxes take nothing, by any way.
    for (const char* way : {"keys", "menu", "drop"}) {
        // One row for each way except the input method; every one must leave the looked-up value
        // unchanged and make no beep.
        QTest::addRow("Latin name, %s", way) << "txtLatin" << way << "Erithacus rubecula"
                                             << "Turdus"
                                             << "Erithacus rubecula" << 0;
        QTest::addRow("grid reference, %s", way) << "txtGrid" << way << "SK123456"
                                                 << "SU1"
                                                 << "SK123456" << 0;
    }
}

void tst_formdata_entry::pastedTextObeysTheKeyRules()
{
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    Started s;
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    // The entry is filled first so the looked-up boxes hold real values; 'before' then replaces
    // the value in the box under test.
    s.enter("Robin", "My Garden", "05/03/2012");
    QWidget* target = s.w.findChild<QWidget*>(box);
    auto* combo = qobject_cast<QComboBox*>(target);
    // Every non-combo box named in the data rows is a line edit, so the static cast holds for each
    // row.
    QLineEdit* edit = combo ? combo->lineEdit() : static_cast<QLineEdit*>(target);
    if (combo)
        combo->setCurrentText(before);
    else
        edit->setText(before);
    target->setFocus();
    edit->selectAll();
    putIn(target, edit, way, text);
    QCOMPARE(edit->text(), after);
    QCOMPARE(s.boxes.beeps(), beeps);
    // No message box is shown, whichever way the text was offered.
    QCOMPARE(s.boxes.count(), 0);
}

void tst_formdata_entry::typingIntoTheOpenList()
{
    Started s;
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    s.ui.cboSpecies->setFocus();
    s.ui.cboSpecies->showPopup();
    QWidget* list = s.ui.cboSpecies->view();
    QTRY_VERIFY(list->isVisible());
    // Keys typed with the list open complete the box and the lookup follows, as with the list closed.
    QTest::keyClicks(list, "robi");
    QCOMPARE(s.ui.cboSpecies->currentText(), QStringLiteral("Robin"));
    QCOMPARE(s.ui.txtLatin->text(), QStringLiteral("Erithacus rubecula"));
    QTest::keyClick(list, Qt::Key_7);
    QCOMPARE(s.boxes.beeps(), 1);
    QCOMPARE(s.ui.cboSpecies->currentText(), QStringLiteral("Robin"));
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(s.ui.cboSpecies->currentText(), QStringLiteral("Robin")); // "rob" completes to Robin again
    // Enter takes the marked entry and closes the list; it adds nothing.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(s.ui.cboSpecies->currentText(), QStringLiteral("Robin"));
    QCOMPARE(s.w.Grid2().count(), 0);
    QCOMPARE(s.boxes.count(), 0);
}

void tst_formdata_entry::emptyingAPickerEmptiesWhatItFilled_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filled");
    QTest::newRow("species") << "cboSpecies"
                             << "r"
                             << "txtLatin";
    QTest::newRow("site") << "cboSite"
                          << "o"
                          << "txtGrid";
}

void tst_formdata_entry::emptyingAPickerEmptiesWhatItFilled()
{
    QFETCH(QString, picker);
    QFETCH(QString, typed);
    QFETCH(QString, filled);
    Started s;
    auto* combo = s.w.findChild<QComboBox*>(picker);
    auto* shown = s.w.findChild<QLineEdit*>(filled);
    combo->setFocus();
    // One typed letter completes to a listed entry, so the picker has an index and the box it
    // fills is filled.
    QTest::keyClicks(combo, typed);
    QVERIFY(combo->currentIndex() >= 0);
    QVERIFY(!shown->text().isEmpty());
    // Backspace removes the typed letter together with the selected completion, leaving the picker
    // empty, and the filled box empties with it.
    QTest::keyClick(combo, Qt::Key_Backspace);
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(shown->text(), QString());
}

void tst_formdata_entry::enterAddsFromTheEntryArea_data()
{
    QTest::addColumn<QString>("box");
    // Every entry box and the Add button itself; Return in any of them must add the record.
    for (const char* box : {"cboSpecies", "cboSite", "txtDate", "txtNum", "txtComment", "cmdAdd"})
        QTest::newRow(box) << box;
}

void tst_formdata_entry::enterAddsFromTheEntryArea()
{
    QFETCH(QString, box);
    Started s;
    s.enter("Robin", "Old Mill Lane", "05/03/2012", "2", "by the gate");
    QWidget* target = s.w.findChild<QWidget*>(box);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QVERIFY2(s.boxes.shown().isEmpty(), qPrintable(s.boxes.texts().join(" | ")));
    QCOMPARE(s.w.Grid2().count(), 1);
    QCOMPARE(s.w.Grid2().field(0, 13), QStringLiteral("by the gate"));
    // The Add button stays the window's default button after the add.
    QVERIFY(s.ui.cmdAdd->isDefault());
}

void tst_formdata_entry::countStepsWithTheArrowKeys()
{
    Started s;
    s.ui.txtNum->setFocus();
    // The count starts at 1: two Ups give 3, and four Downs would reach -1 but stop at 0.
    QTest::keyClick(s.ui.txtNum, Qt::Key_Up);
    QTest::keyClick(s.ui.txtNum, Qt::Key_Up);
    QCOMPARE(s.ui.txtNum->text(), QStringLiteral("3"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(s.ui.txtNum, Qt::Key_Down);
    QCOMPARE(s.ui.txtNum->text(), QStringLiteral("0")); // never below 0, as with the spin buttons
}

void tst_formdata_entry::clickIntoAFilledPickerSelectsIt()
{
    Started s;
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    // Focus is moved away first, so this click is the one that brings focus into the filled
    // picker.
    s.ui.cboSpecies->setCurrentText("Wren");
    s.ui.txtComment->setFocus();
    QLineEdit* edit = s.ui.cboSpecies->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, edit->height() / 2));
    QVERIFY(s.ui.cboSpecies->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("Wren"));
    // Typing replaces the name rather than adding to it.
    QTest::keyClicks(s.ui.cboSpecies, "robin");
    QCOMPARE(s.ui.cboSpecies->currentText(), QStringLiteral("Robin"));
    // A second click, in the box that has the focus, places the caret as usual.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(2, edit->height() / 2));
    QVERIFY(!edit->hasSelectedText());
}

void tst_formdata_entry::todayAndYearLists()
{
    Started s;
    // Cleared so that Today must write the date itself; here today is the start date, 5 March
    // 2012.
    s.ui.txtDate->clear();
    s.ui.cmdToday->click();
    QCOMPARE(s.ui.txtDate->text(), QStringLiteral("05/03/2012"));
    // A past year lists all twelve months. The start year lists January to March only, up to the
    // start date's month, and January is current both times.
    s.ui.cboYear->setCurrentText("2010");
    QCOMPARE(s.ui.cboMonth->count(), 12);
    QCOMPARE(s.ui.cboMonth->currentText(), QStringLiteral("January"));
    s.ui.cboYear->setCurrentText("2012");
    QCOMPARE(s.ui.cboMonth->count(), 3);
    QCOMPARE(s.ui.cboMonth->currentText(), QStringLiteral("January"));
}

void tst_formdata_entry::datePickerOpensFromTheDateBox()
{
    Started s;
    s.ui.txtDate->setText("typed");
    bool openWhileShown = false;
    // Answers the calendar when it opens: it reads CalendarOpen while the calendar is up, then
    // cancels.
    test::whenModal("formCal", [&](QWidget* picker) {
        openWhileShown = app().CalendarOpen;
        test::child<QPushButton>(picker, "cmdCancel")->click();
    });
    // A right-click on the date box opens the picker; cancelling leaves the typed text in place.
    QTest::mouseClick(s.ui.txtDate, Qt::RightButton);
    QVERIFY(openWhileShown);
    QVERIFY(!app().CalendarOpen);
    QCOMPARE(s.ui.txtDate->text(), QStringLiteral("typed"));

    // An earlier pick in this run does not come back over the date typed since.
    app().PickedDate = "02/03/2012";
    // PickedDate is set as if an earlier pick had been made. The double-click opens the picker
    // again, and cancelling must not write that date over '01/03'.
    s.ui.txtDate->setText("01/03");
    test::whenModal("formCal", [](QWidget* picker) { test::child<QPushButton>(picker, "cmdCancel")->click(); });
    QTest::mouseDClick(s.ui.txtDate, Qt::LeftButton);
    QCOMPARE(s.ui.txtDate->text(), QStringLiteral("01/03"));
}

// Makes the QApplication and runs the slots, with cleanup after each test function.
QTEST_MAIN(tst_formdata_entry)
#include "tst_formdata_entry.moc"
