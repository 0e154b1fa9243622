#include "support/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace mera {

namespace {
struct Overrides {
    QString documents;
    QString program;
    QString lock;
};
Overrides& overrides()
{
    static Overrides o;
    return o;
}
} // namespace

QString AppPaths::documentsDir()
{
    if (!overrides().documents.isEmpty())
        return overrides().documents;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || QDir::cleanPath(docs) == QDir::homePath()) {
        // Some minimal accounts report the home folder itself; keep our files out of its root.
        const QString home = QDir::homePath();
        docs = home.isEmpty() ? QString() : home + QStringLiteral("/Documents");
    }
    return QDir::cleanPath(docs);
}

QString AppPaths::programDir()
{
    if (!overrides().program.isEmpty())
        return overrides().program;
    return programDirFor(QCoreApplication::applicationDirPath());
}

QString AppPaths::programDirFor(const QString& executableDir)
{
    // The build lays the settings file beside the program; an installed program finds its files in
    // the package's data folder, reached from its own folder, never from the current one.
    if (QFileInfo::exists(executableDir + QStringLiteral("/mera-recorder.ini")))
        return executableDir;
    const QString installed = QDir::cleanPath(executableDir + QStringLiteral("/" MERA_DATA_FROM_BINDIR));
    return QFileInfo::exists(installed) ? installed : executableDir;
}

QString AppPaths::lockDir()
{
    if (!overrides().lock.isEmpty())
        return overrides().lock;
    // The runtime folder belongs to the account alone. Without one, never the shared temporary folder
    // (another account could take the name first): a folder in the account's own cache, else its data.
#ifdef Q_OS_UNIX
    const bool haveRuntime = !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
#else
    const bool haveRuntime = true;
#endif
    if (haveRuntime) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    for (const auto location : {QStandardPaths::GenericCacheLocation, QStandardPaths::GenericDataLocation}) {
        const QString own = QStandardPaths::writableLocation(location);
        if (!own.isEmpty())
            return own + QStringLiteral("/mera-recorder");
    }
    return QDir::homePath() + QStringLiteral("/.mera-recorder");
}

void AppPaths::setDocumentsDir(const QString& dir)
{
    overrides().documents = dir;
}

void AppPaths::setProgramDir(const QString& dir)
{
    overrides().program = dir;
}

void AppPaths::setLockDir(const QString& dir)
{
    overrides().lock = dir;
}

void AppPaths::reset()
{
    overrides() = {};
}

} // namespace mera
