#pragma once

#include "export/ExportFormat.h"

#include <QString>

namespace mera {

// The Darwin Core data set details are set once and kept in "export.con" in the data folder: three lines,
// the data set's name, its licence and its rights holder.
QString datasetSettingsFile(const QString& dataFolder);
// Empty details when the file is missing or unreadable.
DatasetInfo readDatasetInfo(const QString& dataFolder);
bool writeDatasetInfo(const QString& dataFolder, const DatasetInfo& info);

} // namespace mera
