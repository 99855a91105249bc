// The buttons of each palette: code ranges in order, list lines within their
// limits, captions, hints, texts, row breaks and fonts.
#include "tools/palette_contents.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

using namespace yb;

namespace {

using yb::testing::J;

// Joins the captions of every button in order and converts the Shift-JIS bytes to UTF-8, so a
// whole palette can be compared with one readable literal. For CircledNumbers that is 20 two-byte
// captions, 40 bytes, compared with a 20-character string.
std::string captions(const PaletteContents& c)
{
    std::string all;
    for (const PaletteItem& i : c.items)
        all += i.caption;
    return sjis::toUtf8(all);
}

// Builds n distinct lines, "line1" up to "lineN". If n is 0 or less the list is empty, so callers
// add to the limit to get input that is too long.
StringList lines(int n, const std::string& stem = "line")
{
    StringList out;
    for (int i = 1; i <= n; ++i)
        out.push_back(stem + std::to_string(i));
    return out;
}

} // namespace

// Each code palette is compared with its whole range in one string, so a gap, a reordered code or
// an extra code changes the joined captions.
TEST(PaletteContents, CodePalettesHoldTheirRangesInOrder)
{
    struct Case {
        PaletteKind kind;
        size_t count;
        const char* all;
    };
    const Case cases[] = {
        {PaletteKind::CircledNumbers, 20, "①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳"},
        {PaletteKind::BoxDrawing, 32, "─│┌┐┘└├┬┤┴┼━┃┏┓┛┗┣┳┫┻╋┠┯┨┷┿┝┰┥┸╂"},
        {PaletteKind::Symbols1, 45, "ヽヾゝゞ〃仝々〆〇ー―‐／＼～∥｜…‥‘’“”（）〔〕［］｛｝〈〉《》「」『』【】＋－±×"},
        {PaletteKind::Symbols2, 44, "÷＝≠＜＞≦≧∞∴♂♀°′″℃￥＄￠￡％＃＆＊＠§☆★○●◎◇◆□■△▲▽▼※〒→←↑↓"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ASSERT_TRUE(isCodePalette(c.kind));
        const PaletteContents p = codePalette(c.kind);
        // The count is asserted before the captions, so a size mismatch stops the case instead of
        // ending in a long string diff.
        ASSERT_EQ(p.items.size(), c.count);
        EXPECT_EQ(captions(p), c.all);
        EXPECT_EQ(p.rowBreakAfter, 0) << "the bar wraps by itself";
        EXPECT_EQ(p.fontPoints, 12);
        for (const PaletteItem& i : p.items) {
            // Every code button holds exactly one double-byte character. That character is both
            // the caption and the inserted text, and the button has no hint.
            ASSERT_EQ(i.caption.size(), 2u);
            EXPECT_EQ(i.text, i.caption);
            EXPECT_TRUE(i.hint.empty());
            // No Shift-JIS character has trail byte 0x7F, so no code range may step onto it.
            EXPECT_NE(static_cast<unsigned char>(i.caption[1]), 0x7F);
        }
    }
}

// Symbols1 ends on trail byte 0x7E and Symbols2 begins on 0x80. Between them they skip only the
// invalid code 0x817F.
TEST(PaletteContents, SymbolPalettesMeetAroundTrailByte7F)
{
    const PaletteContents s1 = codePalette(PaletteKind::Symbols1);
    const PaletteContents s2 = codePalette(PaletteKind::Symbols2);
    EXPECT_EQ(s1.items.back().caption, std::string("\x81\x7E"));
    EXPECT_EQ(s2.items.front().caption, std::string("\x81\x80"));
}

TEST(PaletteContents, OtherNumbersNameNoPalette)
{
    // These values, cast into PaletteKind, name no palette. Each function must then give an empty
    // result: an empty file name and no buttons, even when listPalette is given five lines.
    for (int number : {0, 5, 10, -1, 100}) {
        SCOPED_TRACE(number);
        const auto kind = static_cast<PaletteKind>(number);
        EXPECT_FALSE(isCodePalette(kind));
        EXPECT_TRUE(paletteListFile(kind).empty());
        EXPECT_TRUE(codePalette(kind).items.empty());
        EXPECT_TRUE(listPalette(kind, lines(5)).items.empty());
    }
}

TEST(PaletteContents, ListPalettesKeepTheirLimitsAndBreaks)
{
    struct Case {
        PaletteKind kind;
        const char* file;
        size_t max;
        int rowBreak;
        int points;
    };
    const Case cases[] = {
        {PaletteKind::FaceMarks, "ymbkkao.txt", 20, 10, 12},
        {PaletteKind::Words, "ymbktang.txt", 24, 12, 10},
        {PaletteKind::Registered1, "ymbktomo1.txt", 50, 25, 12},
        {PaletteKind::Registered2, "ymbktomo2.txt", 50, 25, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(paletteListFile(c.kind), c.file);
        EXPECT_EQ(paletteRowBreakAfter(c.kind), c.rowBreak);
        EXPECT_EQ(paletteFontPoints(c.kind), c.points);
        // Five lines past the maximum test the cut; FaceMarks, for example, gets 25 lines and
        // keeps 20. Seven lines, fewer than every maximum, test that nothing is padded. An empty
        // list gives no buttons at all.
        const PaletteContents more = listPalette(c.kind, lines(int(c.max) + 5));
        EXPECT_EQ(more.items.size(), c.max) << "lines beyond the maximum are ignored";
        EXPECT_EQ(more.rowBreakAfter, c.rowBreak);
        EXPECT_EQ(more.fontPoints, c.points);
        EXPECT_EQ(listPalette(c.kind, lines(7)).items.size(), 7u);
        EXPECT_TRUE(listPalette(c.kind, {}).items.empty());
    }
}

TEST(PaletteContents, FaceMarksAreWholeLinesInFileOrder)
{
    // Face marks keep the whole line, however long, as both caption and text. The empty middle
    // line still takes its own place in the list.
    const PaletteContents p = listPalette(PaletteKind::FaceMarks, {J("(^_^)"), "", J("ヽ(´ー｀)ノ long face mark")});
    ASSERT_EQ(p.items.size(), 3u);
    EXPECT_EQ(p.items[0].caption, J("(^_^)"));
    EXPECT_EQ(p.items[1].caption, "") << "an empty line gives an empty button";
    EXPECT_EQ(p.items[2].caption, J("ヽ(´ー｀)ノ long face mark"));
    EXPECT_EQ(p.items[2].text, p.items[2].caption);
    EXPECT_TRUE(p.items[2].hint.empty());
}

TEST(PaletteContents, WordsShowEightBytesAndKeepTheWholeWord)
{
    const std::string word = "abcdefghijkl";  // 12 bytes
    // A word caption is cut to 8 bytes, but the inserted text and the hint keep all 12 bytes. The
    // user can therefore still see a cut word in full.
    const PaletteContents p = listPalette(PaletteKind::Words, {word, "short", ""});
    ASSERT_EQ(p.items.size(), 3u);
    EXPECT_EQ(p.items[0].caption, "abcdefgh");
    EXPECT_EQ(p.items[0].text, word);
    EXPECT_EQ(p.items[0].hint, word);
    EXPECT_EQ(p.items[1].caption, "short");
    EXPECT_EQ(p.items[1].hint, "short");
}

TEST(PaletteContents, WordCaptionDropsAHalfCharacter)
{
    struct Case {
        const char* word;
        const char* caption;
    };
    const Case cases[] = {
        {"abcdefg日本", "abcdefg"},   // byte 8 would be the lead byte of 日
        {"よろしくお願い", "よろしく"}, // the cut falls between characters
        {"abc日本語です", "abc日本"},  // 3 + 2 + 2 = 7 bytes, then the lead of 語
        {"ab日本語", "ab日本語"},      // exactly 8 bytes: nothing cut
        {"", ""},
    };
    // wordCaption works on Shift-JIS bytes, so each input goes through J and the result goes back
    // to UTF-8 for the comparison. A cut that would split a double-byte character backs off one
    // byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(sjis::toUtf8(wordCaption(J(c.word))), c.caption);
    }
    const PaletteContents p = listPalette(PaletteKind::Words, {J("abcdefg日本")});
    EXPECT_EQ(p.items[0].caption, "abcdefg");
    EXPECT_EQ(p.items[0].text, J("abcdefg日本"));
    EXPECT_EQ(p.items[0].hint, J("abcdefg日本"));
}

TEST(PaletteContents, RegisteredCharactersAreTheFirstTwoBytes)
{
    for (PaletteKind kind : {PaletteKind::Registered1, PaletteKind::Registered2}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Registered buttons take at most the first two bytes of a line. "☆ and more" gives 2
        // bytes, "a" gives 1 and "" gives none.
        const PaletteContents p = listPalette(kind, {J("★"), J("☆ and more"), "a", ""});
        ASSERT_EQ(p.items.size(), 4u);
        EXPECT_EQ(p.items[0].caption, J("★"));
        EXPECT_EQ(p.items[1].caption, J("☆"));
        EXPECT_EQ(p.items[1].text, J("☆")) << "the longer line inserts only its first two bytes";
        EXPECT_EQ(p.items[2].caption, "a") << "a short line gives what there is";
        EXPECT_EQ(p.items[3].caption, "");
        EXPECT_TRUE(p.items[1].hint.empty());
    }
    // "a" then a double-byte character: the first two bytes would end in a
    // lone lead byte, so only the "a" is taken.
    const PaletteContents p = listPalette(PaletteKind::Registered1, {J("a★"), J("ab★")});
    EXPECT_EQ(p.items[0].text, "a");
    EXPECT_EQ(p.items[0].caption, "a");
    // "ab" is two whole single-byte characters, so both bytes are kept. The following ★ is left
    // out.
    EXPECT_EQ(p.items[1].text, "ab");
}

TEST(PaletteContents, LinesThatAreNoWholeCharactersGiveUnusableButtons)
{
    // A lone lead byte, a code no character has (row 0x85 is empty), a lead
    // byte cut off at the end, and the same inside a longer line; each keeps
    // its place so the buttons after it do not move.
    struct Case {
        PaletteKind kind;
        std::string line;
    };
    const Case cases[] = {
        {PaletteKind::Registered1, "\x81"},
        {PaletteKind::Registered2, "\x85\x40"},
        {PaletteKind::FaceMarks, "(^_^)\x81"},
        {PaletteKind::FaceMarks, "\x85\x40(^_^)"},
        {PaletteKind::Words, "word\x86\xA0word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        const PaletteContents p = listPalette(c.kind, {J("前"), c.line, J("後")});
        ASSERT_EQ(p.items.size(), 3u);
        // The bad line becomes a button with no text and no caption that is marked unusable, so a
        // click on it has nothing to insert.
        EXPECT_FALSE(p.items[1].usable);
        EXPECT_TRUE(p.items[1].text.empty());
        EXPECT_TRUE(p.items[1].caption.empty());
        EXPECT_TRUE(p.items[0].usable);
        EXPECT_TRUE(p.items[2].usable);
        // Checking 後 at index 2 shows that listPalette did not drop the bad line, which would have
        // shifted 後 to index 1.
        EXPECT_EQ(p.items[2].text, J("後"));
    }
}

// isWholeCharacters accepts the empty string and any run of complete single-byte or double-byte
// codes, half-width kana among them. It rejects a dangling lead byte, a lead byte from an empty
// row, and trail byte 0x7F.
TEST(PaletteContents, WholeCharacters)
{
    const struct {
        std::string text;
        bool whole;
    } cases[] = {
        {"", true},
        {"abc\t", true},
        {J("★ｶﾅ日本"), true},
        {"\xF0\x40", true},        // the user-defined area has code points
        {"\x81", false},
        {"a\x81", false},
        {"\x85\x40", false},
        {"\x81\x7F", false},       // no trail byte 0x7F
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(isWholeCharacters(c.text), c.whole);
    }
}
