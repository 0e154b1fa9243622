/*
 * Drives the main entry window through start-up, clearing, quitting and user setup inside a
 * temporary environment, checking its controls, message boxes and the files left in the data
 * folder. Each test makes a TestEnv first so every path points into a throwaway home, then sets up
 * ScriptedMessages to catch boxes and hand out queued answers in order, and only then calls
 * Form_Load. addRecord appends a grid row and sets the shared UnsavedRecords flag, which decides
 * whether clearing and quitting ask first. Modal dialogs such as user setup are answered through
 * whenModal callbacks, and cleanup closes any left open so one test cannot block the next.
 */
#include "main/AppState.h"
#include "main/Startup.h"
#include "main/formData.h"
#include "main/formUser.h"
#include "records/RecordStore.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace mera;

namespace {
// Three CRLF lines of user data: name, address and grid reference, in the order the setup dialog's
// fields take them; user setup later checks the file by its first line.
const QByteArray kUserFile = "Hart MI\r\nDunby\r\nSK123456\r\n";

// The date falls in March 2012, so a save writes the March 2012 month file the tests look for. The
// flag is set directly, so the unsaved questions come up whether or not append sets it.
void addRecord(formData& w, const QString& species)
{
    w.Grid2().append({species, "Latin", "Site", "SK1234", "55", "Hart MI", "Hart MI", "05/03/2012", "1",
                      "Field record / observation", "0", "Not Recorded", "Not Recorded", "."},
                     false);
    app().UnsavedRecords = true;
}
} // namespace

class tst_formdata_session : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Closes any modal left open by a failed test, so it cannot block the tests after it.
    void cleanup() { test::closeLeftoverModals(); }
    void windowHoldsItsControlsAndMenus();
    void firstStartOnEmptyHome();
    void startWithUserFileAndMonthLists();
    void secondCopyIsRefused();
    void missingDatabaseIsReportedAndProgramGoesOn();
    void clearWithoutUnsavedRecords();
    void clearAnswers_data();
    void clearAnswers();
    void sessionFilesQuestion();
    void quitAnswers();
    void lastConWrittenOnlyAfterASave();
    void userSetupFromTheMenu();
};

void tst_formdata_session::windowHoldsItsControlsAndMenus()
{
    test::TestEnv env;
    formData w;
    // A doubled ampersand shows as a single one in Qt button text, since a lone one marks a
    // shortcut key.
    QCOMPARE(w.cmdChangeFile->text(), QStringLiteral("<< Use This Month && Year to Save To"));
    QCOMPARE(w.cmdClear->text(), QStringLiteral("Clear && Start New  Records"));
    // Before Form_Load, the file name label holds 29 x's.
    QCOMPARE(w.lblFileName->text(), QString(29, 'x'));
    QCOMPARE(w.txtNum->text(), QStringLiteral("1"));
    QCOMPARE(w.cboYear->toolTip(), QStringLiteral("Select A Year for the Rocords"));
    QVERIFY(w.txtUser->isHidden());
    QStringList bar;
    for (QAction* a : w.menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"&File", "Customize", "View", "Help"}));
    auto* csv = w.findChild<QAction*>("mnuCSV");
    QVERIFY(csv && !csv->isVisible());
    QCOMPARE(w.mnuP->actions().size(), 2);
    QCOMPARE(w.mnuP->actions().at(0)->text(), QStringLiteral("Delete Row"));
}

void tst_formdata_session::firstStartOnEmptyHome()
{
    test::TestEnv env;
    env.installSeed();
    QVERIFY(!QDir(env.documents()).exists());
    test::ScriptedMessages boxes;
    bool setupShown = false;
    formData w;
    test::whenModal("formUser", [&](QWidget* dialog) {
        // Records whether the main window was still hidden when the setup dialog came up, so setup
        // must come before the window is shown.
        setupShown = !w.isVisible();
        test::child<QLineEdit>(dialog, "txtName")->setText("Hart MI");
        test::child<QLineEdit>(dialog, "txtAddr")->setText("Dunby");
        test::child<QLineEdit>(dialog, "txtGrid")->setText("SK1234");
        test::child<QPushButton>(dialog, "OKButton")->click();
    });
    QVERIFY(w.Form_Load());
    QVERIFY(setupShown);
    QVERIFY(QFile::exists(env.dataPath() + "/MERADb.mdb"));
    QVERIFY(QFile::exists(env.dataPath() + "/user.con"));
    QCOMPARE(w.windowTitle(), QStringLiteral("MERA Recorder Hart MI"));
    QCOMPARE(w.lblFileName->text(), QStringLiteral("Hart MI_March_2012.tsv"));
    // The species box is filled from the database copied out of the seed, giving more than 600
    // names.
    QVERIFY(w.cboSpecies->count() > 600);
    QVERIFY(boxes.shown().isEmpty());
}

