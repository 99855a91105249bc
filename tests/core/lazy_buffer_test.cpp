// Files read lazily: the text buffer refers to ranges of the opened file and
// reads them when needed. Tiny blocks (a few bytes of the file each) and a
// tiny cache make small fixtures go through every lazy path: reads and
// drops, counts taken in at any moment, CR LF split between file blocks,
// file blocks replaced by edits and pasted elsewhere.
#include "core/document.h"
#include "core/file_blocks.h"
#include "core/file_io.h"
#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include "support/line_model.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <functional>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;
using yb::LazyLoading;
using yb::TextBuffer;
using yb::testing::slurp;
using yb::testing::spit;

using yb::testing::referenceLineEnd;
using yb::testing::referenceLineStarts;

namespace {
// Run once, right after a copy_file_range once gCopiesToSkip more have
// passed: another program writing while a save copies from the file.
std::function<void()> gAfterNextCopy;
int gCopiesToSkip = 0;
} // namespace

extern "C" ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t length,
                                   unsigned int flags)
{
    using Real = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned int);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "copy_file_range"));
    const ssize_t n = real(in, inOffset, out, outOffset, length, flags);
    if (gAfterNextCopy && gCopiesToSkip-- <= 0) {
        const std::function<void()> change = std::move(gAfterNextCopy);
        gAfterNextCopy = nullptr;
        change();
    }
    return n;
}

namespace {

// Every line query, every position and the whole text against the model.
void expectSameAsModel(const TextBuffer& buf, const std::string& model, const std::string& where)
{
    ASSERT_EQ(buf.length(), static_cast<int64_t>(model.size())) << where;
    const std::vector<int64_t> starts = referenceLineStarts(model);
    // Queried from the end first: the look-ups count what they need.
    for (size_t i = starts.size(); i-- > 0;) {
        ASSERT_EQ(buf.lineStart(static_cast<int64_t>(i)), starts[i]) << where << " line " << i;
        ASSERT_EQ(buf.lineEnd(static_cast<int64_t>(i)), referenceLineEnd(model, starts, i)) << where << " line " << i;
    }
    ASSERT_EQ(buf.lineCount(), static_cast<int64_t>(starts.size())) << where;
    for (size_t p = 0; p <= model.size(); ++p) {
        const int64_t expectedLine =
            std::upper_bound(starts.begin(), starts.end(), static_cast<int64_t>(p)) - starts.begin() - 1;
        ASSERT_EQ(buf.lineFromPosition(static_cast<int64_t>(p)), expectedLine) << where << " pos " << p;
        if (p < model.size()) {
            ASSERT_EQ(buf.at(static_cast<int64_t>(p)), model[p]) << where << " pos " << p;
            ASSERT_EQ(buf.isTrailByte(static_cast<int64_t>(p)), sjis::isTrailByte(model, p)) << where << " pos " << p;
        }
    }
    ASSERT_EQ(buf.text(), model) << where;
}

// Text rich in what block joins get wrong: CR LF, lone CR and LF, lead
// bytes, and runs of them.
std::string randomText(std::mt19937& rng, size_t n)
{
    static const char* pieces[] = {"\r\n", "\r", "\n", "a", "bc", "\x82\xA0", "\x95\x5C", "\x81", "\r\n\r\n", "xyz"};
    std::string out;
    while (out.size() < n)
        out += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    return out;
}

LazyLoading lazyOptions(uint32_t blockBytes, size_t cacheBytes, bool background)
{
    LazyLoading lazy;
    lazy.from = 0;
    lazy.blockBytes = blockBytes;
    lazy.cacheBytes = cacheBytes;
    lazy.countInBackground = background;
    return lazy;
}

// Gives the file a modification time of its own, so that a rewrite within
// one tick of the file system's clock still shows.
void setModified(const fs::path& p, long seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(p.c_str(), times), 0);
}

struct Shape {
    size_t maxBlock;      // blocks in memory
    uint32_t fileBlock;   // bytes of the file per block
    size_t cacheBytes;    // held at most
    bool background;      // the counting thread runs
};

