#include "records/Backups.h"
#include "records/FileIdentity.h"
#include "records/MonthFile.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "support/Clock.h"
#include "support/TestEnv.h"
#include "records/ChangeScript.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <functional>

using namespace mera;

namespace {
using test::kScriptUser;
const QString kMarch = test::kScriptFile;

QStringList record(const QString& species, const QString& comment = QStringLiteral("."))
{
    return test::scriptRecord(species, comment);
}

QStringList species(const RecordRows& rows)
{
    QStringList out;
    for (int row = 0; row < rows.count(); ++row)
        out << rows.field(row, 0) + u'/' + rows.field(row, 13);
    return out;
}

QStringList whole(const RecordRows& rows)
{
    return test::wholeRows(rows);
}

QByteArray monthFile(const QStringList& names)
{
    return test::scriptMonthFile(names);
}

QStringList recovered(const QString& dataPath, JournalReplay* out = nullptr, JournalContents* read = nullptr)
{
    return test::recoveredRows(dataPath, out, read);
}

// A store, its journal, and a user working on them.
struct Session {
    explicit Session(const QString& dataPath)
        : journal(dataPath)
        , user(store, &journal, dataPath)
    {
        journal.setUser(kScriptUser);
        journal.follow(&store);
    }
    void load(const QString& path) { user.load(path); }
    void step(const QString& op) { user.step(op); }

    RecordStore store;
    RecordJournal journal;
    test::ScriptedUser user;
};

// A save puts a new file in the old one's place, as the program's writer does.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

// A file system with hard links or, when links is false, without, for as long as it lives.
struct HardLinks {
    explicit HardLinks(bool links)
        : previous(setBackupLinker(links ? BackupLinker() : [](const QString&, const QString&) { return false; }))
    {
    }
    ~HardLinks() { setBackupLinker(previous); }
    BackupLinker previous;
};

void appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(bytes);
}
} // namespace

class tst_journal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replayEqualsTheStore_data();
    void replayEqualsTheStore();
    void keepsEveryChangeUntilClean();
    void baseFileIsKnownByItsContent();
    void aSaveThatReachedTheDiskIsNotOfferedAgain();
    void loadingWritesNothing();
    void journalKilledAsItStarted_data();
    void journalKilledAsItStarted();
    void damagedHeaderIsNotTrusted_data();
    void damagedHeaderIsNotTrusted();
    void failedWriteIsTold();
    void keptAsBackup();
    void backupsKeepDistinctVersions_data();
    void backupsKeepDistinctVersions();
    void backupIsASecondNameOnTheOldFile_data();
    void backupIsASecondNameOnTheOldFile();
};

void tst_journal::replayEqualsTheStore_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("script");
    const auto row = [](const char* name, bool loaded, const QString& script) {
        QTest::newRow(name) << loaded << script.split(u',');
    };
    // Every step is followed by a kill; the check is always the same: the rows brought back are the store's.
    row("undone deletion, then another", false, "a A,a B,a C,d 0,u,d 1");
    row("adds, edits and deletes on a fresh grid", false, "a A,a B,e 0 first,a C (R),d 1,e 1 rare,a D,d 0,u,u,e 1 x");
    row("undo of each kind", false, "a A,a B,e 1 new,u,d 0,u,a C,u,e 0 z,d 1,u");
    row("delete the loaded file's first, add, save", true, "d 0,a n1,s,a n2,d 0,u");
    row("edits of loaded records", true, "e 0 seen,e 3 long,d 1,u,e 1 again,d 4,a X,u,u");
    row("every loaded record deleted and undone", true, "d 0,d 0,d 0,d 0,d 0,u,u,u,u,u,a Z");
    row("save, then more", true, "a A,s,d 5,e 0 after,s,d 0,a B (R),u,u");
    row("fresh grid saved then changed", false, "a A,a B,s,d 0,a C,e 1 c,u");
    row("everything deleted", true, "a A,d 5,d 0,d 0,d 0,d 0,d 0,a B");
}

