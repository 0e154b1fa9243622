#include "export/ui/ExportRun.h"

#include "export/DatasetSettings.h"
#include "export/ExportWords.h"
#include "export/Exporter.h"
#include "export/SensitiveSpecies.h"
#include "export/ui/ExportDialog.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/Reports.h"
#include "support/ui/MessageBox.h"

#include <QDir>

#include <memory>
#include <vector>

namespace mera {

namespace {
const QString kTitle = QStringLiteral("Export Records");
} // namespace

void runExport(const RecordStore& grid, const QString& dataFolder, QWidget* parent)
{
    const DatasetInfo saved = readDatasetInfo(dataFolder);
    const std::optional<ExportRequest> request = ExportDialog::ask(grid.count(), saved, dataFolder, parent);
    if (!request)
        return;
    if (request->format == ExportFormat::DarwinCore && request->dataset != saved)
        writeDatasetInfo(dataFolder, request->dataset);

    std::vector<std::unique_ptr<RecordStore>> files;
    std::vector<ExportSource> sources;
    const auto load = [&](const QString& path) -> const RecordStore* {
        auto store = std::make_unique<RecordStore>();
        if (!LoadRecordFile(*store, path))
            return nullptr;
        files.push_back(std::move(store));
        return files.back().get();
    };
    switch (request->records) {
    case ExportRequest::Records::Grid:
        sources.push_back({&grid.rows(), {}, true});
        break;
    case ExportRequest::Records::MonthFile:
        if (const RecordStore* store = load(request->monthFile))
            sources.push_back({&store->rows(), {}, true});
        else
            return;
        break;
    case ExportRequest::Records::DateRange:
        for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
            if (const RecordStore* store = load(dataFolder + QLatin1Char('/') + name))
                sources.push_back(recordsInRange(store->rows(), request->from, request->to));
        }
        break;
    }

    SensitiveSpecies sensitive;
    sensitive.load(SensitiveSpecies::defaultFile());
    const ExportResult result = exportRecords(sources, request->format, request->dataset, &sensitive, request->target);
    if (result.status != ExportStatus::Written) {
        MsgBox(exportFailureText(result.status, request->target), Buttons::Ok, kTitle);
        return;
    }
    QStringList lines{QString::number(result.notes.records) + QStringLiteral(" Record(s) Exported to ") +
                      GetFilenameFromPath(request->target, true)};
    lines += exportNoteTexts(result.notes);
    MsgBox(lines.join(QStringLiteral("\r\n\r\n")), Buttons::Ok, kTitle);
}

} // namespace mera
