#include "records/Backups.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "support/Clock.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace mera;

namespace {
QStringList record(const QString& species, const QString& comment = QStringLiteral("."))
{
    return {species,   "Latin",        "Site",         "SK1234", "55",
            "Hart MI", "Hart MI",      "05/03/2012",   "1",      "Field record / observation",
            "0",       "Not Recorded", "Not Recorded", comment};
}

QStringList species(const RecordRows& rows)
{
    QStringList out;
    for (int row = 0; row < rows.count(); ++row)
        out << rows.field(row, 0) + u'/' + rows.field(row, 13);
    return out;
}
} // namespace

class tst_journal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsEveryChangeUntilClean();
    void replayOnTheFileItWasLoadedFrom();
    void tornLastLineIsDropped();
    void keptAsBackup();
};

void tst_journal::keepsEveryChangeUntilClean()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    RecordStore store;
    RecordJournal journal(data);
    journal.follow(&store);
    journal.markClean(QString(), "Hart MI_March_2012.tsv");
    QVERIFY(!QFile::exists(journal.path())); // nothing until the first change

    store.append(record("Robin"), false);
    Clock::setFixed(QDateTime(QDate(2012, 3, 5), QTime(11, 15)));
    store.append(record("Kite (R)"), true);
    store.setField(1, 13, "over the wood");
    store.removeAt(0);
    QVERIFY(QFileInfo(journal.path()).fileName().startsWith('.')); // hidden
    const QByteArray bytes = test::TestEnv::readFile(journal.path());
    QCOMPARE(bytes.count("\r\n"), 5);
    QVERIFY(
        bytes.startsWith("MERA unsaved records\t1\tHart MI_March_2012.tsv\t\t0\r\nA\t2012-03-05T10:30:00\t0\tRobin"));

    JournalContents contents;
    QVERIFY(RecordJournal::read(journal.path(), contents));
    QCOMPARE(contents.fileName, QStringLiteral("Hart MI_March_2012.tsv"));
    QCOMPARE(contents.entries.size(), 4);
    const JournalReplay replay = RecordJournal::replay(contents, nullptr);
    QCOMPARE(species(replay.rows), QStringList{"Kite (R)/over the wood"});
    QVERIFY(replay.rows.isRare(0));
    QCOMPARE(replay.changed, 1);
    QCOMPARE(replay.deleted, 0);
    QCOMPARE(replay.first, QDateTime(QDate(2012, 3, 5), QTime(10, 30)));
    QCOMPARE(replay.last, QDateTime(QDate(2012, 3, 5), QTime(11, 15)));

    journal.markClean(QString(), "Hart MI_March_2012.tsv");
    QVERIFY(!QFile::exists(journal.path()));
}

void tst_journal::replayOnTheFileItWasLoadedFrom()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    RecordStore store;
    RecordRows loaded;
    loaded.append(record("Robin"), false);
    loaded.append(record("Wren"), false);
    store.replaceRecords(loaded); // a load: not a change to keep
    RecordJournal journal(data);
    journal.follow(&store);
    journal.markClean(data + "/Hart MI_March_2012.tsv", "Hart MI_March_2012.tsv");
    QVERIFY(!QFile::exists(journal.path()));

    store.append(record("Owl"), false);
    store.removeAt(0);
    store.setField(0, 13, "singing");

    JournalContents contents;
    QVERIFY(RecordJournal::read(journal.path(), contents));
    QCOMPARE(contents.baseCount, 2);
    const JournalReplay withFile = RecordJournal::replay(contents, &loaded);
    QVERIFY(withFile.usedBase);
    QCOMPARE(species(withFile.rows), QStringList({"Wren/singing", "Owl/."}));
    QCOMPARE(withFile.changed, 2);
    QCOMPARE(withFile.deleted, 1);
    // Without the file (gone, or changed since) the added records still come back.
    const JournalReplay withoutFile = RecordJournal::replay(contents, nullptr);
    QVERIFY(!withoutFile.usedBase);
    QCOMPARE(species(withoutFile.rows), QStringList{"Owl/."});
    RecordRows changed = loaded;
    changed.append(record("Teal"), false);
    QVERIFY(!RecordJournal::replay(contents, &changed).usedBase);
}

void tst_journal::tornLastLineIsDropped()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    const QString path = RecordJournal::journalPath(data);
    const QByteArray whole = "MERA unsaved records\t1\tHart MI_March_2012.tsv\t\t0\r\n"
                             "A\t2012-03-05T10:30:00\t0\t" +
                             record("Robin").join('\t').toUtf8() + "\r\n";
    test::TestEnv::writeFile(path, whole + "A\t2012-03-05T10:31:00\t0\tWren\tLat");
    JournalContents contents;
    QVERIFY(RecordJournal::read(path, contents));
    QCOMPARE(species(RecordJournal::replay(contents, nullptr).rows), QStringList{"Robin/."});
    test::TestEnv::writeFile(path, "not a journal\r\n");
    QVERIFY(!RecordJournal::read(path, contents));
}

void tst_journal::keptAsBackup()
{
    test::TestEnv env;
    const QString data = env.makeDataPath();
    RecordStore store;
    RecordJournal journal(data);
    journal.follow(&store);
    store.append(record("Robin"), false);
    const QByteArray bytes = test::TestEnv::readFile(journal.path());
    QVERIFY(journal.keepAsBackup());
    QVERIFY(!QFile::exists(journal.path()));
    const QStringList kept = QDir(backupFolder(data)).entryList(QDir::Files);
    QCOMPARE(kept, QStringList{"unsaved records 2012-03-05 10.30.00.journal"});
    QCOMPARE(test::TestEnv::readFile(backupFolder(data) + "/" + kept.first()), bytes);
}

QTEST_GUILESS_MAIN(tst_journal)
#include "tst_journal.moc"
