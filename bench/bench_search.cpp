// Speed of the search commands, run through a real main window, reported as
// ratios against plain baselines measured in the same run:
//   down        ▼ over 100 MB, the only hit at the end (find, select,
//               scroll, colour, status), vs. memmem over the same bytes
//   up          ▲ over the same 100 MB, the only hit at the start, vs. down
//   replace-all 100 000 occurrences in 10 MB through the editor (each
//               replacement journalled), vs. building the same text with a
//               plain string loop
//   esc         Esc posted from another thread during a replace-all of
//               1 000 000 occurrences: time from the key to the command's end
//
// Run: bench_search [--size-mb=N] [Google Benchmark flags]
#include "app/main_window.h"
#include "common/qt_sjis.h"
#include "editor/editor_view.h"
#include "platform/scripted_ui.h"
#include "search/replace_commands.h"
#include "search/replace_dialog.h"
#include "search/search_box.h"
#include "sjis/sjis.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

size_t gSizeMb = 100;

const std::string& topWord() { static const std::string w = sjis::fromUtf8("先頭の見出し語"); return w; }
const std::string& endWord() { static const std::string w = sjis::fromUtf8("末尾の見出し語"); return w; }

// Japanese-and-ASCII lines with CR LF, mostly double-byte text; words whose
// trail byte is a backslash (表, ソ, 能) and kanji whose bytes are both
// lead-byte values (亜) included; lines of 50 to 150 bytes. `each` is put
// once at the start of every line; at most maxLines lines.
std::string makeLines(size_t bytes, const std::string& each = {}, size_t maxLines = SIZE_MAX)
{
    const char* japanese[] = {"日本語", "の", "テキスト", "を", "編集", "する", "ため", "表示", "ソフト", "機能",
                              "設定", "行番号", "漢字", "かな", "カタカナ", "亜", "、", "。", "文字列", "山吹"};
    const char* ascii[] = {"the ", "Yamabuki ", "2024 ", "abc ", "editor ", "CP932 ", "x=1; "};
    std::vector<std::string> jw;
    for (const char* w : japanese)
        jw.push_back(sjis::fromUtf8(w));
    std::mt19937 rng(2024);
    std::string out;
    out.reserve(bytes + 256);
    for (size_t lines = 0; out.size() < bytes && lines < maxLines; ++lines) {
        const size_t lineLength = 50 + rng() % 100;
        const size_t lineStart = out.size();
        out += each;
        while (out.size() - lineStart < lineLength)
            out += (rng() % 10 < 8) ? jw[rng() % jw.size()] : std::string(ascii[rng() % std::size(ascii)]);
        out += "\r\n";
    }
    return out;
}

// A main window in a temporary program folder, as the program starts.
struct Window {
    QTemporaryDir dir;
    yb::ScriptedUi ui;
    std::unique_ptr<yb::MainWindow> win;

    Window()
    {
        for (const char* name : {"ymbkseek.txt", "ymbkext.txt"}) {
            QFile f(dir.path() + QLatin1Char('/') + QLatin1String(name));
            f.open(QIODevice::WriteOnly);
            if (std::strcmp(name, "ymbkext.txt") == 0)
                f.write("*.txt\r\n");
        }
        win = std::make_unique<yb::MainWindow>(ui, dir.path(), QStringList{});
        win->resize(800, 600);
        win->show();
        QApplication::processEvents();
    }
    ~Window() { win->editor()->setModified(false); }

    yb::EditorView* ed() const { return win->editor(); }
    void search(const std::string& text) { win->w.searchField->setEditText(yb::toQString(text)); }
};

std::unique_ptr<Window> gWin;
std::string gBig;   // the document of the directional searches
std::map<std::string, double> gSeconds;

void record(const char* name, benchmark::State& state, double seconds)
{
    state.SetIterationTime(seconds);
    double& best = gSeconds[name];
    best = best == 0 ? seconds : std::min(best, seconds);
}

// CPU time of the calling thread: on a busy machine it shows the work
// itself, where the wall clock also counts waiting for a core.
double threadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void recordThreadTime(const char* name, double seconds)
{
    double& best = gSeconds[name];
    best = best == 0 ? seconds : std::min(best, seconds);
}

void loadBig()
{
    if (gWin->ed()->textLength() != static_cast<int64_t>(gBig.size()))
        gWin->ed()->setText(gBig);
}

void BM_DownwardSearchCommand(benchmark::State& state)
{
    loadBig();
    for (auto _ : state) {
        gWin->ed()->setSelStart(0);
        gWin->search(endWord());
        const auto t0 = Clock::now();
        gWin->win->searchBox().searchDown();
        record("down", state, std::chrono::duration<double>(Clock::now() - t0).count());
        if (gWin->ed()->selStart() != static_cast<int64_t>(gBig.size() - 2)) // behind the hit
            state.SkipWithError("the hit at the end was not found");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gBig.size()));
}

void BM_UpwardSearchCommand(benchmark::State& state)
{
    loadBig();
    for (auto _ : state) {
        gWin->ed()->setSelStart(-1);
        gWin->search(topWord());
        const auto t0 = Clock::now();
        gWin->win->searchBox().searchUp();
        record("up", state, std::chrono::duration<double>(Clock::now() - t0).count());
        if (gWin->ed()->selStart() != 0)
            state.SkipWithError("the hit at the start was not found");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gBig.size()));
}

void BM_MemmemBaseline(benchmark::State& state)
{
    const std::string& needle = endWord();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const void* hit = memmem(gBig.data(), gBig.size(), needle.data(), needle.size());
        benchmark::DoNotOptimize(hit);
        record("memmem", state, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * gBig.size()));
}

// ---- replace-all -------------------------------------------------------------

