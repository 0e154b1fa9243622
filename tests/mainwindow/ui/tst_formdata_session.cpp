/*
 * Checks the main window's start-up and session handling end to end. Each test makes a throwaway
 * home with TestEnv or the ready-started StartedWindow, queues message-box answers on
 * ScriptedMessages and registers whenModal handlers before the action that opens a dialog. It then
 * compares captions, box texts and titles, window visibility and the files left in the data
 * folder. Form_Load is the start step: false means the program must end, and several tests check
 * that nothing was created after such a refusal. Each _data slot feeds its rows to the slot of the
 * same name.
 */
#include "main/Startup.h"
#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/RecordStore.h"
#include "support/AppPaths.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace mera;
using test::StartedWindow;

// QtTest runs the private slots in declaration order; each test builds its own environment, so
// none depends on what another left behind.
class tst_formdata_session : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test, passed or failed, so a dialog left open by a failing test cannot
    // swallow the next test's key events.
    void cleanup() { test::closeLeftoverModals(); }
    void windowHoldsItsControlsAndMenus();
    void firstStartOnEmptyHome();
    void startWithUserFileAndMonthLists();
    void secondCopyIsRefused();
    void lockThatCannotBeMadeIsSaid();
    void noFolderForRecordsEndsCleanly();
    void missingDatabaseIsReportedAndProgramGoesOn();
    void gardenOfTheShippedDbIsFoundWhenAddingASite_data();
    void gardenOfTheShippedDbIsFoundWhenAddingASite();
    void clearWithoutUnsavedRecords();
    void clearAnswers_data();
    void clearAnswers();
    void sessionFilesQuestion();
    void quitAnswers();
    void lastConWrittenOnlyAfterASave();
    void userSetupCancelFromTheMenu_data();
    void userSetupCancelFromTheMenu();
    void userSetupFromTheMenu();
    void staleSaveFilesGoAtStart();
    void unreadableMonthFileIsNotAddedTo();
};

void tst_formdata_session::windowHoldsItsControlsAndMenus()
{
    test::TestEnv env;
    // There is no Form_Load here, so the window is only constructed and what is checked is its
    // designed state before any start-up work.
    formData w;
    const test::MainControls ui(w);
    // In a Qt caption a doubled ampersand shows one ampersand, while a single one marks the next
    // letter as the access key, as "&Add" gives Alt+A.
    QCOMPARE(ui.cmdChangeFile->text(), QStringLiteral("<< Use This Month && Year to Save To"));
    // The designed captions, with access keys for the keyboard.
    QCOMPARE(ui.cmdClear->text(), QStringLiteral("&Clear && Start New  Records"));
    QCOMPARE(ui.cmdAdd->text(), QStringLiteral("&Add"));
    QCOMPARE(ui.cmdSave->text(), QStringLiteral("&Save Records for Email"));
    QCOMPARE(ui.cmdQuit->text(), QStringLiteral("&Quit"));
    // Before a month file is chosen, the label holds 29 'x' characters.
    QCOMPARE(ui.lblFileName->text(), QString(29, 'x'));
    QCOMPARE(ui.txtNum->text(), QStringLiteral("1"));
    QCOMPARE(ui.cboYear->toolTip(), QStringLiteral("Select A Year for the Rocords"));
    QVERIFY(ui.txtUser->isHidden());
    QStringList bar;
    for (QAction* a : w.menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"&File", "C&ustomize", "&View", "&Help"}));
    // The CSV item exists in the window's object tree but is kept hidden.
    auto* csv = w.findChild<QAction*>("mnuCSV");
    QVERIFY(csv && !csv->isVisible());
    // The designed two entries, then (after a line) the Undo entry of our own.
    QCOMPARE(ui.mnuP->actions().size(), 4);
    QCOMPARE(ui.mnuP->actions().at(0)->text(), QStringLiteral("Delete Row"));
    QCOMPARE(ui.mnuP->actions().at(1)->text(), QStringLiteral("Cancel Delete"));
    QVERIFY(ui.mnuP->actions().at(2)->isSeparator());
    QCOMPARE(ui.mnuP->actions().at(3), ui.mnuUndo);
}

