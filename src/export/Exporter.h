#pragma once

#include "export/ExportFormat.h"
#include "export/ExportLayout.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace mera {

class RecordRows;
class SensitiveSpecies;

// Records to export: some rows of one set (all of them when rows is empty and all is set).
struct ExportSource {
    const RecordRows* records = nullptr;
    std::vector<int> rows;
    bool all = true;
    std::shared_ptr<const RecordRows> kept{}; // records made for the export alone, which records points at
};
// The rows of the set whose dates lie from from to to (either may be left invalid: no bound). A record whose
// date cannot be read lies in no range.
ExportSource recordsInRange(const RecordRows& records, const QDate& from, const QDate& to);

enum class ExportStatus {
    Written,
    NoRecords,    // nothing to export: no file is written
    CannotCreate, // the target cannot be created: a read-only file or folder, or no such folder
    WriteFailed,  // a write failed part way (a full disk): the target is as it was
    InUse,        // the new file could not take the target's place (held by another program)
    NoWorkbookLibrary, // libxlsxwriter could not be loaded: no workbook is written
};

struct ExportResult {
    ExportStatus status = ExportStatus::NoRecords;
    ExportNotes notes;
};

// Writes the records to target in the format: a new file replaces the target whole, or the target is left as it
// was; a failed export never leaves part of a file under the target's name.
ExportResult exportRecords(const std::vector<ExportSource>& sources, ExportFormat format, const DatasetInfo& dataset,
                           const SensitiveSpecies* sensitive, const QString& target);
// The same, CSV built in chunks of chunkRows records (two threads share them): the file is the same whatever the
// size.
ExportResult exportRecords(const std::vector<ExportSource>& sources, ExportFormat format, const DatasetInfo& dataset,
                           const SensitiveSpecies* sensitive, const QString& target, int chunkRows);

} // namespace mera
