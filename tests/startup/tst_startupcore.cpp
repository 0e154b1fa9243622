#include "main/Startup.h"
#include "records/TextFile.h"
#include "support/AppPaths.h"
#include "support/AppState.h"
#include "support/FileHelpers.h"
#include "support/Platform.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace mera;

class tst_startupcore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderCaption_data();
    void folderCaption();
    void dataPathByPlatform();
    void platformCodes_data();
    void platformCodes();
    void fileOrFolderExists();
    void stripNull();
    void secondCopyRefused();
    void lockOfKilledCopyIsTakenOver();
    void lockKeyedToTheAccount();
    void lockFolderIsTheAccountsOwn();
    void lockNotMadeThroughOthersFiles_data();
    void lockNotMadeThroughOthersFiles();
    void writeTextFileOnce();
};

void tst_startupcore::folderCaption_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    const QString path28 = QStringLiteral("/home/ab/Docs/MERA DB Records");
    QCOMPARE(path28.size(), 29);
    QTest::newRow("28 shown whole") << path28.left(28) << path28.left(28) + QDir::separator() << QString();
    QTest::newRow("29 shortened") << path28 << QStringLiteral("/home/ab/D........DB Records") << path28;
}

void tst_startupcore::folderCaption()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    const FolderCaption shown = dataFolderCaption(path);
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.toolTip, toolTip);
}

void tst_startupcore::dataPathByPlatform()
{
    QCOMPARE(GetDataPath(kPlatformDesktop, QStringLiteral("/home/x/Documents")),
             QStringLiteral("/home/x/Documents/MERA DB Records"));
    QCOMPARE(GetDataPath(5, QStringLiteral("/home/x/Documents/")), QStringLiteral("/home/x/Documents/MERA DB Records"));
    QCOMPARE(GetDataPath(98, QStringLiteral("/ignored")), QStringLiteral("C:/My Documents/MERA DB Records"));
    QVERIFY(GetDataPath(kPlatformUnknown, QStringLiteral("/home/x/Documents")).isEmpty());
    QVERIFY(GetDataPath(kPlatformDesktop, QString()).isEmpty());
}

void tst_startupcore::platformCodes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("code");
    QTest::newRow("95") << 1 << 4 << 0 << 95;
    QTest::newRow("98") << 1 << 4 << 10 << 98;
    QTest::newRow("Me") << 1 << 4 << 90 << 0;
    QTest::newRow("NT 4") << 2 << 4 << 0 << 4;
    QTest::newRow("XP") << 2 << 5 << 1 << 5;
    QTest::newRow("7") << 2 << 6 << 1 << 6;
    QTest::newRow("10") << 2 << 10 << 0 << 0;
    QTest::newRow("other id") << 3 << 6 << 0 << 0;
}

void tst_startupcore::platformCodes()
{
    QFETCH(int, id);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, code);
    QCOMPARE(platformCode(id, major, minor), code);
}

void tst_startupcore::fileOrFolderExists()
{
    test::TestEnv env;
    const QString dir = env.makeDataPath();
    test::TestEnv::writeFile(dir + "/Hart MI_March_2012.tsv", "x");
    QVERIFY(FileOrFolderExists(dir + "/Hart MI_March_2012.tsv", {}));
    QVERIFY(FileOrFolderExists(dir + "/hart mi_MARCH_2012.TSV", {}));
    QVERIFY(FileOrFolderExists(QString(dir).replace('/', '\\') + "\\Hart MI_March_2012.tsv", {}));
    QVERIFY(!FileOrFolderExists(dir + "/Hart MI_April_2012.tsv", {}));
    QCOMPARE(foundFilePath(dir + "/hart mi_MARCH_2012.TSV"), dir + "/Hart MI_March_2012.tsv");
    QVERIFY(foundFilePath(dir + "/Hart MI_April_2012.tsv").isEmpty());
    QVERIFY(!FileOrFolderExists(dir + "/nofolder/Hart MI_March_2012.tsv", {}));
    QVERIFY(FileOrFolderExists({}, dir));
    QVERIFY(FileOrFolderExists({}, dir + "/"));
    QVERIFY(!FileOrFolderExists({}, dir + "/missing"));
    QVERIFY(!FileOrFolderExists({}, {}));
    // Both given: only the file counts.
    QVERIFY(!FileOrFolderExists(dir + "/missing.tsv", dir));
}

