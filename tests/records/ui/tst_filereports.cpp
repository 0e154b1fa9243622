#include "records/Cp1252.h"
#include "records/MonthFile.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"
#include "records/ui/Reports.h"
#include "support/TestEnv.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ScriptedMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace mera;

namespace {
QString lockedMessage(const QString& path)
{
    return "Data cannot be Written to the File " + path +
           "\r\nIt may be Locked because it open in Another application\r\n Check this, "
           "and close the file in the other application, and re-try";
}
} // namespace

// The words the windows give to the results of the file operations, and the file dialog's seam.
class tst_filereports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptySaveAndMissingFile();
    void failedSaveRetryAndCancel();
    void writeRetrySucceeds();
    void fullDiskIsNotALockedFile_data();
    void fullDiskIsNotALockedFile();
    void recoveryQuestionCounts_data();
    void recoveryQuestionCounts();
    void loadNotes_data();
    void loadNotes();
    void openDialogFilter();
};

void tst_filereports::emptySaveAndMissingFile()
{
    test::TestEnv env;
    test::ScriptedMessages boxes;
    const QString path = env.root() + "/existing.tsv";
    test::TestEnv::writeFile(path, "old\r\n");

    RecordStore store;
    QCOMPARE(saveRecordsAsking(store, path), SaveResult::Empty);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("There are No Records to Save!"));
    QCOMPARE(boxes.last().title, QStringLiteral("Tha Data Grid is Empty"));
    QVERIFY(boxes.last().buttons == Buttons::Ok && boxes.last().icon == Icon::None);
    QCOMPARE(test::TestEnv::readFile(path), QByteArray("old\r\n"));

    store.append({"Robin (R)"}, true);
    QVERIFY(!LoadRecordFile(store, env.root() + "/missing.tsv"));
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.last().text, QStringLiteral("Last Record NOT Found"));
    QCOMPARE(boxes.last().title, kAppTitle);
    QVERIFY(boxes.last().buttons == Buttons::Ok);
    QCOMPARE(store.count(), 1);
}

void tst_filereports::failedSaveRetryAndCancel()
{
    test::TestEnv env;
    const QString path = env.root() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, "old whole file\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    RecordStore store;
    store.append({"Robin"}, false);

    test::ScriptedMessages boxes;
    boxes.answer(Answer::Retry).answer(Answer::Cancel);
    QCOMPARE(saveRecordsAsking(store, path), SaveResult::Failed);
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.last().text, lockedMessage(path));
    QCOMPARE(boxes.last().title, QStringLiteral("File Acces Error"));
    QVERIFY(boxes.last().buttons == Buttons::RetryCancel && boxes.last().icon == Icon::None);
    QCOMPARE(test::TestEnv::readFile(path), QByteArray("old whole file\r\n"));
}

void tst_filereports::writeRetrySucceeds()
{
    // The user frees the file and answers Retry: the second attempt writes it.
    test::TestEnv env;
    const QString target = env.root() + "/last.con";
    test::TestEnv::writeFile(target, "old\r\n");
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    test::ScriptedMessages boxes;
    int attempts = 0;
    QVERIFY(writeWithRetry(target, [&] {
        if (++attempts == 2)
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return WriteTextFile(QStringLiteral("new"), target, true);
    }));
    QCOMPARE(attempts, 2);
    QCOMPARE(boxes.texts(), QStringList{lockedMessage(target)});
    QCOMPARE(test::TestEnv::readFile(target), QByteArray("new\r\n"));
}

void tst_filereports::fullDiskIsNotALockedFile_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("a save that fills the disk part way") << true;
    QTest::newRow("an append to a full device") << false;
}

