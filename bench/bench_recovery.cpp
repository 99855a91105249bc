// The recovery journal's costs on a 1 GB document (and a 1 KB one), both
// generated here (Japanese-and-ASCII lines, CR LF) and removed afterwards:
//   key       a key typed into the view and drawn, with the journal on and
//             off, in alternating rounds; ratio of the typing thread's
//             processor times (goal <= 1.1), and of the times on the clock
//   recover   the record of 10 000 edits claimed, the original checked and
//             opened, the edits replayed, against opening the file alone
//             (goal <= 2)
//   size      the record after typing 100 000 characters into the 1 GB
//             document, key by key (goal < 2 MB)
//   compact   a replace-all of 100 000 hits: what it appended, the record
//             after the background compaction, and how long that ran
//
// Run: bench_recovery [--size-mb=N] [Google Benchmark flags]
#include "core/file_identity.h"
#include "core/recovery_journal.h"
#include "core/recovery_record.h"
#include "core/text_buffer.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "support/bench_document.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int64_t gLargeBytes = int64_t(1) << 30;
constexpr int64_t kSmallBytes = 1024;
constexpr int kReplayEdits = 10000;
constexpr int kTypedCharacters = 100000;
constexpr int kReplacements = 100000;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Time this thread spent on the processor: what a key costs the program,
// whatever else the machine is busy with meanwhile.
double threadCpuMs()
{
    timespec ts {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

const fs::path& workFolder()
{
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("yb-bench-recovery-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// The file, written in tiles, so that no 1 GB string is needed.
fs::path makeFile(int64_t bytes)
{
    const fs::path file = workFolder() / ("doc-" + std::to_string(bytes) + ".txt");
    const std::string tile = yb::bench::makeDocument(static_cast<size_t>(std::min<int64_t>(bytes, 4 << 20)));
    std::ofstream out(file, std::ios::binary);
    for (int64_t left = bytes; left > 0;) {
        const auto n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(tile.size())));
        out.write(tile.data(), static_cast<std::streamsize>(n));
        left -= static_cast<int64_t>(n);
    }
    return file;
}

yb::RecoveryBase baseOf(const fs::path& file, const yb::EditorView& ed)
{
    return yb::fileBase(file, *yb::FileIdentity::of(file), ed.buffer());
}

void typeKey(QWidget* w, int letter)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + letter, Qt::NoModifier, QString(QChar('a' + letter)));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + letter, Qt::NoModifier, QString(QChar('a' + letter)));
    QApplication::sendEvent(w, &release);
}

// A document file opened in a view, as the program shows it.
struct Doc {
    fs::path file;
    yb::EditorView ed;
    QImage image;

