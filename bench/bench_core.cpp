// Speed and memory of the text buffer and the double-byte search on a 100 MB
// document, reported as ratios against plain baselines measured in the same
// run:
//   load        TextBuffer::loadFromFile vs. read() of the file plus counting its lines
//   memory      peak resident size of a fresh process that loads the file
//   insert      one character at the start and at the end, 100 MB vs. 1 KB buffer
//   search      TextBuffer::find and sjis::find vs. plain memmem
//
// Run: bench_core [--size-mb=N] [Google Benchmark flags]
#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include "support/process_memory.h"

#include <benchmark/benchmark.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using yb::bench::statusKb;

namespace {

size_t gSizeMb = 100;
std::string gText;       // the document, in memory, for the search baselines
fs::path gFile;          // the same bytes on disk
std::unique_ptr<yb::TextBuffer> gLoaded;

struct Needle {
    const char* label;
    std::string bytes;
};
std::vector<Needle> gNeedles;

// Japanese-and-ASCII lines with CR LF, mostly double-byte text. The words
// include characters whose trail byte is a backslash (表, ソ, 能) and kanji
// whose two bytes are both lead-byte values (亜).
std::string makeDocument(size_t bytes)
{
    const char* japanese[] = {"日本語", "の", "テキスト", "を", "編集", "する", "ため", "表示", "ソフト", "機能",
                              "設定", "行番号", "検索", "置換", "ファイル", "保存", "漢字", "かな", "カタカナ", "亜",
                              "、", "。", "能力", "表現", "文字列", "山", "吹", "全角", "半角", "ｶﾀｶﾅ"};
    const char* ascii[] = {"the ", "Yamabuki ", "2024 ", "abc ", "editor ", "CP932 ", "(", ") ", "x=1; ", "- "};
    std::vector<std::string> jw, aw;
    for (const char* w : japanese)
        jw.push_back(sjis::fromUtf8(w));
    for (const char* w : ascii)
        aw.push_back(w);
    const std::string marker = sjis::fromUtf8("見出し語ABC");

    std::mt19937 rng(2024);
    std::string out;
    out.reserve(bytes + 256);
    size_t nextMarker = 1 << 20;
    while (out.size() < bytes) {
        const size_t lineLength = 20 + rng() % 100;
        const size_t lineStart = out.size();
        while (out.size() - lineStart < lineLength)
            out += (rng() % 10 < 8) ? jw[rng() % jw.size()] : aw[rng() % aw.size()];
        if (out.size() >= nextMarker) {
            out += marker;
            nextMarker += 1 << 20;
        }
        out += "\r\n";
    }
    return out;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path.string());
}

// Counts LF bytes sixteen at a time: the fastest plain line count.
size_t countLines(const char* data, size_t size)
{
    size_t lines = 1, i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        lines += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))));
    }
#endif
    for (; i < size; ++i)
        lines += data[i] == '\n';
    return lines;
}

// The floor for loading: one read() of the whole file and a count of its
// lines. The buffer is allocated once, so the floor pays no page faults for
// fresh memory and is the stricter baseline.
void BM_LoadFloor(benchmark::State& state)
{
    const size_t size = fs::file_size(gFile);
    std::unique_ptr<char[]> data(new char[size]);
    for (auto _ : state) {
        const int fd = ::open(gFile.c_str(), O_RDONLY);
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, data.get() + got, size - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(countLines(data.get(), got));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gText.size()));
}

void BM_LoadTextBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        yb::TextBuffer buf;
        buf.loadFromFile(gFile);
        benchmark::DoNotOptimize(buf.lineCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gText.size()));
}

// Typing: one character per iteration at the start or the end. The typed
// text is taken out again (untimed) every 20,000 characters, so the measure
// includes the block splits that typing that much causes.
void insertOneCharacter(benchmark::State& state, yb::TextBuffer& buf, bool atEnd)
{
    const std::string ch = sjis::fromUtf8("あ");
    const int64_t original = buf.length();
    int typed = 0;
    for (auto _ : state) {
        buf.insert(atEnd ? buf.length() : 0, ch);
        if (++typed == 20000) {
            state.PauseTiming();
            buf.erase(atEnd ? original : 0, typed * static_cast<int64_t>(ch.size()));
            typed = 0;
            state.ResumeTiming();
        }
    }
    buf.erase(atEnd ? original : 0, typed * static_cast<int64_t>(ch.size()));
}