void tst_formdata_session::startWithUserFileAndMonthLists()
{
    test::TestEnv env;
    env.installSeed();
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    test::ScriptedMessages boxes;
    formData w;
    QVERIFY(w.Form_Load());
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("MERA Recorder: Hart MI"));
    QCOMPARE(w.txtDate->text(), QStringLiteral("05/03/2012"));
    QCOMPARE(w.txtComment->text(), QStringLiteral("."));
    QCOMPARE(w.cboMonth->count(), 3);
    QCOMPARE(w.cboMonth->currentText(), QStringLiteral("March"));
    QCOMPARE(w.cboYear->itemText(0), QStringLiteral("1990"));
    QCOMPARE(w.cboYear->currentText(), QStringLiteral("2012"));
    // Years run from 1990 to 2012 inclusive: 2012 − 1990 + 1 = 23 entries.
    QCOMPARE(w.cboYear->count(), 23);
    QCOMPARE(w.FileMonth, 3);
    // FileYear holds the two-digit year, 12 for 2012.
    QCOMPARE(w.FileYear, 12);
    QCOMPARE(w.FileMonthName, QStringLiteral("March"));
    QCOMPARE(w.Grid2().header().first(), QStringLiteral("Vernacular"));
}

void tst_formdata_session::secondCopyIsRefused()
{
    test::TestEnv env;
    SingleInstance first;
    // While another instance holds the lock, Form_Load returns false after a single box and
    // creates no data folder. The first holder keeps its lock.
    QVERIFY(first.acquired());
    test::ScriptedMessages boxes;
    formData w;
    QVERIFY(!w.Form_Load());
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("A Copy of this Program is Already Running"));
    QCOMPARE(boxes.last().title, QStringLiteral("MERA Recorder"));
    QVERIFY(!QDir(env.dataPath()).exists()); // nothing else done
    QVERIFY(first.acquired());
}

void tst_formdata_session::missingDatabaseIsReportedAndProgramGoesOn()
{
    test::TestEnv env; // no seed in the program folder
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    test::ScriptedMessages boxes;
    formData w;
    // Without the seed database, start-up reports one error but still succeeds, with the species
    // and site boxes left empty.
    QVERIFY(w.Form_Load());
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QStringLiteral("Initialisation Error"));
    QCOMPARE(w.cboSpecies->count(), 0);
    QCOMPARE(w.cboSite->count(), 0);
}

void tst_formdata_session::clearWithoutUnsavedRecords()
{
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    test::ScriptedMessages boxes;
    formData w;
    QVERIFY(w.Form_Load());
    boxes.clear();
    addRecord(w, "Robin");
    // With no unsaved records, clear asks nothing, empties the grid and resets OldFileLoaded.
    app().UnsavedRecords = false;
    app().OldFileLoaded = true;
    w.cmdClear->click();
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(w.Grid2().count(), 0);
    QCOMPARE(w.lblNum->text(), QStringLiteral("0"));
    QVERIFY(!app().OldFileLoaded);
}

void tst_formdata_session::clearAnswers_data()
{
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
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    // Two session files are present, so a clear that goes ahead is followed by the session-files
    // question. As sessionFilesQuestion shows, a single file raises no box.
    test::TestEnv::writeFile(env.dataPath() + "/temp1.tsv", "");
    test::TestEnv::writeFile(env.dataPath() + "/temp2.tsv", "");
    test::ScriptedMessages boxes;
    formData w;
    QVERIFY(w.Form_Load());
    boxes.clear();
    addRecord(w, "Robin");
    // The first answer goes to Confirm Delete. The second, No, goes to the session-files question,
    // which then keeps the temp files.
    boxes.answer(answer).answer(Answer::No);
    w.cmdClear->click();
    QCOMPARE(boxes.shown().at(0).text,
             QStringLiteral("Are You Sure You Want to Delete These Records Without Saving?\r\nYes will Clear Them "
                            "Without Saving\r\nNo Will Save The Records & Clear The Gird\r\nCancel will Stop the "
                            "Action"));
    QCOMPARE(boxes.shown().at(0).title, QStringLiteral("Confirm Delete"));
    QVERIFY(boxes.shown().at(0).buttons == Buttons::YesNoCancel);
    QCOMPARE(w.Grid2().count(), recordsLeft);
    // Only No saves, writing the March month file before clearing.
    QCOMPARE(QFile::exists(env.dataPath() + "/Hart MI_March_2012.tsv"), fileWritten);
    QCOMPARE(app().UnsavedRecords, answer == Answer::Cancel);
    // The session-files question follows every clear that went ahead, never a cancelled one.
    QCOMPARE(boxes.count(), answer == Answer::Cancel ? 1 : 2);
}

