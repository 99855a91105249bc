// Files larger than memory: a file generated here (Japanese-and-ASCII lines,
// CR LF; 10 GB unless told), opened lazily and taken through what a user
// does, against a 1 MB file and plain system figures of the same run:
//   first screen  open and paint the view, against the same for 1 MB
//   count         the background line count, against a plain read of the
//                 file counting LF bytes (read(2) in 4 MB pieces)
//   sequence      Ctrl+End, 1000 typed characters, a search to the end,
//                 resident memory (VmRSS, the file cache aside) after each
//   key, copy     a key at the end; Ctrl+A Ctrl+C
//   save          the whole text, against cp + fsync of the file, timed
//                 alternately (cp, save, cp, save, ...; --save-rounds=N
//                 rounds, 3 unless told), every pair and the medians
//   bulk search   every occurrence of a word, with its lines
// With --check-save the saved file is compared byte for byte with what it
// must hold (the generated file with the typed text at its end). The file
// is removed afterwards. Free disk space is checked first.
//
// Run: bench_bigfiles [--size-gb=N | --size-mb=N] [--folder=DIR] [--check-save] [--skip-save] [--save-rounds=N]
//                     [--file=PATH: a large file made before by --make-file=PATH, kept; for repeated runs]
// Under a memory limit: scripts/bench_memory_limit.sh (4 GB under 1 GB).
#include "core/document.h"
#include "core/text_buffer.h"
#include "editor/editor_view.h"
#include "search/bulk_search_hits.h"
#include "search/find_in_text.h"
#include "sjis/sjis.h"

#include "support/process_memory.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using yb::bench::rssMB;
using yb::bench::statusKb;

namespace {

double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}


// Some megabytes of distinct lines, repeated to the size asked for; ends on
// a line end.
std::string makeTile()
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
    // One line per tile holds the word the bulk search looks for.
    std::string tile = sjis::fromUtf8("検索の目印です。") + "\r\n";
    while (tile.size() < (size_t(4) << 20)) {
        const size_t lineLength = 20 + rng() % 100, start = tile.size();
        while (tile.size() - start < lineLength)
            tile += (rng() % 10 < 8) ? jw[rng() % jw.size()] : aw[rng() % aw.size()];
        tile += "\r\n";
    }
    return tile;
}

// Writes `bytes` bytes of repeated tiles (the last one cut at a line end,
// then padded with 'x').
void writeDocument(const fs::path& file, int64_t bytes)
{
    const std::string tile = makeTile();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        std::perror("create");
        std::exit(1);
    }
    int64_t left = bytes;
    while (left >= static_cast<int64_t>(tile.size())) {
        std::fwrite(tile.data(), 1, tile.size(), out);
        left -= static_cast<int64_t>(tile.size());
    }
    std::string last = tile.substr(0, static_cast<size_t>(left));
    const size_t end = last.rfind("\r\n");
    if (end != std::string::npos)
        std::fill(last.begin() + static_cast<ptrdiff_t>(end) + 2, last.end(), 'x');
    std::fwrite(last.data(), 1, last.size(), out);
    std::fclose(out);
}

void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
void ctrl(QWidget* w, Qt::Key k) { sendKey(w, k, Qt::ControlModifier, QString(QChar(char16_t(k - Qt::Key_A + 1)))); }

// The opening part of the last openAndPaint.
double lastOpenMs = 0;

// Open and paint: what the user waits for before the first screen.
double openAndPaint(yb::EditorView& ed, const fs::path& file)
{
    const auto t = Clock::now();
    ed.loadFromFile(QString::fromStdString(file.string()));
    lastOpenMs = msSince(t);
    ed.viewport()->repaint();
    return msSince(t);
}

// read(2) in 4 MB pieces, counting LF bytes: the floor of any line count.
double plainReadAndCount(const fs::path& file, int64_t& lines)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    std::vector<char> buf(size_t(4) << 20);
    lines = 0;
    const auto t = Clock::now();
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n <= 0)
            break;
        lines += std::count(buf.data(), buf.data() + n, '\n');
    }
    ::close(fd);
    return msSince(t);
}

