#pragma once

#include <QString>

namespace mera {

// Before a month file is replaced, its old content is kept in a folder of the data folder, a few
// versions a file. The copies' names end in ".bak", so no file list of month files shows them.
inline constexpr int kBackupVersions = 5;

QString backupFolder(const QString& dataPath);
// "<folder>/Hart MI_March_2012.tsv.1.bak" is the newest version, ".5.bak" the oldest.
QString backupPath(const QString& dataPath, const QString& fileName, int version);

// Copies filePath into the backup folder as version 1, moving the older versions on and dropping the
// oldest. False when no copy could be made; the file itself is never touched.
bool keepBackup(const QString& dataPath, const QString& filePath);

} // namespace mera