void tst_formdata_session::firstStartOnEmptyHome()
{
    test::TestEnv env;
    env.installShippedDb();
    // The Documents folder is absent before start, so the start has to make it from nothing.
    QVERIFY(!QDir(env.documents()).exists());
    test::ScriptedMessages boxes;
    bool setupShown = false;
    formData w;
    const test::MainControls ui(w);
    test::whenModal("formUser", [&](QWidget* dialog) {
        // The handler runs while Form_Load shows the setup dialog; the window still being hidden
        // then proves that setup comes before the window appears.
        setupShown = !w.isVisible();
        test::child<QLineEdit>(dialog, "txtName")->setText("Hart MI");
        test::child<QLineEdit>(dialog, "txtAddr")->setText("Dunby");
        test::child<QLineEdit>(dialog, "txtGrid")->setText("SK1234");
        test::child<QPushButton>(dialog, "OKButton")->click();
    });
    QVERIFY(w.Form_Load());
    QVERIFY(setupShown);
    // By the time Form_Load returns true, the shipped database sits in the data folder and the
    // user file has been written.
    QVERIFY(QFile::exists(env.dataPath() + "/MERADb.mdb"));
    QVERIFY(QFile::exists(env.dataPath() + "/user.con"));
    QCOMPARE(w.windowTitle(), QStringLiteral("MERA Recorder Hart MI"));
    // The file name joins the user name, the month name and the four-digit year; the test
    // environment's date is in March 2012.
    QCOMPARE(ui.lblFileName->text(), QStringLiteral("Hart MI_March_2012.tsv"));
    // This is a lower bound only, so small changes to the shipped species list do not break the
    // test.
    QVERIFY(ui.cboSpecies->count() > 600);
    QVERIFY(boxes.shown().isEmpty());
}

void tst_formdata_session::startWithUserFileAndMonthLists()
{
    StartedWindow s;
    QVERIFY(s.startBoxes.isEmpty());
    formData& w = s.w;
    const test::MainControls& ui = s.ui;
    QCOMPARE(w.windowTitle(), QStringLiteral("MERA Recorder: Hart MI"));
    // Dates are shown as dd/mm/yyyy, so 05/03/2012 is the fifth of March.
    QCOMPARE(ui.txtDate->text(), QStringLiteral("05/03/2012"));
    QCOMPARE(ui.txtComment->text(), QStringLiteral("."));
    QCOMPARE(ui.cboMonth->count(), 3);
    QCOMPARE(ui.cboMonth->currentText(), QStringLiteral("March"));
    // Years run from 1990 to 2012 inclusive: 2012 - 1990 + 1 = 23 entries.
    QCOMPARE(ui.cboYear->itemText(0), QStringLiteral("1990"));
    QCOMPARE(ui.cboYear->currentText(), QStringLiteral("2012"));
    QCOMPARE(ui.cboYear->count(), 23);
    QCOMPARE(w.monthInUse().FileMonth, 3);
    // The file year is held in two digits, 12 for 2012, while the year box shows four.
    QCOMPARE(w.monthInUse().FileYear, 12);
    QCOMPARE(w.monthInUse().FileMonthName, QStringLiteral("March"));
    // Grid2's header starts with the same first column as the header line of the saved file.
    QCOMPARE(w.Grid2().header().first(), QStringLiteral("Vernacular"));
}

void tst_formdata_session::lockThatCannotBeMadeIsSaid()
{
    // A lock folder that others can write to is not used: another account could hold or redirect the lock.
    test::TestEnv env;
    // 0x7777 sets every QFileDevice read, write and execute flag for owner, user, group and
    // others, so other accounts can write to the lock folder.
    QVERIFY(QFile::setPermissions(AppPaths::lockDir(), QFileDevice::Permissions(0x7777)));
    test::ScriptedMessages boxes;
    formData w;
    // Form_Load refuses the start and gives its reason in a critical box.
    QVERIFY(!w.Form_Load());
    QCOMPARE(boxes.texts(),
             QStringList{"The Lock that Keeps a Second Copy of this Program Out Cannot be Made in:\r\n" +
                         QDir::toNativeSeparators(AppPaths::lockDir()) +
                         "\r\nThe Folder Must be Your Own. The Program Will Now Close"});
    QCOMPARE(boxes.last().title, QStringLiteral("Initialisation Error"));
    QCOMPARE(boxes.last().icon, Icon::Critical);
    // The data folder was never made, so the lock check ran before any folder or file work.
    QVERIFY(!QDir(env.dataPath()).exists()); // nothing else done
}