double cpAndSync(const fs::path& from, const fs::path& to)
{
    const auto t = Clock::now();
    const std::string cmd = "cp '" + from.string() + "' '" + to.string() + "' && sync -d '" + to.string() + "'";
    if (std::system(cmd.c_str()) != 0)
        std::printf("  cp failed\n");
    return msSince(t);
}

// The save against cp + fsync of the same file, timed alternately: this
// machine's disk changes speed from one minute to the next, so a single
// pair can be off either way by half or more. Before each run the copies
// are removed, every pending write is flushed and the source is read
// through once, so both start from the same cache state. The last save is
// kept for the byte check.
struct SaveTimes {
    std::vector<double> cpMs, saveMs;
};

SaveTimes timeSaveAgainstCp(const yb::EditorView& ed, const fs::path& source, const fs::path& saved,
                            const fs::path& copied, int rounds)
{
    const auto settle = [&] {
        std::error_code ec;
        fs::remove(copied, ec);
        fs::remove(saved, ec);
        ::sync();
        int64_t lines = 0;
        plainReadAndCount(source, lines);
    };
    SaveTimes times;
    for (int round = 0; round < rounds; ++round) {
        settle();
        times.cpMs.push_back(cpAndSync(source, copied));
        settle();
        const auto t = Clock::now();
        ed.saveToFile(QString::fromStdString(saved.string()));
        times.saveMs.push_back(msSince(t));
        std::printf("  save, round %d    cp + fsync %.0f ms, save %.0f ms: ratio %.2f\n", round + 1,
                    times.cpMs.back(), times.saveMs.back(), times.saveMs.back() / times.cpMs.back());
    }
    std::error_code ec;
    fs::remove(copied, ec);
    return times;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool sameAsGeneratedWithTail(const fs::path& saved, const fs::path& original, const std::string& tail)
{
    std::ifstream a(saved, std::ios::binary), b(original, std::ios::binary);
    std::vector<char> x(size_t(1) << 20), y(size_t(1) << 20);
    for (;;) {
        b.read(y.data(), static_cast<std::streamsize>(y.size()));
        const auto n = static_cast<size_t>(b.gcount());
        if (n == 0)
            break;
        a.read(x.data(), static_cast<std::streamsize>(n));
        if (static_cast<size_t>(a.gcount()) != n || std::memcmp(x.data(), y.data(), n) != 0)
            return false;
    }
    std::string rest((std::istreambuf_iterator<char>(a)), {});
    return rest == tail;
}

} // namespace

