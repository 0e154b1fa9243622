// "My Records" as the user meets it, over ten years of a keen observer (120 month files of 2,000 records,
// built from the shipped British List and sites) and over a million records: opening the window to the
// first list shown against reading and splitting the same files' bytes beside it, a search keystroke, a
// life list, following a save made elsewhere, and the memory held against the files' bytes. Each goal is
// printed at the end with its figure and whether it held.
#include "BenchMain.h"
#include "library/RecordLibrary.h"
#include "library/SpeciesLists.h"
#include "library/ui/ChartsModule.h"
#include "library/ui/MyRecordsWindow.h"
#include "main/ui/QuickEntry.h"
#include "main/ui/formData.h"
#include "records/Cp1252.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/ScriptedMessages.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <time.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace mera;

namespace {

constexpr int kPerFile = 2000;

struct Names {
    QStringList species;
    QStringList taxa;
    QStringList sites;
    QStringList grids;
};

QList<QByteArrayList> readTsv(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QList<QByteArrayList> rows;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            rows.append(lines[i].trimmed().split('\t'));
    return rows;
}

const Names& names()
{
    static const Names n = [] {
        Names out;
        for (const QByteArrayList& row : readTsv(QStringLiteral(MERA_SOURCE_DIR "/data/british-list.tsv"))) {
            out.species.append(QString::fromUtf8(row.value(1)));
            out.taxa.append(QString::fromUtf8(row.value(3)));
        }
        for (const QByteArrayList& row : readTsv(QStringLiteral(MERA_SOURCE_DIR "/data/sites.tsv"))) {
            out.sites.append(QString::fromUtf8(row.value(0)));
            out.grids.append(QString::fromUtf8(row.value(1)));
        }
        return out;
    }();
    return n;
}

// One month of a keen observer: common species most of the time, the rest of the list now and then, a few
// unverified names, two records in three with a comment.
QByteArray monthBytes(int year, int month, int records, int salt)
{
    const Names& n = names();
    QByteArray out = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\tStage\t"
                     "Status\tComments\r\n";
    out.reserve(records * 150);
    quint32 h = quint32(year * 131 + month * 7 + salt);
    for (int i = 0; i < records; ++i) {
        h = h * 1664525u + 1013904223u;
        const int s = int((h >> 8) % 10 < 8 ? (h >> 12) % 120 : (h >> 12) % quint32(n.species.size()));
        const int site = int((h >> 4) % quint32(n.sites.size()));
        QString species = n.species[s];
        if ((h >> 20) % 100 == 0)
            species += QStringLiteral("**");
        const QString line =
            species + u'\t' + n.taxa[s] + u'\t' + n.sites[site] + u'\t' + n.grids[site] + QStringLiteral("\t55\tHart MI\tHart MI\t") +
            QStringLiteral("%1/%2/%3").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(year) +
            u'\t' + QString::number(1 + (h >> 16) % 30) +
            QStringLiteral("\tField record / observation\t0\tNot Recorded\tNot Recorded\t") +
            ((h >> 24) % 3 ? QStringLiteral("feeding by the hedge, flock of %1").arg((h >> 10) % 50) : QString()) +
            QStringLiteral("\r\n");
        out += toCp1252(line);
    }
    return out;
}

struct DataFolder {
    QTemporaryDir dir;
    int files = 0;
    qint64 bytes = 0;
};

// The data folder of a number of month files, made once per size.
const DataFolder& dataFolder(int files)
{
    // The windows' charts module, which the program finds beside itself.
    setChartsModuleDir(QStringLiteral(MERA_RUNTIME_DIR));
    static std::map<int, std::unique_ptr<DataFolder>> made;
    auto& slot = made[files];
    if (!slot) {
        slot = std::make_unique<DataFolder>();
        slot->files = files;
        for (int f = 0; f < files; ++f) {
            const int year = 2015 + f / 12;
            const int month = 1 + f % 12;
            const QByteArray bytes = monthBytes(year, month, kPerFile, 0);
            QFile out(slot->dir.filePath(QStringLiteral("Hart MI_%1_%2.tsv").arg(MonthNames().at(month - 1)).arg(year)));
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
            slot->bytes += bytes.size();
        }
    }
    return *slot;
}

QStringList speciesOrder()
{
    return names().species;
}

// The yardstick: every file's bytes read and split into lines.
qsizetype readAndSplitAll(const QString& folder)
{
    qsizetype lines = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.tsv")}, QDir::Files)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        lines += f.readAll().split('\n').size();
    }
    return lines;
}

