// The record viewer at a million records of the shipped lists: typing into the find box (each key filters the
// whole set again) and sorting by a column. Its open is weighed against the main window's in bench_actions.
#include "BenchMain.h"
#include "BenchRecords.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "windows/ui/RecordFindModel.h"
#include "windows/ui/formView.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace mera;

namespace {
constexpr int kLarge = 1000000;

bench::ShippedMonthFile& fixture()
{
    static bench::ShippedMonthFile f(kLarge);
    return f;
}

// One key typed into the find box with the viewer on screen: the rows are filtered again, counted and
// drawn. Every key is measured as the first one after a load, so nothing found before helps it (typing on
// from there searches only the rows still shown, and taking a key back reuses what was found).
// The texts range from one found in most records to one found in none. With `sorted` the grid is sorted
// by date, so each key sorts the shown rows as well.
void BM_FindKey(benchmark::State& state)
{
    formView viewer({});
    auto* txtFind = viewer.findChild<QLineEdit*>("txtFind");
    viewer.show();
    viewer.LoadFile(fixture().path);
    if (state.range(0))
        viewer.findChild<QTableView*>("Grid1")->sortByColumn(RecordTableModel::Date, Qt::AscendingOrder);
    QApplication::processEvents();
    static const QStringList keys = {"r", "x", "robin", "flock of 4", "SK7", "/03/", "nowhere"};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        txtFind->clear();
        viewer.LoadFile(fixture().path);
        QApplication::processEvents();
        state.ResumeTiming();
        txtFind->setText(keys[i++ % keys.size()]);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FindKey)->ArgName("sorted")->Arg(0)->Arg(1)->Iterations(7)->Unit(benchmark::kMillisecond);

// The find model alone, without a view: one key as the first after a load, then the rows counted.
void BM_FindKeyModelOnly(benchmark::State& state)
{
    RecordStore store;
    RecordTableModel model(&store);
    RecordFindModel find(&model);
    static const QStringList keys = {"r", "x", "robin", "flock of 4", "SK7", "/03/", "nowhere"};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        find.setFindText({});
        readRecordFile(store, fixture().path);
        state.ResumeTiming();
        find.setFindText(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(find.rowCount());
    }
}
BENCHMARK(BM_FindKeyModelOnly)->Iterations(7)->Unit(benchmark::kMillisecond);

// Typing a word one key at a time and taking it back, as a user does: each key after the first searches
// only the rows the text before it found, and each key taken back finds its rows kept.
void BM_FindTypingWord(benchmark::State& state)
{
    formView viewer({});
    viewer.show();
    viewer.LoadFile(fixture().path);
    QApplication::processEvents();
    auto* txtFind = viewer.findChild<QLineEdit*>("txtFind");
    static const QStringList keys = {"h", "he", "hed", "hedg", "hedge", "hedg", "hed", "he", "h", ""};
    for (auto _ : state) {
        state.PauseTiming();
        viewer.LoadFile(fixture().path);
        QApplication::processEvents();
        state.ResumeTiming();
        for (const QString& text : keys) {
            txtFind->setText(text);
            QApplication::processEvents();
        }
    }
    state.counters["keys"] = double(keys.size());
}
BENCHMARK(BM_FindTypingWord)->Iterations(2)->Unit(benchmark::kMillisecond);

// A click on a heading at a million records: by name, by date, by number.
void BM_SortByColumn(benchmark::State& state)
{
    formView viewer({});
    viewer.show();
    viewer.LoadFile(fixture().path);
    QApplication::processEvents();
    auto* grid = viewer.findChild<QTableView*>("Grid1");
    bool ascending = true;
    for (auto _ : state) {
        grid->sortByColumn(int(state.range(0)), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SortByColumn)
    ->ArgName("column")
    ->Arg(RecordTableModel::Species)
    ->Arg(RecordTableModel::Date)
    ->Arg(RecordTableModel::Number)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

MERA_BENCHMARK_MAIN()
