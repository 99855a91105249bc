// Snapshots of a text buffer's ranges: they keep the bytes they were taken
// of through later edits, and going back into a buffer they share blocks
// instead of copying them.
#include "core/text_buffer.h"
#include "core/text_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using yb::TextBuffer;
using yb::TextSnapshot;

namespace {

// Line starts by the plain definition: after every LF and every CR no LF follows.
std::vector<int64_t> lineStarts(const std::string& t)
{
    // Position 0 always starts a line, so even empty text has one line. For "a\r\nb\rc" the loop
    // adds 3 after the LF and 5 after the lone CR, giving {0, 3, 5}.
    std::vector<int64_t> starts{0};
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\n' || (t[i] == '\r' && (i + 1 == t.size() || t[i + 1] != '\n')))
            starts.push_back(static_cast<int64_t>(i + 1));
    return starts;
}

// Compares the buffer's whole text, its line count and every line start with the model. Its
// ASSERTs return only from this helper, so a caller that needs to stop must check HasFatalFailure
// itself.
void expectLinesOf(const TextBuffer& buf, const std::string& model, const std::string& where)
{
    ASSERT_EQ(buf.text(), model) << where;
    const std::vector<int64_t> starts = lineStarts(model);
    ASSERT_EQ(buf.lineCount(), static_cast<int64_t>(starts.size())) << where;
    for (size_t i = 0; i < starts.size(); ++i)
        ASSERT_EQ(buf.lineStart(static_cast<int64_t>(i)), starts[i]) << where << " line " << i;
}

// Text rich in line ends of every kind and in double-byte characters.
std::string randomText(std::mt19937& rng, size_t n)
{
    // Each byte is drawn independently and uniformly from this string, so runs such as CR CR LF,
    // or a CR at the very end, turn up often.
    static const std::string alphabet = "ab\r\n\r\n\r\x88\x9F\x95\\ ";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += alphabet[rng() % alphabet.size()];
    return s;
}

// The distinct blocks a snapshot holds.
std::set<const yb::TextBlock*> blocksOf(const TextSnapshot& s)
{
    // A set, so a block that several pieces refer to counts once.
    std::set<const yb::TextBlock*> out;
    for (const TextSnapshot::Piece& p : s.pieces())
        out.insert(p.block.get());
    return out;
}

} // namespace

TEST(TextSnapshot, KeepsItsBytesThroughEditsAndGoesBackExactly)
{
    // Each block size has its own seed, so a failure can be reproduced from the size given in the
    // message.
    for (size_t blockSize : {16, 64, 4096}) {
        std::mt19937 rng(static_cast<unsigned>(blockSize) + 7);
        TextBuffer buf(blockSize);
        std::string model = randomText(rng, 30000);
        buf.assign(model);
        // Pairs each snapshot with the model's bytes for that range at the time it was taken;
        // every later step compares the two.
        struct Held {
            TextSnapshot snap;
            std::string bytes;
        };
        std::vector<Held> held;
        auto randomPos = [&]() -> int64_t {
            // One time in three this picks a position at, or just after, the first CR or LF found
            // from a random offset, so edits split and join line ends. Otherwise, or when no line
            // end follows the offset, it picks any position from 0 to the length.
            if (!model.empty() && rng() % 3 == 0) { // next to a line end
                const size_t p = model.find_first_of("\r\n", rng() % model.size());
                if (p != std::string::npos)
                    return static_cast<int64_t>(p + rng() % 2);
            }
            return static_cast<int64_t>(rng() % (model.size() + 1));
        };
        for (int step = 0; step < 400; ++step) {
            const std::string where = "block " + std::to_string(blockSize) + " step " + std::to_string(step);
            // Values 0–1 take a snapshot, which also happens whenever none is held. Values 2–3
            // insert a held snapshot, 4–5 erase, and 6–7 insert up to five random bytes.
            const unsigned op = rng() % 8;
            if (op < 2 || held.empty()) {
                const int64_t pos = randomPos();
                // The length is clamped to the bytes after pos: with 100 bytes and pos 95 it is at
                // most 5. Half the time it may reach 11999, otherwise 39.
                const int64_t len = std::min<int64_t>(static_cast<int64_t>(model.size()) - pos,
                                                      rng() % 2 ? rng() % 12000 : rng() % 40);
                held.push_back({buf.snapshot(pos, len), model.substr(static_cast<size_t>(pos), static_cast<size_t>(len))});
            } else if (op < 4) {
                const Held& h = held[rng() % held.size()];
                const int64_t pos = randomPos();
                // A snapshot may go back into the same buffer any number of times, even inside the
                // range it was taken from.
                buf.insert(pos, h.snap);
                model.insert(static_cast<size_t>(pos), h.bytes);
            } else if (op < 6) {
                const int64_t pos = randomPos();
                // One erase in four may remove up to 8999 bytes; the others remove at most 4.
                const int64_t len = std::min<int64_t>(static_cast<int64_t>(model.size()) - pos,
                                                      rng() % 4 == 0 ? rng() % 9000 : rng() % 5);
                buf.erase(pos, len);
                model.erase(static_cast<size_t>(pos), static_cast<size_t>(len));
            } else {
                const int64_t pos = randomPos();
                const std::string s = randomText(rng, rng() % 6);
                buf.insert(pos, s);
                model.insert(static_cast<size_t>(pos), s);
            }
            // Truncating leaves held snapshots alone, and the check below still holds them to
            // their original bytes.
            if (model.size() > 200000) { // keep the run quick
                buf.erase(100000, buf.length() - 100000);
                model.erase(100000);
            }
            // The full line check runs at every step for block size 16 and at every twentieth step
            // otherwise; the steps in between compare only the length.
            if (step % 20 == 0 || blockSize == 16)
                expectLinesOf(buf, model, where);
            else
                ASSERT_EQ(buf.length(), static_cast<int64_t>(model.size())) << where;
            for (const Held& h : held)
                ASSERT_TRUE(h.snap == h.bytes) << where << ": a snapshot changed with the buffer";
            // Bounds fragmentation. For block size 16 and length 100000, the buffer may hold at
            // most 4 + 8 × 100000 / 16 = 50004 blocks.
            ASSERT_LE(buf.blockCount(), 4 + 8 * buf.length() / static_cast<int64_t>(blockSize)) << where;
            // An ASSERT that failed inside expectLinesOf returned only from that helper; this
            // check ends the test.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        expectLinesOf(buf, model, "end, block " + std::to_string(blockSize));
    }
}

TEST(TextSnapshot, MovesBetweenBuffersOfOtherBlockSizes)
{
    std::mt19937 rng(3);
    const std::string text = randomText(rng, 50000);
    // Snapshots move from small blocks to large ones, from large to small, and between equal
    // sizes.
    for (auto [from, to] : {std::pair<size_t, size_t>{16, 4096}, {4096, 16}, {4096, 4096}}) {
        TextBuffer a(from), b(to);
        a.assign(text);
        b.assign("x\r");
        const TextSnapshot s = a.snapshot(1001, 40000);
        b.insert(1, s); // between the x and a lone CR that may meet an LF
        const std::string expected = "x" + text.substr(1001, 40000) + "\r";
        // Checks the line starts at both seams of the insert, not just the text.
        expectLinesOf(b, expected, std::to_string(from) + " -> " + std::to_string(to));
    }
}

TEST(TextSnapshot, DeleteAndReinsertShareTheBlocks)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    TextBuffer buf;
    buf.assign(text);
    // The range leaves 777 bytes before it and 1223 after it, so it covers nearly all of the 20000
    // lines.
    const int64_t pos = 777, len = static_cast<int64_t>(text.size()) - 2000;
    const TextSnapshot taken = buf.snapshot(pos, len);
    // Without sharing, the block comparison below would say nothing.
    ASSERT_TRUE(taken.isShared());
    buf.erase(pos, len);
    buf.insert(pos, taken);
    EXPECT_EQ(buf.text(), text);

    // All but the two blocks cut at the ends went back as the same objects.
    const std::set<const yb::TextBlock*> before = blocksOf(taken);
    // A fresh snapshot of the same range lists the blocks that now sit there in the buffer.
    const std::set<const yb::TextBlock*> after = blocksOf(buf.snapshot(pos, len));
    std::vector<const yb::TextBlock*> common;
    std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(common));
    // At most two blocks of the taken snapshot may be missing from the reinserted range.
    EXPECT_GE(common.size() + 2, before.size());

    // Editing a shared block leaves the snapshot as it was.
    buf.insert(pos + 5000, "EDIT");
    EXPECT_TRUE(taken == text.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
}

