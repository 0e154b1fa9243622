#include "main/ui/formData.h"
#include "mainwindow/ui/StartedWindow.h"
#include "records/Backups.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace mera;

namespace {
const QString kQuestion =
    QStringLiteral("MERA Recorder Did Not Close Normally Last Time\r\n3 Records Made at 05/03/2012 10:30 Were Not "
                   "Saved\r\nYes will Bring Them Back Into the Grid (Still Unsaved)\r\nNo will Start Clean and Keep "
                   "Them in the Backups Folder");

// Runs a copy of the program that adds records, and kills it once they are in its grid.
bool addThenKill(const test::TestEnv& env, int records)
{
    QProcess driver;
    driver.start(QStringLiteral(MERA_RECOVERY_DRIVER), {env.root(), QString::number(records)});
    QByteArray out;
    while (!out.contains('\n') && driver.waitForReadyRead(30000))
        out += driver.readAllStandardOutput();
    driver.kill();
    driver.waitForFinished();
    if (out != "added " + QByteArray::number(records) + "\n")
        qWarning("driver said %s / %s", out.constData(), driver.readAllStandardError().constData());
    return out == "added " + QByteArray::number(records) + "\n";
}
} // namespace

class tst_recovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { test::closeLeftoverModals(); }
    void killedAfterAddsThenStartedAgain_data();
    void killedAfterAddsThenStartedAgain();
    void cleanEndLeavesNoJournal();
    void journalThatCannotBeWrittenIsTold();
    void journalSetAside_data();
    void journalSetAside();
};

void tst_recovery::killedAfterAddsThenStartedAgain_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes brings them back") << Answer::Yes;
    QTest::newRow("No starts clean and keeps them") << Answer::No;
}

