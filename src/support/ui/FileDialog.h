#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace mera {

// Shows the Open dialog for a record file: starts in initialFolder, the filter is "Name|pattern|…",
// the chosen file must exist. Returns the full path, or empty text when the user cancels.
QString ShowOpenDialog(const QString& initialFolder, const QString& filter, const QString& defaultExtension);

// Tests answer the dialog instead of a person: the handler gets the folder and the Qt filter text.
using OpenDialogHandler = std::function<QString(const QString& folder, const QString& qtFilter)>;
OpenDialogHandler setOpenDialogHandler(OpenDialogHandler handler);

// Shows the Save dialog for a file the program writes (a list saved as CSV): starts at suggestedPath, asks
// before replacing a file. Returns the full path, or empty text when the user cancels.
QString ShowSaveDialog(const QString& suggestedPath, const QString& filter);
// Tests answer it instead of a person: the handler gets the suggested path and the Qt filter text.
using SaveDialogHandler = std::function<QString(const QString& suggestedPath, const QString& qtFilter)>;
SaveDialogHandler setSaveDialogHandler(SaveDialogHandler handler);

// "TSV Files|*.tsv" becomes "TSV Files (*.tsv)"; pairs are joined by ";;".
QString qtFilterFromPairs(const QString& filter);

} // namespace mera
