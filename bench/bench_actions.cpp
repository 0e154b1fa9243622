// What the user triggers, timed from the action to the state the user sees, on the real main window:
// opening a month file (loaded, columns sized, duplicate index ready, the grid painted) together with
// the first Add after it; a later Add, delete, count change and comment edit; the memory a large set
// takes; dropping down a long picker and its first key. Each case has its yardstick measured in the same
// run, and the ratios are printed at the end. Ratios use CPU time: other programs share the machine, and
// CPU time is what they disturb least.
//
//   build/bench/bench_actions --benchmark_repetitions=5
#include "BenchMain.h"
#include "BenchRecords.h"
#include "main/ui/formData.h"
#include "records/RecordStore.h"
#include "entry/ui/ComboTypeAhead.h"
#include "support/AppState.h"
#include "support/TestEnv.h"
#include "support/ui/MainControls.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/ScriptedMessages.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

using namespace mera;

namespace {

// A record line of the month file as the program writes it, about 166 bytes.
QByteArray recordLine(int i)
{
    static const char* const species[] = {"Robin",        "Blackbird",       "Wren",
                                          "Red Kite (R)", "Long-tailed Tit", "Great Spotted Woodpecker",
                                          "Chiffchaff",   "Goldfinch**"};
    static const char* const taxa[] = {"Erithacus rubecula",     "Turdus merula",       "Troglodytes troglodytes",
                                       "Milvus milvus",          "Aegithalos caudatus", "Dendrocopos major",
                                       "Phylloscopus collybita", "Carduelis carduelis"};
    static const char* const sites[] = {"Bradgate Park",   "Swithland Wood**",
                                        "Rutland Water",   "**Garden Leicester Hart MI",
                                        "Charnwood Lodge", "Groby Pool"};
    char line[512];
    const int n = std::snprintf(
        line, sizeof line,
        "%s\t%s\t%s\tSK%d\t55\tHart MI\tHart MI\t%02d/03/2012\t%d\tField record / observation\t0\tNot Recorded\t"
        "Not Recorded\t%s",
        species[i % 8], taxa[i % 8], sites[i % 6], 5000 + i % 4000, 1 + i % 28, 1 + i % 40,
        i % 3 ? QByteArray("seen near the hedge, record " + QByteArray::number(i)).constData() : "");
    return QByteArray(line, n);
}

QByteArray monthFileBytes(int records)
{
    QByteArray bytes = "Vernacular\tTaxon\tSite\tGridref\tVC\tRecorder\tDeterminer\tDate\tQuantity\tMethod\tSex\t"
                       "Stage\tStatus\tComments";
    bytes.reserve(qsizetype(records) * 170);
    for (int i = 0; i < records; ++i)
        bytes += "\r\n" + recordLine(i);
    return bytes + "\r\n";
}

// The main window started for Hart MI on 5 March 2012 with a March file of `records` records on disk.
struct Session {
    test::TestEnv env;
    test::ScriptedMessages boxes;
    std::unique_ptr<formData> w;
    std::unique_ptr<test::MainControls> ui;
    QString march;
    qint64 fileSize = 0;
    int added = 0;

