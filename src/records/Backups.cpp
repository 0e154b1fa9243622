#include "records/Backups.h"

#include "records/MonthFile.h"
#include "records/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

bool keepBackup(const QString& dataPath, const QString& filePath)
{
    QByteArray bytes;
    if (!readTextFileBytes(filePath, bytes) || !QDir().mkpath(backupFolder(dataPath)))
        return false;
    const QString name = GetFilenameFromPath(filePath, true);
    QFile::remove(backupPath(dataPath, name, kBackupVersions));
    for (int version = kBackupVersions - 1; version >= 1; --version) {
        const QString from = backupPath(dataPath, name, version);
        if (QFile::exists(from))
            QFile::rename(from, backupPath(dataPath, name, version + 1));
    }
    QSaveFile copy(backupPath(dataPath, name, 1));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
        copy.cancelWriting();
        return false;
    }
    return copy.commit();
}

} // namespace mera
