// What the user triggers, timed from the action to the state the user sees, on the real main window:
// opening a month file (loaded, columns sized, duplicate index ready, the grid painted) together with
// the first Add after it; the same file opened in the viewer; a save; a later Add, delete, count change and
// comment edit; the memory a large set takes; dropping down a long picker and its first key. The month files
// are made from the shipped British List and sites. bench/run.sh runs each whole action in a process of its
// own (its first run is the cold one, timed apart) and prints the goals with their figures (bench/goals.py).
//
//   build/bench/bench_actions --benchmark_filter=BM_OpenFile/
#include "BenchMain.h"
#include "BenchRecords.h"
#include "BenchWindow.h"
#include "main/ui/formData.h"
#include "windows/ui/formView.h"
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

#include <QFileInfo>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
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
        const QByteArray bytes = bench::shippedMonthBytes(records);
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

    static void settle() { bench::settle(); }

    // Several sessions live side by side; the program-wide folder names the one in use.
    void activate() const
    {
        app().DataPath = env.dataPath();
        app().DbPath = env.dataPath() + "/MERADb.mdb";
    }

    // Clear, with nothing unsaved: the grid empty, as File > Open leaves it before it reads.
    void clear()
    {
        w->session().setSaved();
        w->cmdClear_Click();
        settle();
    }

    // File > Open Current Month, with nothing unsaved.
    void open()
    {
        activate();
        w->session().setSaved();
        w->mnuOpenCurr_Click();
    }

    // The entry area filled in and Add pressed, a record not yet in the set.
    void add() { bench::addRecord(*w, *ui, boxes, ++added); }
};

Session& session(int records)
{
    // Kept to the end of the run, then closed before the application object goes.
    static std::map<int, Session*>* sessions = [] {
        bench::atEnd().push_back([] {
            for (auto& [size, open] : *sessions)
                delete open;
            sessions->clear();
        });
        return new std::map<int, Session*>;
    }();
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

double wallMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The first run of an action in the process is the one a user meets first: the code not yet paged in, the
// heap not yet grown, nothing of the file made before. It is timed apart, by hand (wall and CPU), and shown
// as the counters cold_wall_ms and cold_cpu_ms; the benchmark's own figures are the warm runs after it.
// Only the first call of each case in the process has a cold run: bench/run.sh starts a process for each.
template <typename Prepare, typename Action>
void coldThenWarm(benchmark::State& state, Prepare prepare, Action action)
{
    // Each case's action is a lambda of its own type.
    static std::set<std::pair<std::string, int64_t>> done;
    if (done.insert({typeid(Action).name(), state.range(0)}).second) {
        prepare();
        const double wall = wallMs(), cpu = threadCpuMs();
        action();
        state.counters["cold_wall_ms"] = wallMs() - wall;
        state.counters["cold_cpu_ms"] = threadCpuMs() - cpu;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        action();
    }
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
    int yardsticks = 0;
    coldThenWarm(
        state,
        [&] {
            s.clear();
            if (yardstickBeside) {
                const double before = threadCpuMs();
                benchmark::DoNotOptimize(bench::readAndSplit(s.march));
                yardstick += threadCpuMs() - before;
                ++yardsticks;
            }
        },
        [&] {
            s.open();
            s.add();
            Session::settle();
        });
    state.counters["records"] = s.w->Grid2().count();
    if (yardstickBeside && yardsticks)
        state.counters["read_split_ms"] = yardstick / yardsticks;
}
BENCHMARK(BM_OpenFileAndFirstAdd)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFileAndFirstAdd)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Open Current Month alone, the grid painted: what the viewer's open is weighed against.
void BM_OpenFile(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    coldThenWarm(
        state, [&] { s.clear(); },
        [&] {
            s.open();
            Session::settle();
        });
    state.counters["records"] = s.w->Grid2().count();
}
BENCHMARK(BM_OpenFile)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same file opened in the record viewer by a click in its list of files: read, counted, columns sized,
// painted. A small file is shown between runs, as the main window's grid is emptied between its opens.
// At 100k, ten warm runs each side: five moved the ratio by a fifth from run to run.
void BM_ViewerOpen(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    const QString small = s.env.dataPath() + "/Hart MI_February_2012.tsv";
    if (!QFile::exists(small))
        test::TestEnv::writeFile(small, bench::shippedMonthBytes(10));
    formView viewer(s.env.dataPath());
    viewer.show();
    Session::settle();
    coldThenWarm(
        state,
        [&] {
            viewer.LoadFile(small);
            Session::settle();
        },
        [&] {
            viewer.LoadFile(s.march);
            Session::settle();
        });
    state.counters["records"] = viewer.Records().count();
}
BENCHMARK(BM_ViewerOpen)->Arg(100000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerOpen)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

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
        s.w->session().setSaved();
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
    coldThenWarm(state, [] {}, [&] { benchmark::DoNotOptimize(bench::readAndSplit(s.march)); });
}
BENCHMARK(BM_ReadAndSplitFile)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitFile)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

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
    s.w->session().setSaved();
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
        s.w->session().setSaved();
        s.w->cmdClear_Click();
        Session::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MemoryLoadAddSave)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Save with one record added since the last: the month file replaced (written, flushed to disk, renamed), its
// old version kept in the backup folder and the versions moved on. Wall time counts: the flush is the
// user's wait.
void BM_SaveAfterAdd(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    s.open();
    coldThenWarm(
        state,
        [&] {
            s.add();
            Session::settle();
        },
        [&] {
            s.w->cmdSave_Click();
            Session::settle();
            if (s.w->session().UnsavedRecords())
                state.SkipWithError("the save failed");
        });
    state.counters["file_MB"] = double(QFileInfo(s.march).size()) / 1e6;
}
BENCHMARK(BM_SaveAfterAdd)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterAdd)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The yardstick: the same bytes written to a new file beside the old, flushed, renamed over it, and the folder
// flushed, with nothing else.
void BM_PlainWriteSyncRename(benchmark::State& state)
{
    Session& s = session(int(state.range(0)));
    const QByteArray bytes = test::TestEnv::readFile(s.march);
    const QByteArray target = QFile::encodeName(s.env.dataPath() + "/plain.tsv");
    const QByteArray temp = target + ".new";
    const QByteArray folder = QFile::encodeName(s.env.dataPath());
    const auto plainWrite = [&] {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool done = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        done = fd >= 0 && ::fsync(fd) == 0 && ::close(fd) == 0 && done;
        done = done && ::rename(temp.constData(), target.constData()) == 0;
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        done = done && dir >= 0 && ::fsync(dir) == 0 && ::close(dir) == 0;
        if (!done)
            state.SkipWithError("the plain write failed");
    };
    coldThenWarm(state, [] {}, plainWrite);
    QFile::remove(QFile::decodeName(target));
}
BENCHMARK(BM_PlainWriteSyncRename)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteSyncRename)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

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

} // namespace

MERA_BENCHMARK_MAIN()