    explicit Session(int records)
    {
        env.installShippedDb();
        env.makeDataPath();
        test::TestEnv::writeFile(env.dataPath() + "/user.con", "Hart MI\r\nDunby\r\nSK123456\r\n");
        march = env.dataPath() + "/Hart MI_March_2012.tsv";
        const QByteArray bytes = monthFileBytes(records);
        fileSize = bytes.size();
        test::TestEnv::writeFile(march, bytes);
        w = std::make_unique<formData>();
        ui = std::make_unique<test::MainControls>(*w);
        boxes.answer(Answer::No); // not now: the benchmark opens it
        if (!w->Form_Load())
            qFatal("start-up failed");
        w->show();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Several sessions live side by side; the program-wide folder names the one in use.
    void activate() const
    {
        app().DataPath = env.dataPath();
        app().DbPath = env.dataPath() + "/MERADb.mdb";
    }

    // File > Open Current Month, with nothing unsaved.
    void open()
    {
        activate();
        app().UnsavedRecords = false;
        w->mnuOpenCurr_Click();
    }

    // The entry area filled in and Add pressed, a record not yet in the set.
    void add()
    {
        ui->cboSpecies->setEditText(QStringLiteral("Robin"));
        ui->cboSite->setEditText(QStringLiteral("Bradgate Park"));
        ui->txtGrid->setText(QStringLiteral("SK5310"));
        ui->txtLatin->setText(QStringLiteral("Erithacus rubecula"));
        ui->txtDate->setText(QStringLiteral("05/03/2012"));
        ui->txtNum->setText(QStringLiteral("2"));
        ui->txtComment->setText(QStringLiteral("by the gate, visit ") + QString::number(++added));
        const int before = w->Grid2().count();
        w->cmdAdd_Click();
        if (w->Grid2().count() != before + 1)
            qFatal("the record was not added: %s", qPrintable(boxes.texts().join(" / ")));
    }
};

Session& session(int records)
{
    // Kept to the end of the process: a window must not outlive the application object.
    static auto* sessions = new std::map<int, Session*>;
    Session*& s = (*sessions)[records];
    if (!s)
        s = new Session(records);
    s->activate();
    return *s;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Open Current Month from an empty grid (as File > Open empties it first), then the first Add, then the
// grid painted. Beside each open of 100k records, untimed, the yardstick on the same bytes in the same state
// of the process. Not beside the million: reading and splitting that many lines allocates and frees a
// million blocks and the pages under them, and the open after it would time the kernel making those pages
// ready again (on this machine, up to twice the open itself) rather than the open.
void BM_OpenFileAndFirstAdd(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    const bool yardstickBeside = state.range(0) <= 100000;
    double yardstick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app().UnsavedRecords = false;
        s.w->cmdClear_Click();
        Session::settle();
        if (yardstickBeside) {
            const double before = threadCpuMs();
            benchmark::DoNotOptimize(bench::readAndSplit(s.march));
            yardstick += threadCpuMs() - before;
        }
        state.ResumeTiming();
        s.open();
        s.add();
        Session::settle();
    }
    state.counters["records"] = s.w->Grid2().count();
    if (yardstickBeside)
        state.counters["read_split_ms"] = benchmark::Counter(yardstick, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenFileAndFirstAdd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Open Current Month of a file whose line breaks were lost part way: a hundred records, then one line of
// the given number of megabytes. The line is reported as damaged and the records around it open.
void BM_OpenFileWithHugeLine(benchmark::State& state)
{
    Session& s = session(100);
    const QByteArray original = test::TestEnv::readFile(s.march);
    QByteArray damaged = original;
    damaged += QByteArray(qsizetype(state.range(0)) << 20, 'x') + "\r\n" + recordLine(100000) + "\r\n";
    test::TestEnv::writeFile(s.march, damaged);
    for (auto _ : state) {
        state.PauseTiming();
        app().UnsavedRecords = false;
        s.w->cmdClear_Click();
        Session::settle();
        state.ResumeTiming();
        s.open();
        Session::settle();
    }
    state.counters["records"] = s.w->Grid2().count();
    test::TestEnv::writeFile(s.march, original);
}
BENCHMARK(BM_OpenFileWithHugeLine)->Arg(64)->Iterations(3)->Unit(benchmark::kMillisecond);

// The yardstick on its own: reading the same file and splitting it into lines, as bench_records does.
// Registered after the opens: a million lines read and split leave the heap with pages handed back to the
// kernel, and an open of the million run next paid for getting them back (a third more, on this machine).
void BM_ReadAndSplitFile(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::readAndSplit(s.march));
}
BENCHMARK(BM_ReadAndSplitFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A later Add: checks, duplicate test, the new row, column sizing, scrolling, painting.
void BM_LaterAdd(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    s.open();
    s.add();
    Session::settle();
    for (auto _ : state) {
        s.add();
        Session::settle();
    }
}
BENCHMARK(BM_LaterAdd)->Arg(100)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The rows later edits and deletions act on: a different one each time, from the middle on.
int someRow(const Session& s, int i)
{
    const int n = s.w->Grid2().count();
    return (n / 2 + i * 7) % n;
}

// Right-click Delete Row on a record and Yes to the question: the row gone, lblNum updated, the columns
// sized, the grid painted. Undone between iterations (untimed), so the set keeps its size.
void BM_LaterDelete(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    s.open();
    s.add();
    Session::settle();
    int i = 0;
    for (auto _ : state) {
        s.w->DeleteRow = someRow(s, i++);
        s.boxes.answer(Answer::Yes);
        s.w->mnuDel_Click();
        Session::settle();
        state.PauseTiming();
        s.w->mnuUndo_Click();
        Session::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaterDelete)->Arg(100)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A double-click on a record's cell in column `col`, after prepare(session, i) has readied the entry area
// or the editor; changed(session, row, i) tells that the record took the edit. Undone between iterations
// (untimed), so the set stays as it was.
template <typename Prepare, typename Changed>
void timeCellEdit(benchmark::State& state, int col, Prepare prepare, Changed changed)
{
    Session& s = session(int(state.range(0)));
    s.open();
    s.add();
    Session::settle();
    QTableView* grid = s.ui->Grid1;
    int i = 0;
    for (auto _ : state) {
        const int row = someRow(s, i++);
        grid->setCurrentIndex(grid->model()->index(row, col));
        prepare(s, i);
        s.w->Grid1_DblClick();
        Session::settle();
        state.PauseTiming();
        if (!changed(s, row, i))
            state.SkipWithError("the record was not changed");
        s.w->mnuUndo_Click();
        Session::settle();
        state.ResumeTiming();
    }
}

QString countFor(int i)
{
    return QStringLiteral("4%1").arg(i % 90 + 10);
}

QString commentFor(int i)
{
    return QStringLiteral("seen again by the stile, visit %1").arg(i);
}

// A new count in Number, a double-click on a record's Number cell and Yes to the question: the duplicate
// test, the change, the columns sized, the grid painted.
void BM_LaterCountChange(benchmark::State& state)
{
    timeCellEdit(
        state, 6,
        [](Session& s, int i) {
            s.ui->txtNum->setText(countFor(i));
            s.boxes.answer(Answer::Yes);
        },
        [](Session& s, int row, int i) { return s.w->Grid2().field(row, RecordField::Quantity) == countFor(i); });
}
BENCHMARK(BM_LaterCountChange)->Arg(100)->Arg(100000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A double-click on a record's Comments cell, a new comment typed in the editor and OK: the editor shown,
// the duplicate test, the change, the columns sized, the grid painted.
void BM_LaterCommentEdit(benchmark::State& state)
{
    timeCellEdit(
        state, 7,
        [](Session&, int i) {
            test::whenModal("formEdit", [comment = commentFor(i)](QWidget* w) {
                test::child<QPlainTextEdit>(w, "Text1")->setPlainText(comment);
                test::child<QPushButton>(w, "cmdOk")->click();
            });
        },
        [](Session& s, int row, int i) { return s.w->Grid2().field(row, RecordField::Comments) == commentFor(i); });
}
BENCHMARK(BM_LaterCommentEdit)->Arg(100)->Arg(100000)->Iterations(50)->Unit(benchmark::kMicrosecond);

size_t heldBytes()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and the large ones malloc maps on their own
}

long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Opening a file, one Add and a save: what stays allocated, and the process's peak resident size
// during it, against the file's size.
void BM_MemoryLoadAddSave(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    app().UnsavedRecords = false;
    s.w->cmdClear_Click();
    Session::settle();
    for (auto _ : state) {
        const size_t heldBefore = heldBytes();
        const long rssBefore = statusKb("VmRSS:");
        QFile clear(QStringLiteral("/proc/self/clear_refs")); // "5" sets the peak back to the present
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            state.SkipWithError("cannot reset the peak resident size");
        clear.close();
        s.open();
        s.add();
        s.w->cmdSave_Click();
        Session::settle();
        const double file = double(s.fileSize);
        state.counters["held_per_file_byte"] = double(heldBytes() - heldBefore) / file;
        state.counters["peak_per_file_byte"] = double(statusKb("VmHWM:") - rssBefore) * 1024.0 / file;
        state.counters["file_MB"] = file / 1e6;
        state.PauseTiming();
        app().UnsavedRecords = false;
        s.w->cmdClear_Click();
        Session::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoryLoadAddSave)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

QStringList pickerEntries(int n)
{
    QStringList entries;
    entries.reserve(n);
    for (int i = 0; i < n; ++i)
        entries << QStringLiteral("Site %1 near Wexmoor").arg(i, 6, 10, QLatin1Char('0'));
    return entries;
}

// A picker as the main window has it: editable, with the type-ahead, filled and settled.
std::unique_ptr<QComboBox> filledPicker(const QStringList& entries)
{
    auto combo = std::make_unique<QComboBox>();
    combo->setEditable(true);
    combo->setMinimumContentsLength(24);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboTypeAhead::install(combo.get());
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->show();
    Session::settle();
    return combo;
}

// The down arrow: the list dropped down and painted.
void BM_PickerDropDown(benchmark::State& state)
{
    const QStringList entries = pickerEntries(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto combo = filledPicker(entries);
        state.ResumeTiming();
        combo->showPopup();
        Session::settle();
        state.PauseTiming();
        combo->hidePopup();
        combo.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerDropDown)->Arg(50000)->Iterations(10)->Unit(benchmark::kMillisecond);

// The first key typed into a freshly filled picker, completed and shown.
void BM_PickerFirstKey(benchmark::State& state)
{
    const QStringList entries = pickerEntries(int(state.range(0)));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("S"));
    for (auto _ : state) {
        state.PauseTiming();
        auto combo = filledPicker(entries);
        combo->setFocus();
        state.ResumeTiming();
        QApplication::sendEvent(combo.get(), &key);
        Session::settle();
        state.PauseTiming();
        if (combo->currentText() != entries.first())
            state.SkipWithError("the key did not complete the entry");
        combo.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerFirstKey)->Arg(50000)->Iterations(10)->Unit(benchmark::kMillisecond);

// Collects each case's median CPU time (or its one run) and prints the ratios the goals are about.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    m_median[name] = run.GetAdjustedCPUTime() * unitMs(run.time_unit);
                else if (run.aggregate_name == "stddev")
                    m_spread[name] = run.GetAdjustedCPUTime() * unitMs(run.time_unit);
            } else if (!m_median.count(name) || run.repetition_index == 0) {
                m_median[name] = run.GetAdjustedCPUTime() * unitMs(run.time_unit);
            }
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median") {
                for (const auto& [counter, value] : run.counters)
                    m_counters[name + " " + counter] = value;
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (CPU time, medians; spread is one standard deviation when repeated):\n");
        for (const char* size : {"100000", "1000000"}) {
            const std::string open = std::string("BM_OpenFileAndFirstAdd/") + size;
            if (m_counters.count(open + " read_split_ms")) {
                m_median["read+split beside it/" + std::string(size)] = m_counters[open + " read_split_ms"];
                ratio((std::string("open ") + size + " + first Add / read+split beside it").c_str(), open,
                      "read+split beside it/" + std::string(size), 5);
            }
        }
        ratio("open 100k + first Add / read+split 100k", "BM_OpenFileAndFirstAdd/100000", "BM_ReadAndSplitFile/100000",
              5);
        ratio("open 1M + first Add / the same at 100k", "BM_OpenFileAndFirstAdd/1000000",
              "BM_OpenFileAndFirstAdd/100000", 12);
        ratio("later Add at 100k / at 100", "BM_LaterAdd/100000/iterations:200", "BM_LaterAdd/100/iterations:200", 2);
        ratio("later delete at 100k / at 100", "BM_LaterDelete/100000/iterations:200",
              "BM_LaterDelete/100/iterations:200", 2);
        ratio("later count change at 100k / at 100", "BM_LaterCountChange/100000/iterations:200",
              "BM_LaterCountChange/100/iterations:200", 2);
        ratio("later comment edit at 100k / at 100", "BM_LaterCommentEdit/100000/iterations:50",
              "BM_LaterCommentEdit/100/iterations:50", 2);
        limit("picker of 50k drops down (ms)", "BM_PickerDropDown/50000/iterations:10", 50);
        limit("picker of 50k, first key (ms)", "BM_PickerFirstKey/50000/iterations:10", 10);
        counter("memory held / file size", "BM_MemoryLoadAddSave/100000/iterations:1 held_per_file_byte", 2.5);
        counter("memory peak / file size", "BM_MemoryLoadAddSave/100000/iterations:1 peak_per_file_byte", 3);
    }

private:
    static double unitMs(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1e3;
        default:
            return 1;
        }
    }
    std::string withSpread(const std::string& name) const
    {
        char text[96];
        const auto spread = m_spread.find(name);
        if (spread == m_spread.end())
            std::snprintf(text, sizeof text, "%.3f ms", m_median.at(name));
        else
            std::snprintf(text, sizeof text, "%.3f ms +- %.3f", m_median.at(name), spread->second);
        return text;
    }
    void ratio(const char* what, const std::string& action, const std::string& yardstick, double most)
    {
        if (!m_median.count(action) || !m_median.count(yardstick))
            return;
        const double r = m_median[action] / m_median[yardstick];
        std::printf("  %-44s %6.2fx (limit %gx) %s   [%s against %s]\n", what, r, most, r <= most ? "ok" : "OVER",
                    withSpread(action).c_str(), withSpread(yardstick).c_str());
    }
    void limit(const char* what, const std::string& action, double most)
    {
        if (!m_median.count(action))
            return;
        const double v = m_median[action];
        std::printf("  %-44s %6.2f (limit %g) %s   [%s]\n", what, v, most, v <= most ? "ok" : "OVER",
                    withSpread(action).c_str());
    }
    void counter(const char* what, const std::string& key, double most)
    {
        if (!m_counters.count(key))
            return;
        const double v = m_counters[key];
        std::printf("  %-44s %6.2fx (limit %gx) %s\n", what, v, most, v <= most ? "ok" : "OVER");
    }

    std::map<std::string, double> m_median;
    std::map<std::string, double> m_spread;
    std::map<std::string, double> m_counters;
};

} // namespace

MERA_BENCHMARK_MAIN_REPORTING(RatioReporter)
