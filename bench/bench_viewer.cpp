// The record viewer at 100 000 records: opening a file against the main window's load of the same file,
// typing into the find box (each key filters the whole set again), and sorting by a column.
#include "BenchMain.h"
#include "BenchRecords.h"
#include "records/MonthFile.h"
#include "records/RecordStore.h"
#include "records/ui/RecordTableModel.h"
#include "support/ui/FGAutosize.h"
#include "windows/ui/RecordFindModel.h"
#include "windows/ui/formView.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace mera;

namespace {
constexpr int kLarge = 100000;

// The names the find benchmarks search among: an abbreviated site and "My Garden" among them.
const QStringList kViewerSpecies = {"Robin",        "Blackbird",       "Wren",
                                    "Red Kite (R)", "Long-tailed Tit", "Great Spotted Woodpecker",
                                    "Chiffchaff",   "Goldfinch"};
const QStringList kViewerSites = {
    "Wexmoor Reservoir", "WXR Dam", "Dunby Gravel Pits", "My Garden", "Stainby Wold Woods", "Maxley Lakes Complex"};

struct Fixture : bench::SampleMonthFile {
    Fixture()
        : SampleMonthFile(kLarge, kViewerSpecies, kViewerSites)
    {}
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The bare file work every load starts with.
void BM_ReadAndSplitLines(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::readAndSplit(fixture().path));
    }
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond);

// What the main window's grid does on loading a file: read it into the store, size the columns, show it.
void BM_MainWindowGridLoad(benchmark::State& state)
{
    RecordStore store;
    RecordTableModel model(&store);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.resize(900, 500);
    view.show();
    for (auto _ : state) {
        readRecordFile(store, fixture().path);
        AutoSizeColumns(&view);
        view.scrollToTop();
        QApplication::processEvents();
    }
    state.counters["records"] = store.count();
}
BENCHMARK(BM_MainWindowGridLoad)->Unit(benchmark::kMillisecond);

// The same file opened in the viewer: through its find model, with the count and the column sizes.
void BM_ViewerOpen(benchmark::State& state)
{
    formView viewer({});
    viewer.show();
    QApplication::processEvents();
    for (auto _ : state) {
        viewer.LoadFile(fixture().path);
        QApplication::processEvents();
    }
    state.counters["records"] = viewer.Records().count();
}
BENCHMARK(BM_ViewerOpen)->Unit(benchmark::kMillisecond);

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
    static const QStringList keys = {"r", "x", "robin", "hedge, record 9", "SK7", "/03/", "nowhere"};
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
BENCHMARK(BM_FindKey)->ArgName("sorted")->Arg(0)->Arg(1)->Iterations(14)->Unit(benchmark::kMillisecond);

// The find model alone, without a view: one key as the first after a load, then the rows counted.
void BM_FindKeyModelOnly(benchmark::State& state)
{
    RecordStore store;
    RecordTableModel model(&store);
    RecordFindModel find(&model);
    static const QStringList keys = {"r", "x", "robin", "hedge, record 9", "SK7", "/03/", "nowhere"};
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
BENCHMARK(BM_FindKeyModelOnly)->Iterations(14)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_FindTypingWord)->Iterations(5)->Unit(benchmark::kMillisecond);

// A click on a heading at 100 000 records: by name, by date, by number.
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
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

} // namespace

MERA_BENCHMARK_MAIN()
