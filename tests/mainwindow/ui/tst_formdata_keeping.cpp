// Saved records stay saved: the question before a month file the grid does not stand for is replaced,
// the backups of replaced files, files named in another case, and opening files after a change of month.
#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/Backups.h"
#include "records/RecordStore.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace mera;
using test::StartedWindow;

namespace {
// Column header shared by every month file built here; it ends in CRLF like each record row, so
// expected files compare byte for byte with what the window writes.
const QByteArray kHeader = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\t"
                           "Stage\tStatus\tComments\r\n";
// Builds one record row: the species goes in the first column and every other field is fixed. The
// trailing CRLF is chopped off (chopped(2)) before the row is split into cells for the grid.
QByteArray recordLine(const QByteArray& species)
{
    return species + "\tLatin\tSite\tSK1234\t55\tHart MI\tHart MI\t05/03/2012\t1\tField record / observation\t0\t"
                     "Not Recorded\tNot Recorded\t.\r\n";
}
// Builds a whole file: the header, then one row per species in the given order. For example,
// {"Robin", "Wren"} gives three lines, so the newline count minus one gives the record count, 2.
QByteArray monthFile(const QList<QByteArray>& species)
{
    QByteArray bytes = kHeader;
    for (const QByteArray& s : species)
        bytes += recordLine(s);
    return bytes;
}

// A main window started with a month file on disk, whose offer to load it was answered Yes (no database).
struct LoadedAtStart {
    // Members are built in declaration order, so the environment and the scripted boxes exist
    // before the window is made, and the controls wrapper comes after it.
    test::TestEnv env;
    test::ScriptedMessages boxes;
    formData w;
    test::MainControls ui{w};
    QString file;

    // The user file and a March 2012 month file are written before Form_Load, so start-up finds
    // both. A constructor cannot use QVERIFY, so a failed start-up ends the whole run through
    // qFatal.
    explicit LoadedAtStart(const QByteArray& bytes)
    {
        env.makeDataPath();
        test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
        file = env.dataPath() + "/Hart MI_March_2012.tsv";
        test::TestEnv::writeFile(file, bytes);
        // Scripted answers are used in order, one for each of the two start-up questions.
        boxes.answer(Answer::Ok).answer(Answer::Yes);
        if (!w.Form_Load())
            qFatal("start-up failed");
        // Forgets the start-up boxes, so counts in a test start at zero.
        boxes.clear();
    }
};

// Answers the open-file dialog with one path while it lives.
struct OpenDialogAnswer {
    // Installs a handler that returns the given path whatever its two arguments are, and keeps the
    // handler it replaced.
    explicit OpenDialogAnswer(const QString& path)
        : previous(setOpenDialogHandler([path](const QString&, const QString&) { return path; }))
    {}
    // Puts the earlier handler back when the object goes out of scope, so later opens do not get
    // this path.
    ~OpenDialogAnswer() { setOpenDialogHandler(previous); }
    OpenDialogHandler previous;
};
} // namespace

class tst_formdata_keeping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function, so a modal left open by a failed check does not block the
    // next test.
    void cleanup() { test::closeLeftoverModals(); }
    void saveOverAFileTheGridDoesNotStandFor_data();
    void saveOverAFileTheGridDoesNotStandFor();
    void saveReplacesItsOwnFileKeepingBackups();
    void failedBackupStopsTheSave();
    void fileChangedOnDiskIsNotReplacedWithoutAsking_data();
    void fileChangedOnDiskIsNotReplacedWithoutAsking();
    void fileNamedInAnotherCase();
    void openAfterUseThisMonth();
    void openOddNames_data();
    void openOddNames();
};

// Three roads times three answers gives nine rows. Yes stands for Add, No for Replace and Cancel
// for Cancel.
void tst_formdata_keeping::saveOverAFileTheGridDoesNotStandFor_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("expected"); // the month file afterwards

    const QByteArray saved = monthFile({"Robin", "Wren"});
    for (const char* road : {"No at start", "Clear after loading", "Open from another folder"}) {
        // Only the Open road leaves the stick copy's Robin and Owl in the grid. On the other two
        // roads the grid holds only the new Kite, so Replace writes Kite alone.
        const bool stick = QByteArray(road).startsWith("Open");
        // The copy on the stick holds Robin too: Add does not write it twice.
        QTest::addRow("%s, Add", road) << road << Answer::Yes
                                       << (stick ? monthFile({"Robin", "Wren", "Owl", "Kite"})
                                                 : monthFile({"Robin", "Wren", "Kite"}));
        QTest::addRow("%s, Replace", road)
            << road << Answer::No << (stick ? monthFile({"Robin", "Owl", "Kite"}) : monthFile({"Kite"}));
        QTest::addRow("%s, Cancel", road) << road << Answer::Cancel << saved;
    }
}

