// Character offsets of a document's lines: the counts of awkward lines, and
// the counts kept through random edits agreeing with counts made afresh.
#include "editor/char_offsets.h"

#include "core/document.h"
#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace yb {
namespace {

// One parameterized case: lineCharacters holds each line's expected character count without its
// line end, and its size must equal the buffer's line count.
struct CountCase {
    const char* name;
    std::string text;
    std::vector<int64_t> lineCharacters; // without line ends
};

class CharOffsetsCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CharOffsetsCountTest, CountsEachLineAndItsEnd)
{
    // The expected offsets are built by summing the listed counts, so each case only has to give
    // per-line counts.
    const CountCase& c = GetParam();
    Document doc;
    doc.setText(c.text);
    CharOffsets offsets(doc.buffer());
    ASSERT_EQ(doc.buffer().lineCount(), static_cast<int64_t>(c.lineCharacters.size()));
    int64_t offset = 0;
    for (size_t line = 0; line < c.lineCharacters.size(); ++line) {
        const auto l = static_cast<int64_t>(line);
        EXPECT_EQ(offsets.lineOffset(l), offset) << "line " << line;
        EXPECT_EQ(offsets.lineCharacters(l), c.lineCharacters[line]) << "line " << line;
        // charactersIn over the raw line bytes must give the same count as CharOffsets.
        EXPECT_EQ(charactersIn(doc.buffer().line(l)), c.lineCharacters[line]) << "line " << line;
        offset += c.lineCharacters[line] + (line + 1 < c.lineCharacters.size() ? 1 : 0);
    }
    EXPECT_EQ(offsets.total(), offset);
}

// The lambda names each instance after its case so a failure shows which byte sequence was
// miscounted.
INSTANTIATE_TEST_SUITE_P(
    Lines, CharOffsetsCountTest,
    ::testing::Values(CountCase{"Empty", "", {0}}, CountCase{"Ascii", "abc", {3}},
                      CountCase{"CrLfIsOneCharacter", "a\r\nbc", {1, 2}},
                      CountCase{"LoneCrAndLf", "a\rb\nc", {1, 1, 1}},
                      CountCase{"EmptyLastLine", "ab\r\n", {2, 0}},
                      CountCase{"DoubleByte", "\x93\xfa\x96\x7b", {2}},
                      CountCase{"LoneLeadAtLineEnd", "\x81\r\n\x81", {1, 1}},
                      CountCase{"LeadTakesAnyNextByte", "\x81\x20\x81", {2}},
                      CountCase{"RunOfLeads", "\x81\x81\x81\x41", {2}},
                      CountCase{"UndecodablePair", "A\x85\x40" "B", {3}},
                      CountCase{"NulAndControls", std::string("a\0\x01\x1b", 4), {4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts kept through edits equal counts made from scratch, with blocks of
// a few bytes so characters and CR LF straddle the snapshot's runs.
TEST(CharOffsetsTest, FollowsRandomEditsAsAFreshCountWould)
{
    // CR and LF also come as separate pieces, and lead bytes come alone, so an edit can join or
    // split a CR LF or a byte pair with its neighbours.
    const std::vector<std::string> pieces = {"a", "\r", "\n", "\r\n", "\x81", "\x82\xa0", "\x93\xfa", "xyz", "\x85"};
    // A fixed seed makes every round and step repeatable from the numbers in the failure message.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 20; ++round) {
        Document doc(8);
        std::string start;
        for (int i = 0; i < 40; ++i)
            start += pieces[rng() % pieces.size()];
        doc.setText(start);
        CharOffsets kept(doc.buffer());
        // Counting before any edit makes every later check exercise edited() rather than a count
        // made after the edits.
        kept.total(); // counted from here on, then followed
        for (int step = 0; step < 60; ++step) {
            const int64_t len = doc.length();
            // pos ranges over 0..len inclusive, so inserting at the very end is possible. removed
            // is clamped to the bytes after pos: with len 10, pos 7 and a draw of 5, removed is 3.
            const int64_t pos = len > 0 ? static_cast<int64_t>(rng() % static_cast<unsigned>(len + 1)) : 0;
            const int64_t removed = std::min<int64_t>(len - pos, rng() % 6);
            std::string inserted;
            for (unsigned n = rng() % 4; n > 0; --n)
                inserted += pieces[rng() % pieces.size()];
            // The follower is registered only for this one replace and removed before it goes out
            // of scope at the end of the iteration.
            struct Follower : DocumentObserver {
                CharOffsets* offsets;
                void documentEdited(const DocumentChange& c) override { offsets->edited(c); }
            } follower;
            follower.offsets = &kept;
            doc.addObserver(&follower);
            doc.replace(pos, removed, inserted, EditKind::Program);
            doc.removeObserver(&follower);

            CharOffsets fresh(doc.buffer());
            ASSERT_EQ(kept.total(), fresh.total()) << "round " << round << " step " << step;
            const int64_t lines = doc.buffer().lineCount();
            for (int64_t line = 0; line < lines; ++line) {
                ASSERT_EQ(kept.lineOffset(line), fresh.lineOffset(line)) << "line " << line;
                ASSERT_EQ(kept.lineCharacters(line), fresh.lineCharacters(line)) << "line " << line;
            }
            // The loop runs up to and including total(), so the end-of-text offset is compared
            // too.
            for (int64_t offset = 0; offset <= fresh.total(); ++offset)
                ASSERT_EQ(kept.lineAtOffset(offset), fresh.lineAtOffset(offset)) << "offset " << offset;
        }
    }
}

// Many lines: the block sums, found again after an edit near the top.
TEST(CharOffsetsTest, FindsLinesAcrossBlocksAfterAnEditNearTheTop)
{
    std::string text;
    // Line i holds i % 7 x's and CR LF, giving 3000 lines of varying length.
    for (int i = 0; i < 3000; ++i)
        text += std::string(static_cast<size_t>(i % 7), 'x') + "\r\n";
    Document doc;
    doc.setText(text);
    CharOffsets offsets(doc.buffer());
    // Read before the edit, so the summed counts already exist when the edit arrives.
    const int64_t before = offsets.lineOffset(2500);
    struct Follower : DocumentObserver {
        CharOffsets* offsets;
        void documentEdited(const DocumentChange& c) override { offsets->edited(c); }
    } follower;
    follower.offsets = &offsets;
    doc.addObserver(&follower);
    doc.replace(doc.buffer().lineStart(3), 0, "\x93\xfa\r\n\x96\x7b", EditKind::Program); // 日 CR LF 本
    doc.removeObserver(&follower);
    EXPECT_EQ(offsets.lineOffset(2501), before + 3);
    EXPECT_EQ(offsets.lineAtOffset(before + 3), 2501);
    // The end-of-text offset belongs to the last line.
    EXPECT_EQ(offsets.lineAtOffset(offsets.total()), doc.buffer().lineCount() - 1);
}

} // namespace
} // namespace yb