void tst_recovery::killedAfterAddsThenStartedAgain()
{
    QFETCH(Answer, answer);
    test::TestEnv env;
    env.installShippedDb();
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
    QVERIFY(addThenKill(env, 3));
    const QString journal = RecordJournal::journalPath(env.dataPath());
    QVERIFY(QFile::exists(journal));

    test::ScriptedMessages boxes;
    boxes.answer(answer);
    formData w;
    const test::MainControls ui(w);
    QVERIFY(w.Form_Load()); // the killed copy's lock is taken over
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, kQuestion);
    QCOMPARE(boxes.last().title, QStringLiteral("Unsaved Records Found"));
    QVERIFY(boxes.last().buttons == Buttons::YesNo);
    const QString march = env.dataPath() + "/Hart MI_March_2012.tsv";
    if (answer == Answer::No) {
        QCOMPARE(w.Grid2().count(), 0);
        QVERIFY(!QFile::exists(journal));
        const QStringList kept = QDir(backupFolder(env.dataPath())).entryList({"*.journal"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(test::TestEnv::readFile(backupFolder(env.dataPath()) + "/" + kept.first()).contains("bird 3"));
        return;
    }
    QCOMPARE(w.Grid2().count(), 3);
    QCOMPARE(w.Grid2().field(2, RecordField::Comments), QStringLiteral("bird 3"));
    QCOMPARE(w.Grid2().field(0, RecordField::Taxon), QStringLiteral("Erithacus rubecula"));
    QCOMPARE(ui.lblNum->text(), QStringLiteral("3"));
    QCOMPARE(ui.lblFileName->text(), QStringLiteral("Hart MI_March_2012.tsv"));
    QVERIFY(w.session().UnsavedRecords());
    // Still unsaved: a second crash now brings the same records back again.
    JournalContents contents;
    QVERIFY(RecordJournal::read(journal, contents));
    QCOMPARE(RecordJournal::replay(contents, nullptr).changed, 3);
    ui.cmdSave->click();
    QCOMPARE(boxes.count(), 1);
    const QByteArray saved = test::TestEnv::readFile(march);
    QCOMPARE(saved.count("\r\n"), 4);
    QVERIFY(saved.contains("\tbird 1\r\n") && saved.endsWith("\tbird 3\r\n"));
    QVERIFY(!QFile::exists(journal));
}

void tst_recovery::cleanEndLeavesNoJournal()
{
    test::StartedWindow s(test::StartedWindow::NoDatabase);
    const QString journal = RecordJournal::journalPath(s.env.dataPath());
    s.w.show();
    s.w.Grid2().append({"Robin", "Latin"}, false);
    QVERIFY(s.w.session().UnsavedRecords());
    QVERIFY(QFile::exists(journal));
    s.boxes.answer(Answer::No); // quit without saving: the user chose to drop them
    s.ui.cmdQuit->click();
    QVERIFY(!s.w.isVisible());
    QVERIFY(!QFile::exists(journal));
}

void tst_recovery::journalThatCannotBeWrittenIsTold()
{
    test::StartedWindow s(test::StartedWindow::NoDatabase);
    const QString journal = RecordJournal::journalPath(s.env.dataPath());
    QVERIFY(QDir().mkpath(journal)); // nothing can be written in its place
    s.addUnsaved("Robin");
    s.addUnsaved("Wren");
    QCOMPARE(s.boxes.count(), 1); // told once, not at every record
    QCOMPARE(s.boxes.last().title, QStringLiteral("Unsaved Records"));
    QVERIFY(s.boxes.last().text.startsWith(
        "Your Unsaved Records Can NOT be Kept Safe in Case the Program Stops\r\n"
        "The Folder for Your Records Cannot be Written ("));
    QVERIFY(s.boxes.last().text.endsWith(QDir::toNativeSeparators(s.env.dataPath()) +
                                         "\r\nSave Your Records as Soon as You Can"));
    QVERIFY(s.boxes.last().icon == Icon::Warning);
    QVERIFY(QDir(journal).removeRecursively());
    s.addUnsaved("Owl");
    QCOMPARE(s.boxes.count(), 2);
    QCOMPARE(s.boxes.last().text, QStringLiteral("Your Unsaved Records are Kept Safe Again in Case the Program Stops"));
    JournalContents contents;
    QCOMPARE(RecordJournal::read(journal, contents), JournalRead::Read);
    QCOMPARE(RecordJournal::replay(contents, nullptr).rows.count(), 3);
}

void tst_recovery::journalSetAside_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("damaged") << QByteArray("MERA unsaved records\t2\t../../x.tsv\tHart MI\t\t\t0\r\n")
                             << "Unsaved Records Left Last Time Cannot be Read";
    QTest::newRow("another user's")
        << QByteArray("MERA unsaved records\t2\tSmith J_March_2012.tsv\tSmith J\t\t\t0\r\n"
                      "I\t2012-03-05T10:30:00\t0\t\t0\tRobin\r\n")
        << "Unsaved Records Left Last Time Belong to Smith J";
}

void tst_recovery::journalSetAside()
{
    QFETCH(QByteArray, journal);
    QFETCH(QString, firstLine);
    test::TestEnv env;
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + "/user.con", test::kUserFile);
    const QString path = RecordJournal::journalPath(env.dataPath());
    test::TestEnv::writeFile(path, journal);
    test::ScriptedMessages boxes;
    boxes.answer(Answer::Ok).answer(Answer::Ok);
    formData w;
    QVERIFY(w.Form_Load());
    QCOMPARE(boxes.count(), 2); // no database, then the journal
    const QStringList kept = QDir(backupFolder(env.dataPath())).entryList({"*.journal"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(boxes.last().text, firstLine + "\r\nThey Have Been Kept in\r\n" +
                                    QDir::toNativeSeparators(backupFolder(env.dataPath()) + "/" + kept.first()));
    QCOMPARE(test::TestEnv::readFile(backupFolder(env.dataPath()) + "/" + kept.first()), journal);
    QCOMPARE(w.Grid2().count(), 0);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(tst_recovery)
#include "tst_recovery.moc"
