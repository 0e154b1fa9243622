#pragma once

#include "library/RecordLibrary.h"

#include <QString>

#include <vector>

class QWidget;

namespace mera {

class RecordStore;

// File > Export: asks what to export (ExportDialog), reads month files as Open does (with its words for a
// damaged file), writes the export and tells the user how it went. grid: the records the window holds.
void runExport(const RecordStore& grid, const QString& dataFolder, QWidget* parent);
// The same from My Records: the records it shows are offered first.
void runLibraryExport(const RecordLibrary& library, const std::vector<RecordRef>& shown, const QString& dataFolder,
                      QWidget* parent);

} // namespace mera
