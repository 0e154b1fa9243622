#include "support/Platform.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <QDir>
#else
#include <unistd.h>
#endif

namespace mera {

int platformCode(int platformId, int majorVersion, int minorVersion)
{
    if (platformId == 1) {
        if (minorVersion == 0)
            return 95;
        if (minorVersion == 10)
            return 98;
        return kPlatformUnknown;
    }
    if (platformId == 2 && majorVersion >= 3 && majorVersion <= 6)
        return majorVersion;
    return kPlatformUnknown;
}

int GetPlatform()
{
#ifdef Q_OS_WIN
    // Every Windows this program can run on is NT-based; newer ones also keep their documents in Documents.
    const int major = QOperatingSystemVersion::current().majorVersion();
    const int code = platformCode(2, major, QOperatingSystemVersion::current().minorVersion());
    return code == kPlatformUnknown ? kPlatformDesktop : code;
#else
    return kPlatformDesktop;
#endif
}

QString accountKey()
{
#ifdef Q_OS_WIN
    // Each Windows account has a profile folder of its own.
    return QDir::home().dirName();
#else
    return QString::number(::getuid());
#endif
}

QString platformName()
{
    const QString name = QSysInfo::prettyProductName();
    if (!name.isEmpty() && name != QStringLiteral("unknown"))
        return name;
    return QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion();
}

} // namespace mera
