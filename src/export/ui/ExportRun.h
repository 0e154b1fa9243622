#pragma once

#include "library/RecordLibrary.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace mera {

class RecordStore;

// File > Export: asks what to export (ExportDialog), reads month files as Open does (with its words for a
// damaged file), writes the export and tells the user how it went. grid: the records the window holds.
void runExport(const RecordStore& grid, const QString& dataFolder, QWidget* parent);
// The same from My Records: the records it shows are offered first. shown gives them when asked: the
// library may be read again (a save, a file brought in) while the question is open, and the records
// exported are those the page shows once it is answered.
void runLibraryExport(const RecordLibrary& library, const std::function<std::vector<RecordRef>()>& shown,
                      const QString& dataFolder, QWidget* parent);

} // namespace mera