void tst_formdata_session::sessionFilesQuestion()
{
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    test::ScriptedMessages boxes;
    formData w;
    QVERIFY(w.Form_Load());
    boxes.clear();
    test::TestEnv::writeFile(env.dataPath() + "/temp1.tsv", "");
    // With only temp1 present, ClearSession asks nothing and deletes nothing.
    w.ClearSession();
    QVERIFY(boxes.shown().isEmpty());
    test::TestEnv::writeFile(env.dataPath() + "/temp2.tsv", "");
    boxes.answer(Answer::No);
    // No keeps the session files.
    w.ClearSession();
    QCOMPARE(boxes.last().text, QStringLiteral("Clear Session Files"));
    QCOMPARE(boxes.last().title, QStringLiteral("MERARecorder DUD1.3.1"));
    QVERIFY(QFile::exists(env.dataPath() + "/temp2.tsv"));
    boxes.answer(Answer::Yes);
    // Yes deletes both session files.
    w.ClearSession();
    QVERIFY(!QFile::exists(env.dataPath() + "/temp1.tsv") && !QFile::exists(env.dataPath() + "/temp2.tsv"));
}

void tst_formdata_session::quitAnswers()
{
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    test::ScriptedMessages boxes;
    formData w;
    QVERIFY(w.Form_Load());
    w.show();
    addRecord(w, "Robin");
    boxes.clear();

    boxes.answer(Answer::Cancel);
    w.cmdQuit->click();
    QVERIFY(w.isVisible());
    QCOMPARE(boxes.last().text, QStringLiteral("There Are Unsaved Records, Do You Wish to Save Them"));
    QVERIFY(boxes.last().buttons == Buttons::YesNoCancel);

    // Yes, but the write fails and the user gives up: the records must not be lost.
    const QString monthFile = env.dataPath() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(monthFile, "old\r\n");
    // A read-only month file makes the save on Yes fail. The second queued answer, Cancel, goes to
    // the box that follows the failed write, so the window stays open with the flag still set.
    QFile::setPermissions(monthFile, QFileDevice::ReadOwner);
    boxes.answer(Answer::Yes).answer(Answer::Cancel);
    w.cmdQuit->click();
    QVERIFY(w.isVisible());
    QVERIFY(app().UnsavedRecords);

    // Write permission is restored, so this Yes saves, the window closes, and the file holds the
    // Robin record.
    QFile::setPermissions(monthFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    boxes.answer(Answer::Yes);
    w.cmdQuit->click();
    QVERIFY(!w.isVisible());
    QVERIFY(test::TestEnv::readFile(monthFile).contains("Robin"));
}

void tst_formdata_session::lastConWrittenOnlyAfterASave()
{
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    test::ScriptedMessages boxes;
    {
        formData w;
        QVERIFY(w.Form_Load());
        w.show();
        w.close();
        // A window closed without any save leaves no last.con.
        QVERIFY(!QFile::exists(env.dataPath() + "/last.con"));
    }
    formData w;
    QVERIFY(w.Form_Load());
    w.show();
    addRecord(w, "Robin");
    w.cmdSave->click();
    QVERIFY(!app().UnsavedRecords);
    boxes.answer(Answer::Cancel);
    addRecord(w, "Wren");
    w.close(); // Cancel on the unsaved question: last.con is written all the same
    QVERIFY(w.isVisible());
    QCOMPARE(test::TestEnv::readFile(env.dataPath() + "/last.con"),
             QDir::toNativeSeparators(env.dataPath() + "/Hart MI_March_2012.tsv").toLocal8Bit() + "\r\n");
}

void tst_formdata_session::userSetupFromTheMenu()
{
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", kUserFile);
    test::ScriptedMessages boxes;
    {
        formData w;
        QVERIFY(w.Form_Load());
        w.show();
        boxes.clear();

        // Cancel at the first showing in a run, then Cancel on "User Setup": the program ends, unsaved records or
        // not, without asking.
        formUser::ResetState();
        app().UnsavedRecords = true;
        test::whenModal("formUser", [](QWidget* dialog) { test::child<QPushButton>(dialog, "CancelButton")->click(); });
        boxes.answer(Answer::Cancel);
        w.findChild<QAction*>("mnuUser")->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("User Setup"));
        // Cancel on that box closes the main window even though UnsavedRecords is set, and no save
        // question is asked.
        QVERIFY(!w.isVisible());
    }

    // Reset again so the new window behaves as a fresh run.
    formUser::ResetState();
    formData next;
    QVERIFY(next.Form_Load());
    next.show();
    boxes.clear();
    // On another run, a new name: the caption follows at once, the file after the overwrite question.
    test::whenModal("formUser", [](QWidget* dialog) {
        test::child<QLineEdit>(dialog, "txtName")->setText("Reed JA");
        test::child<QPushButton>(dialog, "OKButton")->click();
    });
    // Yes answers the overwrite question, so the new name replaces the first line of user.con.
    boxes.answer(Answer::Yes);
    next.findChild<QAction*>("mnuUser")->trigger();
    QCOMPARE(boxes.last().text, QStringLiteral("User Data Exists. Are You Sure You Want to Overwrite It?"));
    // The title and name field take the new name.
    QCOMPARE(next.windowTitle(), QStringLiteral("MERA Recorder Reed JA"));
    QCOMPARE(next.txtUser->text(), QStringLiteral("Reed JA"));
    QVERIFY(test::TestEnv::readFile(env.dataPath() + "/user.con").startsWith("Reed JA\r\n"));
}

QTEST_MAIN(tst_formdata_session)
#include "tst_formdata_session.moc"