const std::vector<Shape> kShapes = {
    {4, 1, 1, false},  {4, 2, 8, false},   {5, 3, 9, true},    {16, 7, 40, false},
    {16, 16, 64, true}, {64, 5, 20, false}, {4096, 61, 200, true},
};

} // namespace

TEST(LazyBuffer, OpensLazilyAndReadsOnlyWhatIsAsked)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "big.txt";
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    spit(file, text);

    TextBuffer buf(4096, lazyOptions(512, 4096, false));
    buf.loadFromFile(file);
    EXPECT_TRUE(buf.readsFromFile());
    EXPECT_EQ(buf.length(), static_cast<int64_t>(text.size()));
    EXPECT_LE(buf.heldFileBytes(), 4096) << "the cache keeps its bound";
    // The first screen is counted at opening; the rest waits.
    EXPECT_GE(buf.knownLineCount(), 10);
    EXPECT_FALSE(buf.linesCounted());
    EXPECT_EQ(buf.line(5), "line 5");
    EXPECT_EQ(buf.line(19999), "line 19999");
    EXPECT_EQ(buf.lineCount(), 20001);
    EXPECT_TRUE(buf.linesCounted());
    EXPECT_LE(buf.heldFileBytes(), 4096);

    // Small files are read whole, as ever.
    TextBuffer eager(4096, LazyLoading{});
    eager.loadFromFile(file);
    EXPECT_FALSE(eager.readsFromFile());
    EXPECT_EQ(eager.text(), text);
}

TEST(LazyBuffer, RandomEditsMatchAPlainModelWithBlocksDroppedBetweenSteps)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "doc.txt";
    std::mt19937 rng(424242);
    for (const Shape& shape : kShapes) {
        for (int round = 0; round < 6; ++round) {
            const std::string where = "blocks " + std::to_string(shape.maxBlock) + "/" +
                                      std::to_string(shape.fileBlock) + " round " + std::to_string(round);
            std::string model = randomText(rng, 60 + rng() % 140);
            spit(file, model);
            TextBuffer buf(shape.maxBlock, lazyOptions(shape.fileBlock, shape.cacheBytes, shape.background));
            buf.loadFromFile(file);
            ASSERT_TRUE(buf.readsFromFile()) << where;
            buf.takeCountedLines(); // starts the background count, as the view does
            for (int step = 0; step < 25; ++step) {
                const auto len = static_cast<int64_t>(model.size());
                const int64_t pos = static_cast<int64_t>(rng() % (model.size() + 1));
                switch (rng() % 4) {
                case 0: {
                    const std::string bytes = randomText(rng, rng() % 12);
                    buf.insert(pos, bytes);
                    model.insert(static_cast<size_t>(pos), bytes);
                    break;
                }
                case 1: {
                    const int64_t n = static_cast<int64_t>(rng() % (len - pos + 1));
                    buf.erase(pos, n);
                    model.erase(static_cast<size_t>(pos), static_cast<size_t>(n));
                    break;
                }
                default: {
                    // A range taken as a snapshot (whole file blocks shared)
                    // and put in elsewhere, as copy and paste do.
                    const int64_t n = static_cast<int64_t>(rng() % (len - pos + 1));
                    const yb::TextSnapshot taken = buf.snapshot(pos, n);
                    const int64_t to = static_cast<int64_t>(rng() % (model.size() + 1));
                    buf.insert(to, taken);
                    model.insert(static_cast<size_t>(to), model.substr(static_cast<size_t>(pos), static_cast<size_t>(n)));
                    break;
                }
                }
                if (rng() % 2)
                    buf.dropHeldFileBytes();
                if (step % 6 == 5)
                    ASSERT_NO_FATAL_FAILURE(expectSameAsModel(buf, model, where + " step " + std::to_string(step)));
                else
                    ASSERT_EQ(buf.text(), model) << where << " step " << step;
            }
            ASSERT_NO_FATAL_FAILURE(expectSameAsModel(buf, model, where + " at the end"));
            // Saved over the file it still reads from: the new file is the
            // edited text, byte for byte.
            buf.saveToFile(file);
            EXPECT_EQ(slurp(file), model) << where;
        }
    }
}