void tst_formdata_session::secondCopyIsRefused()
{
    test::TestEnv env;
    // This SingleInstance holds the lock for the whole test, so the window's own attempt finds it
    // taken.
    SingleInstance first;
    QVERIFY(first.acquired());
    test::ScriptedMessages boxes;
    formData w;
    const test::MainControls ui(w);
    QVERIFY(!w.Form_Load());
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("A Copy of this Program is Already Running"));
    QCOMPARE(boxes.last().title, QStringLiteral("MERA Recorder"));
    QVERIFY(!QDir(env.dataPath()).exists()); // nothing else done
    // The refused window neither took nor released the lock that the first holder keeps.
    QVERIFY(first.acquired());
}

void tst_formdata_session::noFolderForRecordsEndsCleanly()
{
    test::TestEnv env;
    // A file where the Documents folder should be: no folder can be made there, whoever runs the test.
    test::TestEnv::writeFile(env.root() + "/blocked", "");
    // Points the Documents folder below a plain file, where no folder can ever be created.
    AppPaths::setDocumentsDir(env.root() + "/blocked/Documents");
    test::ScriptedMessages boxes;
    formData w;
    const test::MainControls ui(w);
    QVERIFY(!w.Form_Load());
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QStringLiteral("Initialisation Error"));
    // Only the start of the text is checked, because the rest names a path that differs from run
    // to run.
    QVERIFY(boxes.last().text.startsWith("The Folder for Your Records Cannot be Found or Created:"));
}

void tst_formdata_session::missingDatabaseIsReportedAndProgramGoesOn()
{
    // NoDatabase starts the window without the species and sites database; boxes shown during the
    // start are kept apart in startBoxes.
    StartedWindow s(StartedWindow::NoDatabase);
    QCOMPARE(s.startBoxes.size(), 1);
    QCOMPARE(s.startBoxes.first().title, QStringLiteral("Initialisation Error"));
    QVERIFY(s.startBoxes.first().text.contains("MERADb.mdb"));
    // With no database, both pickers stay empty, yet the window still starts.
    QCOMPARE(s.ui.cboSpecies->count(), 0);
    QCOMPARE(s.ui.cboSite->count(), 0);

    // The Customize menu says why nothing can be added, instead of doing nothing.
    for (const char* name : {"mnuAddSite", "mnuAddSpecies"}) {
        QAction* item = s.w.findChild<QAction*>(name);
        QVERIFY(item->isEnabled());
        item->trigger();
    }
    QCOMPARE(s.boxes.texts(),
             QStringList({"The Species and Sites Database could not be Opened\r\nNew Sites cannot be Added",
                          "The Species and Sites Database could not be Opened\r\nNew Species cannot be Added"}));
    QCOMPARE(s.boxes.last().title, QStringLiteral("Database Error"));
}

void tst_formdata_session::gardenOfTheShippedDbIsFoundWhenAddingASite_data()
{
    QTest::addColumn<QString>("site");
    QTest::newRow("the garden again") << "My Garden";
    QTest::newRow("part of its name") << "Garden";
}

void tst_formdata_session::gardenOfTheShippedDbIsFoundWhenAddingASite()
{
    QFETCH(QString, site);
    StartedWindow s;
    const int sites = s.ui.cboSite->count();
    // The handler fills the Add Site dialog when it opens, with the name in Text1 and a grid
    // reference in Text2.
    test::whenModal("Dialog", [site](QWidget* dialog) {
        QTest::keyClicks(test::child<QLineEdit>(dialog, "Text1"), site);
        QTest::keyClicks(test::child<QLineEdit>(dialog, "Text2"), "sk1234");
        test::child<QPushButton>(dialog, "OKButton")->click();
    });
    s.w.findChild<QAction*>("mnuAddSite")->trigger();
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(s.boxes.last().title, QStringLiteral("Duplicate Site"));
    // The garden is reported by its full name even when only part of it was typed; the expected
    // text has nothing between "Grid Ref. " and the line break.
    QVERIFY2(s.boxes.last().text.contains("\r\nOf Name My Garden Grid Ref. \r\n"), qPrintable(s.boxes.last().text));
    // The refused site is not added to the list.
    QCOMPARE(s.ui.cboSite->count(), sites);
}

