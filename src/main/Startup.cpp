#include "main/Startup.h"

#include "support/AppPaths.h"
#include "support/AppState.h"
#include "support/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mera {

#ifdef Q_OS_UNIX
// A lock the system holds on the file for this process (the same lock a QLockFile of an older copy
// takes beside its own file): it goes with the process however it ends, so a killed copy leaves nothing
// to judge stale, and taking it writes nothing that must reach the disk before the first window shows.
// The file stays: removing it while another copy opens it would let two copies lock different files.
namespace {
// The lock's folder, made for this account alone when missing; false unless it is a real folder (not a
// link) that this account owns and no other can write to.
bool ownFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    QDir().mkpath(QFileInfo(folder).path());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

SingleInstance::SingleInstance()
{
    if (!ownFolder(AppPaths::lockDir())) {
        m_cannotLock = true;
        return;
    }
    // Never through a link: one placed there must not make us open (or create) another file.
    m_fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    m_cannotLock = m_fd < 0;
    m_acquired = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
#else
SingleInstance::SingleInstance()
    : m_lock(std::make_unique<QLockFile>(lockPath()))
{
    // Zero stale time: a lock counts as stale only when its process is gone, never by age.
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
    m_cannotLock = !m_acquired && m_lock->error() != QLockFile::LockFailedError;
}

SingleInstance::~SingleInstance() = default;
#endif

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
