#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/TextFile.h"
#include "records/ui/Reports.h"
#include "support/TestEnv.h"
#include "support/ui/FileDialog.h"
#include "support/ui/ScriptedMessages.h"

#include <QFile>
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
