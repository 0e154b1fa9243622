// A day's list entered quickly: one key press in a picker with the list of matches beside the designed
// type-ahead, over the species list and a long site list; and the keys a 40-record day costs through the
// quick entry line against the designed path (species typed until the type-ahead is sure, Tab to the
// count, the count, Enter).
#include "BenchMain.h"
#include "entry/AutoComplete.h"
#include "entry/PickerSearch.h"
#include "entry/QuickLine.h"
#include "entry/ui/ComboTypeAhead.h"
#include "entry/ui/SearchDropDown.h"
#include "refdb/RefDb.h"
#include "refdb/SearchEntries.h"
#include "support/AppPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

using namespace mera;

namespace {

QList<SearchEntry> shippedSpecies()
{
    AppPaths::setProgramDir(QStringLiteral(MERA_RUNTIME_DIR));
    RefDb db;
    QList<SearchEntry> entries;
    if (!db.open(QStringLiteral(MERA_RUNTIME_DIR "/MERADb.mdb"), databaseKey()) ||
        !speciesSearchEntries(db, entries))
        qFatal("cannot read the shipped species list");
    return entries;
}

// Site names of two to four words, as a large society's list holds them.
QList<SearchEntry> siteList(int n)
{
    static const char* const words[] = {"Wood", "Lane", "Farm", "Pool", "Marsh", "Common", "Hill", "Brook",
                                        "Meadow", "Quarry", "Park", "Field", "Copse", "Reservoir", "Mill", "Green"};
    QList<SearchEntry> sites;
    sites.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString name;
        for (int k = i, letters = 0; letters < 5; k /= 21, ++letters)
            name += QChar(u'a' + k % 21);
        name[0] = name[0].toUpper();
        name += QLatin1Char(' ') + QLatin1String(words[i % 16]);
        if (i % 3 == 0)
            name += QLatin1Char(' ') + QLatin1String(words[(i / 16) % 16]);
        sites.append({name, {}, {}});
    }
    return sites;
}

void press(QWidget* target, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
}

