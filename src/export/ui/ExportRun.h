#pragma once

#include <QString>

class QWidget;

namespace mera {

class RecordStore;

// File > Export: asks what to export (ExportDialog), reads month files as Open does (with its words for a
// damaged file), writes the export and tells the user how it went. grid: the records the window holds.
void runExport(const RecordStore& grid, const QString& dataFolder, QWidget* parent);

} // namespace mera
