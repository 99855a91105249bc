// Whole-text commands of the journalling editor on a 1 GB document, against a
// 20 MB and a 1 KB one, all generated here (Japanese-and-ASCII lines, CR LF):
//   select all  Ctrl+A
//   copy        Ctrl+C of the whole text, and the memory it keeps until some
//               program asks for the data
//   as text     the clipboard's text asked for in one piece, against one
//               sjis::toUnicode of the same bytes; its peak extra memory
//               against the size of the UTF-16 result
//   as UTF-8    the clipboard's bytes as another program asks for them on
//               X11 (text/plain as UTF-8); peak extra memory against the
//               size of the UTF-8 result
//   decoders    sjis::ParallelDecoder over the flat 1 GB text into a fresh
//               output (its page faults included) by threads and batch
//               size, and over short texts on one thread and on two, for
//               the batch size and the shortest part worth a thread
//   delete      the Delete key on the whole selection (journalled), and Ctrl+Z
//   save        the whole text written crash-safely
//   memory      resident size after opening and after each of the above,
//               against the file size
// Memory is read from /proc/self/status (VmRSS; VmHWM after resetting it
// through /proc/self/clear_refs).
//
// Run: bench_bigdocs [--size-mb=N] [--no-sequence] [Google Benchmark flags]
#include "core/text_buffer.h"
#include "editor/editor_view.h"
#include "sjis/parallel_decoder.h"
#include "sjis/sjis.h"

#include "support/process_memory.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using yb::bench::peakMB;
using yb::bench::resetPeak;
using yb::bench::rssMB;

namespace {

int64_t gLargeBytes = int64_t(1) << 30;
constexpr int64_t kMidBytes = 20 << 20;
constexpr int64_t kSmallBytes = 1024;

// Some megabytes of distinct random lines, repeated to the size asked for.
std::string makeDocument(int64_t bytes)
{
    const char* japanese[] = {"日本語", "の", "テキスト", "を", "編集", "する", "表示", "ソフト", "機能", "設定",
                              "行番号", "検索", "置換", "ファイル", "保存", "漢字", "かな", "、", "。", "ｶﾀｶﾅ"};
    const char* ascii[] = {"the ", "Yamabuki ", "2024 ", "abc ", "editor ", "CP932 ", "(", ") ", "x=1; "};
    std::vector<std::string> jw, aw;
    for (const char* w : japanese)
        jw.push_back(sjis::fromUtf8(w));
    for (const char* w : ascii)
        aw.push_back(w);
    std::mt19937 rng(2024);
    std::string tile;
    const size_t tileBytes = static_cast<size_t>(std::min<int64_t>(bytes, 4 << 20));
    while (tile.size() < tileBytes) {
        const size_t lineLength = 20 + rng() % 100, start = tile.size();
        while (tile.size() - start < lineLength)
            tile += (rng() % 10 < 8) ? jw[rng() % jw.size()] : aw[rng() % aw.size()];
        tile += "\r\n";
    }
    std::string out;
    out.reserve(static_cast<size_t>(bytes) + tile.size());
    while (static_cast<int64_t>(out.size()) < bytes)
        out += tile;
    // End on a line end, so no double-byte character is cut in two.
    out.resize(static_cast<size_t>(bytes));
    const size_t lastEnd = out.rfind("\r\n");
    out.resize(lastEnd + 2);
    out.append(static_cast<size_t>(bytes) - out.size(), 'x');
    return out;
}


void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
void ctrl(QWidget* w, Qt::Key k) { sendKey(w, k, Qt::ControlModifier, QString(QChar(char16_t(k - Qt::Key_A + 1)))); }

struct Doc {
    int64_t bytes;
    fs::path file;
    yb::EditorView ed;