TEST(TextSnapshot, EqualityAcrossDifferentCuts)
{
    std::mt19937 rng(11);
    const std::string text = randomText(rng, 40000);
    TextBuffer a(64), b(4096);
    a.assign(text);
    b.assign("pad" + text);
    // The same 30000 bytes, cut into 64-byte and 4096-byte blocks at offsets shifted by "pad".
    const TextSnapshot x = a.snapshot(100, 30000);
    const TextSnapshot y = b.snapshot(103, 30000);
    ASSERT_TRUE(x.isShared() && y.isShared());
    EXPECT_TRUE(x == y);
    // Starting one byte further on, the same length covers different bytes, so this snapshot must
    // compare unequal.
    EXPECT_FALSE(x == b.snapshot(104, 30000));
    // A snapshot built from a std::string compares equal to one built from buffer blocks with the
    // same bytes.
    EXPECT_TRUE(x == TextSnapshot(text.substr(100, 30000)));
    EXPECT_EQ(x.toString(), text.substr(100, 30000));
}

TEST(TextBufferLineEnds, HasLineEndAgreesWithTheBytes)
{
    const std::string text = "ab\r\ncd\ref\ngh\r\n\r\nij\r";
    for (size_t blockSize : {4, 5, 4096}) {
        TextBuffer buf(blockSize);
        buf.assign(text);
        // Tries every (pos, len) pair over the 19 bytes, 210 per block size; empty ranges expect
        // false.
        for (size_t pos = 0; pos <= text.size(); ++pos)
            for (size_t len = 0; pos + len <= text.size(); ++len) {
                const bool expected = text.substr(pos, len).find_first_of("\r\n") != std::string::npos;
                ASSERT_EQ(buf.hasLineEnd(static_cast<int64_t>(pos), static_cast<int64_t>(len)), expected)
                    << "block " << blockSize << " [" << pos << ", +" << len << ")";
            }
    }
}

TEST(TextBufferFile, SaveReportsProgressAndWritesEveryByte)
{
    std::mt19937 rng(5);
    // 3u << 20 is 3145728 bytes.
    const std::string text = randomText(rng, 3u << 20);
    TextBuffer buf;
    buf.assign(text);
    // The process id keeps concurrent runs from writing the same file.
    const fs::path path = fs::temp_directory_path() / ("yb-save-progress-" + std::to_string(::getpid()));
    std::vector<int64_t> reported;
    buf.saveToFile(path, [&](int64_t done) { reported.push_back(done); });
    std::ifstream in(path, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    EXPECT_TRUE(saved == text);
    // Progress must be reported at least twice, never go down and never pass the text size.
    ASSERT_GE(reported.size(), 2u);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_LE(reported.back(), static_cast<int64_t>(text.size()));
}