void tst_formdata_keeping::saveOverAFileTheGridDoesNotStandFor()
{
    QFETCH(QString, road);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, expected);
    const QByteArray saved = monthFile({"Robin", "Wren"});
    // The window starts without loading the saved file, so its grid does not stand for that file.
    StartedWindow s(StartedWindow::NoDatabase, saved); // "Edit Existing File" answered No
    if (road == "Clear after loading") {
        // Loads the month file (two records), then Clear empties the grid, so the grid no longer
        // stands for the file.
        s.w.mnuOpenCurr_Click();
        QCOMPARE(s.w.Grid2().count(), 2);
        s.ui.cmdClear->click();
    } else if (road == "Open from another folder") {
        QDir().mkpath(s.env.root() + "/stick");
        const QString copy = s.env.root() + "/stick/Hart MI_March_2012.tsv";
        // A same-named copy in another folder; opening it fills the grid from the copy, not from
        // the data folder's file.
        test::TestEnv::writeFile(copy, monthFile({"Robin", "Owl"}));
        OpenDialogAnswer open(copy);
        s.w.mnuOpen_Click();
        QCOMPARE(s.w.Grid2().count(), 2);
    }
    s.addUnsaved("Kite");
    // Clears the boxes so the count below sees only what the save shows.
    s.boxes.clear();
    s.boxes.answer(answer);
    s.ui.cmdSave->click();

    // Exactly one box: the question itself, with nothing shown before or after it.
    QCOMPARE(s.boxes.count(), 1);
    const Message& question = s.boxes.last();
    QCOMPARE(question.title, QStringLiteral("Save to Existing File"));
    QCOMPARE(question.text, QStringLiteral("The File Hart MI_March_2012.tsv Already Exists\r\n"
                                           "Add will Add These Records to Those Already in the File\r\n"
                                           "Replace will Replace the File With These Records Only\r\n"
                                           "Cancel will Stop the Save"));
    QVERIFY(question.buttons == Buttons::YesNoCancel);
    QCOMPARE(question.buttonTexts, QStringList({"Add", "Replace", "Cancel"}));
    QCOMPARE(test::TestEnv::readFile(s.march()), expected);
    // Version 1 is the most recent backup of the month file.
    const QString backup = backupPath(s.env.dataPath(), "Hart MI_March_2012.tsv", 1);
    // Cancel leaves everything as it was: the records stay unsaved, no backup is made and no
    // status message appears.
    if (answer == Answer::Cancel) {
        QVERIFY(s.w.session().UnsavedRecords());
        QVERIFY(!QFile::exists(backup));
        QVERIFY(s.w.statusBar()->currentMessage().isEmpty());
        return;
    }
    QCOMPARE(test::TestEnv::readFile(backup), saved);
    QVERIFY(!s.w.session().UnsavedRecords());
    // For example, on the default road Add expects four lines (header, Robin, Wren, Kite), which
    // gives 3 records.
    const int records = int(expected.count('\n')) - 1;
    QCOMPARE(s.w.statusBar()->currentMessage(),
             QStringLiteral("Saved %1 records to Hart MI_March_2012.tsv").arg(records));
    // The grid now stands for the file: the next save replaces it without a question, and loses nothing.
    QCOMPARE(s.w.Grid2().count(), records);
    s.addUnsaved("Heron");
    s.ui.cmdSave->click();
    // Still one box, so this second save asked nothing and replaced the file with the grid's rows
    // plus Heron.
    QCOMPARE(s.boxes.count(), 1);
    QCOMPARE(test::TestEnv::readFile(s.march()), expected + recordLine("Heron"));
}

void tst_formdata_keeping::saveReplacesItsOwnFileKeepingBackups()
{
    // Builds its window by hand, loading the month file at start-up so the grid stands for it.
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
    const QString march = env.dataPath() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(march, monthFile({"Robin"}));
    test::ScriptedMessages boxes;
    boxes.answer(Answer::Ok).answer(Answer::Yes); // no database; load the month's file
    formData w;
    const test::MainControls ui(w);
    QVERIFY(w.Form_Load());
    boxes.clear();

    QList<QByteArray> species{"Robin"};
    for (const char* next : {"Wren", "Kite", "Owl", "Heron", "Teal", "Coot", "Rook"}) {
        // The grid takes a row as a list of cells, so the CRLF is chopped first and the rest is
        // split on tabs.
        w.Grid2().append(QString::fromLatin1(recordLine(next)).chopped(2).split('\t'), false);
        QVERIFY(w.session().UnsavedRecords());
        ui.cmdSave->click();
        species << next;
        // After each save the file holds every species so far, in order.
        QCOMPARE(test::TestEnv::readFile(march), monthFile(species));
    }
    QVERIFY(boxes.shown().isEmpty()); // its own file: replaced without a question
    // The five versions before the last save, newest first; none looks like a month file.
    const QStringList kept = QDir(backupFolder(env.dataPath())).entryList(QDir::Files, QDir::Name);
    QCOMPARE(kept.size(), kBackupVersions);
    // Version v holds the list without its last v species. For example, after Rook is saved,
    // version 1 ends with Coot.
    for (int version = 1; version <= kBackupVersions; ++version)
        QCOMPARE(test::TestEnv::readFile(backupPath(env.dataPath(), "Hart MI_March_2012.tsv", version)),
                 monthFile(species.mid(0, species.size() - version)));
    // The backup names must not end in .tsv, so no backup is taken for a month file.
    for (const QString& name : kept)
        QVERIFY(!name.endsWith(".tsv", Qt::CaseInsensitive));
}