void tst_journal::replayEqualsTheStore()
{
    QFETCH(bool, loaded);
    QFETCH(QStringList, script);
    for (int killAt = 0; killAt <= script.size(); ++killAt) {
        test::TestEnv env;
        const QString data = env.makeDataPath();
        const QString march = data + u'/' + kMarch;
        QStringList before;
        {
            Session s(data);
            if (loaded) {
                test::TestEnv::writeFile(march, monthFile({"f1", "f2", "f3"}));
                s.load(march);
            } else {
                s.journal.markClean(QString(), FileIdentity(), kMarch);
            }
            for (int i = 0; i < killAt; ++i) {
                before = whole(s.store.rows());
                s.step(script[i]);
                QCOMPARE(recovered(data), whole(s.store.rows()));
            }
            // The store as the kill leaves it, and as it was before its last step.
            const QStringList now = whole(s.store.rows());
            if (killAt == 0)
                before = now;
            const QString path = s.journal.path();
            if (!QFile::exists(path))
                continue;
            // A power cut in the middle of the next line: what is whole still counts.
            appendBytes(path, "I\t2012-03-05T10:31:00\t99\t\t0\tTorn\tlin");
            QCOMPARE(recovered(data), now);
            // Cut in the middle of the last line written: the store before that step.
            const QByteArray bytes = test::TestEnv::readFile(path);
            const qsizetype lastLine = bytes.lastIndexOf("\r\n", bytes.lastIndexOf("\r\n") - 1) + 2;
            if (bytes.indexOf("\r\n") + 2 != lastLine) { // more than the header
                test::TestEnv::writeFile(path, bytes.left(lastLine + 3));
                if (!script[killAt - 1].startsWith(u's'))
                    QCOMPARE(recovered(data), before);
                test::TestEnv::writeFile(path, bytes);
            }
        }
        // Start again, bring the records back, and carry on: the torn end goes, later changes count.
        Session s(data);
        JournalReplay replay;
        JournalContents contents;
        const QStringList back = recovered(data, &replay, &contents);
        if (!QFile::exists(s.journal.path()))
            continue;
        s.store.replaceRecords(replay.rows);
        s.user.file = replay.usedBase ? contents.baseFile : QString();
        QVERIFY(s.journal.resume(contents, replay));
        QCOMPARE(whole(s.store.rows()), back);
        for (int i = killAt; i < script.size(); ++i) {
            s.step(script[i]);
            QCOMPARE(recovered(data), whole(s.store.rows()));
        }
    }
}

void tst_journal::keepsEveryChangeUntilClean()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    Session s(data);
    s.journal.markClean(QString(), FileIdentity(), kMarch);
    QVERIFY(!QFile::exists(s.journal.path())); // nothing until the first change

    s.store.append(record("Robin"), false);
    Clock::setFixed(QDateTime(QDate(2012, 3, 5), QTime(11, 15)));
    s.store.append(record("Kite (R)"), true);
    s.store.setField(1, 13, "over the wood");
    s.store.removeAt(0);
    QVERIFY(QFileInfo(s.journal.path()).fileName().startsWith('.')); // hidden
    const QByteArray bytes = test::TestEnv::readFile(s.journal.path());
    QCOMPARE(bytes.count("\r\n"), 5);
    QVERIFY(bytes.startsWith("MERA unsaved records\t2\tHart MI_March_2012.tsv\tHart MI\t\t\t0\r\n"
                             "I\t2012-03-05T10:30:00\t0\t\t0\tRobin\t"));

    JournalContents contents;
    QCOMPARE(RecordJournal::read(s.journal.path(), contents), JournalRead::Read);
    QCOMPARE(contents.fileName, kMarch);
    QCOMPARE(contents.user, kScriptUser);
    QCOMPARE(contents.entries.size(), 4);
    const JournalReplay replay = RecordJournal::replay(contents, nullptr);
    QCOMPARE(species(replay.rows), QStringList{"Kite (R)/over the wood"});
    QVERIFY(replay.rows.isRare(0));
    QCOMPARE(replay.changed, 1);
    QCOMPARE(replay.deleted, 0);
    QCOMPARE(replay.first, QDateTime(QDate(2012, 3, 5), QTime(10, 30)));
    QCOMPARE(replay.last, QDateTime(QDate(2012, 3, 5), QTime(11, 15)));

    s.journal.markClean(QString(), FileIdentity(), kMarch);
    QVERIFY(!QFile::exists(s.journal.path()));
}