    explicit Doc(int64_t n) : bytes(n), file(fs::temp_directory_path() / ("yb-bench-bigdocs-" + std::to_string(::getpid()) + "-" + std::to_string(n)))
    {
        {
            const std::string text = makeDocument(n);
            std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        ed.resize(800, 600);
        ed.show();
        QApplication::processEvents();
    }
    ~Doc() { fs::remove(file); }
    void open() { ed.loadFromFile(QString::fromStdString(file.string())); }
};

std::map<int64_t, std::unique_ptr<Doc>> gDocs;

Doc& doc(int64_t bytes)
{
    std::unique_ptr<Doc>& d = gDocs[bytes];
    if (!d) {
        d = std::make_unique<Doc>(bytes);
        d->open();
    }
    return *d;
}

int64_t sizeArg(const benchmark::State& state)
{
    return state.range(0) == 2 ? gLargeBytes : state.range(0) == 1 ? kMidBytes : kSmallBytes;
}

void BM_SelectAll(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    for (auto _ : state) {
        state.PauseTiming();
        d.ed.setSelStart(0);
        state.ResumeTiming();
        ctrl(&d.ed, Qt::Key_A);
    }
}

void BM_Copy(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    d.ed.selectAll();
    for (auto _ : state)
        ctrl(&d.ed, Qt::Key_C);
}

void BM_CopyAsText(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    d.ed.selectAll();
    ctrl(&d.ed, Qt::Key_C);
    for (auto _ : state) {
        const QString text = QApplication::clipboard()->text();
        benchmark::DoNotOptimize(text.size());
    }
}

void BM_CopyAsUtf8(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    d.ed.selectAll();
    ctrl(&d.ed, Qt::Key_C);
    for (auto _ : state) {
        const QByteArray utf8 = QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
        benchmark::DoNotOptimize(utf8.size());
    }
}

// The large document's bytes in one string, made once.
const std::string& flatLarge()
{
    static const std::string flat = doc(gLargeBytes).ed.text();
    return flat;
}

// Decodes `text` in batches of `batch` bytes into a fresh output that is
// never touched before (as the clipboard's is), on `threads` threads in
// parts of at least `minPart` bytes.
template <class Unit>
size_t decodeFlat(std::string_view text, size_t batch, unsigned threads, size_t minPart)
{
    const size_t room = 3 * text.size() + 3 * (text.size() / std::max<size_t>(batch, 1) + 2) + 64;
    std::unique_ptr<Unit[]> out(new Unit[room]);
    sjis::ParallelDecoder<Unit> decoder(threads, minPart);
    size_t used = 0;
    for (size_t at = 0; at < text.size(); at += batch) {
        const std::string_view run = text.substr(at, batch);
        decoder.plan(std::span<const std::string_view>(&run, 1));
        used += decoder.decode(out.get() + used);
    }
    used += decoder.finish(out.get() + used);
    benchmark::DoNotOptimize(out[used / 2]);
    return used;
}

// Args: threads (0: the machine's), batch MB (0: the whole text in one).
void BM_DecodeLargeUtf8(benchmark::State& state)
{
    const std::string& text = flatLarge();
    const size_t batch = state.range(1) ? size_t(state.range(1)) << 20 : text.size();
    for (auto _ : state)
        decodeFlat<char>(text, batch, static_cast<unsigned>(state.range(0)), sjis::ParallelDecoder<char>::kMinPartBytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DecodeLargeUtf16(benchmark::State& state)
{
    const std::string& text = flatLarge();
    const size_t batch = state.range(1) ? size_t(state.range(1)) << 20 : text.size();
    for (auto _ : state)
        decodeFlat<char16_t>(text, batch, static_cast<unsigned>(state.range(0)),
                             sjis::ParallelDecoder<char16_t>::kMinPartBytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Args: KB of text, threads; the text in one batch cut into as many parts.
void BM_DecodeShortUtf8(benchmark::State& state)
{
    const std::string_view text = std::string_view(flatLarge()).substr(0, size_t(state.range(0)) << 10);
    const auto threads = static_cast<unsigned>(state.range(1));
    for (auto _ : state)
        decodeFlat<char>(text, text.size(), threads, text.size() / threads);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ToUnicode(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    const std::string flat = d.ed.text();
    for (auto _ : state) {
        const std::u16string text = sjis::toUnicode(flat);
        benchmark::DoNotOptimize(text.size());
    }
}

void BM_Delete(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    for (auto _ : state) {
        state.PauseTiming();
        d.ed.selectAll();
        state.ResumeTiming();
        sendKey(&d.ed, Qt::Key_Delete);
        state.PauseTiming();
        ctrl(&d.ed, Qt::Key_Z);
        state.ResumeTiming();
    }
    if (d.ed.textLength() != d.bytes)
        state.SkipWithError("undo did not restore the text");
}

void BM_Undo(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    for (auto _ : state) {
        state.PauseTiming();
        d.ed.selectAll();
        sendKey(&d.ed, Qt::Key_Delete);
        state.ResumeTiming();
        ctrl(&d.ed, Qt::Key_Z);
    }
    if (d.ed.textLength() != d.bytes)
        state.SkipWithError("undo did not restore the text");
}

void BM_Save(benchmark::State& state)
{
    Doc& d = doc(sizeArg(state));
    const QString out = QString::fromStdString(d.file.string() + ".saved");
    for (auto _ : state)
        d.ed.saveToFile(out);
    fs::remove(out.toStdString());
}

// The 1 GB document opened and taken through the commands one after the
// other, with the resident size after each.
struct Sequence {
    double fileMB = 0, beforeOpenMB = 0, openedMB = 0;
    struct Step {
        const char* name;
        double ms;
        double rssAfterMB;
        double peakExtraMB;
        double cpuMs; // of every thread of the process
    };
    std::vector<Step> steps;
    double textUnitsMB = 0; // size of the UTF-16 result
    double utf8MB = 0;      // size of the UTF-8 result
    double snapshotMB = 0;  // what a snapshot of the whole text holds: one piece per block
};

// CPU time of the whole process so far (the background line count too).
double processCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Peak extra memory is counted from `base` (MB resident) when given, else
// from the resident size at the start of the step.
template <class Fn>
Sequence::Step measure(const char* name, Fn fn, double base = -1)
{
    const double before = base >= 0 ? base : rssMB();
    if (base < 0)
        resetPeak();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuMs();
    fn();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {name, ms, rssMB(), peakMB() - before, processCpuMs() - cpuStart};
}

Sequence runSequence()
{
    Sequence s;
    auto d = std::make_unique<Doc>(gLargeBytes);
    s.fileMB = static_cast<double>(gLargeBytes) / (1 << 20);
    s.beforeOpenMB = rssMB();
    s.steps.push_back(measure("open", [&] { d->open(); }));
    s.openedMB = rssMB();
    yb::EditorView& ed = d->ed;
    s.steps.push_back(measure("select all", [&] { ctrl(&ed, Qt::Key_A); }));
    s.steps.push_back(measure("copy", [&] { ctrl(&ed, Qt::Key_C); }));
    s.snapshotMB = static_cast<double>(ed.buffer().blockCount()) * sizeof(yb::TextSnapshot::Piece) / (1 << 20);
    s.steps.push_back(measure("as text", [&] {
        const QString text = QApplication::clipboard()->text();
        s.textUnitsMB = static_cast<double>(text.size()) * 2 / (1 << 20);
    }));
    s.steps.push_back(measure("as UTF-8", [&] {
        const QByteArray utf8 = QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
        s.utf8MB = static_cast<double>(utf8.size()) / (1 << 20);
    }));
    // Delete and undo are both counted from the open document: the undo
    // brings back the document's index that the deletion gave up.
    const double beforeDelete = rssMB();
    s.steps.push_back(measure("delete", [&] { sendKey(&ed, Qt::Key_Delete); }));
    s.steps.push_back(measure("undo", [&] { ctrl(&ed, Qt::Key_Z); }, beforeDelete));
    if (ed.textLength() != gLargeBytes)
        std::printf("  undo did not restore the text!\n");
    const QString out = QString::fromStdString(d->file.string() + ".saved");
    s.steps.push_back(measure("save", [&] { ed.saveToFile(out); }));
    fs::remove(out.toStdString());
    return s;
}

// Keeps the per-iteration times of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                seconds[r.run_name.function_name + "/" + r.run_name.args] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    double get(const std::string& name) const
    {
        auto it = seconds.find(name);
        return it == seconds.end() ? -1 : it->second;
    }
};

void printSequence(const Sequence& s);
void printRepeated(const SummaryReporter& r);

void printSummary(const SummaryReporter& r, const Sequence& s)
{
    const double gbMB = static_cast<double>(gLargeBytes) / (1 << 20);
    std::printf("\nSummary: %.0f MB document (and 20 MB, 1 KB) of Japanese and ASCII lines with CR LF\n", gbMB);
    if (!s.steps.empty())
        printSequence(s);
    printRepeated(r);
}

void printSequence(const Sequence& s)
{
    const double gbMB = s.fileMB;
    std::printf("  one command after the other on the %.0f MB document (process %.0f MB before opening):\n", gbMB,
                s.beforeOpenMB);
    for (const auto& st : s.steps)
        std::printf("    %-10s %9.1f ms (CPU %7.1f ms); resident afterwards %7.0f MB = %.3f x file; peak extra %7.1f MB\n",
                    st.name, st.ms, st.cpuMs, st.rssAfterMB, st.rssAfterMB / s.fileMB, st.peakExtraMB);
    const double limit = 1.1 * s.fileMB + 50;
    double worst = 0;
    for (const auto& st : s.steps)
        if (std::strcmp(st.name, "as text") != 0 && std::strcmp(st.name, "as UTF-8") != 0)
            worst = std::max(worst, st.rssAfterMB);
    std::printf("  memory after open and each command: at most %.0f MB = %.3f x file (goal <= 1.1 x + 50 MB = %.0f MB)\n",
                worst, worst / s.fileMB, limit);
    for (const auto& st : s.steps) {
        if (std::strcmp(st.name, "copy") == 0)
            std::printf("  copy             %.1f ms (goal < 50); kept until asked: resident +%.1f MB, the snapshot's "
                        "pieces %.1f MB = %.2f%% of the file (goal < 1%%)\n",
                        st.ms, st.rssAfterMB - s.steps[1].rssAfterMB, s.snapshotMB, 100 * s.snapshotMB / s.fileMB);
        if (std::strcmp(st.name, "as text") == 0)
            std::printf("  as text          peak extra %.0f MB for a %.0f MB UTF-16 result: ratio %.3f (goal <= 1.1)\n",
                        st.peakExtraMB, s.textUnitsMB, st.peakExtraMB / s.textUnitsMB);
        if (std::strcmp(st.name, "as UTF-8") == 0)
            std::printf("  as UTF-8         %.0f ms (%.0f MB/s of the document); peak extra %.0f MB for a %.0f MB "
                        "result: ratio %.3f (goal: no more than the converted text)\n",
                        st.ms, s.fileMB / (st.ms / 1000), st.peakExtraMB, s.utf8MB, st.peakExtraMB / s.utf8MB);
        if (std::strcmp(st.name, "delete") == 0 || std::strcmp(st.name, "undo") == 0)
            std::printf("  %-16s %.1f ms (goal < 50); peak extra since the document was open %.1f MB = %.2f%% of the file (goal < 1%%)\n", st.name,
                        st.ms, st.peakExtraMB, 100 * st.peakExtraMB / s.fileMB);
    }

}

void printRepeated(const SummaryReporter& r)
{
    const double gbMB = static_cast<double>(gLargeBytes) / (1 << 20);
    std::printf("  repeated runs (time per command; ratio to the 1 KB document):\n");
    for (const char* name :
         {"BM_SelectAll", "BM_Copy", "BM_Delete", "BM_Undo", "BM_CopyAsText", "BM_CopyAsUtf8", "BM_Save"}) {
        const double small = r.get(std::string(name) + "/0"), mid = r.get(std::string(name) + "/1"),
                     large = r.get(std::string(name) + "/2");
        if (small > 0 && mid > 0 && large > 0)
            std::printf("    %-14s 1 KB %10.3f ms   20 MB %9.3f ms (x%.0f)   %.0f MB %9.3f ms (x%.0f)\n", name + 3,
                        small * 1e3, mid * 1e3, mid / small, gbMB, large * 1e3, large / small);
    }
    for (const char* arg : {"1", "2"}) {
        const double asText = r.get(std::string("BM_CopyAsText/") + arg), icu = r.get(std::string("BM_ToUnicode/") + arg);
        if (asText > 0 && icu > 0)
            std::printf("  as text, %s    %.0f ms; sjis::toUnicode of the same bytes %.0f ms; ratio %.2f (goal <= 2)\n",
                        arg[0] == '1' ? "20 MB " : "large ", asText * 1e3, icu * 1e3, asText / icu);
    }
}

void registerAll()
{
    for (int i = 0; i < 3; ++i) {
        const bool large = i == 2;
        auto unit = large ? benchmark::kMillisecond : benchmark::kMicrosecond;
        auto few = [&](benchmark::internal::Benchmark* b, int n) {
            b->Arg(i)->Unit(unit);
            if (large)
                b->Iterations(n);
        };
        few(benchmark::RegisterBenchmark("BM_SelectAll", BM_SelectAll), 20);
        few(benchmark::RegisterBenchmark("BM_Copy", BM_Copy), 20);
        few(benchmark::RegisterBenchmark("BM_Delete", BM_Delete), 10);
        few(benchmark::RegisterBenchmark("BM_Undo", BM_Undo), 10);
        few(benchmark::RegisterBenchmark("BM_CopyAsText", BM_CopyAsText), 3);
        few(benchmark::RegisterBenchmark("BM_CopyAsUtf8", BM_CopyAsUtf8), 3);
        few(benchmark::RegisterBenchmark("BM_ToUnicode", BM_ToUnicode), 3);
        few(benchmark::RegisterBenchmark("BM_Save", BM_Save), 3);
    }
    const auto threadCounts = {1, 2, 0};
    for (int threads : threadCounts)
        for (int batchMB : {1, 2, 4, 8, 16, 64, 0}) {
            benchmark::RegisterBenchmark("BM_DecodeLargeUtf8", BM_DecodeLargeUtf8)
                ->Args({threads, batchMB})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
            benchmark::RegisterBenchmark("BM_DecodeLargeUtf16", BM_DecodeLargeUtf16)
                ->Args({threads, batchMB})->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
        }
    for (int kb : {64, 256, 512, 1024, 2048, 4096})
        for (int threads : {1, 2})
            benchmark::RegisterBenchmark("BM_DecodeShortUtf8", BM_DecodeShortUtf8)
                ->Args({kb, threads})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    bool sequence = true;
    for (int i = 1; i < argc;) {
        if (std::strncmp(argv[i], "--size-mb=", 10) == 0)
            gLargeBytes = std::atoll(argv[i] + 10) << 20;
        else if (std::strcmp(argv[i], "--no-sequence") == 0)
            sequence = false;
        else {
            ++i;
            continue;
        }
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The sequence first, in a process that holds nothing else yet.
    const Sequence steps = sequence ? runSequence() : Sequence{};
    QApplication::clipboard()->clear();
    registerAll();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter, steps);
    benchmark::Shutdown();
    QApplication::clipboard()->clear();
    gDocs.clear();
    return 0;
}
