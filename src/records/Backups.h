#pragma once

#include <QString>

namespace mera {

// Before a month file is replaced, its old content is kept in a folder of the data folder, a few
// versions a file. The copies' names end in ".bak", so no file list of month files shows them.
inline constexpr int kBackupVersions = 5;

QString backupFolder(const QString& dataPath);
// "<folder>/Hart MI_March_2012.tsv.1.bak" is the newest version, ".5.bak" the oldest; ".0.bak" is the copy
// of a replacement under way.
QString backupPath(const QString& dataPath, const QString& fileName, int version);

// Keeps filePath in the backup folder as the pending version 0, before the file is replaced: a hard link where
// the file system has them, else a copy. A pending version left by a save that did not finish is taken in
// first. False when no version could be kept; the file itself is never touched.
// How keepBackup puts a second name on a file (a hard link); false when it cannot. Tests stand in for a file
// system without links. Returns the one it replaces; null puts the hard link back.
using BackupLinker = bool (*)(const QString& from, const QString& to);
BackupLinker setBackupLinker(BackupLinker linker);

bool keepBackup(const QString& dataPath, const QString& filePath);
// The file was replaced: the pending version becomes version 1, the older ones move on and the oldest goes.
// A pending version with the same bytes as version 1 is dropped instead, so the versions stay distinct.
void commitBackup(const QString& dataPath, const QString& fileName);
// The replacement failed: the pending version goes and the versions stay as they were.
void dropBackup(const QString& dataPath, const QString& fileName);

} // namespace mera
