/*
 * Qt Test cases drive the main entry window, formData, through its file actions: offering the
 * current month's file at start, saving, changing the month, opening an old file and showing a
 * named file in the viewer. Each test builds a throwaway environment (a TestEnv or a
 * StartedWindow) and queues message-box answers before the action. The answers are used in the
 * order the boxes appear, so the queue must match the sequence of questions. The test then presses
 * a button or calls a menu slot. It checks the recorded boxes, the grid count, the labels, the
 * session flags and the exact bytes on disk. The open-dialog handler is replaced around each open
 * and then restored. Qt Test runs cleanup after every test function, and cleanup calls
 * closeLeftoverModals so a dialog left open does not carry into the next test.
 */
#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/RecordStore.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"
#include "support/ui/WidgetMessageBox.h"
#include "windows/ui/formView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace mera;
using test::StartedWindow;

namespace {
// Holds the fourteen tab-separated column names ending in CRLF, the first line of a month file.
// Tests compare whole files byte for byte, so the line ending is part of the expectation.
const QByteArray kHeader = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\t"
                           "Stage\tStatus\tComments\r\n";
// Builds one fourteen-field record line with a quantity of 1. The recorder field matches the
// prefix of the month file names the tests write, such as the March 2012 file.
QByteArray recordLine(const QByteArray& species, const QByteArray& date = "05/03/2012")
{
    return species + "\tLatin\tSite\tSK1234\t55\tHart MI\tHart MI\t" + date +
           "\t1\tField record / observation\t0\tNot Recorded\tNot Recorded\t.\r\n";
}

} // namespace

class tst_formdata_files : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void existingMonthFileOfferedAtStart_data();
    void existingMonthFileOfferedAtStart();
    void saveWritesTheWholeSet();
    void fileNamedOnTheCommandLine_data();
    void fileNamedOnTheCommandLine();
    void saveOfEmptyGridRefused();
    void failedSaveIsNotASave();
    void changeFileRefusesMonthInUse();
    void changeFileAsksBeforeDroppingUnsavedRecords();
    void openRefusedWhileUnsaved();
    void openSetsMonthAndYearFromName();
    void openSameFileTwiceWarns();
    void openCurrentMonth();
    void enterKeepsUnsavedRecords_data();
    void enterKeepsUnsavedRecords();
};

// With Yes, the two records written to the file are loaded. With No, the grid stays at 0.
void tst_formdata_files::existingMonthFileOfferedAtStart_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("records");
    QTest::newRow("Yes loads") << Answer::Yes << 2;
    QTest::newRow("No leaves the grid empty") << Answer::No << 0;
}

// Form_Load finds a file for the environment's current month, which the expected text shows is
// March 2012, and asks whether to load it.
void tst_formdata_files::existingMonthFileOfferedAtStart()
{
    QFETCH(Answer, answer);
    QFETCH(int, records);
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
    test::TestEnv::writeFile(env.dataPath() + "/Hart MI_March_2012.tsv",
                             kHeader + recordLine("Robin") + recordLine("Wren"));
    test::ScriptedMessages boxes;
    // The Ok goes to a box shown before the load question. The row's answer goes to the load
    // question, which must be the last box shown.
    boxes.answer(Answer::Ok).answer(answer);
    formData w;
    const test::MainControls ui(w);
    QVERIFY(w.Form_Load());
    QCOMPARE(boxes.last().text, QStringLiteral("A File Exists for the Current Month, March 2012\r\nDo You Want to Load "
                                               "it Now"));
    QCOMPARE(boxes.last().title, QStringLiteral("Edit Existing File"));
    QVERIFY(boxes.last().buttons == Buttons::YesNo);
    QCOMPARE(w.Grid2().count(), records);
    QCOMPARE(ui.lblNum->text(), QString::number(records));
    // LoadedFile is filled only when the user accepted the load, so it is empty exactly when no
    // records came in. In neither case is anything left unsaved.
    QCOMPARE(w.session().LoadedFile().isEmpty(), records == 0);
    QVERIFY(!w.session().UnsavedRecords());
}

// No March file exists yet, so Save writes the header and both lines without asking anything. The
// records stay in the grid and the session is marked saved.
void tst_formdata_files::saveWritesTheWholeSet()
{
    StartedWindow s(StartedWindow::NoDatabase);
    s.addUnsaved("Robin");
    s.addUnsaved("Wren");
    s.ui.cmdSave->click();
    QVERIFY(s.boxes.shown().isEmpty());
    QCOMPARE(test::TestEnv::readFile(s.march()), kHeader + recordLine("Robin") + recordLine("Wren"));
    QCOMPARE(s.w.session().LastSavedFile(), s.march());
    QVERIFY(!s.w.session().UnsavedRecords());
    QCOMPARE(s.w.Grid2().count(), 2); // the grid keeps its records
}