void tst_journal::baseFileIsKnownByItsContent()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    const QString march = data + u'/' + kMarch;
    test::TestEnv::writeFile(march, monthFile({"Robin", "Wren"}));
    Session s(data);
    s.load(march);
    s.step("a Owl");
    s.step("d 0");
    s.step("e 0 singing");
    JournalReplay replay;
    QStringList back = recovered(data, &replay);
    QVERIFY(replay.usedBase);
    QCOMPARE(species(replay.rows).mid(0, 1), QStringList{"Wren/singing"});
    QCOMPARE(replay.changed, 2);
    QCOMPARE(replay.deleted, 1);

    // The file changed on disk with as many records: its records are not taken for the ones edited.
    test::TestEnv::writeFile(march, monthFile({"Teal", "Coot"}));
    back = recovered(data, &replay);
    QVERIFY(!replay.usedBase);
    QCOMPARE(species(replay.rows), QStringList({"Wren/singing", "Owl/."}));
    QCOMPARE(replay.deleted, 1);
}

void tst_journal::aSaveThatReachedTheDiskIsNotOfferedAgain()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    const QString march = data + u'/' + kMarch;
    test::TestEnv::writeFile(march, monthFile({"f1", "f2", "f3"}));
    Session s(data);
    s.load(march);
    s.step("d 0");
    s.step("a n1");
    // Killed between the new file taking the old one's place and the journal going.
    s.journal.noteSaving(march, savedFileIdentity(s.store));
    QCOMPARE(SaveRecords(s.store, march), SaveResult::Saved);
    JournalContents contents;
    QCOMPARE(RecordJournal::read(s.journal.path(), contents), JournalRead::Read);
    QVERIFY(RecordJournal::savedSince(contents));
    QCOMPARE(recovered(data), whole(s.store.rows()));
    // Killed before the rename: the file is the old one, and the changes are offered on it.
    test::TestEnv::writeFile(march, monthFile({"f1", "f2", "f3"}));
    QVERIFY(!RecordJournal::savedSince(contents));
    QCOMPARE(recovered(data), whole(s.store.rows()));
}

void tst_journal::loadingWritesNothing()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    const QString march = data + u'/' + kMarch;
    test::TestEnv::writeFile(march, monthFile({"f1", "f2", "f3"}));
    Session s(data);
    s.journal.markClean(QString(), FileIdentity(), kMarch);
    s.step("a A");
    QVERIFY(QFile::exists(s.journal.path()));
    // The unsaved record is dropped by choice, then the file is read into the grid.
    s.journal.markClean(QString(), FileIdentity(), kMarch);
    QVERIFY(readRecordFile(s.store, march));
    QVERIFY(!QFile::exists(s.journal.path()));
    s.journal.markClean(march, FileIdentity::ofFile(march), kMarch);
    QVERIFY(!QFile::exists(s.journal.path()));
    s.step("a B");
    QCOMPARE(test::TestEnv::readFile(s.journal.path()).count("\r\n"), 2); // the header and the add
    QCOMPARE(recovered(data), whole(s.store.rows()));
}

void tst_journal::damagedHeaderIsNotTrusted_data()
{
    QTest::addColumn<QByteArray>("header");
    const QByteArray base = "\t/data/Hart MI_March_2012.tsv\t900:1f\t";
    QTest::newRow("a whole header") << QByteArray("MERA unsaved records\t2\tHart MI_March_2012.tsv\tHart MI" + base + "3");
    QTest::newRow("more records than the file has bytes")
        << QByteArray("MERA unsaved records\t2\tHart MI_March_2012.tsv\tHart MI" + base + "2000000000");
    QTest::newRow("a count past any number") << QByteArray("MERA unsaved records\t2\tx.tsv\tHart MI" + base + "99999999999999999999");
    QTest::newRow("a name that leaves the folder") << QByteArray("MERA unsaved records\t2\t../x.tsv\tHart MI\t\t\t0");
    QTest::newRow("a path for a name") << QByteArray("MERA unsaved records\t2\t/tmp/x.tsv\tHart MI\t\t\t0");
    QTest::newRow("records with no file") << QByteArray("MERA unsaved records\t2\tx.tsv\tHart MI\t\t\t4");
    QTest::newRow("a relative base file") << QByteArray("MERA unsaved records\t2\tx.tsv\tHart MI\tx.tsv\t900:1f\t3");
    QTest::newRow("the last version") << QByteArray("MERA unsaved records\t1\tx.tsv\t\t0");
    QTest::newRow("not a journal") << QByteArray("not a journal");
}

