#include "main/Startup.h"

#include "support/AppPaths.h"
#include "support/AppState.h"
#include "support/Platform.h"

#include <QDir>
#include <QLockFile>

namespace mera {

SingleInstance::SingleInstance()
    : m_lock(std::make_unique<QLockFile>(lockPath()))
{
    // Zero stale time: a lock counts as stale only when its process is gone, never by age.
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockPath()
{
    // Keyed to the account itself: an unset or shared USER must not let accounts block each other.
    return AppPaths::lockDir() + QStringLiteral("/mera-recorder-") + accountKey() + QStringLiteral(".lock");
}

QString GetDataPath(int platform, const QString& documentsDir)
{
    if (platform == 95 || platform == 98)
        return QStringLiteral("C:/My Documents/MERA DB Records");
    const bool usesDocuments = (platform >= 3 && platform <= 6) || platform == kPlatformDesktop;
    if (!usesDocuments || documentsDir.isEmpty())
        return {};
    QString path = QDir::cleanPath(documentsDir);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("MERA DB Records");
}

FolderCaption dataFolderCaption(const QString& dataPath)
{
    const QString shown = QDir::toNativeSeparators(dataPath);
    if (shown.size() < 29)
        return {shown + QDir::separator(), QString()};
    return {shown.left(10) + QStringLiteral("........") + shown.right(10), shown};
}

QStringList monthsUpTo(int lastMonth)
{
    return MonthNames().mid(0, qBound(0, lastMonth, 12));
}

} // namespace mera