void tst_filereports::fullDiskIsNotALockedFile()
{
    QFETCH(bool, replace);
    test::TestEnv env;
    QString path = env.root() + "/Hart MI_March_2012.tsv";
    FileWriter previous;
    if (replace) {
        test::TestEnv::writeFile(path, "old whole file\r\n");
        previous = setFileWriter([](QIODevice& device, const char* data, qint64 size) -> qint64 {
            return device.write(data, std::min<qint64>(size, 10)); // room for ten bytes only
        });
    } else {
        path = "/dev/full";
        if (!QFileInfo(path).isWritable())
            QSKIP("no /dev/full here");
    }
    RecordStore store;
    store.append({"Robin"}, false);
    test::ScriptedMessages boxes;
    boxes.answer(Answer::Cancel);
    const bool written = writeWithRetry(path, [&] {
        return replace ? SaveRecords(store, path) == SaveResult::Saved : WriteTextFile("Robin", path, false);
    });
    if (replace)
        setFileWriter(previous);
    QVERIFY(!written);
    QCOMPARE(lastWriteFault(), WriteFault::DiskFull);
    QCOMPARE(boxes.texts(), QStringList{"Data cannot be Written to the File " + path +
                                        "\r\nThere is No Room Left on the Disk\r\n Make Room on the Disk, and re-try"});
    QCOMPARE(boxes.last().title, QStringLiteral("File Acces Error"));
    QVERIFY(boxes.last().buttons == Buttons::RetryCancel);
    if (replace)
        QCOMPARE(test::TestEnv::readFile(path), QByteArray("old whole file\r\n"));
}

void tst_filereports::recoveryQuestionCounts_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("what");
    QTest::newRow("one record") << 1 << 0 << "1 Record Made at 05/03/2012 10:30 Was Not Saved";
    QTest::newRow("three records") << 3 << 0 << "3 Records Made at 05/03/2012 10:30 Were Not Saved";
    QTest::newRow("one deletion") << 0 << 1 << "1 Deletion Made at 05/03/2012 10:30 Was Not Saved";
    QTest::newRow("two deletions") << 0 << 2 << "2 Deletions Made at 05/03/2012 10:30 Were Not Saved";
    QTest::newRow("one of each") << 1 << 1 << "1 Record and 1 Deletion Made at 05/03/2012 10:30 Were Not Saved";
}

void tst_filereports::recoveryQuestionCounts()
{
    QFETCH(int, changed);
    QFETCH(int, deleted);
    QFETCH(QString, what);
    JournalReplay replay;
    replay.changed = changed;
    replay.deleted = deleted;
    replay.first = replay.last = QDateTime(QDate(2012, 3, 5), QTime(10, 30));
    test::ScriptedMessages boxes;
    boxes.answer(Answer::No);
    QVERIFY(!askRecovery(replay));
    QCOMPARE(boxes.last().text, "MERA Recorder Did Not Close Normally Last Time\r\n" + what +
                                    "\r\nYes will Bring Them Back Into the Grid (Still Unsaved)\r\nNo will Start "
                                    "Clean and Keep Them in the Backups Folder");
    QCOMPARE(boxes.last().title, QStringLiteral("Unsaved Records Found"));
}