namespace {

struct ChangeLog : yb::DocumentObserver {
    std::vector<yb::DocumentChange> changes;
    void documentEdited(const yb::DocumentChange& c) override { changes.push_back(c); }
};

} // namespace

TEST(LazyBuffer, EditsReportTheirChangeOfLinesWithoutWaitingForTheCount)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "doc.txt";
    std::mt19937 rng(77);
    std::string model = randomText(rng, 150000);
    spit(file, model);
    yb::Document doc(16, lazyOptions(9, 64, false));
    doc.load(file);
    ChangeLog log;
    doc.addObserver(&log);
    // Edits in the first part of the text: each tells its true change of
    // lines, and none waits for the rest of the text to be counted. (At
    // most two undo steps each, all within the journal's 63.)
    for (int step = 0; step < 30; ++step) {
        const int64_t linesBefore = static_cast<int64_t>(referenceLineStarts(model).size());
        const int64_t pos = static_cast<int64_t>(rng() % 800);
        const int64_t n = static_cast<int64_t>(rng() % 30);
        const std::string bytes = randomText(rng, rng() % 8);
        const size_t told = log.changes.size();
        doc.replace(pos, n, bytes, yb::EditKind::Program);
        model.replace(static_cast<size_t>(pos), static_cast<size_t>(n), bytes);
        const int64_t linesAfter = static_cast<int64_t>(referenceLineStarts(model).size());
        ASSERT_EQ(log.changes.size(), told + 1) << "step " << step;
        ASSERT_EQ(log.changes.back().lineDelta, linesAfter - linesBefore) << "step " << step;
        ASSERT_FALSE(doc.buffer().linesCounted()) << "step " << step << ": an edit waited for the whole count";
    }
    // Undone to the start, line by line as told.
    yb::TextSelection restore;
    while (doc.undo(restore)) {
    }
    doc.removeObserver(&log);
    ASSERT_NO_FATAL_FAILURE(expectSameAsModel(doc.buffer(), slurp(file), "all undone"));
}