int main(int argc, char** argv)
{
    int64_t bytes = int64_t(10) << 30;
    fs::path folder = fs::temp_directory_path();
    bool checkSave = false, skipSave = false;
    int saveRounds = 3;
    fs::path given; // a large file made before, kept afterwards
    fs::path make;  // only make such a file
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--size-gb=", 10) == 0)
            bytes = std::atoll(argv[i] + 10) << 30;
        else if (std::strncmp(argv[i], "--size-mb=", 10) == 0)
            bytes = std::atoll(argv[i] + 10) << 20;
        else if (std::strncmp(argv[i], "--folder=", 9) == 0)
            folder = argv[i] + 9;
        else if (std::strcmp(argv[i], "--check-save") == 0)
            checkSave = true;
        else if (std::strcmp(argv[i], "--skip-save") == 0)
            skipSave = true;
        else if (std::strncmp(argv[i], "--save-rounds=", 14) == 0)
            saveRounds = std::max(2, std::atoi(argv[i] + 14));
        else if (std::strncmp(argv[i], "--file=", 7) == 0)
            given = argv[i] + 7;
        else if (std::strncmp(argv[i], "--make-file=", 12) == 0)
            make = argv[i] + 12;
    }
    // Each figure as soon as it is measured, also into a file or a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!given.empty())
        bytes = static_cast<int64_t>(fs::file_size(given));
    if (!make.empty()) {
        writeDocument(make, bytes);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    struct statvfs vfs {};
    ::statvfs(folder.c_str(), &vfs);
    const double freeGB = static_cast<double>(vfs.f_bavail) * vfs.f_frsize / (1 << 30);
    // The large file (unless given) and one copy of it at a time (the saved
    // one or cp's, each removed before the other is made).
    const double needGB =
        static_cast<double>(bytes) * ((given.empty() ? 1.0 : 0.0) + (skipSave ? 0.0 : 1.05)) / (1 << 30) + 1;
    std::printf("Large file: %.1f GB in %s (%.0f GB free, %.1f GB needed)\n", static_cast<double>(bytes) / (1 << 30),
                folder.c_str(), freeGB, needGB);
    if (freeGB < needGB) {
        std::printf("  not enough free disk space\n");
        return 1;
    }
    const std::string tag = std::to_string(::getpid());
    const fs::path big = given.empty() ? folder / ("yb-bench-bigfile-" + tag + ".txt") : given;
    const fs::path small = folder / ("yb-bench-smallfile-" + tag + ".txt");
    const fs::path saved = folder / ("yb-bench-bigfile-" + tag + ".saved");
    const fs::path copied = folder / ("yb-bench-bigfile-" + tag + ".copied");
    struct Cleanup {
        std::vector<fs::path> files;
        ~Cleanup()
        {
            std::error_code ec;
            for (const fs::path& f : files)
                fs::remove(f, ec);
        }
    } cleanup{{small, saved, copied}};
    if (given.empty())
        cleanup.files.push_back(big);

    auto t = Clock::now();
    if (given.empty())
        writeDocument(big, bytes);
    writeDocument(small, 1 << 20);
    std::printf("  generated in %.1f s\n", msSince(t) / 1000);

    const double processMB = rssMB();
    // The same cache state for both: each file read once before.
    int64_t plainLines = 0;
    const double plainMs = plainReadAndCount(big, plainLines);

    yb::EditorView ed;
    ed.resize(1000, 700);
    ed.show();
    QApplication::processEvents();
    // 1 MB first (and again after, the better of the two), then the large file.
    double smallMs = openAndPaint(ed, small);
    double smallOpenMs = lastOpenMs;
    if (const double again = openAndPaint(ed, small); again < smallMs) {
        smallMs = again;
        smallOpenMs = lastOpenMs;
    }
    ed.clear();
    const double bigMs = openAndPaint(ed, big);
    const double bigOpenMs = lastOpenMs;
    const double openedMB = rssMB();
    std::printf("  first screen      %.1f ms for the large file, %.1f ms for 1 MB: ratio %.2f (goals < 50 ms, <= 2)\n",
                bigMs, smallMs, bigMs / smallMs);
    std::printf("  of which opening  %.1f ms for the large file, %.1f ms for 1 MB (the rest is painting)\n", bigOpenMs,
                smallOpenMs);
    std::printf("  resident after opening %.0f MB (process before %.0f MB)\n", openedMB, processMB);

    // The background count, from opening on.
    const yb::TextBuffer& buf = ed.buffer();
    t = Clock::now();
    while (!buf.linesCounted())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double countMs = msSince(t) + bigMs;
    const double plainRate = static_cast<double>(bytes) / plainMs / 1e3, countRate = static_cast<double>(bytes) / countMs / 1e3;
    std::printf("  line count        %.0f ms (%.0f MB/s, %lld lines); plain read and count %.0f ms (%.0f MB/s, %lld LF): "
                "ratio %.2f (goal >= 0.8)\n",
                countMs, countRate, static_cast<long long>(buf.lineCount()), plainMs, plainRate,
                static_cast<long long>(plainLines), countRate / plainRate);

    // Ctrl+End, 1000 characters typed, a search from the start to the end.
    t = Clock::now();
    ctrl(&ed, Qt::Key_End);
    const double endMs = msSince(t);
    t = Clock::now();
    std::string typed;
    for (int i = 0; i < 1000; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        sendKey(&ed, Qt::Key_A + i % 26, {}, QString(QChar(c)));
        typed += c;
    }
    const double typeMs = msSince(t);
    const double typedMB = rssMB();
    t = Clock::now();
    const int64_t hit = yb::findForward(buf, "no such text anywhere", 0, buf.length(), [](int64_t) {});
    const double searchMs = msSince(t);
    const double searchedMB = rssMB();
    std::printf("  Ctrl+End %.1f ms; 1000 keys %.1f ms (%.3f ms each); search to the end %.0f ms (%s)\n", endMs,
                typeMs, typeMs / 1000, searchMs, hit < 0 ? "no hit, as meant" : "a hit?");
    std::printf("  resident: after Ctrl+End and typing %.0f MB, after the search %.0f MB (goal < 150 MB)\n", typedMB,
                searchedMB);

    // One key at the end, repeated.
    t = Clock::now();
    for (int i = 0; i < 100; ++i)
        sendKey(&ed, Qt::Key_X, {}, QStringLiteral("x"));
    const double keyMs = msSince(t) / 100;
    for (int i = 0; i < 100; ++i)
        sendKey(&ed, Qt::Key_Backspace);
    std::printf("  a key at the end  %.3f ms (goal 3 ms)\n", keyMs);

    t = Clock::now();
    ctrl(&ed, Qt::Key_A);
    ctrl(&ed, Qt::Key_C);
    const double copyMs = msSince(t);
    std::printf("  Ctrl+A Ctrl+C     %.1f ms (goal < 50 ms); resident %.0f MB\n", copyMs, rssMB());
    QApplication::clipboard()->clear();
    ed.setSelStart(ed.textLength());

    t = Clock::now();
    const yb::BulkHits hits = yb::findAllOccurrences(buf, sjis::fromUtf8("目印"), true, {});
    const double bulkMs = msSince(t);
    std::printf("  bulk search       %.0f ms, %zu hits; resident %.0f MB (the hits' lines included)\n", bulkMs,
                hits.size(), rssMB());

    if (!skipSave) {
        const SaveTimes times = timeSaveAgainstCp(ed, big, saved, copied, saveRounds);
        const double saveMs = median(times.saveMs), cpMs = median(times.cpMs);
        std::printf("  save              median %.0f ms; cp + fsync median %.0f ms (%d rounds each, alternately): "
                    "ratio of medians %.2f (goal <= 1.25); resident %.0f MB\n",
                    saveMs, cpMs, saveRounds, saveMs / cpMs, rssMB());
        if (checkSave)
            std::printf("  saved bytes       %s\n",
                        sameAsGeneratedWithTail(saved, big, typed) ? "exact" : "WRONG");
    }
    const double peakMB = static_cast<double>(statusKb("VmHWM:")) / 1024.0;
    ed.clear();
    // Where reading lazily starts to pay: open and paint of files of some
    // sizes, read whole and read lazily.
    for (int mb : {4, 16, 64}) {
        const fs::path f = folder / ("yb-bench-threshold-" + tag + ".txt");
        writeDocument(f, int64_t(mb) << 20);
        plainReadAndCount(f, plainLines); // into the cache, as the others
        double whole = 1e9, lazily = 1e9;
        for (int round = 0; round < 3; ++round) {
            yb::LazyLoading never;
            never.from = INT64_MAX;
            yb::Document a(4096, never);
            yb::EditorView ea(a);
            ea.resize(1000, 700);
            ea.show();
            QApplication::processEvents();
            whole = std::min(whole, openAndPaint(ea, f));
            yb::LazyLoading always;
            always.from = 0;
            yb::Document b(4096, always);
            yb::EditorView eb(b);
            eb.resize(1000, 700);
            eb.show();
            QApplication::processEvents();
            lazily = std::min(lazily, openAndPaint(eb, f));
        }
        fs::remove(f);
        std::printf("  open and paint %3d MB: read whole %6.1f ms, lazily %5.1f ms\n", mb, whole, lazily);
    }

    std::printf("  peak resident of the large-file steps %.0f MB (VmHWM)\n", peakMB);
    return 0;
}