// Shown and painted once, as the user first sees it.
void shown(QWidget* w)
{
    if (!QTest::qWaitForWindowExposed(w))
        qFatal("the window was not shown");
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// CPU time of the whole process (every thread), in milliseconds.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

size_t heldBytes()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// "My Records" opened from the View menu of the program as the user meets it: the program started on the
// month files, which it reads once the start is over (for the quick entry's notes), and the window shows
// what was read rather than reading the files again. Each iteration is a program started afresh; the first
// opening in the process (cold: the window's code, fonts) is reported apart from the later ones (warm),
// each against the read and split of the same files beside it.
void BM_OpenFromProgram(benchmark::State& state)
{
    const DataFolder& data = dataFolder(int(state.range(0)));
    test::TestEnv env;
    env.installShippedDb();
    env.makeDataPath();
    test::TestEnv::writeFile(env.dataPath() + QStringLiteral("/user.con"), "Hart MI\r\nDunby\r\nSK123456\r\n");
    for (const QFileInfo& info : QDir(data.dir.path()).entryInfoList({QStringLiteral("*.tsv")}, QDir::Files))
        QFile::copy(info.filePath(), env.dataPath() + u'/' + info.fileName());
    test::ScriptedMessages boxes;
    double open = 0, yardstick = 0, openCpu = 0, yardstickCpu = 0, coldOpen = 0, coldYardstick = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heldBytes();
        auto w = std::make_unique<formData>();
        if (!w->Form_Load())
            qFatal("start-up failed: %s", qPrintable(boxes.texts().join(" / ")));
        w->show();
        shown(w.get());
        // The reading the program starts once it is idle, done.
        if (!w->findChild<QuickEntry*>()->monthFiles(env.dataPath()))
            qFatal("the month files were not read at start-up");
        settle();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        double cpu = processCpuMs();
        w->findChild<QAction*>(QStringLiteral("mnuMyRecords"))->trigger();
        auto* records = w->findChild<MyRecordsWindow*>();
        if (!records)
            qFatal("My Records did not open");
        shown(records);
        settle();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        open += ms;
        openCpu += processCpuMs() - cpu;
        state.PauseTiming();
        if (records->library().recordCount() != data.files * kPerFile)
            qFatal("My Records shows %d records", records->library().recordCount());
        // The whole program's: the main window, the notes' counts and My Records.
        state.counters["held_per_file_byte"] = double(heldBytes() - before) / double(data.bytes);
        w.reset();
        t.restart();
        cpu = processCpuMs();
        benchmark::DoNotOptimize(readAndSplitAll(data.dir.path()));
        const double yardstickMs = double(t.nsecsElapsed()) / 1e6;
        yardstick += yardstickMs;
        yardstickCpu += processCpuMs() - cpu;
        if (first) {
            coldOpen = ms;
            coldYardstick = yardstickMs;
            first = false;
        }
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = open / n;
    state.counters["cold_open_ms"] = coldOpen;
    state.counters["read_split_ms"] = yardstick / n;
    state.counters["cold_open_per_read_split"] = coldOpen / coldYardstick;
    state.counters["warm_open_per_read_split"] = n > 1 ? (open - coldOpen) / (yardstick - coldYardstick) : -1;
    state.counters["cpu_open_per_read_split"] = openCpu / yardstickCpu;
    state.counters["records"] = double(data.files) * kPerFile;
}
// First, so that its first opening is the process's first.
BENCHMARK(BM_OpenFromProgram)->Arg(120)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenFromProgram)->Arg(500)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A window that reads the files itself (as when the program's own reading is not done yet), until its first
// list is on screen, with the read and split of the same files timed beside it in each iteration.
void BM_OpenToFirstList(benchmark::State& state)
{
    const DataFolder& data = dataFolder(int(state.range(0)));
    double open = 0, yardstick = 0, openCpu = 0, yardstickCpu = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        double cpu = processCpuMs();
        MyRecordsWindow w(data.dir.path(), speciesOrder());
        w.show();
        shown(&w);
        settle();
        open += double(t.nsecsElapsed()) / 1e6;
        openCpu += processCpuMs() - cpu;
        state.PauseTiming();
        t.restart();
        cpu = processCpuMs();
        benchmark::DoNotOptimize(readAndSplitAll(data.dir.path()));
        yardstick += double(t.nsecsElapsed()) / 1e6;
        yardstickCpu += processCpuMs() - cpu;
        state.ResumeTiming();
    }
    state.counters["open_ms"] = open / double(state.iterations());
    state.counters["read_split_ms"] = yardstick / double(state.iterations());
    state.counters["open_per_read_split"] = open / yardstick;
    // The work done, every thread's: on a busy machine wall time says more about the others than about us.
    state.counters["cpu_open_per_read_split"] = openCpu / yardstickCpu;
    state.counters["records"] = double(data.files) * kPerFile;
}
BENCHMARK(BM_OpenToFirstList)->Arg(120)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenToFirstList)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library alone (every file read and indexed, the life list made), against read+split beside it: how
// much of the window's opening is the reading.
void BM_LoadLibrary(benchmark::State& state)
{
    const DataFolder& data = dataFolder(int(state.range(0)));
    double load = 0, yardstick = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const size_t before = heldBytes();
        RecordLibrary library;
        library.setSpeciesOrder(speciesOrder());
        library.load(data.dir.path());
        benchmark::DoNotOptimize(lifeList(library, ListOrder::BritishList));
        load += double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        state.counters["held_per_file_byte"] = double(heldBytes() - before) / double(data.bytes);
        t.restart();
        benchmark::DoNotOptimize(readAndSplitAll(data.dir.path()));
        yardstick += double(t.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
    }
    state.counters["load_per_read_split"] = load / yardstick;
}
BENCHMARK(BM_LoadLibrary)->Arg(120)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One letter typed into the species box of the search and taken back, each one searched and shown.
void BM_SearchKeystroke(benchmark::State& state)
{
    const DataFolder& data = dataFolder(int(state.range(0)));
    MyRecordsWindow w(data.dir.path(), speciesOrder());
    w.show();
    shown(&w);
    w.findChild<QTabWidget*>(QStringLiteral("tabs"))->setCurrentIndex(1);
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("searchSpecies"));
    box->setFocus();
    settle();
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(box, typed ? Qt::Key_Backspace : Qt::Key_W);
        settle();
        typed = !typed;
    }
}
BENCHMARK(BM_SearchKeystroke)->Arg(120)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchKeystroke)->Arg(500)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The life list chosen (from the month summary) and shown.
void BM_LifeList(benchmark::State& state)
{
    const DataFolder& data = dataFolder(int(state.range(0)));
    MyRecordsWindow w(data.dir.path(), speciesOrder());
    w.show();
    shown(&w);
    auto* kind = w.findChild<QComboBox*>(QStringLiteral("listKind"));
    for (auto _ : state) {
        state.PauseTiming();
        kind->setCurrentIndex(3);
        settle();
        state.ResumeTiming();
        kind->setCurrentIndex(0);
        settle();
    }
}
BENCHMARK(BM_LifeList)->Arg(120)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// A month file saved by the main window (replaced through a rename) until the window shows the new count.
void BM_FollowAfterSave(benchmark::State& state)
{
    const DataFolder& data = dataFolder(int(state.range(0)));
    MyRecordsWindow w(data.dir.path(), speciesOrder());
    w.show();
    shown(&w);
    auto* line = w.findChild<QLabel*>(QStringLiteral("recordsLine"));
    const QString path = data.dir.filePath(QStringLiteral("Hart MI_June_2016.tsv"));
    int extra = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray bytes = monthBytes(2016, 6, kPerFile + (++extra % 2), 0);
        const QString before = line->text();
        state.ResumeTiming();
        QSaveFile save(path);
        save.open(QIODevice::WriteOnly);
        save.write(bytes);
        save.commit();
        QElapsedTimer t;
        t.start();
        while (line->text() == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        settle();
    }
}
BENCHMARK(BM_FollowAfterSave)->Arg(120)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FollowAfterSave)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the library and the window keep, against the files' bytes.
void BM_MemoryHeld(benchmark::State& state)
{
    const DataFolder& data = dataFolder(int(state.range(0)));
    for (auto _ : state) {
        const size_t before = heldBytes();
        auto w = std::make_unique<MyRecordsWindow>(data.dir.path(), speciesOrder());
        w->show();
        shown(w.get());
        settle();
        state.counters["held_per_file_byte"] = double(heldBytes() - before) / double(data.bytes);
        state.counters["files_MB"] = double(data.bytes) / 1e6;
    }
}
BENCHMARK(BM_MemoryHeld)->Arg(120)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints each goal beside the runs, with its figure and whether it held: times are each run's wall time per
// iteration (what the user waits), ratios and memory the counters the runs work out.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            m_ms[name] = run.GetAdjustedRealTime(); // every run here is in milliseconds
            for (const auto& [counter, value] : run.counters)
                m_values[name + " " + counter] = value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nGoals (wall time; ten years = 120 files, 240k records; 1M = 500 files). My Records opened\n"
                    "from the menu shows the month files the program read once its start was over; a window that\n"
                    "reads them itself is what the user meets when opening it before that reading is done:\n");
        for (const char* files : {"120", "500"}) {
            const std::string size = std::string(files) == "120" ? "240k" : "1M";
            const std::string program =
                std::string("BM_OpenFromProgram/") + files + "/iterations:" + (size == "240k" ? "4" : "2") + "/real_time ";
            goal(("open from the menu to the first list / read+split, " + size + ", cold").c_str(),
                 value(program + "cold_open_per_read_split"), 2, "x");
            goal("  the same, warm", value(program + "warm_open_per_read_split"), 2, "x");
            std::printf("  %-68s %8.2fx (the same in CPU time, every thread; for a busy machine)\n",
                        "  in CPU time, every opening", value(program + "cpu_open_per_read_split"));
            goal(("memory held by the program with My Records open / files' bytes, " + size).c_str(),
                 value(program + "held_per_file_byte"), 2, "x");
            const std::string open = std::string("BM_OpenToFirstList/") + files;
            std::printf("  %-68s %8.2fx (CPU %.2fx), for the note\n", "  a window that reads the files itself",
                        value(open + "/iterations:" + (size == "240k" ? "3" : "1") + "/real_time open_per_read_split"),
                        value(open + "/iterations:" + (size == "240k" ? "3" : "1") + "/real_time cpu_open_per_read_split"));
            goal(("memory held by My Records alone / files' bytes, " + size).c_str(),
                 value(std::string("BM_MemoryHeld/") + files + "/iterations:1/real_time held_per_file_byte"), 2, "x");
        }
        goal("search keystroke (ms), 240k", time("BM_SearchKeystroke/120/iterations:20/real_time"), 50, " ms");
        goal("life list (ms), 240k", time("BM_LifeList/120/iterations:10/real_time"), 100, " ms");
        goal("lists follow a save (ms), 240k", time("BM_FollowAfterSave/120/iterations:10/real_time"), 100, " ms");
        std::printf("  at 1M, for the note: search keystroke %.1f ms, following a save %.1f ms\n",
                    time("BM_SearchKeystroke/500/iterations:6/real_time"),
                    time("BM_FollowAfterSave/500/iterations:3/real_time"));
    }

private:
    double value(const std::string& key) const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? -1 : it->second;
    }
    double time(const std::string& name) const
    {
        const auto it = m_ms.find(name);
        return it == m_ms.end() ? -1 : it->second;
    }
    static void goal(const char* what, double figure, double most, const char* unit)
    {
        if (figure < 0) {
            std::printf("  %-68s not run\n", what);
            return;
        }
        std::printf("  %-68s %8.2f%s (goal <= %g%s) %s\n", what, figure, unit, most, unit,
                    figure <= most ? "held" : "NOT HELD");
    }

    std::map<std::string, double> m_ms;
    std::map<std::string, double> m_values;
};

} // namespace

MERA_BENCHMARK_MAIN_REPORTING(GoalReporter)
