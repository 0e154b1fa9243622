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

// Shows the Save dialog for a new file: starts at initialPath (a folder, or a file name in one), the filter as
// for ShowOpenDialog. Returns the full path, or empty text when the user cancels.
QString ShowSaveDialog(const QString& initialPath, const QString& filter);
// Tests answer it as they answer the Open dialog.
OpenDialogHandler setSaveDialogHandler(OpenDialogHandler handler);

// "TSV Files|*.tsv" becomes "TSV Files (*.tsv)"; pairs are joined by ";;".
QString qtFilterFromPairs(const QString& filter);

} // namespace mera