TEST(LazyBuffer, TheBackgroundCountStartsWhenFirstAskedFor)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "doc.txt";
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    spit(file, text);
    TextBuffer buf(4096, lazyOptions(512, 4096, true));
    buf.loadFromFile(file);
    // What painting asks does not start it: the first screen has the
    // machine to itself.
    EXPECT_GE(buf.knownLineCount(), 10);
    EXPECT_FALSE(buf.linesCounted());
    EXPECT_GT(buf.countedLength(), 0);
    EXPECT_EQ(buf.line(3), "line 3");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(buf.countedFileBytes(), 0) << "the count started before it was asked for";
    // The first look at what was counted starts it, and it runs to the end.
    buf.takeCountedLines();
    for (int i = 0; i < 2000 && buf.countedFileBytes() < buf.fileBytesToCount(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(buf.countedFileBytes(), buf.fileBytesToCount());
    EXPECT_TRUE(buf.linesCounted());
    EXPECT_EQ(buf.lineCount(), 20001);

    // A look-up far ahead starts it too (and waits for it).
    TextBuffer far(4096, lazyOptions(512, 4096, true));
    const std::string big = std::string(size_t(3) << 20, 'x') + "\r\nlast";
    spit(file, big);
    far.loadFromFile(file);
    EXPECT_EQ(far.countedFileBytes(), 0);
    EXPECT_EQ(far.lineFromPosition(static_cast<int64_t>(big.size())), 1);
    EXPECT_GT(far.countedFileBytes(), 0) << "the far look-up counted all on its own thread";
}

namespace {

// The file of the tests of lazily filled pages: some dozen pages of tiny
// file blocks (a page holds a few hundred), most of them past the first
// screen's.
std::string manyBlocksText()
{
    std::mt19937 rng(99);
    return randomText(rng, 48000);
}

LazyLoading manyBlocksOptions(bool background)
{
    LazyLoading lazy = lazyOptions(16, 4096, background);
    lazy.countChunkBytes = 1; // a block at a time: the count stops anywhere in a page
    return lazy;
}

// Something done first to a file just opened, with what it does to the text.
struct FirstTouch {
    const char* name;
    std::function<void(TextBuffer&, std::string&)> apply;
    bool needsTheCount = false; // the background count's
    // Whether the balance of line ends tells the touch's change of lines:
    // not for lines removed before they were counted (a document counts
    // them first, see Document::apply).
    bool balanceTells = true;
};

// Starts the count and stops it somewhere past the middle of the file.
void countPartly(TextBuffer& b)
{
    b.resumeCounting();
    // Bounded all the same, should the count ever end early.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (b.countedFileBytes() < b.fileBytesToCount() / 2 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    b.pauseCounting();
}

std::vector<FirstTouch> firstTouches()
{
    return {
        {"typing inside a page not filled",
         [](TextBuffer& b, std::string& m) {
             b.insert(30000, "typed\r\n");
             m.insert(30000, "typed\r\n");
         }},
        {"typing at the very end",
         [](TextBuffer& b, std::string& m) {
             b.insert(b.length(), "\nend");
             m += "\nend";
         }},
        {"a deletion of whole pages not filled",
         [](TextBuffer& b, std::string& m) {
             b.erase(20000, 20000);
             m.erase(20000, 20000);
         },
         false, false},
        {"the count run to the end, then whole pages not filled deleted",
         [](TextBuffer& b, std::string& m) {
             b.resumeCounting();
             for (int i = 0; i < 4000 && b.countedFileBytes() < b.fileBytesToCount(); ++i)
                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
             b.takeCountedLines();
             b.erase(20000, 20000);
             m.erase(20000, 20000);
         },
         true},
        {"a deletion inside one page",
         [](TextBuffer& b, std::string& m) {
             b.erase(36001, 5);
             m.erase(36001, 5);
         }},
        {"a look-up by position, then one by line",
         [](TextBuffer& b, std::string& m) {
             const int64_t line = b.lineFromPosition(40000);
             EXPECT_EQ(b.lineStart(line), referenceLineStarts(m)[static_cast<size_t>(line)]);
         }},
        {"a byte read, then every held byte dropped",
         [](TextBuffer& b, std::string& m) {
             EXPECT_EQ(b.at(33333), m[33333]);
             b.dropHeldFileBytes();
             EXPECT_EQ(b.heldFileBytes(), 0);
         }},
        {"a range of several pages copied and pasted",
         [](TextBuffer& b, std::string& m) {
             const yb::TextSnapshot taken = b.snapshot(18000, 20000);
             b.insert(45000, taken);
             m.insert(45000, m.substr(18000, 20000));
         }},
        {"the count run to the end",
         [](TextBuffer& b, std::string&) {
             b.resumeCounting();
             for (int i = 0; i < 4000 && b.countedFileBytes() < b.fileBytesToCount(); ++i)
                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
         },
         true},
        {"the count stopped somewhere, then typing where it stopped",
         [](TextBuffer& b, std::string& m) {
             countPartly(b);
             const int64_t at = b.countedLength();
             b.insert(at, "\n");
             m.insert(static_cast<size_t>(at), "\n");
         },
         true},
        {"a save before anything was read",
         [](TextBuffer& b, std::string& m) {
             yb::testing::TempDir other;
             b.saveToFile(other.path() / "saved.txt");
             EXPECT_EQ(slurp(other.path() / "saved.txt"), m);
         }},
    };
}

// Line ends (by their last byte) in the model before `pos`.
int64_t lineEndsBefore(const std::string& m, int64_t pos)
{
    int64_t n = 0;
    for (size_t i = 0; i < static_cast<size_t>(pos); ++i)
        n += m[i] == '\n' || (m[i] == '\r' && (i + 1 == m.size() || m[i + 1] != '\n'));
    return n;
}

} // namespace

// Opening makes no block of the file but the first screen's: the pages of
// the block list stand for runs of file blocks until something looks
// inside. Each first touch, then edits across filled and unfilled pages,
// against the model; with and without the background count.
TEST(LazyBuffer, PagesNotFilledYetActAsTheirBlocks)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "doc.txt";
    const std::string original = manyBlocksText();
    spit(file, original);
    const auto originalLines = static_cast<int64_t>(referenceLineStarts(original).size());
    for (const bool background : {false, true}) {
        for (const FirstTouch& touch : firstTouches()) {
            if (touch.needsTheCount && !background)
                continue;
            const std::string where = std::string(touch.name) + (background ? ", counting in the background" : "");
            TextBuffer buf(4096, manyBlocksOptions(background));
            buf.loadFromFile(file);
            ASSERT_GE(buf.blockCount(), 3000) << "the file spans a dozen pages of blocks";
            std::string model = original;
            const int64_t balance = buf.lineEndBalance();
            touch.apply(buf, model);
            // What is known without waiting is a true prefix: the lines that
            // end before the counted length.
            buf.takeCountedLines();
            buf.pauseCounting();
            const int64_t counted = buf.countedLength();
            EXPECT_EQ(buf.knownLineCount(), lineEndsBefore(model, counted) + 1) << where << ", counted " << counted;
            // An edit's change of lines is told without the whole count.
            if (touch.balanceTells)
                EXPECT_EQ(buf.lineEndBalance() - balance,
                          static_cast<int64_t>(referenceLineStarts(model).size()) - originalLines)
                    << where;
            ASSERT_NO_FATAL_FAILURE(expectSameAsModel(buf, model, where));
            // Edits after it, across what the touch filled and what it did not.
            buf.erase(10, 1200);
            model.erase(10, 1200);
            buf.insert(static_cast<int64_t>(model.size()) / 2, "\r\nmiddle\r");
            model.insert(model.size() / 2, "\r\nmiddle\r");
            ASSERT_NO_FATAL_FAILURE(expectSameAsModel(buf, model, where + ", then edited"));
        }
    }
}