void tst_filereports::loadNotes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("records"); // in the grid afterwards
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QByteArray header = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\t"
                              "Sex\tStage\tStatus\tComments\r\n";
    const QByteArray robin = "Robin\tT\tS\tSK1\t55\tH\tH\t01/03/2012\t1\tM\t0\tN\tN\tc";
    QTest::newRow("nothing readable") << QByteArray(300, '\0') << false << 1 << "File Error"
                                      << "The File Hart MI_March_2012.tsv Holds No Records this Program Can Read\r\n"
                                         "It May be Damaged, or Not a Records File\r\nIt Has Been Left as it Is";
    QTest::newRow("cut part way through a line")
        << header + robin + "\r\n" + robin.left(20) << true << 2 << "Incomplete Record"
        << "The File Hart MI_March_2012.tsv Ends Part Way Through Line 3\r\n"
           "That Record Has Been Kept as it Stands; Please Check it";
    QTest::newRow("not a file of records")
        << QByteArray("Dear members,\r\nThe meeting is on Tuesday.\r\n") << false << 1 << "File Error"
        << "The File Hart MI_March_2012.tsv is Not a File of Records\r\nIt Has No Heading Line, and None of its "
           "Lines Holds the 14 Fields of a Record\r\nIt Has Not Been Loaded, and Has Been Left as it Is";
    QTest::newRow("a damaged line") << header + robin + "\r\nJ" + QByteArray(1, '\0') + "y\r\n" + robin + "\r\n"
                                    << true << 2 << "Damaged File"
                                    << "The File Hart MI_March_2012.tsv is Damaged at Line 3\r\nThat Line Could Not be "
                                       "Read and is Not in the Grid\r\nThe Other Records Have Been Loaded; a Save "
                                       "Keeps the Old File in the Backups Folder";
    QByteArray damaged = header;
    for (int i = 0; i < 12; ++i)
        damaged += robin + "\r\n" + QByteArray(kLongestRecordLine + 1, 'x') + "\r\n";
    QTest::newRow("many damaged lines") << damaged << true << 12 << "Damaged File"
                                        << "The File Hart MI_March_2012.tsv is Damaged at Lines 3, 5, 7, 9, 11, 13, 15, "
                                           "17, 19, 21 and 2 More\r\nThose Lines Could Not be Read and Are Not in the "
                                           "Grid\r\nThe Other Records Have Been Loaded; a Save Keeps the Old File in "
                                           "the Backups Folder";
    QTest::newRow("letters a save changes")
        << "\xEF\xBB\xBF" + header + QString::fromUtf8("Robin\tT\tŁódź\r\nWren\tT\tS\r\n").toUtf8() << true << 2
        << "Letters Will Change"
        << QString::fromUtf8("The File Hart MI_March_2012.tsv Holds Letters that Cannot be Saved in a Records File\r\n"
                             "When the Records are Saved, These Will Change:\r\nLine 2: Łódź -> ") +
               fromCp1252(toCp1252(QString::fromUtf8("Łódź")));
    QTest::newRow("whole") << header + robin + "\r\n"
                           << true << 1 << ""
                           << "";
}

void tst_filereports::loadNotes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    QFETCH(int, records);
    QFETCH(QString, title);
    QFETCH(QString, text);
    test::TestEnv env;
    test::ScriptedMessages boxes;
    const QString path = env.root() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, bytes);
    RecordStore store;
    store.append({"Wren"}, false);
    QCOMPARE(LoadRecordFile(store, path), loaded);
    QCOMPARE(boxes.texts(), text.isEmpty() ? QStringList() : QStringList{text});
    if (!text.isEmpty()) {
        QCOMPARE(boxes.last().title, title);
        QVERIFY(boxes.last().buttons == Buttons::Ok && boxes.last().icon == Icon::None);
    }
    QCOMPARE(store.count(), records);
    QCOMPARE(test::TestEnv::readFile(path), bytes);
}

void tst_filereports::openDialogFilter()
{
    QCOMPARE(qtFilterFromPairs(QStringLiteral("TSV Files|*.tsv")), QStringLiteral("TSV Files (*.tsv)"));
    QString seenFolder, seenFilter;
    const auto previous = setOpenDialogHandler([&](const QString& folder, const QString& filter) {
        seenFolder = folder;
        seenFilter = filter;
        return QString();
    });
    QVERIFY(
        ShowOpenDialog(QStringLiteral("/data"), QStringLiteral("TSV Files|*.tsv"), QStringLiteral("*.tsv")).isEmpty());
    setOpenDialogHandler(previous);
    QCOMPARE(seenFolder, QStringLiteral("/data"));
    QCOMPARE(seenFilter, QStringLiteral("TSV Files (*.tsv)"));
}

QTEST_MAIN(tst_filereports)
#include "tst_filereports.moc"