void BM_InsertLarge(benchmark::State& state)
{
    insertOneCharacter(state, *gLoaded, state.range(0) == 1);
}

void BM_InsertSmall(benchmark::State& state)
{
    yb::TextBuffer small;
    size_t cut = 1024;
    while (cut > 0 && sjis::isTrailByte(gText, cut))
        --cut;
    small.assign(std::string_view(gText).substr(0, cut));
    insertOneCharacter(state, small, state.range(0) == 1);
}

void BM_SearchMemmem(benchmark::State& state)
{
    const std::string& needle = gNeedles[static_cast<size_t>(state.range(0))].bytes;
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        const char* p = gText.data();
        const char* end = p + gText.size();
        while ((p = static_cast<const char*>(memmem(p, static_cast<size_t>(end - p), needle.data(), needle.size())))) {
            ++matches;
            ++p;
        }
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gText.size()));
}

void BM_SearchSjisFind(benchmark::State& state)
{
    const std::string& needle = gNeedles[static_cast<size_t>(state.range(0))].bytes;
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (int64_t at = 0; (at = sjis::find(gText, needle, static_cast<size_t>(at), gText.size())) >= 0; ++at)
            ++matches;
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gText.size()));
}

void BM_SearchTextBuffer(benchmark::State& state)
{
    const std::string& needle = gNeedles[static_cast<size_t>(state.range(0))].bytes;
    int64_t matches = 0;
    const int64_t length = gLoaded->length();
    for (auto _ : state) {
        matches = 0;
        for (int64_t at = 0; (at = gLoaded->find(needle, at, length)) >= 0; ++at)
            ++matches;
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gText.size()));
}

// Keeps the per-iteration times of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> seconds; // per iteration, one entry per repetition

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                seconds[r.run_name.function_name + "/" + r.run_name.args].push_back(
                    r.real_accumulated_time / static_cast<double>(r.iterations));
        ConsoleReporter::ReportRuns(runs);
    }

    double median(const std::string& name) const
    {
        auto it = seconds.find(name);
        if (it == seconds.end() || it->second.empty())
            return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
};

// Peak resident memory of a fresh process that loads the file: this program
// started again in child mode, so nothing of this process is counted.
struct PeakMemory {
    long baselineKb = -1;
    long peakKb = -1;
    double loadSeconds = -1; // the first load of a fresh process, page faults included
};

int runLoadChild(const char* path)
{
    const long baseline = statusKb("VmHWM:");
    const auto start = std::chrono::steady_clock::now();
    yb::TextBuffer buf;
    buf.loadFromFile(path);
    benchmark::DoNotOptimize(buf.lineCount());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld %ld %.6f\n", baseline, statusKb("VmHWM:"), seconds);
    return 0;
}

PeakMemory measurePeakMemory()
{
    PeakMemory m;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return m;
    self[n] = '\0';
    const std::string command = std::string("'") + self + "' --load-child '" + gFile.string() + "'";
    if (FILE* child = ::popen(command.c_str(), "r")) {
        if (std::fscanf(child, "%ld %ld %lf", &m.baselineKb, &m.peakKb, &m.loadSeconds) != 3)
            m = PeakMemory{};
        ::pclose(child);
    }
    return m;
}