void tst_journal::damagedHeaderIsNotTrusted()
{
    QFETCH(QByteArray, header);
    test::TestEnv env;
    const QString path = RecordJournal::journalPath(env.makeDataPath());
    test::TestEnv::writeFile(path, header + "\r\nI\t2012-03-05T10:30:00\t3\t\t0\tRobin\r\n");
    JournalContents contents;
    const JournalRead read = RecordJournal::read(path, contents);
    QCOMPARE(read, QTest::currentDataTag() == QByteArray("a whole header") ? JournalRead::Read : JournalRead::Damaged);
    QVERIFY(RecordJournal::replay(contents, nullptr).rows.count() <= 1);
}

void tst_journal::journalKilledAsItStarted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<JournalRead>("read");
    QTest::newRow("made, nothing written") << QByteArray() << JournalRead::Missing;
    QTest::newRow("part of the first word") << QByteArray("MERA unsa") << JournalRead::Missing;
    QTest::newRow("a torn header") << QByteArray("MERA unsaved records\t2\tx.t") << JournalRead::Missing;
    QTest::newRow("someone else's text") << QByteArray("not a journal") << JournalRead::Damaged;
}

void tst_journal::journalKilledAsItStarted()
{
    // A kill between making the file and the first whole line leaves no change kept: nothing to offer.
    QFETCH(QByteArray, bytes);
    QFETCH(JournalRead, read);
    test::TestEnv env;
    const QString path = RecordJournal::journalPath(env.makeDataPath());
    test::TestEnv::writeFile(path, bytes);
    JournalContents contents;
    QCOMPARE(RecordJournal::read(path, contents), read);
}

void tst_journal::failedWriteIsTold()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    Session s(data);
    s.journal.markClean(QString(), FileIdentity(), kMarch);
    QSignalSpy told(&s.journal, &RecordJournal::protectionChanged);
    QVERIFY(QDir().mkpath(s.journal.path())); // a folder in the journal's place: nothing can be written there
    s.step("a A");
    s.step("a B");
    QCOMPARE(told.size(), 1); // once, not at every record
    QCOMPARE(told.last().first().toBool(), false);
    QVERIFY(!s.journal.isProtecting());
    QVERIFY(!s.journal.failure().isEmpty());
    QVERIFY(QDir(s.journal.path()).removeRecursively());
    s.step("d 0");
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.last().first().toBool(), true);
    QCOMPARE(recovered(data), whole(s.store.rows()));
    s.step("a C");
    QCOMPARE(recovered(data), whole(s.store.rows()));
}

void tst_journal::keptAsBackup()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    Session s(data);
    s.journal.markClean(QString(), FileIdentity(), kMarch);
    s.step("a Robin");
    const QByteArray bytes = test::TestEnv::readFile(s.journal.path());
    const QString kept = s.journal.keepAsBackup();
    QCOMPARE(kept, backupFolder(data) + "/unsaved records 2012-03-05 10.30.00.journal");
    QVERIFY(!QFile::exists(s.journal.path()));
    QCOMPARE(test::TestEnv::readFile(kept), bytes);
}

void tst_journal::backupsKeepDistinctVersions_data()
{
    QTest::addColumn<bool>("links");
    QTest::newRow("hard links") << true;
    QTest::newRow("copies") << false;
}