void tst_formdata_keeping::failedBackupStopsTheSave()
{
    StartedWindow s(StartedWindow::NoDatabase, monthFile({"Robin"}));
    // A plain file sits where the backup folder would go, so no backup can be written there.
    test::TestEnv::writeFile(backupFolder(s.env.dataPath()), "a file where the folder should be");
    s.addUnsaved("Kite");
    s.boxes.answer(Answer::No); // Replace
    s.ui.cmdSave->click();
    // Two boxes: the Replace question and then the error.
    QCOMPARE(s.boxes.count(), 2);
    QCOMPARE(s.boxes.last().title, QStringLiteral("File Acces Error"));
    QCOMPARE(s.boxes.last().text, "A Copy of the Old File Hart MI_March_2012.tsv Cannot be Kept in\r\n" +
                                      QDir::toNativeSeparators(backupFolder(s.env.dataPath())) +
                                      "\r\nThe File Has Not been Changed and Your Records are NOT Saved");
    // The failed backup stops the write: the old bytes stay, the records stay unsaved and no file
    // is recorded as last saved.
    QCOMPARE(test::TestEnv::readFile(s.march()), monthFile({"Robin"}));
    QVERIFY(s.w.session().UnsavedRecords());
    QVERIFY(s.w.session().LastSavedFile().isEmpty());
}

void tst_formdata_keeping::fileChangedOnDiskIsNotReplacedWithoutAsking_data()
{
    // The loaded file held only Robin; each row sets what lies on disk when the save comes.
    QTest::addColumn<QByteArray>("onDisk"); // what another program leaves in the loaded file
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray other = monthFile({"Robin", "Owl"});
    QTest::newRow("changed, Add") << other << Answer::Yes << monthFile({"Robin", "Owl", "Kite"});
    QTest::newRow("changed, Replace") << other << Answer::No << monthFile({"Robin", "Kite"});
    QTest::newRow("changed, Cancel") << other << Answer::Cancel << other;
    // Written again with the same bytes: still the file the records stand for.
    QTest::newRow("rewritten unchanged") << monthFile({"Robin"}) << Answer::Ok << monthFile({"Robin", "Kite"});
}

void tst_formdata_keeping::fileChangedOnDiskIsNotReplacedWithoutAsking()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(Answer, answer);
    QFETCH(QByteArray, expected);
    LoadedAtStart s(monthFile({"Robin"}));
    QCOMPARE(s.w.Grid2().count(), 1);

    // Another program writes the file (a moment later than the load, as far as the clock of the disk goes).
    QFile file(s.file);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time is set back first, so the following write gives the file a modification time
    // plainly different from the one it had when it was loaded.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    test::TestEnv::writeFile(s.file, onDisk);
    s.w.Grid2().append(QString::fromLatin1(recordLine("Kite")).chopped(2).split('\t'), false);
    QVERIFY(s.w.session().UnsavedRecords());
    // No answer is scripted for the Ok row, and the count of 0 below shows that no box appeared.
    if (answer != Answer::Ok)
        s.boxes.answer(answer);
    s.ui.cmdSave->click();
    // The unchanged row shows that a new modification time with the same bytes does not bring the
    // question.
    QCOMPARE(s.boxes.count(), answer == Answer::Ok ? 0 : 1);
    if (answer != Answer::Ok)
        QCOMPARE(s.boxes.last().title, QStringLiteral("Save to Existing File"));
    QCOMPARE(test::TestEnv::readFile(s.file), expected);
    // The other program's version is kept before it is replaced.
    if (answer == Answer::Yes || answer == Answer::No)
        QCOMPARE(test::TestEnv::readFile(backupPath(s.env.dataPath(), "Hart MI_March_2012.tsv", 1)), onDisk);
}

