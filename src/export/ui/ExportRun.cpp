#include "export/ui/ExportRun.h"

#include "export/DatasetSettings.h"
#include "export/ExportWords.h"
#include "export/Exporter.h"
#include "export/LibraryExport.h"
#include "export/SensitiveSpecies.h"
#include "export/ui/ExportDialog.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "library/RecordSearch.h"
#include "records/ui/Reports.h"
#include "support/ui/MessageBox.h"

#include <QDir>

#include <functional>
#include <memory>
#include <vector>

namespace mera {

namespace {

// Asks, reads and writes; held gives the sources of the records the caller holds.
void exportAsked(int heldCount, const QString& heldWords, const std::function<std::vector<ExportSource>()>& held,
                 const QString& dataFolder, QWidget* parent)
{
    const DatasetInfo saved = readDatasetInfo(dataFolder);
    const std::optional<ExportRequest> request =
        ExportDialog::ask(heldCount, saved, dataFolder, parent, heldWords);
    if (!request)
        return;
    if (request->format == ExportFormat::DarwinCore && request->dataset != saved)
        writeDatasetInfo(dataFolder, request->dataset);

    std::vector<std::unique_ptr<RecordStore>> files;
    std::vector<ExportSource> sources;
    RecordLibrary library;
    const auto load = [&](const QString& path) -> const RecordStore* {
        auto store = std::make_unique<RecordStore>();
        if (!LoadRecordFile(*store, path))
            return nullptr;
        files.push_back(std::move(store));
        return files.back().get();
    };
    switch (request->records) {
    case ExportRequest::Records::Grid:
        sources = held();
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
    case ExportRequest::Records::Search:
        // The month files as My Records reads them.
        library.load(dataFolder);
        sources = librarySources(library, searchRecords(library, request->search));
        break;
    }

    SensitiveSpecies sensitive;
    sensitive.load(SensitiveSpecies::defaultFile());
    const ExportResult result = exportRecords(sources, request->format, request->dataset, &sensitive, request->target);
    if (result.status != ExportStatus::Written) {
        MsgBox(exportFailureText(result.status, request->target), Buttons::Ok, ExportDialog::title());
        return;
    }
    QStringList lines{QString::number(result.notes.records) + QStringLiteral(" Record(s) Exported to ") +
                      GetFilenameFromPath(request->target, true)};
    lines += exportNoteTexts(result.notes);
    MsgBox(lines.join(QStringLiteral("\r\n\r\n")), Buttons::Ok, ExportDialog::title());
}

} // namespace

void runExport(const RecordStore& grid, const QString& dataFolder, QWidget* parent)
{
    exportAsked(
        grid.count(), QString(), [&] { return std::vector<ExportSource>{{&grid.rows(), {}, true}}; }, dataFolder,
        parent);
}

void runLibraryExport(const RecordLibrary& library, const std::function<std::vector<RecordRef>()>& shown,
                      const QString& dataFolder, QWidget* parent)
{
    exportAsked(
        int(shown().size()), QStringLiteral("The records shown in My Records"),
        [&] { return librarySources(library, shown()); }, dataFolder, parent);
}

} // namespace mera
