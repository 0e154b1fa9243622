// Costs of entering a record: the duplicate test against a large set, and one type-ahead key press over a
// long picker list, both for the logic alone and through a real combo box.
#include "BenchMain.h"
#include "BenchRecords.h"
#include "entry/AutoComplete.h"
#include "records/RecordStore.h"
#include "entry/ui/ComboTypeAhead.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

using namespace mera;

namespace {

void BM_DuplicateContains(benchmark::State& state)
{
    const int n = int(state.range(0));
    RecordStore store;
    for (int i = 0; i < n; ++i)
        store.append(bench::numberedRecord(i), false);
    const QStringList fresh = bench::numberedRecord(n + 1);
    const QStringList held = bench::numberedRecord(n / 2);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.RecordExists(flip ? held : fresh));
        flip = !flip;
    }
}
BENCHMARK(BM_DuplicateContains)->Arg(100)->Arg(100000);

// Adding a record and taking it out again keeps the set at its size.
void BM_DuplicateAddRemove(benchmark::State& state)
{
    const int n = int(state.range(0));
    RecordStore store;
    for (int i = 0; i < n; ++i)
        store.append(bench::numberedRecord(i), false);
    const QStringList fresh = bench::numberedRecord(n + 1);
    for (auto _ : state) {
        store.append(fresh, false);
        store.removeAt(n);
    }
}
BENCHMARK(BM_DuplicateAddRemove)->Arg(100)->Arg(100000);

// Names spread over the alphabet, with the B names at the very end of the list: the worst place for them.
QStringList pickerList(int n)
{
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n - 2; ++i) {
        QString name;
        for (int k = i, letters = 0; letters < 4; k /= 23, ++letters)
            name += QChar(u'c' + k % 23);
        name[0] = name[0].toUpper();
        names << name + QStringLiteral(" warbler %1").arg(i);
    }
    names << QStringLiteral("Blackcap") << QStringLiteral("Blackbird");
    return names;
}

// Alternates "bl" completing to Blackcap and Backspace back to "b", as typed.
void BM_TypeAheadCore(benchmark::State& state)
{
    const AutoCompleteList list(pickerList(int(state.range(0))));
    TypeAheadResult r = AutoCompleteCombo(list, QString(), 0, 'b');
    for (auto _ : state) {
        r = AutoCompleteCombo(list, r.text, r.caret, r.caret == 1 ? int('l') : 8);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TypeAheadCore)->Arg(100)->Arg(10000);

void BM_TypeAheadNoMatch(benchmark::State& state)
{
    const AutoCompleteList list(pickerList(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(AutoCompleteCombo(list, QStringLiteral("Zz"), 2, 'q'));
}
BENCHMARK(BM_TypeAheadNoMatch)->Arg(100)->Arg(10000);

// The same keys through the event filter of a real combo box, with a listener on each text change.
void BM_TypeAheadCombo(benchmark::State& state)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems(pickerList(int(state.range(0))));
    ComboTypeAhead::install(&combo);
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentTextChanged, [&changes] { ++changes; });
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QKeyEvent l(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, QStringLiteral("l"));
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(&combo, &b);
    bool typed = false;
    for (auto _ : state) {
        QApplication::sendEvent(&combo, typed ? &back : &l);
        typed = !typed;
    }
    if (changes < int(state.iterations()))
        state.SkipWithError("the box did not change on every key");
}
BENCHMARK(BM_TypeAheadCombo)->Arg(100)->Arg(10000);

} // namespace

MERA_BENCHMARK_MAIN()
