// A day's list entered quickly: one key press in a picker with the list of matches beside the designed
// type-ahead, over the species list and a long site list; and the keys a 40-record day costs through the
// quick entry line against the designed path (species typed until the type-ahead is sure, Tab to the
// count, the count, Enter). Then an Add's note of a species new for the year or the life list, with 100k
// records in the grid and ten years of month files in the data folder.
#include "BenchMain.h"
#include "BenchWindow.h"
#include "entry/AutoComplete.h"
#include "entry/PickerSearch.h"
#include "entry/QuickLine.h"
#include "entry/ui/ComboTypeAhead.h"
#include "entry/ui/SearchDropDown.h"
#include "library/NewSpeciesIndex.h"
#include "main/ui/formData.h"
#include "records/Cp1252.h"
#include "records/RecordStore.h"
#include "refdb/RefDb.h"
#include "refdb/SearchEntries.h"
#include "support/AppPaths.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/MainControls.h"
#include "support/ui/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <memory>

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

constexpr int kYears = 10;
constexpr int kPerMonth = 2000;
constexpr int kGridRecords = 100000;

// A month of records of the shipped list's species, most of them among its first hundred, as an observer's
// records fall.
QByteArray monthRecords(const QStringList& species, int year, int month, int records, quint32 salt)
{
    QByteArray out = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\t"
                     "Stage\tStatus\tComments\r\n";
    out.reserve(qsizetype(records) * 150);
    quint32 h = quint32(year * 131 + month * 7) + salt;
    for (int i = 0; i < records; ++i) {
        h = h * 1664525u + 1013904223u;
        const quint32 pick = (h >> 8) % 10 < 8 ? (h >> 12) % 100 : (h >> 12) % quint32(species.size());
        out += toCp1252(species[qsizetype(pick)]) + "\tLatin\tOld Mill Lane\tSK9213\t55\tHart MI\tHart MI\t" +
               QByteArray::number(1 + i % 28).rightJustified(2, '0') + '/' +
               QByteArray::number(month).rightJustified(2, '0') + '/' + QByteArray::number(year) + '\t' +
               QByteArray::number(1 + (h >> 16) % 30) +
               "\tField record / observation\t0\tNot Recorded\tNot Recorded\tfeeding by the hedge " +
               QByteArray::number(i) + "\r\n";
    }
    return out;
}

// The main window of 5 March 2012, ten years of month files (2002 to 2011) in the data folder and the March
// 2012 file of 100k records opened into the grid.
QStringList shippedNames()
{
    QStringList names;
    for (const SearchEntry& entry : shippedSpecies())
        names << entry.name;
    return names;
}

struct NoteSession {
    QStringList species = shippedNames(); // read before the scratch world replaces the program's folders
    test::TestEnv env;
    test::ScriptedMessages boxes;
    std::unique_ptr<formData> w;
    std::unique_ptr<test::MainControls> ui;
    int added = 0;

    NoteSession()
    {
        env.installShippedDb();
        env.makeDataPath();
        test::TestEnv::writeFile(env.dataPath() + "/user.con", "Hart MI\r\nDunby\r\nSK123456\r\n");
        for (int year = 2002; year < 2002 + kYears; ++year)
            for (int month = 1; month <= 12; ++month)
                test::TestEnv::writeFile(env.dataPath() + QStringLiteral("/Hart MI_%1_%2.tsv")
                                                              .arg(MonthNames().at(month - 1))
                                                              .arg(year),
                                         monthRecords(species, year, month, kPerMonth, 0));
        test::TestEnv::writeFile(env.dataPath() + "/Hart MI_March_2012.tsv",
                                 monthRecords(species, 2012, 3, kGridRecords, 1));
        w = std::make_unique<formData>();
        ui = std::make_unique<test::MainControls>(*w);
        boxes.answer(Answer::Yes); // load the March file
        if (!w->Form_Load() || w->Grid2().count() != kGridRecords)
            qFatal("start-up failed");
        w->show();
    }
    static void settle() { bench::settle(); }
    // The same Add as bench_actions' later Add, so the two compare.
    void add() { bench::addRecord(*w, *ui, boxes, ++added); }
};

NoteSession& noteSession()
{
    // Kept to the end of the run, then closed before the application object goes.
    static NoteSession* session = [] {
        bench::atEnd().push_back([] { delete session; });
        return new NoteSession;
    }();
    return *session;
}

// The month files read and counted for the note (340k records, the grid's file among them), as the program
// does on a thread of its own once the start is over, then the first question, which waits for them.
void BM_NoteReadMonthFiles(benchmark::State& state)
{
    NoteSession& s = noteSession();
    for (auto _ : state) {
        auto index = std::make_unique<NewSpeciesIndex>(s.w->Grid2());
        index->setFolder(s.env.dataPath());
        index->load();
        benchmark::DoNotOptimize(index->newsOfAdded(s.species[0], QStringLiteral("05/03/2012")));
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NoteReadMonthFiles)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first Add after the file was opened: the grid's 100k records and the files' 240k counted, then the
// species' standing looked up.
void BM_NoteFirstAddAfterOpen(benchmark::State& state)
{
    NoteSession& s = noteSession();
    for (auto _ : state) {
        state.PauseTiming();
        s.w->session().setSaved();
        s.w->mnuOpenCurr_Click();
        NoteSession::settle();
        state.ResumeTiming();
        s.add();
    }
}
BENCHMARK(BM_NoteFirstAddAfterOpen)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A later Add, note and all, the whole action as the user meets it (bench_actions' BM_LaterAdd/100000 is the
// same Add with no month files and no note to speak of); beside it, untimed, the note's own look-up for
// species in turn.
void BM_NoteLaterAdd(benchmark::State& state)
{
    NoteSession& s = noteSession();
    s.add();
    NoteSession::settle();
    NewSpeciesIndex index(s.w->Grid2());
    index.setFolder(s.env.dataPath());
    index.newsOfAdded(s.species[0], QStringLiteral("05/03/2012"));
    double lookUpUs = 0;
    for (auto _ : state) {
        s.add();
        NoteSession::settle();
        state.PauseTiming();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(index.newsOfAdded(s.species[s.added % 300], QStringLiteral("05/03/2012")));
        lookUpUs += double(timer.nsecsElapsed()) / 1e3;
        state.ResumeTiming();
    }
    state.counters["grid"] = s.w->Grid2().count();
    state.counters["note_lookup_us"] = benchmark::Counter(lookUpUs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NoteLaterAdd)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

MERA_BENCHMARK_MAIN();
