#pragma once

#include <QByteArray>
#include <QString>

namespace mera {

// Windows-1252, the code page of the files the society reads. A character the code page cannot
// hold becomes its plain letter (accents and strokes dropped: "ő" and "Ł" give "o" and "L") or "?", never a
// stray control byte.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

} // namespace mera
