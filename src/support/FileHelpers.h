#pragma once

#include <QString>

namespace mera {

// Lines of the program's text files and of its boxes are joined by CR LF.
inline const QString kCrLf = QStringLiteral("\r\n");

// True when the file (or, with an empty file path, the folder) exists. The name is matched without
// regard to case, as on the machines the program was first written for. Both "\" and "/" separate.
bool FileOrFolderExists(const QString& filePath, const QString& folderPath);

// The file as it is named on disk: filePath itself when that exists, else the one entry of its folder
// whose name matches ignoring case; empty when there is none. Opening or removing by filePath would miss
// a file found only by the case-blind match.
QString foundFilePath(const QString& filePath);

// The text up to its first NUL character.
QString StripNull(const QString& text);

} // namespace mera