// The March file exists on disk but was never loaded, so the grid is empty. Save shows one box and
// leaves the file and LastSavedFile untouched.
void tst_formdata_files::saveOfEmptyGridRefused()
{
    StartedWindow s(StartedWindow::NoDatabase, kHeader + recordLine("Robin"));
    s.ui.cmdSave->click();
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(s.boxes.last().text, QStringLiteral("There are No Records to Save!"));
    QCOMPARE(s.boxes.last().title, QStringLiteral("Tha Data Grid is Empty"));
    QCOMPARE(test::TestEnv::readFile(s.march()), kHeader + recordLine("Robin"));
    QVERIFY(s.w.session().LastSavedFile().isEmpty());
}

// A save that cannot write must leave the records unsaved, leave LastSavedFile empty and keep the
// old file bytes.
void tst_formdata_files::failedSaveIsNotASave()
{
    StartedWindow s(StartedWindow::NoDatabase, kHeader + recordLine("Robin"));
    s.addUnsaved("Wren");
    // Leaving only owner-read permission makes opening the existing file for writing fail.
    QFile::setPermissions(s.march(), QFileDevice::ReadOwner);
    s.boxes.answer(Answer::No).answer(Answer::Cancel); // Replace, then give up on the write
    s.ui.cmdSave->click();
    QCOMPARE(s.boxes.last().title, QStringLiteral("File Acces Error"));
    QVERIFY(s.w.session().UnsavedRecords());
    QVERIFY(s.w.session().LastSavedFile().isEmpty());
    QCOMPARE(test::TestEnv::readFile(s.march()), kHeader + recordLine("Robin"));
}

// The month combo is still on March, the month already in use. Change File refuses with a single
// box titled with the application title and keeps the record.
void tst_formdata_files::changeFileRefusesMonthInUse()
{
    StartedWindow s(StartedWindow::NoDatabase);
    s.addUnsaved("Robin");
    s.ui.cmdChangeFile->click();
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(s.boxes.last().text, QStringLiteral("Recorder is Already Using this Month and Year"));
    QCOMPARE(s.boxes.last().title, kAppTitle);
    QCOMPARE(s.w.Grid2().count(), 1);
}

// Choosing February with an unsaved record asks before dropping it. Cancel changes nothing, so the
// record stays and the month stays 3.
void tst_formdata_files::changeFileAsksBeforeDroppingUnsavedRecords()
{
    StartedWindow s(StartedWindow::NoDatabase);
    s.addUnsaved("Robin");
    s.ui.cboMonth->setCurrentText("February");
    s.boxes.answer(Answer::Cancel);
    s.ui.cmdChangeFile->click();
    QCOMPARE(s.boxes.last().title, QStringLiteral("Confirm Delete"));
    QCOMPARE(s.w.Grid2().count(), 1);
    QCOMPARE(s.w.monthInUse().FileMonth, 3);

    // No here saves the record to the March file first, then switches. The grid empties, the
    // file-name label names February, and FileYear holds the year as two digits (2012 gives 12).
    s.boxes.answer(Answer::No); // save, then move on
    s.ui.cmdChangeFile->click();
    QCOMPARE(test::TestEnv::readFile(s.march()), kHeader + recordLine("Robin"));
    QCOMPARE(s.w.Grid2().count(), 0);
    QCOMPARE(s.ui.lblNum->text(), QStringLiteral("0"));
    QCOMPARE(s.ui.lblFileName->text(), QStringLiteral("Hart MI_February_2012.tsv"));
    QCOMPARE(s.w.monthInUse().FileMonth, 2);
    QCOMPARE(s.w.monthInUse().FileMonthName, QStringLiteral("February"));
    QCOMPARE(s.w.monthInUse().FileYear, 12);
}

// With unsaved records, Open must refuse before the file dialog is shown. The handler only records
// whether it was called.
void tst_formdata_files::openRefusedWhileUnsaved()
{
    StartedWindow s(StartedWindow::NoDatabase);
    s.addUnsaved("Robin");
    bool asked = false;
    const auto previous = setOpenDialogHandler([&](const QString&, const QString&) {
        asked = true;
        return QString();
    });
    s.w.mnuOpen_Click();
    // The previous handler is put back so later tests get the usual dialog behaviour.
    setOpenDialogHandler(previous);
    QVERIFY(!asked);
    QCOMPARE(s.boxes.last().text, QStringLiteral("You Cannot Load An Old File Until\r\nthis Data Has Been Saved or "
                                                 "Cleared"));
}

