// Saving when the file system refuses: a read-only file or folder, a disk that fills part way, a kill.
// Whatever happens, the month file on disk is one whole version and nothing of ours is left beside it.
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/SaveVersions.h"
#include "records/TextFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <sys/fsuid.h>
#include <unistd.h>

using namespace mera;

namespace {
constexpr int kRecords = 20000; // about 2 MB, so that a kill often lands inside a save

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs body with file access as the user "nobody", so that folder permissions bind although the tests
// run as root. False when this process cannot change its file-system user.
bool asNobody(const std::function<void()>& body)
{
    if (::geteuid() != 0) {
        body();
        return true;
    }
    constexpr uid_t kNobody = 65534;
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    const bool changed = int(::setfsuid(uid_t(-1))) == int(kNobody);
    if (changed)
        body();
    ::setfsuid(0);
    ::setfsgid(0);
    return changed;
}
} // namespace

class tst_savefaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readOnlyFile();
    void readOnlyFolder();
    void fullDisk_data();
    void fullDisk();
    void killDuringSave();
    void staleSaveFiles_data();
    void staleSaveFiles();

private:
    QByteArray m_a;
    QByteArray m_b;
};

void tst_savefaults::initTestCase()
{
    m_a = test::versionBytes(kRecords, 'A');
    m_b = test::versionBytes(kRecords, 'B');
}

void tst_savefaults::readOnlyFile()
{
    test::TestEnv env;
    const QString path = env.root() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, m_a);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    RecordStore store;
    test::fillVersion(store, 10, 'B');
    QCOMPARE(SaveRecords(store, path), SaveResult::Failed);
    QCOMPARE(test::TestEnv::readFile(path), m_a);
    QCOMPARE(filesIn(env.root()), QStringList{"Hart MI_March_2012.tsv"});
}

void tst_savefaults::readOnlyFolder()
{
    test::TestEnv env;
    const QString folder = env.root() + "/records";
    QDir().mkpath(folder);
    const QString path = folder + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, m_a);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(env.root(), readable | QFileDevice::WriteOwner);
    QFile::setPermissions(folder, readable);
    QFile::setPermissions(path, readable | QFileDevice::WriteOwner | QFileDevice::WriteOther);

    RecordStore store;
    test::fillVersion(store, 10, 'B');
    SaveResult result = SaveResult::Saved;
    bool probeRefused = false;
    const bool ran = asNobody([&] {
        probeRefused = !QFile(folder + "/probe").open(QIODevice::WriteOnly);
        result = SaveRecords(store, path);
    });
    QFile::setPermissions(folder, readable | QFileDevice::WriteOwner);
    if (!ran || !probeRefused)
        QSKIP("this process cannot give up its right to write into a read-only folder (no setfsuid)");
    QCOMPARE(result, SaveResult::Failed);
    QCOMPARE(test::TestEnv::readFile(path), m_a);
    QCOMPARE(filesIn(folder), QStringList{"Hart MI_March_2012.tsv"});
}

void tst_savefaults::fullDisk_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("full from the start") << qint64(0);
    QTest::newRow("full after one block") << qint64(4096);
    QTest::newRow("full one byte short") << qint64(-1);
}

void tst_savefaults::fullDisk()
{
    QFETCH(qint64, room);
    if (room < 0)
        room = m_b.size() - 1;
    test::TestEnv env;
    const QString path = env.root() + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, m_a);
    RecordStore store;
    test::fillVersion(store, kRecords, 'B');

    qint64 written = 0;
    const FileWriter previous = setFileWriter([&](QIODevice& device, const char* data, qint64 size) -> qint64 {
        const qint64 now = std::min(size, room - written);
        if (now > 0 && device.write(data, now) != now)
            return -1;
        written += std::max<qint64>(now, 0);
        return now < size ? -1 : size; // the disk is full
    });
    const SaveResult result = SaveRecords(store, path);
    setFileWriter(previous);

    QCOMPARE(result, SaveResult::Failed);
    QCOMPARE(written, room);
    QCOMPARE(test::TestEnv::readFile(path), m_a);
    QCOMPARE(filesIn(env.root()), QStringList{"Hart MI_March_2012.tsv"});

    // With room again the same save goes through.
    QCOMPARE(SaveRecords(store, path), SaveResult::Saved);
    QCOMPARE(test::TestEnv::readFile(path), m_b);
}

void tst_savefaults::killDuringSave()
{
    test::TestEnv env;
    const QString folder = env.root() + "/records";
    QDir().mkpath(folder);
    const QString path = folder + "/Hart MI_March_2012.tsv";
    test::TestEnv::writeFile(path, m_a);

    int leftBehind = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        child.start(QStringLiteral(MERA_SAVE_DRIVER), {path, QString::number(kRecords)});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
        QVERIFY(child.waitForReadyRead(30000));
        QTest::qWait(int(QRandomGenerator::global()->bounded(120)));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray bytes = test::TestEnv::readFile(path);
        QVERIFY2(bytes == m_a || bytes == m_b, qPrintable(QStringLiteral("round %1: a file of %2 bytes that is "
                                                                         "neither version")
                                                              .arg(round)
                                                              .arg(bytes.size())));
        // What the next start does: our temporary files go, the month file stays as it is.
        leftBehind += removeStaleSaveFiles(folder);
        QCOMPARE(filesIn(folder), QStringList{"Hart MI_March_2012.tsv"});
        QCOMPARE(test::TestEnv::readFile(path), bytes);
    }
    qInfo("%d of 12 kills left a temporary file, removed as at start", leftBehind);
}

void tst_savefaults::staleSaveFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");
    QTest::newRow("month file's") << "Hart MI_March_2012.tsv.aBcDeF" << true;
    QTest::newRow("user file's") << "user.con.QwErTy" << true;
    QTest::newRow("last.con's") << "last.con.abcdef" << true;
    QTest::newRow("in capitals") << "HART MI_MARCH_2012.TSV.ABCDEF" << true;
    QTest::newRow("no name before .tsv") << ".tsv.abcdef" << false;
    QTest::newRow("the month file itself") << "Hart MI_March_2012.tsv" << false;
    QTest::newRow("five letters") << "Hart MI_March_2012.tsv.abcde" << false;
    QTest::newRow("seven letters") << "Hart MI_March_2012.tsv.abcdefg" << false;
    QTest::newRow("digits") << "Hart MI_March_2012.tsv.abc123" << false;
    QTest::newRow("a letter outside ASCII") << "Hart MI_March_2012.tsv.abcdeé" << false;
    QTest::newRow("another user file") << "xuser.con.abcdef" << false;
    QTest::newRow("not a file of ours") << "notes.txt.abcdef" << false;
    QTest::newRow("the database") << "MERADb.mdb" << false;
}

void tst_savefaults::staleSaveFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, ours);
    QCOMPARE(isStaleSaveFileName(name), ours);
    test::TestEnv env;
    test::TestEnv::writeFile(env.root() + '/' + name, "x");
    QCOMPARE(removeStaleSaveFiles(env.root()), ours ? 1 : 0);
    QCOMPARE(QFile::exists(env.root() + '/' + name), !ours);
}

QTEST_GUILESS_MAIN(tst_savefaults)
#include "tst_savefaults.moc"
