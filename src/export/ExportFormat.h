#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mera {

enum class ExportFormat {
    Xlsx,       // the fourteen fields in an Excel workbook
    Csv,        // the fourteen fields, UTF-8 CSV
    DarwinCore, // the national atlas's occurrence upload layout, UTF-8 CSV
    BirdTrack,  // the bird survey's bulk-upload layout, an Excel workbook
};

// The name on the command line: "xlsx", "csv", "dwc", "birdtrack".
std::optional<ExportFormat> exportFormatNamed(QStringView name);
QString exportFormatName(ExportFormat format);
// The words the export window lists.
QString exportFormatTitle(ExportFormat format);
// ".xlsx" or ".csv".
QString exportFormatExtension(ExportFormat format);
bool exportsWorkbook(ExportFormat format);

// What the Darwin Core export says of the data set as a whole; the user sets it once.
struct DatasetInfo {
    QString datasetName;
    QString license; // CC0, CC-BY, CC-BY-NC or OGL
    QString rightsHolder;
    bool operator==(const DatasetInfo&) const = default;
};
// The licences the atlas takes.
QStringList datasetLicences();

} // namespace mera
