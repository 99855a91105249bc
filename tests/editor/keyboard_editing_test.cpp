/*
 * Tests the keyboard editing helpers, all of which work on lines as raw bytes in which the
 * constants below are two-byte characters. autoIndent picks the indent for a new line from the
 * line Enter was pressed on, or from a fixed count in byte-insert mode. blockIndent and
 * blockUnindent add or strip leading spaces on each line of a block, given either as a string or
 * as a TextSnapshot split into pieces. boxNeighbours reads the bytes around the caret on its own
 * line and the lines above and below, and boxDrawingChar turns those bytes and an arrow key into
 * the character to insert.
 */
#include "editor/keyboard_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace yb {
namespace {

// Each of these is two bytes, so columns in the cases count bytes: FW + FW spans columns 0 to 3,
// and column 1 falls inside the first FW.
const std::string FW = "\x81\x40";   // full-width space
const std::string H = "\x84\x9f";    // ─
const std::string V = "\x84\xa0";    // │
const std::string KANA = "\x82\xa0"; // a double-byte character that is not a space

// ---- auto-indent ---------------------------------------------------------

struct IndentCase {
    const char* name;
    std::string line;   // the line Enter was pressed on, ending at the caret
    // Byte column of the caret; only indent lying wholly before it can be copied.
    int64_t enterCol;
    // When set, the line is ignored and byteIns spaces are given instead, clamped to the range 0
    // to kMaxSpacesPerKey.
    bool byteInsMode;
    int byteIns;
    std::string indent;
};

// Lets gtest name a failing case by its name rather than dumping its raw bytes.
void PrintTo(const IndentCase& c, std::ostream* os) { *os << c.name; }

class AutoIndent : public ::testing::TestWithParam<IndentCase> {};

TEST_P(AutoIndent, GivesTheIndent)
{
    const IndentCase& c = GetParam();
    EXPECT_EQ(autoIndent(c.line, c.enterCol, c.byteInsMode, c.byteIns), c.indent);
}

// Leading blanks are copied only while they are of one width: "  " + FW + "x" gives "  ", and KANA
// + "  " gives nothing because the line does not start with a blank. At column 3, FW + FW + "abc"
// gives one FW, since the second FW ends past the caret.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoIndent,
    ::testing::Values(
        IndentCase{"TwoSpacesAtLineEnd", "  abc", 5, false, 1, "  "},
        // Enter between the two spaces: the line now holds one space.
        IndentCase{"CappedByColumnAfterSplit", " ", 1, false, 1, " "},
        IndentCase{"CappedByColumn", "  abc", 1, false, 1, " "},
        IndentCase{"TabAndSpaceCopied", "\t xyz", 5, false, 1, "\t "},
        IndentCase{"OnlyBlanks", "    ", 4, false, 1, "    "},
        IndentCase{"NoIndent", "abc", 3, false, 1, ""},
        IndentCase{"EmptyLine", "", 0, false, 1, ""},
        IndentCase{"ColumnZero", "  abc", 0, false, 1, ""},
        IndentCase{"TwoFullWidthSpaces", FW + FW + KANA + KANA, 8, false, 1, FW + FW},
        IndentCase{"FullWidthCappedByColumn", FW + FW + "abc", 3, false, 1, FW},
        IndentCase{"FullWidthNeedsBothBytesBeforeColumn", FW + FW, 1, false, 1, ""},
        IndentCase{"FullWidthLineGivesNoHalfWidth", KANA + "  ", 4, false, 1, ""},
        IndentCase{"HalfWidthLineGivesNoFullWidth", "  " + FW + "x", 5, false, 1, "  "},
        IndentCase{"ByteInsThree", "abc", 3, true, 3, "   "},
        IndentCase{"ByteInsIgnoresPreviousLine", FW + FW + "x", 5, true, 3, "   "},
        IndentCase{"ByteInsOnEmptyLine", "", 0, true, 16, std::string(16, ' ')},
        // Counts from a damaged settings file: bounded, never gigabytes.
        IndentCase{"ByteInsHuge", "", 0, true, 2147483647, std::string(kMaxSpacesPerKey, ' ')},
        IndentCase{"ByteInsNegative", "abc", 3, true, -9, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- block commands --------------------------------------------------------

TEST(BlockLineRange, EndAtLineStartDoesNotTakeThatLine)
{
    struct Case { int64_t start, endLine, endCol; BlockLines want; };
    const Case cases[] = {
        {3, 6, 0, {3, 5}},   // middle of line 3 to column 0 of line 6
        {3, 6, 4, {3, 6}},
        {2, 2, 4, {2, 2}},   // within one line
        {2, 3, 0, {2, 2}},   // up to the start of the next line
        {0, 0, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blockLineRange(c.start, c.endLine, c.endCol), c.want)
            << c.start << " " << c.endLine << ":" << c.endCol;
}

// Indenting puts two spaces before every line, even an empty one; unindenting removes at most two
// leading half-width spaces and leaves tabs and FW alone.
struct BlockCase {
    const char* name;
    std::string block;
    std::string indented;
    std::string unindented;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockCommands : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockCommands, IndentAndUnindent)
{
    const BlockCase& c = GetParam();
    EXPECT_EQ(blockIndent(c.block), c.indented);
    EXPECT_EQ(blockUnindent(c.block), c.unindented);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCommands,
    ::testing::Values(
        BlockCase{"ThreeLines", "a\r\nb\r\nc", "  a\r\n  b\r\n  c", "a\r\nb\r\nc"},
        BlockCase{"SpacesPerLine", "   x\r\n y\r\nz", "     x\r\n   y\r\n  z", " x\r\ny\r\nz"},
        BlockCase{"EmptyLinesKept", "a\r\n\r\nb", "  a\r\n  \r\n  b", "a\r\n\r\nb"},
        BlockCase{"TabsAndFullWidthStay", "\t x\r\n" + FW + "y\r\n " + FW,
                  "  \t x\r\n  " + FW + "y\r\n   " + FW, "\t x\r\n" + FW + "y\r\n" + FW},
        BlockCase{"OwnLineEndsKept", "a\nb\rc", "  a\n  b\r  c", "a\nb\rc"},
        BlockCase{"OneLine", "  hello", "    hello", "hello"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second call works on the first call's output, so two indents give four spaces. Two unindents
// undo them while the original " b" keeps its own single space.
TEST(BlockCommands, SecondIndentFollowsOnTheResult)
{
    EXPECT_EQ(blockIndent(blockIndent("a\r\nb")), "    a\r\n    b");
    EXPECT_EQ(blockUnindent(blockUnindent(blockIndent(blockIndent("a\r\n b")))), "a\r\n b");
}

// A block read where it lies comes in runs that may end anywhere: between CR
// and LF, inside the leading spaces, right after a line end.
TextSnapshot inRuns(const std::string& s, size_t runLength)
{
    // Each run is copied into its own TextBlock. This makes the commands see a CR and its LF, or
    // the spaces of one line, split across pieces.
    std::vector<TextSnapshot::Piece> pieces;
    for (size_t at = 0; at < s.size(); at += runLength) {
        auto block = std::make_shared<TextBlock>();
        const size_t n = std::min(runLength, s.size() - at);
        // Room is reserved before the bytes are copied straight into data, and size is set only
        // after the copy.
        block->reserve(uint32_t(n));
        std::memcpy(block->data, s.data() + at, n);
        block->size = uint32_t(n);
        pieces.push_back({block, 0, uint32_t(n)});
    }
    return TextSnapshot(std::move(pieces));
}

// The block commands written out line by line.
std::string byLines(const std::string& block, bool indent)
{
    // Reference model: the block is split at line ends and each line is indented or unindented
    // alone.
    std::string out;
    for (size_t start = 0;;) {
        const size_t end = block.find_first_of("\r\n", start);
        // With no further line end, a length of npos takes the rest of the block as the last line.
        const std::string line = block.substr(start, end == std::string::npos ? end : end - start);
        // Drops the leading spaces, but at most two: "   x" loses 2 and " y" loses 1. An all-space
        // line has find_first_not_of give npos, so line.size() caps the drop, making "" drop 0 and
        // " " drop 1.
        const size_t drop = indent ? 0 : std::min(line.find_first_not_of(' '), std::min<size_t>(2, line.size()));
        out += (indent ? "  " : "") + line.substr(drop);
        if (end == std::string::npos)
            return out;
        // CR LF is kept whole as one two-byte line end, while a lone CR or LF is one byte; so
        // "a\rb" still splits into two lines.
        const size_t endLength = block.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        out += block.substr(end, endLength);
        start = end + endLength;
    }
}

TEST(BlockCommands, ABlockInRunsGivesWhatItsLinesGive)
{
    // A fixed seed makes each failing block repeat on the next run; each of the 200 rounds joins 0
    // to 39 random parts.
    std::mt19937 rng(3);
    // Listing a single space twice doubles its chance of being drawn, so blocks get many runs of
    // leading spaces.
    const std::string parts[] = {"a", " ", " ", "  ", "\r\n", "\r", "\n", "\t", FW, KANA};
    for (int round = 0; round < 200; ++round) {
        std::string block;
        for (int i = 0, n = int(rng() % 40); i < n; ++i)
            block += parts[rng() % std::size(parts)];
        ASSERT_EQ(blockIndent(block), byLines(block, true)) << testing::PrintToString(block);
        ASSERT_EQ(blockUnindent(block), byLines(block, false)) << testing::PrintToString(block);
        // Run lengths of 1, 2, 3 and 7 cut two-byte characters, CR LF pairs and space runs at
        // different offsets, and the results must match the whole-string answers.
        for (const size_t run : {size_t(1), size_t(2), size_t(3), size_t(7)}) {
            const TextSnapshot pieces = inRuns(block, run);
            ASSERT_EQ(blockIndent(pieces), byLines(block, true)) << testing::PrintToString(block) << " runs " << run;
            ASSERT_EQ(blockUnindent(pieces), byLines(block, false)) << testing::PrintToString(block) << " runs " << run;
        }
    }
}

// ---- box drawing ------------------------------------------------------------

struct BoxCase {
    const char* name;
    BoxArrow arrow;
    // Each field holds the raw bytes read around the caret, up to two, and may be empty.
    BoxNeighbours n;  // before, at, up, down
    std::string want;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxDrawing : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxDrawing, ChoosesTheCharacter)
{
    const BoxCase& c = GetParam();
    EXPECT_EQ(boxDrawingChar(c.arrow, c.n), c.want);
}

// Left yields the same character whatever the neighbours hold. With Down, split H bytes in before
// and at ("\x9f" then "\x84") do not count as H, so the result matches DownNeither.
INSTANTIATE_TEST_SUITE_P(
    Table, BoxDrawing,
    ::testing::Values(
        BoxCase{"LeftAlways", BoxArrow::Left, {H, H, V, V}, "\x84\xa7"},
        BoxCase{"LeftEmpty", BoxArrow::Left, {}, "\x84\xa7"},
        BoxCase{"UpBothHorizontal", BoxArrow::Up, {H, H, "", ""}, "\x84\xa8"},
        BoxCase{"UpBeforeOnly", BoxArrow::Up, {H, "ab", "", ""}, "\x84\xa3"},
        BoxCase{"UpAtOnly", BoxArrow::Up, {"ab", H, "", ""}, "\x84\xa4"},
        BoxCase{"UpNeither", BoxArrow::Up, {"", "", V, V}, "\x84\xa5"},
        BoxCase{"RightCross", BoxArrow::Right, {H, "", V, V}, "\x84\xa9"},
        BoxCase{"RightTeeWithoutBefore", BoxArrow::Right, {"", H, V, V}, "\x84\xa5"},
        BoxCase{"RightUpOnly", BoxArrow::Right, {H, "", V, ""}, "\x84\xa4"},
        BoxCase{"RightNoUp", BoxArrow::Right, {H, "", "", V}, "\x84\x9f"},
        BoxCase{"DownBothHorizontal", BoxArrow::Down, {H, H, "", ""}, "\x84\xa6"},
        BoxCase{"DownBeforeOnly", BoxArrow::Down, {H, "", "", ""}, "\x84\xa2"},
        BoxCase{"DownAtOnly", BoxArrow::Down, {"", H, "", ""}, "\x84\xa1"},
        BoxCase{"DownNeither", BoxArrow::Down, {"", "", V, V}, "\x84\xa0"},
        // One byte of a horizontal line is not a horizontal line.
        BoxCase{"DownHalfAHorizontal", BoxArrow::Down, {"\x9f", "\x84", "", ""}, "\x84\xa0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxNeighbours, ReadsTwoBytesAroundTheCaret)
{
    const std::string above = "  " + V + "x";
    const std::string line = "ab" + H + "cd";
    const std::string below = "  " + V;
    // At column 2, before is the two bytes ending at the caret and at is the two starting there.
    // up and down are the two bytes at the same column of the lines above and below.
    BoxNeighbours n = boxNeighbours(above, line, below, 2);
    EXPECT_EQ(n.before, "ab");
    EXPECT_EQ(n.at, H);
    EXPECT_EQ(n.up, V);
    EXPECT_EQ(n.down, V);

    n = boxNeighbours(above, line, below, 4);
    EXPECT_EQ(n.before, H);
    EXPECT_EQ(n.at, "cd");
    EXPECT_EQ(n.up, "x");       // shorter where the line ends
    EXPECT_EQ(n.down, "");

    // Missing lines give empty up and down. At column 1, at takes "b" plus the first byte of H,
    // because bytes are read without regard to character bounds.
    n = boxNeighbours(std::nullopt, line, std::nullopt, 1);  // first and last line
    EXPECT_EQ(n.before, "a");
    EXPECT_EQ(n.at, "b" + H.substr(0, 1));
    EXPECT_EQ(n.up, "");
    EXPECT_EQ(n.down, "");

    // At column 0 there is nothing before the caret, and at the line's end nothing after it.
    n = boxNeighbours(above, line, below, 0);
    EXPECT_EQ(n.before, "");
    EXPECT_EQ(n.at, "ab");

    n = boxNeighbours(above, line, below, 6);  // at the line's end
    EXPECT_EQ(n.before, "cd");
    EXPECT_EQ(n.at, "");
}

TEST(BoxDrawing, ExamplesFromTheLines)
{
    // Ctrl+Down on an empty line.
    EXPECT_EQ(boxDrawingChar(BoxArrow::Down, boxNeighbours(std::nullopt, "", std::nullopt, 0)), V);
    // Ctrl+Right with │ above and below and ─ in front.
    const std::string above = "  " + V;
    // The line holds just H, so at column 2 before is H and at is empty.
    const std::string line = H;
    const std::string below = "  " + V;
    EXPECT_EQ(boxDrawingChar(BoxArrow::Right, boxNeighbours(above, line, below, 2)), "\x84\xa9");
}

} // namespace
} // namespace yb