void tst_formdata_session::clearWithoutUnsavedRecords()
{
    StartedWindow s;
    // addUnsaved puts an unsaved record in the grid, and setSaved then marks the session saved, so
    // Clear has nothing to ask about.
    s.addUnsaved("Robin");
    s.w.session().setSaved();
    // Clear must reset this flag as well as empty the grid.
    app().OldFileLoaded = true;
    s.ui.cmdClear->click();
    QVERIFY(s.boxes.shown().isEmpty());
    QCOMPARE(s.w.Grid2().count(), 0);
    QCOMPARE(s.ui.lblNum->text(), QStringLiteral("0"));
    QVERIFY(!app().OldFileLoaded);
}

void tst_formdata_session::clearAnswers_data()
{
    // Each row gives the answer to Confirm Delete and what must follow from it: the records left
    // in the grid and whether the March file exists.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("recordsLeft");
    QTest::addColumn<bool>("fileWritten");
    QTest::newRow("Yes clears without saving") << Answer::Yes << 0 << false;
    QTest::newRow("No saves then clears") << Answer::No << 0 << true;
    QTest::newRow("Cancel changes nothing") << Answer::Cancel << 1 << false;
}

void tst_formdata_session::clearAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(int, recordsLeft);
    QFETCH(bool, fileWritten);
    StartedWindow s;
    // Both session files exist, so a clear that goes ahead also asks the session-files question.
    test::TestEnv::writeFile(s.env.dataPath() + "/temp1.tsv", "");
    test::TestEnv::writeFile(s.env.dataPath() + "/temp2.tsv", "");
    s.addUnsaved("Robin");
    // Answers are used in order: the row's answer goes to Confirm Delete, and the queued No goes
    // to the session-files question if it comes.
    s.boxes.answer(answer).answer(Answer::No);
    s.ui.cmdClear->click();
    const Message& question = s.boxes.shown().at(0);
    QCOMPARE(question.text,
             QStringLiteral("Are You Sure You Want to Delete These Records Without Saving?\r\nYes will Clear Them "
                            "Without Saving\r\nNo Will Save The Records & Clear The Gird\r\nCancel will Stop the "
                            "Action"));
    QCOMPARE(question.title, QStringLiteral("Confirm Delete"));
    QVERIFY(question.buttons == Buttons::YesNoCancel);
    QCOMPARE(s.w.Grid2().count(), recordsLeft);
    QCOMPARE(QFile::exists(s.march()), fileWritten);
    // Yes and No both leave nothing unsaved, Yes by discarding the record and No by saving it;
    // only Cancel keeps the record unsaved.
    QCOMPARE(s.w.session().UnsavedRecords(), answer == Answer::Cancel);
    // The session-files question follows every clear that went ahead, never a cancelled one.
    QCOMPARE(s.boxes.count(), answer == Answer::Cancel ? 1 : 2);
}

void tst_formdata_session::sessionFilesQuestion()
{
    StartedWindow s;
    const QString temp1 = s.env.dataPath() + "/temp1.tsv";
    const QString temp2 = s.env.dataPath() + "/temp2.tsv";
    test::TestEnv::writeFile(temp1, "");
    // With only temp1 present, no question is asked.
    s.w.ClearSession();
    QVERIFY(s.boxes.shown().isEmpty());
    test::TestEnv::writeFile(temp2, "");
    s.boxes.answer(Answer::No);
    // Once temp2 exists too, the question is asked, and No keeps the files.
    s.w.ClearSession();
    QCOMPARE(s.boxes.last().text, QStringLiteral("Clear Session Files"));
    QCOMPARE(s.boxes.last().title, QStringLiteral("MERARecorder DUD1.3.1"));
    QVERIFY(QFile::exists(temp2));
    s.boxes.answer(Answer::Yes);
    // Yes removes both session files.
    s.w.ClearSession();
    QVERIFY(!QFile::exists(temp1) && !QFile::exists(temp2));
}

