#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace mera {

// Reads the whole file as Windows-1252 text. False, with text empty, when it does not exist;
// false when it cannot be read.
bool ReadTextFile(const QString& fName, QString& text);
// The same, undecoded: the file's bytes as they are.
bool readTextFileBytes(const QString& fName, QByteArray& bytes);

// Writes text and a CR LF: replace=true swaps in a complete new file (a crash never leaves half a
// file), replace=false appends. One attempt: false when the file could not be written, and then it is
// as it was; the window decides whether to ask for another try.
bool WriteTextFile(const QString& text, const QString& fName, bool replace);
// The same for text already in Windows-1252 (large files skip a second conversion).
bool writeEncodedTextFile(QByteArray bytes, const QString& fName, bool replace);

} // namespace mera
