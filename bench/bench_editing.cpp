// Deleting one record from the record grid as the main window does it (an undoable step on the store,
// the duplicate index following, the columns sized again) at 100 and at 100 000 records. The deletion
// must not cost more on a large set than on a small one.
#include "BenchMain.h"
#include "BenchRecords.h"
#include "records/RecordStore.h"
#include "records/ui/RecordCommands.h"
#include "records/ui/RecordGridDelegate.h"
#include "records/ui/RecordTableModel.h"
#include "support/ui/FGAutosize.h"
#include "support/ui/UniformRowHeader.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QUndoStack>

using namespace mera;

namespace {

void BM_DeleteRecordAndSizeColumns(benchmark::State& state)
{
    const int n = int(state.range(0));
    RecordStore store;
    RecordRows rows;
    for (int i = 0; i < n; ++i)
        rows.append(bench::sampleRecord(i), i % 8 == 3);
    store.replaceRecords(std::move(rows));
    // The store's duplicate index is built by the first test and follows each change from then on.
    benchmark::DoNotOptimize(store.RecordExists(bench::sampleRecord(0)));
    RecordTableModel model(&store);
    QTableView view;
    view.setVerticalHeader(new UniformRowHeader(&view));
    view.setModel(&model);
    view.setItemDelegate(new RecordGridDelegate(&view));
    view.verticalHeader()->hide();
    view.horizontalHeader()->setStretchLastSection(true);
    view.resize(900, 500);
    AutoSizeColumns(&view, nullptr, true, true, 0, -1, 16);
    QUndoStack undo;
    int i = 0;
    for (auto _ : state) {
        // A different row each time, so that rows holding a column's widest text are deleted too.
        undo.push(new DeleteRecordCommand(&store, (n / 2 + i++) % n));
        AutoSizeColumns(&view, nullptr, true, true, 0, -1, 16);
        state.PauseTiming();
        undo.undo(); // back to n records
        state.ResumeTiming();
    }
    state.counters["records"] = store.count();
}
BENCHMARK(BM_DeleteRecordAndSizeColumns)->Arg(100)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);
} // namespace

MERA_BENCHMARK_MAIN()