// Pages not filled take in what the count found block by block: stopped
// inside one, the lines known are still exactly those before the counted
// length.
TEST(LazyBuffer, TheCountStoppedInsideAPageNotFilledTellsATruePrefix)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "doc.txt";
    const std::string original = manyBlocksText();
    spit(file, original);
    const auto length = static_cast<int64_t>(original.size());
    // Where the count stops is up to the threads: on a busy machine it may
    // reach the end before it is told to stop; then again.
    for (int attempt = 0; attempt < 50; ++attempt) {
        TextBuffer buf(4096, manyBlocksOptions(true));
        buf.loadFromFile(file);
        countPartly(buf);
        buf.takeCountedLines();
        const int64_t counted = buf.countedLength();
        if (counted >= length)
            continue;
        EXPECT_GE(counted, length / 2);
        EXPECT_EQ(buf.knownLineCount(), lineEndsBefore(original, counted) + 1) << "counted " << counted;
        buf.resumeCounting();
        for (int i = 0; i < 4000 && buf.countedFileBytes() < buf.fileBytesToCount(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        buf.takeCountedLines();
        EXPECT_TRUE(buf.linesCounted());
        ASSERT_NO_FATAL_FAILURE(expectSameAsModel(buf, original, "counted after a stop"));
        return;
    }
    GTEST_SKIP() << "the count reached the end before it could be stopped, every time";
}

TEST(LazyBuffer, CountingInterruptedAndResumed)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "doc.txt";
    std::mt19937 rng(5);
    const std::string model = randomText(rng, 200000);
    spit(file, model);
    const std::vector<int64_t> starts = referenceLineStarts(model);

    TextBuffer buf(4096, lazyOptions(1000, 8000, true));
    buf.loadFromFile(file);
    buf.takeCountedLines();
    buf.pauseCounting();
    // Whatever was counted before the pause is right, and the lines known
    // without waiting are a true prefix of the text's.
    const int64_t known = buf.knownLineCount();
    ASSERT_GE(known, 1);
    ASSERT_LE(known, static_cast<int64_t>(starts.size()));
    for (int64_t i = 0; i < known; ++i)
        ASSERT_EQ(buf.lineStart(i), starts[static_cast<size_t>(i)]) << i;
    EXPECT_LE(buf.countedLength(), static_cast<int64_t>(model.size()));

    // A look-up far ahead counts what it needs itself while paused; a wait
    // with a time limit stops and picks up where it stopped.
    const size_t middle = starts.size() / 2;
    EXPECT_EQ(buf.lineStart(static_cast<int64_t>(middle)), starts[middle]);
    const int64_t target = static_cast<int64_t>(model.size()) * 3 / 4;
    while (buf.countedLength() <= target)
        buf.countLinesTo(target, 0);
    EXPECT_EQ(buf.lineFromPosition(target),
              std::upper_bound(starts.begin(), starts.end(), target) - starts.begin() - 1);

    // Resumed, the count finishes in the background.
    buf.resumeCounting();
    for (int i = 0; i < 2000 && !buf.linesCounted(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(buf.linesCounted());
    EXPECT_EQ(buf.countedFileBytes(), buf.fileBytesToCount());
    ASSERT_NO_FATAL_FAILURE(expectSameAsModel(buf, model, "counted"));
}

namespace {

// The text the tests of files changed underneath open: 400 numbered lines.
std::string originalLines()
{
    std::string t;
    for (int i = 0; i < 400; ++i)
        t += "original line " + std::to_string(i) + "\r\n";
    return t;
}

// What another program does to the file: each a size or a time the check sees.
struct Change {
    const char* name;
    void (*apply)(const fs::path& file, const std::string& original);
};

std::vector<Change> changesUnderneath()
{
    return {
        {"truncated", [](const fs::path& f, const std::string& t) { fs::resize_file(f, t.size() / 3); }},
        {"rewritten in place",
         [](const fs::path& f, const std::string& t) {
             spit(f, std::string(t.size(), 'Z'));
             setModified(f, 2000000);
         }},
        {"grown", [](const fs::path& f, const std::string& t) {
             spit(f, t + "more\r\n");
             setModified(f, 3000000);
         }},
    };
}

} // namespace

TEST(LazyBuffer, FileChangedUnderneathStopsReadsAndSaves)
{
    yb::testing::TempDir dir;
    const std::string original = originalLines();
    const std::vector<Change> changes = changesUnderneath();
    for (const Change& change : changes) {
        const fs::path file = dir.path() / "doc.txt";
        const fs::path elsewhere = dir.path() / "copy.txt";
        spit(file, original);
        setModified(file, 1000000);
        fs::remove(elsewhere);
        TextBuffer buf(4096, lazyOptions(100, 300, false));
        buf.loadFromFile(file);
        buf.insert(0, "edited ");
        change.apply(file, original);
        const std::string onDisk = slurp(file);

        if (buf.readsPrivateCopy()) {
            // A private copy keeps the opened text whatever happens to the file.
            EXPECT_EQ(buf.text(), "edited " + original) << change.name;
            continue;
        }
        // Reading a part not read before: the change is found, and told.
        EXPECT_THROW(buf.line(300), yb::SourceChangedError) << change.name;
        EXPECT_TRUE(buf.fileChanged()) << change.name;
        // No save is built from the changed file: over itself it leaves the
        // other program's bytes, elsewhere it makes no file at all.
        try {
            buf.saveToFile(file);
            ADD_FAILURE() << change.name << ": save reported success";
        } catch (const yb::SourceChangedError& e) {
            EXPECT_EQ(e.kind(), yb::FileError::Kind::Changed);
        }
        EXPECT_EQ(slurp(file), onDisk) << change.name;
        EXPECT_THROW(buf.saveToFile(elsewhere), yb::SourceChangedError) << change.name;
        EXPECT_FALSE(fs::exists(elsewhere)) << change.name;
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_FALSE(yb::isSaveTempName(e.path().filename().string(), "doc.txt")) << change.name;
        // What no longer depends on the file can still be saved: the edited
        // text typed over everything.
        buf.erase(0, buf.length());
        buf.insert(0, "kept\r\n");
        buf.saveToFile(elsewhere);
        EXPECT_EQ(slurp(elsewhere), "kept\r\n") << change.name;
    }
}

// The file changes while a save copies from it: between two of its ranges,
// or during a copy. The save fails, leaves the old file (or none), and no
// temporary file; not a byte of the other program's text is saved as ours.
TEST(LazyBuffer, FileChangedWhileSavingFailsTheSave)
{
    yb::testing::TempDir dir;
    const std::string original = originalLines();
    const std::vector<Change> changes = changesUnderneath();
    enum class When { BetweenRanges, DuringACopy };
    for (const When when : {When::BetweenRanges, When::DuringACopy}) {
        for (const Change& change : changes) {
            for (const bool overItself : {true, false}) {
                const std::string where = std::string(change.name) +
                                          (when == When::BetweenRanges ? ", between ranges" : ", during a copy") +
                                          (overItself ? ", saved over itself" : ", saved elsewhere");
                const fs::path file = dir.path() / "doc.txt";
                const fs::path elsewhere = dir.path() / "copy.txt";
                spit(file, original);
                setModified(file, 1000000);
                fs::remove(elsewhere);
                TextBuffer buf(4096, lazyOptions(100, 300, false));
                buf.loadFromFile(file);
                // An edit in the middle: the save copies two ranges of the file.
                const auto middle = static_cast<int64_t>(original.size() / 2);
                buf.insert(middle, "edited ");
                const fs::path target = overItself ? file : elsewhere;
                bool changed = false;
                std::string onDisk;
                const auto changeNow = [&] {
                    change.apply(file, original);
                    onDisk = slurp(file);
                    changed = true;
                };
                const auto progress = [&](int64_t done) {
                    if (when == When::BetweenRanges && !changed && done >= middle)
                        changeNow();
                };
                if (when == When::DuringACopy) {
                    // During the copy of the last range: nothing is read
                    // after it, so only the check after copying can tell.
                    gAfterNextCopy = changeNow;
                    gCopiesToSkip = 1;
                }
                if (buf.readsPrivateCopy()) {
                    buf.saveToFile(target, progress);
                    EXPECT_EQ(slurp(target), original.substr(0, middle) + "edited " + original.substr(middle)) << where;
                    continue;
                }
                EXPECT_THROW(buf.saveToFile(target, progress), yb::SourceChangedError) << where;
                gAfterNextCopy = nullptr;
                ASSERT_TRUE(changed) << where;
                EXPECT_TRUE(buf.fileChanged()) << where;
                EXPECT_EQ(slurp(file), onDisk) << where;
                EXPECT_FALSE(fs::exists(elsewhere)) << where;
                for (const auto& e : fs::directory_iterator(dir.path()))
                    EXPECT_FALSE(yb::isSaveTempName(e.path().filename().string(), target.filename().string()))
                        << where;
            }
        }
    }
}

TEST(LazyBuffer, RenamingAnotherFileOverTheNameChangesNothingRead)
{
    yb::testing::TempDir dir;
    const fs::path file = dir.path() / "doc.txt";
    std::string original;
    for (int i = 0; i < 300; ++i)
        original += "line " + std::to_string(i) + "\r\n";
    spit(file, original);
    TextBuffer buf(4096, lazyOptions(64, 256, false));
    buf.loadFromFile(file);
    // Another program saves by writing a new file and renaming it over ours
    // (as we do): the descriptor held since opening still reads the old one.
    const fs::path other = dir.path() / "other.txt";
    spit(other, "someone else's text\r\n");
    fs::rename(other, file);
    EXPECT_EQ(buf.line(250), "line 250");
    EXPECT_FALSE(buf.fileChanged());
    buf.saveToFile(file);
    EXPECT_EQ(slurp(file), original);
}
