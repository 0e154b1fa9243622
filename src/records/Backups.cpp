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

namespace {
bool sameBytes(const QString& a, const QString& b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    QByteArray first, second;
    return readTextFileBytes(a, first) && readTextFileBytes(b, second) && first == second;
}
} // namespace

bool keepBackup(const QString& dataPath, const QString& filePath)
{
    QByteArray bytes;
    if (!readTextFileBytes(filePath, bytes) || !QDir().mkpath(backupFolder(dataPath)))
        return false;
    const QString name = GetFilenameFromPath(filePath, true);
    if (QFile::exists(backupPath(dataPath, name, 0)))
        commitBackup(dataPath, name);
    QSaveFile copy(backupPath(dataPath, name, 0));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
        copy.cancelWriting();
        return false;
    }
    return copy.commit();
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
