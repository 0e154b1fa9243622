#include "records/Backups.h"

#include "records/MonthFile.h"
#include "records/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace mera {

QString BackupFolder(const QString& dataPath)
{
    return dataPath + QStringLiteral("/Backups");
}

QString BackupPath(const QString& dataPath, const QString& fileName, int version)
{
    return BackupFolder(dataPath) + QLatin1Char('/') + fileName + QLatin1Char('.') + QString::number(version) +
           QStringLiteral(".bak");
}

bool KeepBackup(const QString& dataPath, const QString& filePath)
{
    QByteArray bytes;
    if (!ReadTextFileBytes(filePath, bytes) || !QDir().mkpath(BackupFolder(dataPath)))
        return false;
    const QString name = GetFilenameFromPath(filePath, true);
    QFile::remove(BackupPath(dataPath, name, kBackupVersions));
    for (int version = kBackupVersions - 1; version >= 1; --version) {
        const QString from = BackupPath(dataPath, name, version);
        if (QFile::exists(from))
            QFile::rename(from, BackupPath(dataPath, name, version + 1));
    }
    QSaveFile copy(BackupPath(dataPath, name, 1));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
        copy.cancelWriting();
        return false;
    }
    return copy.commit();
}

} // namespace mera