// The chosen file's name, not the current date, sets the month and year. February_2011 gives the
// combos February and 2011, FileMonth 2 and FileYear 11, and the month list keeps its 12 entries.
void tst_formdata_files::openSetsMonthAndYearFromName()
{
    StartedWindow s(StartedWindow::NoDatabase);
    const QString feb = s.env.root() + "/Hart MI_February_2011.tsv";
    test::TestEnv::writeFile(feb, kHeader + recordLine("Robin", "01/02/2011") + recordLine("Wren", "02/02/2011"));
    QString folder;
    // The dialog is answered as if the user picked the February file. The folder it was given is
    // kept to check that browsing starts in the data path.
    const auto previous = setOpenDialogHandler([&](const QString& f, const QString&) {
        folder = f;
        return feb;
    });
    s.w.mnuOpen_Click();
    setOpenDialogHandler(previous);
    QCOMPARE(folder, s.env.dataPath());
    QCOMPARE(s.w.Grid2().count(), 2);
    QCOMPARE(s.ui.lblNum->text(), QStringLiteral("2"));
    QCOMPARE(s.ui.cboYear->currentText(), QStringLiteral("2011"));
    QCOMPARE(s.ui.cboMonth->currentText(), QStringLiteral("February"));
    QCOMPARE(s.ui.cboMonth->count(), 12);
    QCOMPARE(s.ui.lblFileName->text(), QStringLiteral("Hart MI_February_2011.tsv"));
    QCOMPARE(s.w.monthInUse().FileMonthName, QStringLiteral("February"));
    QCOMPARE(s.w.monthInUse().FileYear, 11);
    QCOMPARE(s.w.monthInUse().FileMonth, 2);
    QVERIFY(app().OldFileLoaded);
    QVERIFY(!s.w.session().UnsavedRecords());
}

// The first open of the March file shows no box. Opening the same path again gives a warning
// instead of reloading.
void tst_formdata_files::openSameFileTwiceWarns()
{
    StartedWindow s(StartedWindow::NoDatabase, kHeader + recordLine("Robin"));
    const auto previous = setOpenDialogHandler([&](const QString&, const QString&) { return s.march(); });
    s.w.mnuOpen_Click();
    QVERIFY(s.boxes.shown().isEmpty());
    s.w.mnuOpen_Click();
    setOpenDialogHandler(previous);
    QCOMPARE(s.boxes.last().text, QStringLiteral("This File is Already Loaded"));
    QCOMPARE(s.boxes.last().title, QStringLiteral("Warning"));
}

// With no March file yet, Open Current Month only reports that there is no data.
void tst_formdata_files::openCurrentMonth()
{
    StartedWindow s(StartedWindow::NoDatabase);
    s.w.mnuOpenCurr_Click();
    QCOMPARE(s.boxes.last().text, QStringLiteral("No Data for Current Month"));
    test::TestEnv::writeFile(s.march(), kHeader + recordLine("Robin"));
    s.addUnsaved("Wren");
    // The earlier box is cleared so the count below covers only the second attempt.
    s.boxes.clear();
    s.boxes.answer(Answer::Yes); // drop the unsaved record
    s.w.mnuOpenCurr_Click();
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(s.boxes.last().title, QStringLiteral("Confirm Delete"));
    // Yes on Confirm Delete replaces the unsaved Wren with the file's single Robin and records the
    // March file as loaded.
    QCOMPARE(s.w.Grid2().count(), 1);
    QCOMPARE(s.w.Grid2().field(0, 0), QStringLiteral("Robin"));
    QCOMPARE(s.w.session().LoadedFile(), s.march());
}

// Each row is an action that would discard the unsaved record if its question were answered yes.
void tst_formdata_files::enterKeepsUnsavedRecords_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Clear") << "clear";
    QTest::newRow("Open Current Month") << "open current";
    QTest::newRow("Use This Month") << "change month";
}