    explicit Doc(int64_t bytes) : file(makeFile(bytes))
    {
        ed.resize(800, 600);
        ed.show();
        open();
        image = QImage(ed.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void open()
    {
        ed.loadFromFile(QString::fromStdString(file.string()));
        QApplication::processEvents();
    }
    // The caret at a line's start in the middle of the text, shown.
    void caretToMiddle()
    {
        ed.setSelStart(ed.lineIndex(ed.lineCount() / 2));
        ed.ensureCaretVisible();
        ed.viewport()->render(&image);
    }
};

std::map<int64_t, std::unique_ptr<Doc>> gDocs;

Doc& doc(int64_t bytes)
{
    std::unique_ptr<Doc>& d = gDocs[bytes];
    if (!d)
        d = std::make_unique<Doc>(bytes);
    return *d;
}

// ---- key, journal on and off ------------------------------------------------------

struct KeyTimes {
    double offUs = 0, onUs = 0;         // processor time of the typing thread
    double offWallUs = 0, onWallUs = 0; // time on the clock
};
std::map<int64_t, KeyTimes> gKeyTimes;

// Keys typed and drawn, the journal on for every other key, so that
// whatever else the machine does falls on both alike; each iteration takes
// its keys back afterwards, untimed. The median key of each kind decides.
void BM_KeyWithAndWithoutJournal(benchmark::State& state)
{
    const int64_t bytes = state.range(0) ? gLargeBytes : kSmallBytes;
    Doc& d = doc(bytes);
    d.caretToMiddle();
    const fs::path folder = workFolder() / "records";
    yb::RecoveryJournal journal(d.ed.document(), folder);
    journal.setBase(baseOf(d.file, d.ed));
    constexpr int kKeys = 40;
    std::vector<double> off, on, offWall, onWall;
    int letter = 0;
    for (auto _ : state) {
        const int64_t at = d.ed.selStart();
        for (int k = 0; k < kKeys; ++k) {
            const bool journalled = k % 2 == 1;
            state.PauseTiming();
            if (!journalled)
                d.ed.document().removeObserver(&journal);
            state.ResumeTiming();
            const auto start = Clock::now();
            const double cpuStart = threadCpuMs();
            typeKey(&d.ed, letter++ % 26);
            d.ed.viewport()->render(&d.image);
            (journalled ? on : off).push_back((threadCpuMs() - cpuStart) * 1000);
            (journalled ? onWall : offWall).push_back(msSince(start) * 1000);
            state.PauseTiming();
            if (!journalled)
                d.ed.document().addObserver(&journal);
            state.ResumeTiming();
        }
        state.PauseTiming();
        d.ed.setSelection(at, at + kKeys);
        d.ed.setSelText({});
        state.ResumeTiming();
    }
    for (auto* v : {&off, &on, &offWall, &onWall})
        std::sort(v->begin(), v->end());
    KeyTimes& t = gKeyTimes[bytes];
    t.offUs = off[off.size() / 2];
    t.onUs = on[on.size() / 2];
    t.offWallUs = offWall[offWall.size() / 2];
    t.onWallUs = onWall[onWall.size() / 2];
    state.counters["off_us"] = t.offUs;
    state.counters["on_us"] = t.onUs;
    state.counters["ratio"] = t.onUs / t.offUs;
    if (journal.writer())
        journal.writer()->settle();
}

// ---- the sequence on the large document -----------------------------------------

struct Sequence {
    double fileMB = 0;
    double typedMs = 0;
    int64_t typedAppended = 0, typedRecord = 0;
    int typedCompactions = 0;
    std::vector<double> openMs, recoverMs, replayMs;
    int64_t recordBytes = 0;
    bool same = true;
    int64_t replaceAppended = 0, replaceRecord = 0;
    int replaceCompactions = 0;
    double replaceMs = 0, settleMs = 0;
};

int64_t recordSize(yb::RecoveryJournal& journal)
{
    return journal.writer() ? journal.writer()->size() : 0;
}

// Whether two texts are the same, a megabyte at a time.
bool sameText(const yb::TextBuffer& a, const yb::TextBuffer& b)
{
    if (a.length() != b.length())
        return false;
    for (int64_t at = 0; at < a.length(); at += 1 << 20)
        if (a.substr(at, 1 << 20) != b.substr(at, 1 << 20))
            return false;
    return true;
}

Sequence runSequence()
{
    Sequence s;
    Doc& d = doc(gLargeBytes);
    s.fileMB = static_cast<double>(gLargeBytes) / (1 << 20);
    const fs::path folder = workFolder() / "records";

    // 100 000 characters typed key by key (a line end every 80), in the middle.
    {
        d.open();
        d.caretToMiddle();
        yb::RecoveryJournal journal(d.ed.document(), folder);
        journal.setBase(baseOf(d.file, d.ed));
        int64_t appended = 0, last = 0;
        const auto start = Clock::now();
        for (int i = 0; i < kTypedCharacters; ++i) {
            if (i % 80 == 79) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(&d.ed, &enter);
            } else {
                typeKey(&d.ed, i % 26);
            }
            // What each key appended, across compactions.
            const int64_t now = recordSize(journal);
            appended += now > last ? now - last : 0;
            last = now;
        }
        s.typedMs = msSince(start);
        journal.writer()->settle();
        s.typedAppended = appended;
        s.typedRecord = journal.writer()->size();
        s.typedCompactions = journal.writer()->compactions();
        journal.setBase(yb::untitledBase()); // the record goes
    }

    // A replace-all of 100 000 hits, as the replace command makes it: one
    // edit each, in one edit session.
    {
        d.open();
        yb::RecoveryJournal journal(d.ed.document(), folder);
        journal.setBase(baseOf(d.file, d.ed));
        const auto start = Clock::now();
        {
            yb::EditSession session(d.ed);
            yb::Document::Batch batch(d.ed.document());
            int64_t from = 0;
            for (int i = 0; i < kReplacements; ++i) {
                const int64_t at = d.ed.buffer().find("ASCII", from, d.ed.textLength());
                if (at < 0)
                    break;
                d.ed.document().replace(at, 5, "ascii!", yb::EditKind::Program);
                from = at + 6;
            }
        }
        s.replaceMs = msSince(start);
        const auto settling = Clock::now();
        journal.writer()->settle();
        s.settleMs = msSince(settling);
        s.replaceAppended = journal.writer()->appended();
        s.replaceRecord = journal.writer()->size();
        s.replaceCompactions = journal.writer()->compactions();
        journal.setBase(yb::untitledBase());
    }

    // 10 000 edits all over the document, left as a crash leaves them.
    d.open();
    {
        yb::RecoveryJournal journal(d.ed.document(), folder);
        journal.setBase(baseOf(d.file, d.ed));
        std::mt19937 rng(2024);
        yb::EditSession session(d.ed);
        for (int i = 0; i < kReplayEdits; ++i) {
            const int64_t length = d.ed.textLength();
            const int64_t at = static_cast<int64_t>(rng() % static_cast<uint64_t>(length));
            const int kind = static_cast<int>(rng() % 10);
            const std::string typed(1 + rng() % 8, static_cast<char>('a' + rng() % 26));
            if (kind < 6)
                d.ed.document().replace(at, 0, typed, yb::EditKind::Typing);
            else if (kind < 9)
                d.ed.document().replace(at, 1 + static_cast<int64_t>(rng() % 20), std::string_view(), yb::EditKind::Delete);
            else
                d.ed.document().replace(at, 0, std::string(5000, 'p'), yb::EditKind::Paste);
        }
        journal.writer()->settle();
        s.recordBytes = journal.writer()->size();
    } // the journal ends with the edits unsaved: its record stays
    const std::vector<fs::path> records = yb::RecoveryRecord::list(folder);

    for (int round = 0; round < 3; ++round) {
        {
            yb::EditorView fresh;
            fresh.resize(800, 600);
            const auto start = Clock::now();
            fresh.loadFromFile(QString::fromStdString(d.file.string()));
            s.openMs.push_back(msSince(start));
        }
        {
            yb::EditorView fresh;
            fresh.resize(800, 600);
            yb::RecoveryJournal journal(fresh.document(), folder);
            const auto start = Clock::now();
            auto record = yb::RecoveryRecord::claim(records.front());
            const auto identity = yb::FileIdentity::of(record->base().path);
            fresh.loadFromFile(QString::fromStdString(record->base().path.string()));
            bool matches = identity && record->base().matches(*identity, fresh.buffer());
            const auto replayStart = Clock::now();
            {
                yb::EditSession session(fresh);
                yb::Document::Batch batch(fresh.document());
                yb::RecoveryJournal::Pause pause(journal);
                record->readEdits([&](const yb::RecoveryEdit& e) {
                    fresh.document().replace(e.position, e.removed, e.inserted, yb::EditKind::Program);
                    return true;
                });
                fresh.emptyUndoBuffer();
            }
            s.replayMs.push_back(msSince(replayStart));
            journal.resume(std::move(record));
            s.recoverMs.push_back(msSince(start));
            s.same = s.same && matches && sameText(fresh.buffer(), d.ed.buffer());
        } // the journal lets go of the record again
    }
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void printSummary(const Sequence& s)
{
    std::printf("\nSummary: the recovery journal on a %.0f MB document (and a 1 KB one)\n", s.fileMB);
    for (const auto& [bytes, t] : gKeyTimes)
        std::printf("  key typed and drawn, %-7s journal off %7.1f us, on %7.1f us of processor time: ratio %.3f "
                    "(goal <= 1.1); on the clock %.1f us and %.1f us: ratio %.3f\n",
                    bytes == kSmallBytes ? "1 KB:" : "large:", t.offUs, t.onUs, t.onUs / t.offUs, t.offWallUs,
                    t.onWallUs, t.onWallUs / t.offWallUs);
    if (s.openMs.empty())
        return;
    const double open = median(s.openMs), recover = median(s.recoverMs);
    std::printf("  recovery of %d edits (record %.1f MB): %.0f ms (of which the replay %.0f ms); opening the file "
                "alone %.0f ms: ratio %.2f (goal <= 2)%s\n",
                kReplayEdits, static_cast<double>(s.recordBytes) / (1 << 20), recover, median(s.replayMs), open,
                recover / open, s.same ? "" : "  THE RECOVERED TEXT DIFFERS!");
    std::printf("  %d characters typed key by key (%.0f ms): %.2f MB appended, the record %.2f MB after %d "
                "compaction(s) (goal < 2 MB)\n",
                kTypedCharacters, s.typedMs, static_cast<double>(s.typedAppended) / (1 << 20),
                static_cast<double>(s.typedRecord) / (1 << 20), s.typedCompactions);
    std::printf("  replace-all of %d hits (%.0f ms): %.2f MB appended, the record %.2f MB after %d compaction(s) in "
                "the background; the last one ended %.0f ms after the command\n",
                kReplacements, s.replaceMs, static_cast<double>(s.replaceAppended) / (1 << 20),
                static_cast<double>(s.replaceRecord) / (1 << 20), s.replaceCompactions, s.settleMs);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc;) {
        if (std::strncmp(argv[i], "--size-mb=", 10) == 0) {
            gLargeBytes = std::atoll(argv[i] + 10) << 20;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            continue;
        }
        ++i;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("BM_KeyWithAndWithoutJournal", BM_KeyWithAndWithoutJournal)
        ->Arg(0)
        ->Iterations(25)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KeyWithAndWithoutJournal", BM_KeyWithAndWithoutJournal)
        ->Arg(1)
        ->Iterations(25)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    const Sequence s = runSequence();
    printSummary(s);
    benchmark::Shutdown();
    gDocs.clear();
    std::error_code ec;
    fs::remove_all(workFolder(), ec);
    return 0;
}
