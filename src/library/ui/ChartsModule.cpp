#include "library/ui/ChartsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <mutex>

namespace mera {

namespace {

const QString kFileName = QStringLiteral("libmera-charts.so");

QString& moduleDirOverride()
{
    static QString dir;
    return dir;
}

struct Loaded {
    const ChartsModule* module = nullptr;
    QString why;
};

Loaded load()
{
    Loaded loaded;
    QLibrary library(chartsModulePath());
    using Entry = const ChartsModule* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve("meraChartsModule"));
    if (!entry) {
        loaded.why = library.errorString();
        return loaded;
    }
    const ChartsModule* module = entry();
    if (!module || module->version != ChartsModule::kVersion) {
        loaded.why = QStringLiteral("%1 is of another version").arg(library.fileName());
        return loaded;
    }
    // Kept loaded: its views live as long as their windows.
    loaded.module = module;
    return loaded;
}

} // namespace

QString chartsModulePath()
{
    if (!moduleDirOverride().isEmpty())
        return moduleDirOverride() + QLatin1Char('/') + kFileName;
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString beside = programDir + QLatin1Char('/') + kFileName;
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(programDir + QStringLiteral("/" MERA_MODULES_FROM_BINDIR "/") + kFileName);
}

void setChartsModuleDir(const QString& dir)
{
    moduleDirOverride() = dir;
}

const ChartsModule* chartsModule(QString* why)
{
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (why)
        *why = loaded.why;
    return loaded.module;
}

} // namespace mera
