// The bulk search on a 100 MB document.
//  - A million occurrences: the whole command's work (everything black,
//    every occurrence red, the list filled and shown), in turns with
//    `grep -o -i` and `grep -c -i` over the same bytes in a file (C locale,
//    so grep reads bytes as we do; its matches go to a file, as output to
//    /dev/null makes grep stop at the first match). Wall and CPU time and
//    their ratios are reported: the machine is often shared, and CPU time
//    says more there. Also the memory the program holds more while the
//    list is shown, and what the list's hits say they hold.
//  - Scrolling the million-item list to its end and painting it.
//  - No occurrence at all, against a plain pass that upper-cases the same
//    bytes and runs memmem over them (the ratio is reported).
//  - The scan alone under a progress scope that hears every window, against
//    the same scan without one, in turns (the ratio is reported): what the
//    progress display costs a search that ends before it shows.
#include "core/text_buffer.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/page_scroller.h"
#include "platform/progress_scope.h"
#include "platform/scripted_ui.h"
#include "platform/status_services.h"
#include "search/bulk_search.h"
#include "search/bulk_search_hits.h"
#include "search/result_list.h"
#include "sjis/sjis.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t k100MB = 100u * 1024 * 1024;
constexpr int64_t kHits = 1000000;

// Resident memory now, in bytes.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0;
}

// Lines of about 105 bytes mixing Japanese and ASCII. With `hits`, each of
// the first kHits lines holds the word "Needle" once (found ignoring case as
// "needle"); the rest of the text never holds it.
std::string makeDocument(bool hits)
{
    const std::string jp = sjis::fromUtf8("日本語の文章と、カタカナ。");
    std::string doc;
    doc.reserve(k100MB + 256);
    for (int64_t n = 0; doc.size() < k100MB; ++n) {
        doc += std::to_string(n);
        doc += ": ";
        doc += jp;
        doc += hits && n < kHits ? " some Needle in ASCII words " : " some words in plain ASCII! ";
        doc += jp;
        doc += " 0123456789\r\n";
    }
    return doc;
}

// CPU time of this process so far, in seconds.
double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct ChildRun {
    double wallSeconds = 0;
    double cpuSeconds = 0;  // user + system
    bool ok = false;
};

// Runs argv with the C locale and its standard output into outPath.
ChildRun runChild(const std::vector<std::string>& argv, const std::filesystem::path& outPath)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings = {"LC_ALL=C"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG", 4) != 0)
            envStrings.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : envStrings)
        env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChildRun run;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class NoStatus : public yb::StatusServices {
public:
    void followSelection() override {}
    void showModifiedMark(bool) override {}
    void scrollToCaretLine() override {}
    void forceFullRedraw() override {}
    void forceCaretRedraw() override {}
    void showMessage(const QString&) override {}
};

struct Window {
    yb::ScriptedUi services;
    NoStatus status;
    QWidget top;
    yb::EditorView* editor = new yb::EditorView(&top);
    yb::PageScroller* strip = new yb::PageScroller(&top);
    yb::CommandUi ui{services, &top, QStringLiteral("Yamabuki")};
    yb::BulkSearch bulk{editor->document(), editor, strip, status, ui};

    explicit Window(bool hits)
    {
        auto* column = new QVBoxLayout(&top);
        column->addWidget(editor, 1);
        column->addWidget(strip);
        strip->setFixedHeight(yb::PageScroller::DefaultHeight);
        top.resize(692, 470);
        editor->setText(makeDocument(hits));
        top.show();
        QApplication::processEvents();
    }

    yb::ResultList* list() const { return bulk.resultList(); }
};

std::unique_ptr<Window> gHits;
std::unique_ptr<Window> gNoHits;

Window& window(std::unique_ptr<Window>& w, bool hits)
{
    if (!w)
        w = std::make_unique<Window>(hits);
    return *w;
}