const std::string& findWord() { static const std::string w = sjis::fromUtf8("置換前"); return w; }
const std::string& byWord() { static const std::string w = sjis::fromUtf8("置換後の語"); return w; }
constexpr int kReplaceCount = 100000;

std::string gReplaceDoc;

std::string replacedPlainly(const std::string& text, const std::string& find, const std::string& by)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += by;
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

void BM_ReplaceAllCommand(benchmark::State& state)
{
    yb::ReplaceCommands& rep = gWin->win->replace();
    rep.replaceDialog->setFindBytes(findWord());
    rep.replaceDialog->replaceEdit->setText(yb::toQString(byWord()));
    for (auto _ : state) {
        gWin->ed()->setText(gReplaceDoc);
        gWin->ed()->setSelStart(0);
        // The new text is painted first, as it is on screen before a user
        // asks for the replacement; the run's first progress would paint it.
        QApplication::processEvents();
        const auto t0 = Clock::now();
        const double c0 = threadSeconds();
        rep.replaceFound(true);
        recordThreadTime("replace-all thread", threadSeconds() - c0);
        record("replace-all", state, std::chrono::duration<double>(Clock::now() - t0).count());
        if (rep.lastCount() != kReplaceCount)
            state.SkipWithError("not every occurrence was replaced");
    }
    state.counters["replacements"] = static_cast<double>(rep.lastCount());
}

void BM_ReplacePlainLoop(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = threadSeconds();
        std::string out = replacedPlainly(gReplaceDoc, findWord(), byWord());
        benchmark::DoNotOptimize(out.data());
        recordThreadTime("plain thread", threadSeconds() - c0);
        record("plain", state, std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

// ---- Esc during a long replace-all -------------------------------------------

void BM_EscStopsReplaceAll(benchmark::State& state)
{
    std::string doc;
    doc.reserve(36'000'000);
    for (int i = 0; i < 4'000'000; ++i)
        doc += "xy a 12\r\n";
    yb::ReplaceCommands& rep = gWin->win->replace();
    rep.replaceDialog->setFindBytes("a");
    rep.replaceDialog->replaceEdit->setText(QStringLiteral("b"));
    yb::EditorView* ed = gWin->ed();
    for (auto _ : state) {
        ed->setText(doc);
        ed->setSelStart(0);
        std::atomic<int64_t> pressedAt{0};
        // The key arrives as a user's would: from outside, whenever the
        // command happens to be.
        std::thread keyboard([ed, &pressedAt] {
            // Early enough that the run, which is one pass now, is still going.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            pressedAt = Clock::now().time_since_epoch().count();
            QCoreApplication::postEvent(ed, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                          QStringLiteral("\x1b")));
        });
        rep.replaceFound(true);
        const auto end = Clock::now();
        keyboard.join();
        const double latency = std::chrono::duration<double>(end.time_since_epoch()
                                                             - Clock::duration(pressedAt.load())).count();
        record("esc", state, latency);
        if (!rep.lastStopped())
            state.SkipWithError("the run was not stopped by Esc");
        state.counters["replacedBeforeEsc"] = static_cast<double>(rep.lastCount());
    }
}

void report()
{
    const double gb = static_cast<double>(gBig.size()) / 1e9;
    std::printf("\nFigures (best of the runs):\n");
    std::printf("  down: %.1f ms over %.0f MB = %.2f GB/s; memmem %.2f GB/s; down/memmem time %.2f (goal >= 1 GB/s)\n",
                gSeconds["down"] * 1e3, gb * 1e3, gb / gSeconds["down"], gb / gSeconds["memmem"],
                gSeconds["down"] / gSeconds["memmem"]);
    std::printf("  up:   %.1f ms; up/down time %.2f (goal <= 2)\n", gSeconds["up"] * 1e3,
                gSeconds["up"] / gSeconds["down"]);
    std::printf("  replace-all of %d in %.0f MB: %.1f ms; plain loop %.1f ms; ratio %.1f (goal <= 5)\n",
                kReplaceCount, gReplaceDoc.size() / 1e6, gSeconds["replace-all"] * 1e3, gSeconds["plain"] * 1e3,
                gSeconds["replace-all"] / gSeconds["plain"]);
    std::printf("    the same in CPU time of the thread that runs it: %.1f ms; %.1f ms; ratio %.1f\n",
                gSeconds["replace-all thread"] * 1e3, gSeconds["plain thread"] * 1e3,
                gSeconds["replace-all thread"] / gSeconds["plain thread"]);
    std::printf("  Esc during replace-all of 4 000 000: stopped %.1f ms after the key (goal <= 100 ms)\n",
                gSeconds["esc"] * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Yamabuki"));
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], interleave};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--size-mb=", 10) == 0)
            gSizeMb = std::max<size_t>(1, std::strtoul(argv[i] + 10, nullptr, 10));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    gBig = topWord() + makeLines(gSizeMb * 1000 * 1000) + endWord() + "\r\n";
    gReplaceDoc = makeLines(SIZE_MAX, findWord(), kReplaceCount);
    gWin = std::make_unique<Window>();

    auto timed = [](const char* name, auto fn, int iterations) {
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMillisecond)
            ->Iterations(iterations)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    timed("BM_DownwardSearchCommand", BM_DownwardSearchCommand, 3);
    timed("BM_UpwardSearchCommand", BM_UpwardSearchCommand, 3);
    timed("BM_MemmemBaseline", BM_MemmemBaseline, 3);
    timed("BM_ReplaceAllCommand", BM_ReplaceAllCommand, 1);
    timed("BM_ReplacePlainLoop", BM_ReplacePlainLoop, 3);
    benchmark::RegisterBenchmark("BM_EscStopsReplaceAll", BM_EscStopsReplaceAll)->UseManualTime()
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report();
    gWin.reset();
    return 0;
}
