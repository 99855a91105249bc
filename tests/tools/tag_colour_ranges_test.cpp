// Tag colouring: the passes over small mark-up snippets with the expected
// colour of every byte, agreement with the pass as plainly written (search
// for the closing delimiter again after every opening one) on random text,
// and the same result read from a text buffer in pieces.
#include "tools/tag_colour_ranges.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using yb::testing::J;
using yb::TextColorRange;
namespace tc = yb::tagcolour;

// One letter per byte: '.' black, 'B' blue, 'R' red, 'S' silver.
std::string paint(const std::vector<TextColorRange>& ranges, size_t length)
{
    std::string out(length, '.');
    for (const TextColorRange& r : ranges) {
        const char c = r.color == tc::Tag ? 'B' : r.color == tc::Quoted ? 'R' : r.color == tc::Comment ? 'S' : '?';
        for (int64_t i = r.from; i < r.to; ++i)
            out[static_cast<size_t>(i)] = c;
    }
    return out;
}

// The pass as the command describes it, searching afresh each time.
void plainPass(const std::string& s, const std::string& open, const std::string& close, char colour,
               std::string& out)
{
    int64_t p = sjis::find(s, open, 0, s.size());
    while (p >= 0) {
        const int64_t q = sjis::find(s, close, p + 1, s.size());
        if (q >= 0) {
            const int64_t r = sjis::find(s, open, p + 1, s.size());
            if (r >= 0 && r < q) {
                p = r;
                continue;
            }
            for (int64_t i = p; i < q + static_cast<int64_t>(close.size()); ++i)
                out[static_cast<size_t>(i)] = colour;
            p = q;
        }
        p = sjis::find(s, open, p + 1, s.size());
    }
}

std::string plainColours(const std::string& s)
{
    std::string out(s.size(), '.');
    plainPass(s, "<", ">", 'B', out);
    plainPass(s, "\"", "\"", 'R', out);
    plainPass(s, "<!--", "-->", 'S', out);
    return out;
}

struct Snippet {
    const char* text;    // UTF-8, converted to Shift-JIS
    const char* colours; // one letter per Shift-JIS byte
};

class TagSnippetTest : public ::testing::TestWithParam<Snippet> {};

TEST_P(TagSnippetTest, ColoursEveryByte)
{
    const std::string text = J(GetParam().text);
    ASSERT_EQ(text.size(), std::string(GetParam().colours).size()) << "the table's colour string";
    EXPECT_EQ(paint(yb::tagColourRanges(text), text.size()), GetParam().colours);
    EXPECT_EQ(plainColours(text), GetParam().colours) << "the plain passes agree";
}

INSTANTIATE_TEST_SUITE_P(
    MarkUp, TagSnippetTest,
    ::testing::Values(
        // A start tag with a quoted value, a word, an end tag.
        Snippet{"<a href=\"x\">word</a>", "BBBBBBBBRRRB....BBBB"},
        // A second "<" before any ">" abandons the first.
        Snippet{"a<b<c>d", "...BBB."},
        Snippet{"<<<<>", "...BB"},
        // A ">" with no "<" before it, and a "<" with no ">" after it.
        Snippet{"x>y<z", "....."},
        // A comment holding tags is silver from "<!--" to "-->".
        Snippet{"<!-- <b>x</b> -->", "SSSSSSSSSSSSSSSSS"},
        Snippet{"<!---->", "SSSSSSS"},
        Snippet{"<!-->", "SSSSS"},
        // No "-->": pass 3 colours nothing; the abandoned "<" stays black.
        Snippet{"<!-- <b> x", ".....BBB.."},
        // Three quotes: the first two pair, the third stays black.
        Snippet{"\"a\" \"b", "RRR..."},
        Snippet{"\"a\"\"b\"", "RRRRRR"},
        // A quote inside a tag and one outside pair with each other.
        Snippet{"<a \"x>y\" z", "BBBRRRRR.."},
        // Double-byte text inside and between tags.
        Snippet{"<p>日本語</p>", "BBB......BBBB"},
        Snippet{"「<b>」", "..BBB.."},
        // Line ends do not stop a tag, a value or a comment.
        Snippet{"<a\r\nb=\"1\r\n2\">", "BBBBBBRRRRRRB"},
        // Several comments, tags between them.
        Snippet{"<!--a--><i><!--b-->", "SSSSSSSSBBBSSSSSSSS"},
        Snippet{"", ""}));

