#include "records/Backups.h"

#include "records/MonthFile.h"
#include "records/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace mera {

QString backupFolder(const QString& dataPath)
{
    return dataPath + QStringLiteral("/Backups");
}

QString backupPath(const QString& dataPath, const QString& fileName, int version)
{
    return backupFolder(dataPath) + QLatin1Char('/') + fileName + QLatin1Char('.') + QString::number(version) +
           QStringLiteral(".bak");
}

namespace {
std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

bool hardLink(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(from), fsPath(to), error);
    return !error;
}

BackupLinker& currentLinker()
{
    static BackupLinker linker = hardLink;
    return linker;
}

bool sameInode(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(fsPath(a), fsPath(b), error) && !error;
}

// Read a piece at a time and stopped at the first difference: a save with a change seldom reads far.
bool sameBytes(const QString& a, const QString& b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    if (sameInode(a, b))
        return true;
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kPiece = 1 << 20;
    QByteArray left(kPiece, Qt::Uninitialized), right(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = first.read(left.data(), kPiece);
        if (got < 0 || second.read(right.data(), kPiece) != got)
            return false;
        if (got == 0)
            return true;
        if (std::memcmp(left.constData(), right.constData(), size_t(got)) != 0)
            return false;
    }
}

bool copyFile(const QString& from, const QString& to)
{
    QByteArray bytes;
    if (!readTextFileBytes(from, bytes))
        return false;
    QSaveFile copy(to);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
        copy.cancelWriting();
        return false;
    }
    return copy.commit();
}
} // namespace

BackupLinker setBackupLinker(BackupLinker linker)
{
    BackupLinker previous = currentLinker();
    currentLinker() = linker ? linker : hardLink;
    return previous;
}

bool keepBackup(const QString& dataPath, const QString& filePath)
{
    if (!QFileInfo(filePath).isFile() || !QDir().mkpath(backupFolder(dataPath)))
        return false;
    const QString name = GetFilenameFromPath(filePath, true);
    const QString pending = backupPath(dataPath, name, 0);
    if (QFile::exists(pending))
        commitBackup(dataPath, name);
    // A save replaces the file by a rename, so a second name on the old one keeps its bytes at no cost. A file
    // system without hard links gets a copy, and so does a symbolic link (a link to it would follow the file
    // the save rewrites).
    QFile::remove(pending);
    const bool linked = !QFileInfo(filePath).isSymLink() && currentLinker()(filePath, pending);
    return linked || copyFile(filePath, pending);
}

void commitBackup(const QString& dataPath, const QString& fileName)
{
    const QString pending = backupPath(dataPath, fileName, 0);
    if (!QFile::exists(pending))
        return;
    if (sameBytes(pending, backupPath(dataPath, fileName, 1))) {
        QFile::remove(pending);
        return;
    }
    // Each step is a rename of one version to a free place, oldest first: a kill part way leaves a gap, not a
    // lost version.
    QFile::remove(backupPath(dataPath, fileName, kBackupVersions));
    for (int version = kBackupVersions - 1; version >= 0; --version) {
        const QString from = backupPath(dataPath, fileName, version);
        if (QFile::exists(from))
            QFile::rename(from, backupPath(dataPath, fileName, version + 1));
    }
}

void dropBackup(const QString& dataPath, const QString& fileName)
{
    QFile::remove(backupPath(dataPath, fileName, 0));
}

} // namespace mera
