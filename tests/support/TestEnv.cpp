#include "support/TestEnv.h"

#include "support/AppPaths.h"
#include "support/AppState.h"
#include "support/Clock.h"

#include <QDir>
#include <QFile>

namespace mera::test {

TestEnv::TestEnv(const QDateTime& now)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("lock"));
    AppPaths::setDocumentsDir(documents());
    AppPaths::setProgramDir(programDir());
    AppPaths::setLockDir(m_dir.path() + QStringLiteral("/lock"));
    Clock::setFixed(now);
    app() = AppState{};
}

TestEnv::~TestEnv()
{
    AppPaths::reset();
    Clock::setFixed({});
    app() = AppState{};
}

void TestEnv::installShippedDb() const
{
    for (const char* name : {"MERADb.mdb", "mera-recorder.ini"}) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(QStringLiteral(MERA_RUNTIME_DIR "/") + file, programDir() + QLatin1Char('/') + file))
            qFatal("cannot copy %s into the test's program folder", name);
    }
}

QString TestEnv::makeDataPath()
{
    QDir().mkpath(dataPath());
    app().DataPath = dataPath();
    app().DbPath = dataPath() + QStringLiteral("/MERADb.mdb");
    return dataPath();
}

void TestEnv::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.exists())
        file.setPermissions(file.permissions() | QFileDevice::WriteUser);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QByteArray TestEnv::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace mera::test