void tst_formdata_keeping::fileNamedInAnotherCase()
{
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
    // The name on disk is all lower case, while the window looks for the month file as "Hart
    // MI_March_2012.tsv".
    const QString lower = env.dataPath() + "/hart mi_march_2012.tsv";
    test::TestEnv::writeFile(lower, monthFile({"Robin", "Wren"}));
    test::ScriptedMessages boxes;
    boxes.answer(Answer::Ok).answer(Answer::Yes);
    formData w;
    const test::MainControls ui(w);
    QVERIFY(w.Form_Load());
    QCOMPARE(boxes.last().title, QStringLiteral("Edit Existing File"));
    QCOMPARE(w.Grid2().count(), 2); // read by the name on disk, not "Last Record NOT Found"
    QCOMPARE(boxes.count(), 2);

    w.Grid2().append(QString::fromLatin1(recordLine("Kite")).chopped(2).split('\t'), false);
    QVERIFY(w.session().UnsavedRecords());
    ui.cmdSave->click();
    // No new box appears after the save, which replaced the file it was loaded from.
    QCOMPARE(boxes.count(), 2); // the file it was loaded from
    // Only the lower-case file exists, so no second file with the window's casing was made beside
    // it.
    QCOMPARE(QDir(env.dataPath()).entryList({"*.tsv"}, QDir::Files), QStringList{"hart mi_march_2012.tsv"});
    QCOMPARE(test::TestEnv::readFile(lower), monthFile({"Robin", "Wren", "Kite"}));

    // Named in the window's casing, the delete still removes the lower-case file.
    formData::DestroyFile(env.dataPath() + "/Hart MI_March_2012.tsv");
    QVERIFY(!QFile::exists(lower));
}

void tst_formdata_keeping::openAfterUseThisMonth()
{
    StartedWindow s(StartedWindow::NoDatabase, monthFile({"Robin"}));
    OpenDialogAnswer open(s.march());
    // Opening the month file through the dialog fills the grid with its one record.
    s.w.mnuOpen_Click();
    QCOMPARE(s.w.Grid2().count(), 1);
    s.ui.cboMonth->setCurrentText("February");
    // Changing the month to February switches the window to another file and empties the grid.
    s.ui.cmdChangeFile->click();
    QCOMPARE(s.w.Grid2().count(), 0);
    s.boxes.clear();
    s.w.mnuOpen_Click(); // the grid is empty: this is no second load
    QVERIFY(s.boxes.shown().isEmpty());
    QCOMPARE(s.w.Grid2().count(), 1);
    // Opening the March file puts the month in use back to March.
    QCOMPARE(s.w.monthInUse().FileMonth, 3);
}

void tst_formdata_keeping::openOddNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("month"); // the lists and the month in use afterwards
    QTest::addColumn<QString>("year");
    // The number of entries in the year list after the open.
    QTest::addColumn<int>("yearItems");
    // A year older than any in the list is added to it, which is why this row has one more item
    // than the others.
    QTest::newRow("a year before the list") << "Hart MI_June_1985.tsv"
                                            << "June"
                                            << "1985" << 24;
    QTest::newRow("a copy's number") << "Hart MI_February_2011 (1).tsv"
                                     << "February"
                                     << "2011" << 23;
    // A name with no month and year in it changes neither list, so March 2012 from start-up stays.
    QTest::newRow("no month in the name: the month in use stays") << "notes.tsv"
                                                                  << "March"
                                                                  << "2012" << 23;
}

void tst_formdata_keeping::openOddNames()
{
    QFETCH(QString, name);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(int, yearItems);
    StartedWindow s(StartedWindow::NoDatabase);
    // The file lies under the root, outside the data folder.
    const QString path = s.env.root() + "/" + name;
    test::TestEnv::writeFile(path, monthFile({"Robin"}));
    OpenDialogAnswer open(path);
    s.w.mnuOpen_Click();
    QCOMPARE(s.w.Grid2().count(), 1);
    QCOMPARE(s.ui.cboMonth->currentText(), month);
    QCOMPARE(s.ui.cboYear->currentText(), year);
    QCOMPARE(s.ui.cboYear->count(), yearItems);
    QCOMPARE(s.w.monthInUse().FileMonthName, month);
    QCOMPARE(s.w.monthInUse().fullYear(), year.toInt());
    // FileMonth is the month name's position in MonthNames plus one.
    QCOMPARE(s.w.monthInUse().FileMonth, MonthNames().indexOf(month) + 1);
    // The label shows the opened file's name as it stands, copy number included.
    QCOMPARE(s.ui.lblFileName->text(), name);
}

QTEST_MAIN(tst_formdata_keeping)
#include "tst_formdata_keeping.moc"