void tst_startupcore::stripNull()
{
    QCOMPARE(StripNull(QStringLiteral("abc")), QStringLiteral("abc"));
    QCOMPARE(StripNull(QString::fromUtf16(u"ab\0cd", 5)), QStringLiteral("ab"));
}

void tst_startupcore::secondCopyRefused()
{
    test::TestEnv env;
    SingleInstance first;
    QVERIFY(first.acquired());
    SingleInstance second;
    QVERIFY(!second.acquired());
    QVERIFY(first.acquired());
}

void tst_startupcore::lockOfKilledCopyIsTakenOver()
{
    test::TestEnv env;
    // A lock whose process has gone, as a killed copy leaves it.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    test::TestEnv::writeFile(SingleInstance::lockPath(), QByteArray::number(deadPid) + "\nmera-recorder\n" +
                                                             QSysInfo::machineHostName().toUtf8() + "\n");
    SingleInstance next;
    QVERIFY(next.acquired());
}

void tst_startupcore::lockKeyedToTheAccount()
{
    // Not the test's lock folder: where the program itself keeps the lock.
    AppPaths::reset();
    const QByteArray user = qgetenv("USER");
    qputenv("USER", "observer-a");
    const QString a = SingleInstance::lockPath();
    qunsetenv("USER");
    const QString unset = SingleInstance::lockPath();
    qputenv("USER", "observer-b");
    const QString b = SingleInstance::lockPath();
    qputenv("USER", user);
    QCOMPARE(unset, a);
    QCOMPARE(b, a);
    QCOMPARE(QFileInfo(a).fileName(), QStringLiteral("mera-recorder-%1.lock").arg(::getuid()));
}

void tst_startupcore::lockFolderIsTheAccountsOwn()
{
    // Without a runtime folder the lock goes to the account's own cache, never the shared temporary folder.
    AppPaths::reset();
    QTemporaryDir home;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path() + "/cache"));
    const QString dir = AppPaths::lockDir();
    {
        SingleInstance only;
        QVERIFY(only.acquired());
        QVERIFY(!only.cannotLock());
    }
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    if (cache.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cache);
    QCOMPARE(dir, home.path() + "/cache/mera-recorder");
    QVERIFY(!dir.startsWith(QDir::tempPath() + "/runtime-"));
    QFileInfo made(dir);
    QVERIFY(made.isDir());
    QCOMPARE(made.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

void tst_startupcore::lockNotMadeThroughOthersFiles_data()
{
    QTest::addColumn<QString>("trap");
    QTest::newRow("a link where the lock goes") << "link";
    QTest::newRow("a folder others can write to") << "shared folder";
    QTest::newRow("a link for the folder") << "folder link";
}

void tst_startupcore::lockNotMadeThroughOthersFiles()
{
    QFETCH(QString, trap);
    test::TestEnv env;
    const QString target = env.root() + "/someone-elses-file";
    if (trap == "link") {
        QVERIFY(QFile::link(target, SingleInstance::lockPath()));
    } else if (trap == "shared folder") {
        QVERIFY(QFile::setPermissions(AppPaths::lockDir(), QFileDevice::Permissions(0x7777)));
    } else {
        QVERIFY(QDir().mkpath(env.root() + "/elsewhere"));
        AppPaths::setLockDir(env.root() + "/linked");
        QVERIFY(QFile::link(env.root() + "/elsewhere", AppPaths::lockDir()));
    }
    SingleInstance instance;
    QVERIFY(!instance.acquired());
    QVERIFY(instance.cannotLock());
    QVERIFY(!QFile::exists(target));
    QVERIFY(QDir(env.root() + "/elsewhere").isEmpty());
}

void tst_startupcore::writeTextFileOnce()
{
    test::TestEnv env;
    const QString dir = env.makeDataPath();
    const QString target = dir + "/last.con";
    test::TestEnv::writeFile(target, "old\r\n");
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    QVERIFY(!WriteTextFile(QStringLiteral("new"), target, true));
    QCOMPARE(test::TestEnv::readFile(target), QByteArray("old\r\n"));

    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(WriteTextFile(QStringLiteral("new"), target, true));
    QVERIFY(WriteTextFile(QStringLiteral("more"), target, false));
    QCOMPARE(test::TestEnv::readFile(target), QByteArray("new\r\nmore\r\n"));
}

QTEST_GUILESS_MAIN(tst_startupcore)
#include "tst_startupcore.moc"
