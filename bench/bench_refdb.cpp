// Species and sites database: look-ups as the pickers make them on every key press, and filling
// both pickers at start-up.

#include "BenchMain.h"
#include "refdb/DBfuncs.h"
#include "refdb/RefDb.h"
#include "refdb/ui/FillCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

using namespace mera;

namespace {
// The same key both creates and opens every database here, so any change must be kept in step
// across the two.
const QString kKey = QStringLiteral("bench key");

// The number is padded to six digits so the names sort in numeric order as text, e.g. 42 gives
// "Species 000042 Warbler".
QString speciesName(qsizetype i)
{
    return QStringLiteral("Species %1 Warbler").arg(i, 6, 10, QLatin1Char('0'));
}

// One database per size, made once: making them is not what is measured.
RefDb& database(qsizetype species, qsizetype sites)
{
    // Both statics live for the whole run, so each (species, sites) size is built at most once and
    // later benchmarks reuse it.
    static QTemporaryDir dir;
    static QMap<QPair<qsizetype, qsizetype>, std::shared_ptr<RefDb>> made;
    // operator[] inserts a null pointer on first use, which is what marks a size as not yet made.
    auto& db = made[{species, sites}];
    if (!db) {
        db = std::make_shared<RefDb>();
        const QString path = dir.filePath(QStringLiteral("refdb-%1-%2.mdb").arg(species).arg(sites));
        QList<SpeciesEntry> speciesRows;
        // Stored out of order, so the ordered view has to sort.
        for (qsizetype i = 0; i < species; ++i) {
            // 7919 is prime and divides none of the sizes used, so n visits each index once in
            // scrambled order; at 100 species, i = 1, 2 give 19, 38.
            const qsizetype n = (i * 7919) % species;
            // Every third species (n divisible by 3) is stored unverified, so both flag values
            // occur.
            speciesRows.append({speciesName(n), QStringLiteral("Genus species%1").arg(n), n % 3 != 0});
        }
        QList<SiteEntry> siteRows;
        for (qsizetype i = 0; i < sites; ++i)
            siteRows.append({QStringLiteral("Site %1 Lane").arg((i * 7919) % sites), QStringLiteral("SK1234"), true});
        QString error;
        if (!db->create(path, kKey, &error) || !db->addSpecies(speciesRows) || !db->addSites(siteRows))
            qFatal("cannot make the database: %s", qPrintable(error + db->errorText()));
    }
    return *db;
}

void BM_LookupValue(benchmark::State& state)
{
    const qsizetype species = state.range(0);
    RefDb& db = database(species, 10);
    QStringList keys;
    // The 256 keys are spread over the list by stepping 104729; at 100 species they repeat, since
    // only 100 names exist.
    for (qsizetype i = 0; i < 256; ++i)
        keys.append(speciesName((i * 104729) % species));
    qsizetype k = 0;
    for (auto _ : state) {
        QString taxon;
        bool verified = false;
        LookupValue(db, QStringLiteral("Species"), QStringLiteral("Species"), QStringLiteral("Taxon"),
                    QStringLiteral("Verified"), keys.at(k++ & 255), taxon, verified);
        benchmark::DoNotOptimize(taxon);
    }
}
BENCHMARK(BM_LookupValue)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What the picker sees while a name is half typed: no row matches.
void BM_LookupValueMiss(benchmark::State& state)
{
    RefDb& db = database(state.range(0), 10);
    for (auto _ : state) {
        QString taxon;
        bool verified = false;
        LookupValue(db, QStringLiteral("Species"), QStringLiteral("Species"), QStringLiteral("Taxon"),
                    QStringLiteral("Verified"), QStringLiteral("Species 00"), taxon, verified);
        benchmark::DoNotOptimize(taxon);
    }
}
BENCHMARK(BM_LookupValueMiss)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FillPickers(benchmark::State& state)
{
    const qsizetype species = state.range(0);
    const qsizetype sites = state.range(1);
    RefDb& db = database(species, sites);
    QComboBox cboSpecies;
    QComboBox cboSite;
    cboSpecies.setEditable(true);
    cboSite.setEditable(true);
    for (auto _ : state) {
        // Clearing first means each iteration fills from empty, so the counts checked after the
        // loop reflect one fill, not several added together.
        cboSpecies.clear();
        cboSite.clear();
        FillCombo(db, QStringLiteral("Speciesinorder"), QStringLiteral("Species"), &cboSpecies);
        FillCombo(db, QStringLiteral("Sitesinorder"), QStringLiteral("Location"), &cboSite);
    }
    if (cboSpecies.count() != species || cboSite.count() != sites)
        state.SkipWithError("the pickers were not filled");
    // The total row count is the n that Complexity(oN) fits the times against.
    state.SetComplexityN(species + sites);
}
BENCHMARK(BM_FillPickers)
    ->Args({2500, 12500})
    ->Args({5000, 25000})
    ->Args({10000, 50000})
    ->Args({20000, 100000})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Opening derives the key from the password, slow by design: paid once per run.
void BM_Open(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("open.mdb"));
    // The directory is static, so the file is made on the first run only.
    if (!QFile::exists(path)) {
        RefDb made;
        if (!made.create(path, kKey))
            qFatal("cannot make the database");
    }
    for (auto _ : state) {
        RefDb db;
        // A new RefDb each iteration pays the key derivation every time.
        if (!db.open(path, kKey))
            state.SkipWithError("cannot open");
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
} // namespace

MERA_BENCHMARK_MAIN()