void printSummary(const SummaryReporter& r, const PeakMemory& mem)
{
    const double mb = static_cast<double>(gText.size()) / 1e6;
    std::printf("\nSummary: %.0f MB of Japanese and ASCII text with CR LF line ends\n", mb);

    const double floor = r.median("BM_LoadFloor/"), load = r.median("BM_LoadTextBuffer/");
    if (floor > 0 && load > 0)
        std::printf("  load             %8.1f ms; floor (read + count lines) %.1f ms; ratio %.2f (goal <= 3)\n",
                load * 1e3, floor * 1e3, load / floor);

    if (floor > 0 && mem.loadSeconds > 0)
        std::printf("  load, fresh      %8.1f ms in a new process (fresh memory); ratio to the floor %.2f\n",
                    mem.loadSeconds * 1e3, mem.loadSeconds / floor);
    if (mem.peakKb > 0) {
        const double peakMb = mem.peakKb / 1024.0 * 1.048576, baseMb = mem.baselineKb / 1024.0 * 1.048576;
        std::printf("  peak memory      %8.1f MB (process before loading %.1f MB); %.2f x file size; "
                    "goal <= 1.3 x + 60 MB = %.0f MB\n",
                    peakMb, baseMb, peakMb / mb, 1.3 * mb + 60);
        std::printf("                   growth during the load %.1f MB = %.2f x file size\n", peakMb - baseMb,
                    (peakMb - baseMb) / mb);
    } else {
        std::printf("  peak memory      not measured (no /proc or child failed)\n");
    }

    for (int end = 0; end < 2; ++end) {
        const std::string arg = std::to_string(end);
        const double large = r.median("BM_InsertLarge/" + arg), small = r.median("BM_InsertSmall/" + arg);
        if (large > 0 && small > 0)
            std::printf("  insert at %-5s  %8.1f ns in %.0f MB; %.1f ns in 1 KB; ratio %.2f (goal: well under 1 ms, <= 2)\n",
                    end ? "end" : "start", large * 1e9, mb, small * 1e9, large / small);
    }

    for (size_t i = 0; i < gNeedles.size(); ++i) {
        const std::string arg = std::to_string(i);
        const double plain = r.median("BM_SearchMemmem/" + arg);
        const double viaFind = r.median("BM_SearchSjisFind/" + arg);
        const double viaBuffer = r.median("BM_SearchTextBuffer/" + arg);
        const double gb = static_cast<double>(gText.size()) / 1e9;
        if (plain > 0 && viaFind > 0 && viaBuffer > 0)
            std::printf("  search %-8s  TextBuffer %.2f GB/s, sjis::find %.2f GB/s, memmem %.2f GB/s; "
                    "ratios to memmem %.2f and %.2f (goal >= 1 GB/s and >= 0.5)\n",
                    gNeedles[i].label, gb / viaBuffer, gb / viaFind, gb / plain, plain / viaBuffer, plain / viaFind);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load-child") == 0)
        return runLoadChild(argv[2]);

    // Repetitions of the different benchmarks run in random order, so that a
    // busy machine slows the measure and its baseline alike.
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

    gText = makeDocument(gSizeMb * 1000 * 1000);
    std::string dirTemplate = (fs::temp_directory_path() / "yb-bench-XXXXXX").string();
    if (!::mkdtemp(dirTemplate.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path dir = dirTemplate;
    gFile = dir / "document.txt";
    writeFile(gFile, gText);
    gLoaded = std::make_unique<yb::TextBuffer>();
    gLoaded->loadFromFile(gFile);
    if (gLoaded->text() != gText) {
        std::fprintf(stderr, "loaded text differs from the file\n");
        return 1;
    }

    gNeedles = {{"absent", sjis::fromUtf8("黄金色の検索語")},
                {"rare", sjis::fromUtf8("見出し語ABC")},
                {"common", sjis::fromUtf8("検索")}};

    benchmark::RegisterBenchmark("BM_LoadFloor", BM_LoadFloor)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(7);
    benchmark::RegisterBenchmark("BM_LoadTextBuffer", BM_LoadTextBuffer)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(7);
    for (auto* b : {benchmark::RegisterBenchmark("BM_InsertLarge", BM_InsertLarge),
                    benchmark::RegisterBenchmark("BM_InsertSmall", BM_InsertSmall)})
        b->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Iterations(100000)->Repetitions(15);
    for (auto* b : {benchmark::RegisterBenchmark("BM_SearchMemmem", BM_SearchMemmem),
                    benchmark::RegisterBenchmark("BM_SearchSjisFind", BM_SearchSjisFind),
                    benchmark::RegisterBenchmark("BM_SearchTextBuffer", BM_SearchTextBuffer)})
        b->DenseRange(0, static_cast<int>(gNeedles.size()) - 1)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(7);

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const PeakMemory mem = measurePeakMemory();
    printSummary(reporter, mem);

    gLoaded.reset();
    fs::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