TEST(TagColourRangesTest, DelimitersNeverStartOnASecondByte)
{
    // A lone lead byte takes the "<" after it as its second byte; the ">"
    // then has no opening. After a whole character, the "<" counts again.
    const std::string lone = "\x81<b>";
    EXPECT_EQ(paint(yb::tagColourRanges(lone), lone.size()), "....");
    const std::string pair = "\x81\x81<b>";
    EXPECT_EQ(paint(yb::tagColourRanges(pair), pair.size()), "..BBB");
    EXPECT_EQ(plainColours(lone), "....");
    EXPECT_EQ(plainColours(pair), "..BBB");
}

TEST(TagColourRangesTest, PaintOverLetsTheTopWin)
{
    const std::vector<TextColorRange> base = {{0, 10, tc::Tag}, {12, 14, tc::Tag}, {20, 30, tc::Tag}};
    const std::vector<TextColorRange> top = {{2, 4, tc::Quoted}, {8, 13, tc::Quoted}, {15, 16, tc::Quoted},
                                             {22, 30, tc::Tag}, {31, 33, tc::Quoted}};
    const std::vector<TextColorRange> out = yb::paintOver(base, top);
    EXPECT_EQ(paint(out, 34), "BBRRBBBBRRRRRB.R....BBBBBBBBBB.RR.");
    // Sorted, disjoint, and touching ranges of one colour joined.
    for (size_t i = 1; i < out.size(); ++i) {
        EXPECT_LE(out[i - 1].to, out[i].from);
        EXPECT_FALSE(out[i - 1].to == out[i].from && out[i - 1].color == out[i].color);
    }
    EXPECT_EQ(out.back().to, 33);
    EXPECT_EQ(yb::paintOver({}, top).size(), top.size());
    EXPECT_EQ(yb::paintOver(base, {}).size(), base.size());
}

std::string randomMarkUp(std::mt19937& rng, size_t n)
{
    static const std::vector<std::string> pieces = {"<", ">", "\"", "<!--", "-->", "-", "!", "a", " ",
                                                    "\r\n", "\x82\xA0", "\x81", "\x88\x9F", "\xA0"};
    std::string s;
    while (s.size() < n)
        s += pieces[rng() % pieces.size()];
    return s;
}

TEST(TagColourRangesTest, AgreesWithThePlainPassesOnRandomText)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        const std::string s = randomMarkUp(rng, 1 + rng() % 40);
        ASSERT_EQ(paint(yb::tagColourRanges(s), s.size()), plainColours(s)) << "text: " << s;
    }
}

TEST(TagColourRangesTest, BufferReadInPiecesGivesTheSameRanges)
{
    // Over 2 MB, so delimiters straddle the pieces the buffer is read in.
    std::mt19937 rng(5);
    std::string s = randomMarkUp(rng, (2 << 20) + 1000);
    s.replace((1 << 20) - 2, 4, "<!--");
    s.replace((2 << 20) - 1, 3, "-->");
    yb::TextBuffer buf;
    buf.assign(s);
    std::vector<int64_t> reached;
    const std::vector<TextColorRange> fromBuffer =
        yb::tagColourRanges(buf, [&](int64_t pos) { reached.push_back(pos); });
    const std::vector<TextColorRange> fromString = yb::tagColourRanges(std::string_view(s));
    EXPECT_EQ(reached, (std::vector<int64_t>{1 << 20, 2 << 20, int64_t(s.size())})) << "each piece's end";
    ASSERT_EQ(fromBuffer.size(), fromString.size());
    for (size_t i = 0; i < fromBuffer.size(); ++i) {
        EXPECT_EQ(fromBuffer[i].from, fromString[i].from);
        EXPECT_EQ(fromBuffer[i].to, fromString[i].to);
        EXPECT_EQ(fromBuffer[i].color, fromString[i].color);
    }
    EXPECT_EQ(paint(fromString, s.size()), plainColours(s));
}

TEST(TagColourRangesTest, ManyAbandonedOpeningsGiveOneTag)
{
    const std::string s = std::string(300000, '<') + ">";
    const std::vector<TextColorRange> r = yb::tagColourRanges(s);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].from, 299999);
    EXPECT_EQ(r[0].to, 300001);
}

} // namespace
