// Month files of 100 000 records: loading, saving, adding one record at the end of a large set, and
// the memory the records take. Each measured case has a baseline beside it (the bare file work).
#include "BenchMain.h"
#include "BenchRecords.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/ui/FGAutosize.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>
#include <QTemporaryDir>

#include <malloc.h>

using namespace mera;

namespace {
constexpr int kLarge = 100000;

struct Fixture : bench::SampleMonthFile {
    QByteArray bytes;
    Fixture()
        : SampleMonthFile(kLarge)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ReadAndSplitLines(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::readAndSplit(fixture().path));
    }
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

void BM_LoadRecordFile(benchmark::State& state)
{
    RecordStore store;
    RecordTableModel model(&store);
    for (auto _ : state) {
        readRecordFile(store, fixture().path);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["records"] = store.count();
}
BENCHMARK(BM_LoadRecordFile)->Unit(benchmark::kMillisecond);

void BM_WriteSameBytes(benchmark::State& state)
{
    const QString out = fixture().dir.path() + "/plain.tsv";
    for (auto _ : state) {
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(fixture().bytes);
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

// The same bytes written the way a save writes them: a new file swapped in whole, flushed to disk.
void BM_WriteSameBytesAtomically(benchmark::State& state)
{
    const QString out = fixture().dir.path() + "/atomic.tsv";
    for (auto _ : state) {
        QSaveFile file(out);
        file.open(QIODevice::WriteOnly);
        file.write(fixture().bytes);
        file.commit();
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(BM_WriteSameBytesAtomically)->Unit(benchmark::kMillisecond);

void BM_SaveRecords(benchmark::State& state)
{
    RecordStore store;
    readRecordFile(store, fixture().path);
    const QString out = fixture().dir.path() + "/saved.tsv";
    for (auto _ : state)
        SaveRecords(store, out);
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(BM_SaveRecords)->Unit(benchmark::kMillisecond);

// The store holding n made-up records, as after a load.
void fillStore(RecordStore& store, int n)
{
    RecordRows rows;
    for (int i = 0; i < n; ++i)
        rows.append(bench::sampleRecord(i), false);
    store.replaceRecords(std::move(rows));
}

// One record added to a grid of `rows` records, then the columns sized as after "Add"; with `scroll` the
// grid is scrolled to its end too, and with `shown` it is on screen and its layout and painting run, as
// they would before the next event. The grid grows by one row per iteration.
void BM_AppendAndSizeColumns(benchmark::State& state)
{
    const bool shown = state.range(1) != 0;
    RecordStore store;
    fillStore(store, int(state.range(0)));
    RecordTableModel model(&store);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide(); // as in the main window
    view.resize(900, 500);
    if (shown)
        view.show();
    AutoSizeColumns(&view);
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        store.append(bench::sampleRecord(i++), false);
        AutoSizeColumns(&view);
        if (state.range(2))
            ScrollToEnd(&view);
        if (shown)
            QApplication::processEvents();
    }
    state.counters["rows_after"] = store.count();
}
BENCHMARK(BM_AppendAndSizeColumns)
    ->ArgNames({"rows", "shown", "scroll"})
    ->Args({100, 0, 0})
    ->Args({kLarge, 0, 0})
    ->Args({100, 0, 1})
    ->Args({kLarge, 0, 1})
    ->Args({100, 1, 1})
    ->Args({kLarge, 1, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// Deleting one record from the middle, then sizing (a column is measured again only when the record
// held its widest text, and then only until another text as wide turns up).
void BM_RemoveAndSizeColumns(benchmark::State& state)
{
    RecordStore store;
    fillStore(store, int(state.range(0)));
    RecordTableModel model(&store);
    QTableView view;
    view.setModel(&model);
    AutoSizeColumns(&view);
    for (auto _ : state) {
        store.removeAt(store.count() / 2);
        AutoSizeColumns(&view);
    }
}
BENCHMARK(BM_RemoveAndSizeColumns)->Arg(100)->Arg(kLarge)->Iterations(50)->Unit(benchmark::kMicrosecond);

// Sizing every column of a freshly loaded large set (the first sizing after a load).
void BM_SizeColumnsAfterLoad(benchmark::State& state)
{
    RecordStore store;
    RecordTableModel model(&store);
    QTableView view;
    view.setModel(&model);
    for (auto _ : state) {
        state.PauseTiming();
        readRecordFile(store, fixture().path);
        state.ResumeTiming();
        AutoSizeColumns(&view);
    }
}
BENCHMARK(BM_SizeColumnsAfterLoad)->Unit(benchmark::kMillisecond);

void BM_MemoryHeld(benchmark::State& state)
{
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto* store = new RecordStore;
        auto* model = new RecordTableModel(store);
        readRecordFile(*store, fixture().path);
        held = mallinfo2().uordblks - before;
        delete model;
        delete store;
    }
    state.counters["held_MB"] = double(held) / 1e6;
    state.counters["file_MB"] = double(fixture().bytes.size()) / 1e6;
    state.counters["held_per_file_byte"] = double(held) / double(fixture().bytes.size());
}
BENCHMARK(BM_MemoryHeld)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

MERA_BENCHMARK_MAIN()
