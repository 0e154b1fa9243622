// Exporting 100 000 records as the user meets it (the records of an opened month file written to a new file),
// each format beside the same records saved as the month file, in one run.
#include "BenchRatios.h"
#include "BenchRecords.h"
#include "export/ExportLayout.h"
#include "export/ExportRow.h"
#include "export/Exporter.h"
#include "export/SensitiveSpecies.h"
#include "export/XlsxWriter.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace mera;

namespace {
constexpr int kLarge = 100000;

struct Fixture : bench::SampleMonthFile {
    RecordStore store;
    SensitiveSpecies sensitive;
    Fixture()
        : SampleMonthFile(kLarge)
    {
        readRecordFile(store, path);
        sensitive.add(QStringLiteral("Red Kite"), QStringLiteral("Milvus milvus"));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_SaveMonthFile(benchmark::State& state)
{
    const QString out = fixture().dir.path() + QStringLiteral("/Hart MI_April_2012.tsv");
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveRecords(fixture().store, out));
    state.counters["records"] = fixture().store.count();
}
BENCHMARK(BM_SaveMonthFile)->Unit(benchmark::kMillisecond);

void exportAs(benchmark::State& state, ExportFormat format)
{
    const QString out = fixture().dir.path() + QStringLiteral("/export") + exportFormatExtension(format);
    const DatasetInfo dataset{QStringLiteral("Wexmoor Bird Records"), QStringLiteral("CC-BY"),
                              QStringLiteral("Wexmoor Natural History Society")};
    for (auto _ : state) {
        const ExportResult result =
            exportRecords({{&fixture().store.rows(), {}, true}}, format, dataset, &fixture().sensitive, out);
        if (result.status != ExportStatus::Written)
            state.SkipWithError("the export failed");
    }
    state.counters["records"] = fixture().store.count();
}

void BM_ExportCsv(benchmark::State& state)
{
    exportAs(state, ExportFormat::Csv);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportDarwinCore(benchmark::State& state)
{
    exportAs(state, ExportFormat::DarwinCore);
}
BENCHMARK(BM_ExportDarwinCore)->Unit(benchmark::kMillisecond);

void BM_ExportXlsx(benchmark::State& state)
{
    exportAs(state, ExportFormat::Xlsx);
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

// The floor under the xlsx export: libxlsxwriter alone writing rows like the export's (those of the first thousand
// records, built beforehand and written over and over to make as many), with nothing of ours but the handing over.
void BM_XlsxLibraryAlone(benchmark::State& state)
{
    static const std::vector<ExportRow> rows = [] {
        ExportLayout layout(ExportFormat::Xlsx, {}, &fixture().sensitive);
        std::vector<ExportRow> built(1000);
        for (size_t i = 0; i < built.size(); ++i)
            layout.buildRow(fixture().store.rows(), int(i), built[i]);
        return built;
    }();
    const QStringList headings = ExportLayout(ExportFormat::Xlsx, {}, nullptr).headings();
    for (auto _ : state) {
        QTemporaryDir work;
        XlsxWriter book(work.filePath(QStringLiteral("floor.xlsx")), work.path());
        book.writeHeader(headings);
        for (int i = 0; i < fixture().store.count(); ++i)
            book.writeRow(rows[size_t(i) % rows.size()]);
        if (!book.close())
            state.SkipWithError("the workbook could not be written");
    }
    state.counters["records"] = fixture().store.count();
}
BENCHMARK(BM_XlsxLibraryAlone)->Unit(benchmark::kMillisecond);

// Each format against the month file written beside it, in real time: both wait on the disk the same way (a
// new file written, flushed and renamed over the old), and that wait is part of what the user meets.
class ExportGoals : public bench::RatioReporter {
public:
    ExportGoals()
        : RatioReporter(true)
    {}

protected:
    void goals() override
    {
        ratio("CSV export 100k / month file save 100k", "BM_ExportCsv", "BM_SaveMonthFile", 1.5);
        ratio("Darwin Core export 100k / month file save", "BM_ExportDarwinCore", "BM_SaveMonthFile", 3);
        ratio("xlsx export 100k / month file save 100k", "BM_ExportXlsx", "BM_SaveMonthFile", 5);
        // Not a goal of its own: how far the library alone is from the xlsx goal.
        ratio("(floor) xlsx library alone / month file save", "BM_XlsxLibraryAlone", "BM_SaveMonthFile", 5);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ExportGoals reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
