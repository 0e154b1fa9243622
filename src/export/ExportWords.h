#pragma once

#include "export/Exporter.h"

#include <QString>
#include <QStringList>

namespace mera {

// What an export came to, in the words the window and the command line both use (lines joined by CR LF).
// Empty for a written file.
QString exportFailureText(ExportStatus status, const QString& target);
// What the user should know of a written export, one text each.
QStringList exportNoteTexts(const ExportNotes& notes);

} // namespace mera
