// An Add while the journal of unsaved records is kept: one line appended and flushed to the disk, the same
// cost whether the set holds a hundred records or a hundred thousand.
#include "BenchMain.h"
#include "BenchRecords.h"
#include "records/RecordJournal.h"
#include "records/RecordStore.h"

#include <QTemporaryDir>

using namespace mera;

namespace {

void BM_AddWithJournal(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    RecordStore store;
    RecordRows rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.append(bench::numberedRecord(i), false);
    store.replaceRecords(std::move(rows)); // loaded: saved records, nothing to journal
    RecordJournal journal(dir.path());
    journal.follow(&store);
    FileIdentity base;
    base.size = qint64(n) * 200; // a file of n records, never read here
    journal.markClean(dir.path() + QStringLiteral("/Smith J_March_2012.tsv"), base,
                      QStringLiteral("Smith J_March_2012.tsv"));
    store.RecordExists(bench::numberedRecord(0)); // the duplicate index is built once, as the first Add's check does
    int next = n;
    for (auto _ : state) {
        const QStringList record = bench::numberedRecord(next++);
        benchmark::DoNotOptimize(store.RecordExists(record));
        store.append(record, false);
    }
    if (!journal.isProtecting())
        state.SkipWithError("the journal could not be written");
}
BENCHMARK(BM_AddWithJournal)->Arg(100)->Arg(100000);

} // namespace

MERA_BENCHMARK_MAIN()