// Alternates typing the third letter of "gul" and Backspace in a focused picker: the designed type-ahead
// and the list of matches both answer each key.
void keystrokes(benchmark::State& state, const QList<SearchEntry>& entries, const char* typed)
{
    QWidget window;
    auto* combo = new QComboBox(&window);
    QStringList names;
    for (const SearchEntry& entry : entries)
        names << entry.name;
    combo->addItems(names);
    ComboTypeAhead::install(combo);
    PickerSearch search;
    search.assign(entries);
    SearchDropDown* matches = SearchDropDown::install(combo, &search);
    window.show();
    QApplication::setActiveWindow(&window);
    combo->setFocus();
    combo->lineEdit()->clear();
    const QString prefix = QString::fromLatin1(typed);
    for (qsizetype i = 0; i + 1 < prefix.size(); ++i)
        press(combo, Qt::Key_A, prefix.mid(i, 1));
    const QString last = prefix.right(1);
    bool shown = true;
    for (auto _ : state) {
        press(combo, Qt::Key_A, last);
        shown = shown && matches->isShown();
        press(combo, Qt::Key_Backspace, QStringLiteral("\b"));
    }
    state.counters["keys"] = benchmark::Counter(double(state.iterations() * 2), benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
    if (!shown)
        state.SkipWithError("the list of matches did not show");
}

void BM_SearchKeystrokeSpecies(benchmark::State& state)
{
    keystrokes(state, shippedSpecies(), "gul");
}
BENCHMARK(BM_SearchKeystrokeSpecies)->Unit(benchmark::kMillisecond);

void BM_SearchKeystrokeSites10k(benchmark::State& state)
{
    keystrokes(state, siteList(10000), "mar");
}
BENCHMARK(BM_SearchKeystrokeSites10k)->Unit(benchmark::kMillisecond);

struct DayRecord {
    const char* species;
    const char* code;
    int count;
};

// A morning's list at one site: 40 species with their counts.
const DayRecord kDay[] = {
    {"Blue Tit", "bt", 7},       {"Great Tit", "gt", 4},        {"Blackbird", "b", 3},
    {"Robin", "r", 2},           {"Wren", "wr", 2},             {"Dunnock", "d", 1},
    {"Chaffinch", "ch", 12},     {"Goldfinch", "go", 8},        {"Greenfinch", "gr", 2},
    {"House Sparrow", "hs", 15}, {"Starling", "sg", 40},        {"Woodpigeon", "wp", 22},
    {"Collared Dove", "cd", 2},  {"Magpie", "mg", 3},           {"Carrion Crow", "c", 5},
    {"Jackdaw", "jd", 30},       {"Rook", "ro", 60},            {"Jay", "j", 1},
    {"Coal Tit", "ct", 2},       {"Long-tailed Tit", "lt", 9},  {"Goldcrest", "gc", 2},
    {"Chiffchaff", "cc", 1},     {"Blackcap", "bc", 1},         {"Song Thrush", "st", 2},
    {"Mistle Thrush", "m", 1},   {"Great Spotted Woodpecker", "gs", 1},
    {"Green Woodpecker", "g", 1}, {"Nuthatch", "nh", 2},        {"Treecreeper", "tc", 1},
    {"Pied Wagtail", "pw", 3},   {"Grey Heron", "h", 1},        {"Mallard", "ma", 14},
    {"Moorhen", "mh", 6},        {"Coot", "co", 11},            {"Mute Swan", "ms", 2},
    {"Canada Goose", "cg", 45},  {"Black-headed Gull", "bh", 120},
    {"Buzzard", "bz", 2},        {"Kestrel", "k", 1},           {"Sparrowhawk", "sh", 1},
};

// The keys of the designed path for one record, site and date held: the species typed until the
// type-ahead shows it, then Tab, Tab, Tab to the count (a visit selects it), the count, Enter; with the
// default count of 1 the Tabs and count are left out.
int designedKeys(const AutoCompleteList& list, const QStringList& names, const DayRecord& record)
{
    const QString name = QString::fromLatin1(record.species);
    const qsizetype index = names.indexOf(name);
    int keys = int(name.size());
    for (qsizetype typed = 1; typed <= name.size(); ++typed) {
        if (list.firstMatch(name.left(typed)) == index) {
            keys = int(typed);
            break;
        }
    }
    if (record.count != 1)
        keys += 3 + int(QString::number(record.count).size());
    return keys + 1;
}

// Reads the 40 quick lines as the window does on each Enter; reports keys per record both ways.
void BM_QuickDayKeysPerRecord(benchmark::State& state)
{
    const QList<SearchEntry> entries = shippedSpecies();
    PickerSearch search;
    search.assign(entries);
    QStringList names;
    for (const SearchEntry& entry : entries)
        names << entry.name;
    const AutoCompleteList list(names);
    QStringList lines;
    int designed = 0;
    for (const DayRecord& record : kDay) {
        lines << QString::number(record.count) + QLatin1Char(' ') + QLatin1String(record.code);
        designed += designedKeys(list, names, record);
    }
    int quick = 0;
    for (const QString& line : lines)
        quick += int(line.size()) + 1; // the line and Enter
    bool right = true;
    for (auto _ : state) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QuickLine parsed = parseQuickLine(lines[i], search);
            right = right && parsed.species >= 0 && names[parsed.species] == QLatin1String(kDay[i].species);
        }
    }
    if (!right)
        state.SkipWithError("a quick line did not find its species");
    const double records = double(std::size(kDay));
    state.counters["quick_keys_per_record"] = quick / records;
    state.counters["designed_keys_per_record"] = designed / records;
}
BENCHMARK(BM_QuickDayKeysPerRecord)->Unit(benchmark::kMicrosecond);

} // namespace

MERA_BENCHMARK_MAIN();