void tst_journal::backupsKeepDistinctVersions()
{
    QFETCH(bool, links);
    const HardLinks fileSystem(links);
    test::TestEnv env;
    const QString data = env.makeDataPath();
    const QString march = data + u'/' + kMarch;
    const auto versions = [&] {
        QList<QByteArray> out;
        for (int v = 1; v <= kBackupVersions; ++v)
            out << (QFile::exists(backupPath(data, kMarch, v)) ? test::TestEnv::readFile(backupPath(data, kMarch, v))
                                                               : QByteArray());
        return out;
    };
    test::TestEnv::writeFile(march, "v1");
    const auto save = [&](const QByteArray& bytes) { replaceFile(march, bytes); };
    QVERIFY(keepBackup(data, march));
    save("v2");
    commitBackup(data, kMarch);
    QCOMPARE(versions(), QList<QByteArray>({"v1", "", "", "", ""}));
    // Five failed saves keep the older versions.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(keepBackup(data, march));
        dropBackup(data, kMarch);
    }
    QCOMPARE(versions(), QList<QByteArray>({"v1", "", "", "", ""}));
    // A save killed after its new file took the old one's place: its copy joins the versions at the next save.
    QVERIFY(keepBackup(data, march));
    save("v3");
    QVERIFY(keepBackup(data, march));
    save("v4");
    commitBackup(data, kMarch);
    QCOMPARE(versions(), QList<QByteArray>({"v3", "v2", "v1", "", ""}));
    // A save killed before that: the copy equals the file, and no version is kept twice.
    QVERIFY(keepBackup(data, march));
    QVERIFY(keepBackup(data, march));
    save("v5");
    commitBackup(data, kMarch);
    QCOMPARE(versions(), QList<QByteArray>({"v4", "v3", "v2", "v1", ""}));
    QVERIFY(!QFile::exists(backupPath(data, kMarch, 0)));
}

void tst_journal::backupIsASecondNameOnTheOldFile_data()
{
    QTest::addColumn<bool>("links");
    QTest::addColumn<bool>("symbolicLink"); // the month file is a symbolic link to one elsewhere
    QTest::newRow("hard link") << true << false;
    QTest::newRow("no hard links: a copy") << false << false;
    QTest::newRow("symbolic link: a copy") << true << true;
}

void tst_journal::backupIsASecondNameOnTheOldFile()
{
    QFETCH(bool, links);
    QFETCH(bool, symbolicLink);
    const HardLinks fileSystem(links);
    test::TestEnv env;
    const QString data = env.makeDataPath();
    const QString march = data + u'/' + kMarch;
    const QByteArray old = monthFile({"Robin", "Wren"});
    if (symbolicLink) {
        test::TestEnv::writeFile(env.dataPath() + "/../elsewhere.tsv", old);
        QVERIFY(QFile::link(env.dataPath() + "/../elsewhere.tsv", march));
    } else {
        test::TestEnv::writeFile(march, old);
    }
    QVERIFY(keepBackup(data, march));
    const QString pending = backupPath(data, kMarch, 0);
    const bool shared = std::filesystem::equivalent(pending.toStdString(), march.toStdString());
    QCOMPARE(shared, links && !symbolicLink);
    QVERIFY(!QFileInfo(pending).isSymLink());
    QCOMPARE(test::TestEnv::readFile(pending), old);
    QCOMPARE(test::TestEnv::readFile(march), old);
    replaceFile(march, monthFile({"Robin"}));
    commitBackup(data, kMarch);
    QCOMPARE(test::TestEnv::readFile(backupPath(data, kMarch, 1)), old);
    QCOMPARE(test::TestEnv::readFile(march), monthFile({"Robin"}));
    // A failed save takes its pending version away and leaves the file as it was.
    QVERIFY(keepBackup(data, march));
    dropBackup(data, kMarch);
    QVERIFY(!QFile::exists(pending));
    QCOMPARE(test::TestEnv::readFile(march), monthFile({"Robin"}));
    QCOMPARE(test::TestEnv::readFile(backupPath(data, kMarch, 1)), old);
}

QTEST_GUILESS_MAIN(tst_journal)
#include "tst_journal.moc"
