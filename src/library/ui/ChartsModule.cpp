#include "library/ui/ChartsModule.h"

#include "support/RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

// Kept loaded: its views live as long as their windows.
Loaded load()
{
    Loaded loaded;
    RuntimeLibrary library(chartsModulePath());
    const ChartsModule* (*entry)() = nullptr;
    library.resolve(entry, "meraChartsModule");
    if (!library.error().isEmpty()) {
        loaded.why = library.error();
        return loaded;
    }
    const ChartsModule* module = entry();
    if (!module || module->version != ChartsModule::kVersion) {
        loaded.why = QStringLiteral("%1 is of another version").arg(chartsModulePath());
        return loaded;
    }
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
    static const Loaded loaded = load();
    if (why)
        *why = loaded.why;
    return loaded.module;
}

} // namespace mera