// Here the scripted answers are swapped for real QMessageBox widgets. Pressing Return picks the
// default button, which must be Cancel.
void tst_formdata_files::enterKeepsUnsavedRecords()
{
    // The real box, answered by Enter: the question that would drop the records gives Cancel.
    QFETCH(QString, action);
    StartedWindow s(StartedWindow::NoDatabase);
    test::TestEnv::writeFile(s.march(), kHeader + recordLine("Robin"));
    s.addUnsaved("Wren");
    // The scripted handler is kept and replaced by an empty one, so the widget boxes installed
    // next are shown for real. It is restored after the action.
    const MessageHandler scripted = setMessageHandler({});
    installWidgetMessageBoxes();
    QString asked;
    QString defaultButton;
    test::whenModal("MsgBox", [&](QWidget* box) {
        auto* message = static_cast<QMessageBox*>(box);
        asked = message->windowTitle();
        // A box with no default button gives an empty string, which fails the Cancel comparison
        // below.
        defaultButton = message->defaultButton() ? message->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    if (action == "clear") {
        s.ui.cmdClear->click();
    } else if (action == "open current") {
        s.w.mnuOpenCurr_Click();
    } else {
        s.ui.cboMonth->setCurrentText("February");
        s.ui.cmdChangeFile->click();
    }
    setMessageHandler(scripted);
    QCOMPARE(asked, QStringLiteral("Confirm Delete"));
    QCOMPARE(defaultButton, QStringLiteral("Cancel"));
    QCOMPARE(s.w.Grid2().count(), 1);
    QCOMPARE(s.w.Grid2().field(0, 0), QStringLiteral("Wren"));
    QVERIFY(s.w.session().UnsavedRecords());
    // Cancel leaves everything as it was: the unsaved Wren, month 3 and the March file's original
    // bytes.
    QCOMPARE(s.w.monthInUse().FileMonth, 3);
    QCOMPARE(test::TestEnv::readFile(s.march()), kHeader + recordLine("Robin"));
}

// Paths are relative to the environment root. An empty problem means the file should open in the
// viewer. Otherwise the problem is the first line of the error box.
void tst_formdata_files::fileNamedOnTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // empty: shown in the viewer
    QTest::newRow("a month file elsewhere") << "elsewhere/Smith_May_2011.tsv" << "";
    QTest::newRow("missing") << "gone.tsv" << "The File Cannot be Found:";
    QTest::newRow("a folder") << "folder.tsv" << "This is Not a File of Records:";
    QTest::newRow("another kind of file") << "notes.txt" << "Only Record Files (*.tsv) can be Viewed:";
}

// viewFile shows a file in a separate formView dialog without loading it into the entry grid. Each
// case checks which error, if any, stops it.
void tst_formdata_files::fileNamedOnTheCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    test::StartedWindow s;
    const QString root = s.env.root() + QStringLiteral("/");
    QDir(s.env.root()).mkpath(QStringLiteral("elsewhere"));
    // This is a directory whose name ends in .tsv, so it reaches the check that the path is a file
    // and not just the extension check.
    QDir(s.env.root()).mkpath(QStringLiteral("folder.tsv"));
    const QByteArray file = kHeader + "Robin\tErithacus rubecula\tDunby Park\tSK1234\t55\tSmith J\tSmith J\t"
                                      "05/05/2011\t2\tField record / observation\t0\tNot Recorded\tNot Recorded\t.\r\n";
    test::TestEnv::writeFile(root + QStringLiteral("elsewhere/Smith_May_2011.tsv"), file);
    test::TestEnv::writeFile(root + QStringLiteral("notes.txt"), file);
    QString loaded;
    bool opened = false;
    if (problem.isEmpty()) {
        test::whenModal(QStringLiteral("formView"), [&](QWidget* viewer) {
            opened = true;
            loaded = static_cast<formView*>(viewer)->LoadedFile();
            viewer->close();
        });
    } else {
        s.boxes.answer(Answer::Ok);
    }
    // The path is absolute. The missing case names a file that was never written.
    s.w.viewFile(root + name);
    if (problem.isEmpty()) {
        QVERIFY(opened);
        QCOMPARE(loaded, root + name);
        QCOMPARE(s.boxes.count(), 0);
        // Shown, not loaded: the records being entered are untouched and the file unchanged.
        QCOMPARE(s.w.Grid2().count(), 0);
        QCOMPARE(test::TestEnv::readFile(root + name), file);
    } else {
        // The expected error text is the problem line, CRLF, then the full path, and it is the
        // only box shown.
        QCOMPARE(s.boxes.texts(), QStringList{problem + QStringLiteral("\r\n") + root + name});
        QCOMPARE(s.boxes.last().title, QStringLiteral("MERA Record Viewer"));
    }
}

// QTEST_MAIN supplies main, creating the application and running each private slot. The moc
// include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_formdata_files)
#include "tst_formdata_files.moc"
