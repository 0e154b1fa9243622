// Converting grid references as the records library and the exports meet them: a million references of
// every precision across SK, SP and TF, each read and turned into its squares and its WGS84 position.
#include "BenchMain.h"
#include "gridref/GridReference.h"

#include <QStringList>

using namespace mera;

namespace {

QStringList references(int count)
{
    const char* squares[] = {"SK", "SP", "TF"};
    QStringList refs;
    refs.reserve(count);
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < count; ++i) {
        const int digits = 2 + 2 * int(next() % 5); // 2 to 10
        QString ref = QLatin1String(squares[next() % 3]);
        for (int d = 0; d < digits; ++d)
            ref += QLatin1Char(char('0' + next() % 10));
        refs << ref;
    }
    return refs;
}

void BM_ConvertReferences(benchmark::State& state)
{
    const QStringList refs = references(int(state.range(0)));
    for (auto _ : state) {
        double sum = 0;
        for (const QString& text : refs) {
            const GridReference ref = GridReference::parse(text);
            if (const std::optional<LatLon> position = ref.wgs84())
                sum += position->latitude;
        }
        benchmark::DoNotOptimize(sum);
    }
    // items_per_second of 500k or more is the 2 us a reference that the map and the exports need.
    state.SetItemsProcessed(state.iterations() * refs.size());
}
BENCHMARK(BM_ConvertReferences)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The squares alone, as a distribution map fills its cells.
void BM_SquaresOfReferences(benchmark::State& state)
{
    const QStringList refs = references(int(state.range(0)));
    for (auto _ : state) {
        qsizetype length = 0;
        for (const QString& text : refs)
            length += GridReference::parse(text).tetrad().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * refs.size());
}
BENCHMARK(BM_SquaresOfReferences)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

MERA_BENCHMARK_MAIN()