void tst_formdata_session::quitAnswers()
{
    StartedWindow s;
    s.w.show();
    s.addUnsaved("Robin");

    // Cancel on the unsaved-records question keeps the window open.
    s.boxes.answer(Answer::Cancel);
    s.ui.cmdQuit->click();
    QVERIFY(s.w.isVisible());
    QCOMPARE(s.boxes.last().text, QStringLiteral("There Are Unsaved Records, Do You Wish to Save Them"));
    QVERIFY(s.boxes.last().buttons == Buttons::YesNoCancel);

    // Yes, but the write fails and the user gives up: the records must not be lost.
    test::TestEnv::writeFile(s.march(), RecordStore().header().join('\t').toLatin1() + "\r\n");
    // With only ReadOwner left, writing the month file fails; the queued Cancel answers the box
    // that follows the failed write.
    QFile::setPermissions(s.march(), QFileDevice::ReadOwner);
    s.boxes.answer(Answer::Yes).answer(Answer::Cancel);
    s.ui.cmdQuit->click();
    QVERIFY(s.w.isVisible());
    QVERIFY(s.w.session().UnsavedRecords());

    // With write permission back, Yes now saves, the record reaches the file and the window
    // closes.
    QFile::setPermissions(s.march(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    s.boxes.answer(Answer::Yes);
    s.ui.cmdQuit->click();
    QVERIFY(!s.w.isVisible());
    QVERIFY(test::TestEnv::readFile(s.march()).contains("Robin"));
}

void tst_formdata_session::lastConWrittenOnlyAfterASave()
{
    {
        StartedWindow s;
        s.w.show();
        // Closing when nothing was ever saved writes no last.con.
        s.w.close();
        QVERIFY(!s.w.isVisible());
        QVERIFY(!QFile::exists(s.env.dataPath() + "/last.con"));
    }
    StartedWindow s;
    s.w.show();
    s.addUnsaved("Robin");
    s.ui.cmdSave->click();
    QVERIFY(!s.w.session().UnsavedRecords());
    s.boxes.answer(Answer::Cancel);
    s.addUnsaved("Wren");
    s.w.close(); // Cancel on the unsaved question: last.con is written all the same
    QVERIFY(s.w.isVisible());
    // last.con holds the month file's path with native separators, in the local 8-bit encoding,
    // ending in CRLF.
    QCOMPARE(test::TestEnv::readFile(s.env.dataPath() + "/last.con"),
             QDir::toNativeSeparators(s.march()).toLocal8Bit() + "\r\n");
}

void tst_formdata_session::userSetupCancelFromTheMenu_data()
{
    // The rows cover the case with no unsaved record, where the answer is never asked for, and
    // each answer to the unsaved-records question.
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<Answer>("answer"); // to the unsaved-records question
    QTest::addColumn<bool>("ends");
    QTest::newRow("nothing unsaved: ends at once") << false << Answer::Ok << true;
    QTest::newRow("Cancel returns to the window") << true << Answer::Cancel << false;
    QTest::newRow("No ends without saving") << true << Answer::No << true;
    QTest::newRow("Yes saves, then ends") << true << Answer::Yes << true;
}

void tst_formdata_session::userSetupCancelFromTheMenu()
{
    // Cancel at the first showing in a run, then Cancel on "User Setup": the program ends as Quit ends it.
    QFETCH(bool, unsaved);
    QFETCH(Answer, answer);
    QFETCH(bool, ends);
    StartedWindow s;
    s.w.show();
    s.addUnsaved("Robin");
    // Saving Robin first gives every row a month file and a last.con to check.
    s.ui.cmdSave->click();
    if (unsaved)
        s.addUnsaved("Wren");
    s.boxes.clear();
    test::whenModal("formUser", [](QWidget* dialog) { test::child<QPushButton>(dialog, "CancelButton")->click(); });
    // The first Cancel answers the "User Setup" question that follows the cancelled dialog; the
    // second answer goes to the unsaved-records question, which is asked only when Wren is
    // unsaved.
    s.boxes.answer(Answer::Cancel).answer(answer);
    s.w.findChild<QAction*>("mnuUser")->trigger();
    QCOMPARE(s.boxes.shown().first().title, QStringLiteral("User Setup"));
    QCOMPARE(s.boxes.count(), unsaved ? 2 : 1);
    if (unsaved)
        QCOMPARE(s.boxes.last().text, QStringLiteral("There Are Unsaved Records, Do You Wish to Save Them"));
    // ends is true when the window has closed, as Quit closes it.
    QCOMPARE(!s.w.isVisible(), ends);
    QCOMPARE(test::TestEnv::readFile(s.env.dataPath() + "/last.con"),
             QDir::toNativeSeparators(s.march()).toLocal8Bit() + "\r\n");
    // Wren reaches the file only when the answer was Yes.
    QCOMPARE(test::TestEnv::readFile(s.march()).contains("Wren"), answer == Answer::Yes);
    QCOMPARE(s.w.Grid2().count(), unsaved ? 2 : 1); // the window keeps them until it is gone
    QCOMPARE(s.w.session().UnsavedRecords(), answer == Answer::Cancel);
}

void tst_formdata_session::userSetupFromTheMenu()
{
    // A new name: the caption follows at once, the file after the overwrite question.
    StartedWindow s;
    s.w.show();
    test::whenModal("formUser", [](QWidget* dialog) {
        test::child<QLineEdit>(dialog, "txtName")->setText("Reed JA");
        test::child<QPushButton>(dialog, "OKButton")->click();
    });
    // Yes answers the question about overwriting the existing user data.
    s.boxes.answer(Answer::Yes);
    s.w.findChild<QAction*>("mnuUser")->trigger();
    QCOMPARE(s.boxes.last().text, QStringLiteral("User Data Exists. Are You Sure You Want to Overwrite It?"));
    QCOMPARE(s.w.windowTitle(), QStringLiteral("MERA Recorder Reed JA"));
    QCOMPARE(s.ui.txtUser->text(), QStringLiteral("Reed JA"));
    // The new name is the first line of user.con, ended by CRLF.
    QVERIFY(test::TestEnv::readFile(s.env.dataPath() + "/user.con").startsWith("Reed JA\r\n"));

    // The window keeps what the setup left for the rest of the run: Cancel at a later showing keeps the
    // accepted name, with no "User Setup" question.
    s.boxes.clear();
    test::whenModal("formUser", [](QWidget* dialog) { test::child<QPushButton>(dialog, "CancelButton")->click(); });
    s.w.findChild<QAction*>("mnuUser")->trigger();
    // On failure, every box text is printed, joined, to show which box appeared.
    QVERIFY2(s.boxes.count() == 0, qPrintable(s.boxes.texts().join(" | ")));
    QVERIFY(s.w.isVisible());
    QCOMPARE(s.w.windowTitle(), QStringLiteral("MERA Recorder Reed JA"));
}

void tst_formdata_session::staleSaveFilesGoAtStart()
{
    // A save killed before its new file took the old one's place left its temporary file behind.
    test::TestEnv env;
    env.installShippedDb();
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
    test::TestEnv::writeFile(env.dataPath() + "/Hart MI_February_2012.tsv", "saved\r\n");
    // This file is named like the February file with an extra suffix, as a save leaves behind
    // before its new file takes the old one's place.
    test::TestEnv::writeFile(env.dataPath() + "/Hart MI_February_2012.tsv.KqWzTb", "half a save");
    test::TestEnv::writeFile(env.dataPath() + "/notes.txt", "mine");
    test::ScriptedMessages boxes;
    formData w;
    const test::MainControls ui(w);
    QVERIFY(w.Form_Load());
    // Listed by name, only the leftover has gone; the real month file, the database, the unrelated
    // notes.txt and user.con all remain.
    QCOMPARE(QDir(env.dataPath()).entryList(QDir::Files, QDir::Name),
             QStringList({"Hart MI_February_2012.tsv", "MERADb.mdb", "notes.txt", "user.con"}));
}

void tst_formdata_session::unreadableMonthFileIsNotAddedTo()
{
    // The month's file holds nothing that reads as records: Add must not take it for an empty file.
    const QByteArray damaged(5000, '\0');
    // The damaged bytes become the March file, and WithDatabase keeps the species and sites
    // database.
    StartedWindow s(StartedWindow::WithDatabase, damaged);
    s.addUnsaved("Robin");
    s.boxes.answer(Answer::Yes); // add to the file
    s.ui.cmdSave->click();
    QCOMPARE(s.boxes.last().title, QStringLiteral("File Error"));
    QCOMPARE(s.boxes.last().text, QStringLiteral("The File Hart MI_March_2012.tsv Holds No Records this Program Can "
                                                 "Read\r\nIt May be Damaged, or Not a Records File\r\nIt Has Been "
                                                 "Left as it Is"));
    // The file is byte for byte as before, and the record stays unsaved for another attempt.
    QCOMPARE(test::TestEnv::readFile(s.march()), damaged);
    QVERIFY(s.w.session().UnsavedRecords());
}

QTEST_MAIN(tst_formdata_session)
#include "tst_formdata_session.moc"