void BM_MillionHitsColourAndList(benchmark::State& state)
{
    Window& w = window(gHits, true);
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string tag = "yamabuki-bench-bulk-" + std::to_string(::getpid());
    const std::filesystem::path doc = dir / (tag + ".txt"), out = dir / (tag + ".out");
    {
        std::ofstream file(doc, std::ios::binary);
        const std::string text = w.editor->text();
        file.write(text.data(), std::streamsize(text.size()));
    }
    w.strip->removeStripChild();
    w.editor->clearTextColors();
    QApplication::processEvents();
    const double before = residentBytes();
    int64_t n = 0;
    double searchWall = 0, searchCpu = 0;
    ChildRun grepO, grepC;
    int64_t rounds = 0, grepOLines = 0, grepCount = 0;
    bool grepOk = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = processCpuSeconds();
        n = w.bulk.run(QStringLiteral("needle"), false, QColor(255, 0, 0));
        QApplication::processEvents();  // the list laid out and painted
        searchCpu += processCpuSeconds() - c0;
        searchWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        const ChildRun o = runChild({"grep", "-o", "-i", "needle", doc.string()}, out);
        const std::string found = fileText(out);
        grepOLines = int64_t(std::count(found.begin(), found.end(), '\n'));
        const ChildRun c = runChild({"grep", "-c", "-i", "needle", doc.string()}, out);
        grepCount = std::atoll(fileText(out).c_str());
        grepOk = grepOk && o.ok && c.ok;
        grepO.wallSeconds += o.wallSeconds;
        grepO.cpuSeconds += o.cpuSeconds;
        grepC.wallSeconds += c.wallSeconds;
        grepC.cpuSeconds += c.cpuSeconds;
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["hits"] = double(n);
    state.counters["held_MB_after_first"] = (residentBytes() - before) / 1e6;
    if (yb::ResultList* list = w.list())
        state.counters["list_hits_MB"] = double(list->results()->hits().memoryBytes()) / 1e6;
    const double r = double(rounds);
    state.counters["search_ms"] = searchWall / r * 1e3;
    state.counters["search_cpu_ms"] = searchCpu / r * 1e3;
    state.counters["grep_o_ms"] = grepO.wallSeconds / r * 1e3;
    state.counters["grep_o_cpu_ms"] = grepO.cpuSeconds / r * 1e3;
    state.counters["grep_c_ms"] = grepC.wallSeconds / r * 1e3;
    state.counters["grep_c_cpu_ms"] = grepC.cpuSeconds / r * 1e3;
    state.counters["ratio_grep_o"] = searchWall / grepO.wallSeconds;
    state.counters["ratio_grep_o_cpu"] = searchCpu / grepO.cpuSeconds;
    state.counters["ratio_grep_c"] = searchWall / grepC.wallSeconds;
    state.counters["ratio_grep_c_cpu"] = searchCpu / grepC.cpuSeconds;
    std::filesystem::remove(doc);
    std::filesystem::remove(out);
    if (n != kHits)
        state.SkipWithError("wrong number of hits");
    else if (!grepOk || grepOLines != kHits || grepCount != kHits)
        state.SkipWithError("grep did not run or found another number");
}

void BM_ScrollListToEndAndPaint(benchmark::State& state)
{
    Window& w = window(gHits, true);
    if (!w.list() || w.list()->results()->rowCount() != kHits)
        w.bulk.run(QStringLiteral("needle"), false, QColor(255, 0, 0));
    yb::ResultList* list = w.list();
    QApplication::processEvents();
    QImage image(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        if (atEnd)
            list->scrollToBottom();
        else
            list->scrollToTop();
        list->viewport()->render(&image);
    }
    state.counters["items"] = double(list->results()->rowCount());
}

// The yardstick: the same bytes upper-cased and searched with memmem.
double plainPassSeconds(const std::string& text)
{
    const auto t0 = std::chrono::steady_clock::now();
    const std::string upper = sjis::toUpperKeepLength(text);
    const char* hit = static_cast<const char*>(memmem(upper.data(), upper.size(), "NEEDLE", 6));
    benchmark::DoNotOptimize(hit);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_NoHitAgainstPlainPass(benchmark::State& state)
{
    Window& w = window(gNoHits, false);
    const std::string text = w.editor->text();
    double searchSeconds = 0, plainSeconds = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t n = w.bulk.run(QStringLiteral("needle"), false, QColor(255, 0, 0));
        searchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(n);
        state.PauseTiming();
        plainSeconds += plainPassSeconds(text);
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["search_ms"] = searchSeconds / double(rounds) * 1e3;
    state.counters["plain_ms"] = plainSeconds / double(rounds) * 1e3;
    state.counters["ratio"] = searchSeconds / plainSeconds;
}

void BM_ScanUnderProgressScope(benchmark::State& state)
{
    Window& w = window(gNoHits, false);
    const yb::TextBuffer& text = w.editor->buffer();
    double withSeconds = 0, withoutSeconds = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            yb::ProgressScope progress(QStringLiteral("処理中"), text.length());
            benchmark::DoNotOptimize(
                yb::findAllOccurrences(text, "needle", false, [&](int64_t reached) { progress.step(reached); }));
        }
        auto t1 = std::chrono::steady_clock::now();
        withSeconds += std::chrono::duration<double>(t1 - t0).count();
        benchmark::DoNotOptimize(yb::findAllOccurrences(text, "needle", false));
        withoutSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        ++rounds;
    }
    state.counters["with_ms"] = withSeconds / double(rounds) * 1e3;
    state.counters["without_ms"] = withoutSeconds / double(rounds) * 1e3;
    state.counters["ratio"] = withSeconds / withoutSeconds;
}

BENCHMARK(BM_MillionHitsColourAndList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollListToEndAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoHitAgainstPlainPass)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScanUnderProgressScope)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gHits.reset();
    gNoHits.reset();
    return 0;
}
