// Finding every occurrence for the bulk search: no overlaps, never from a
// trail byte, letter case through the length-keeping upper-case conversion,
// the line and line text of each hit, and the same answers whatever the size
// of the windows the document is read in.
#include "search/bulk_search_hits.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace yb;

namespace {

using yb::testing::J;

std::vector<int64_t> positions(const BulkHits& h)
{
    std::vector<int64_t> out;
    for (size_t i = 0; i < h.size(); ++i)
        out.push_back(h.position(i));
    return out;
}

BulkHits find(const std::string& text, const std::string& key, bool matchCase = true, size_t window = 1 << 20)
{
    TextBuffer buf(16);
    buf.assign(text);
    return findAllOccurrences(buf, key, matchCase, {}, window);
}

using P = std::vector<int64_t>;

} // namespace

TEST(BulkSearchHits, OccurrencesNeverOverlap)
{
    EXPECT_EQ(positions(find("aab ab", "ab")), (P{1, 4}));
    EXPECT_EQ(positions(find("aaaa", "aa")), (P{0, 2}));
    EXPECT_EQ(positions(find("aaaaa", "aa")), (P{0, 2}));
    EXPECT_EQ(positions(find("abc", "abcd")), P{});
    EXPECT_EQ(positions(find("abc", "")), P{});
    EXPECT_EQ(positions(find("", "a")), P{});
}

TEST(BulkSearchHits, NothingStartsOnATrailByte)
{
    // 亜 is 88 9F. In 89 88 9F 40 its bytes are the trail byte of one
    // character and the lead byte of the next.
    const std::string key = J("亜");
    ASSERT_EQ(key, "\x88\x9F");
    const std::string straddle = "\x89\x88\x9F\x40";
    EXPECT_EQ(positions(find(straddle, key)), P{});
    EXPECT_EQ(positions(find(straddle + key, key)), (P{4}));
    // A single-byte key equal to a trail byte: ア is 83 41.
    EXPECT_EQ(positions(find(J("アA"), "A")), (P{2}));
    EXPECT_EQ(positions(find(J("アA"), "A", false)), (P{2}));
}

TEST(BulkSearchHits, LetterCaseIgnoredOnlyWhenAsked)
{
    const std::string text = "abc ABC Abc aBx";
    EXPECT_EQ(positions(find(text, "abc", true)), (P{0}));
    EXPECT_EQ(positions(find(text, "abc", false)), (P{0, 4, 8}));
    EXPECT_EQ(positions(find(text, "ABC", false)), (P{0, 4, 8}));
    // Full-width letters too, keeping every byte offset.
    const std::string wide = J("xｘａｂｃＡＢＣ");
    EXPECT_EQ(positions(find(wide, J("ａｂｃ"), false)), (P{3, 9}));
    EXPECT_EQ(positions(find(wide, J("ａｂｃ"), true)), (P{3}));
}

TEST(BulkSearchHits, LinesAndLineTextsOfTheHits)
{
    // Lines end at CR LF, a lone LF or a lone CR.
    const std::string text = "ab x\r\nno\nab ab\rlast ab";
    const BulkHits h = find(text, "ab");
    ASSERT_EQ(positions(h), (P{0, 9, 12, 20}));
    const std::vector<int64_t> lines = {h.line(0), h.line(1), h.line(2), h.line(3)};
    EXPECT_EQ(lines, (std::vector<int64_t>{0, 2, 2, 3}));
    EXPECT_EQ(h.lineText(0), "ab x");
    EXPECT_EQ(h.lineText(1), "ab ab");
    EXPECT_EQ(h.lineText(2), "ab ab");
    EXPECT_EQ(h.lineText(3), "last ab");
    EXPECT_EQ(h.lineCount(), 3u) << "a line with two hits is held once";
}

TEST(BulkSearchHits, AnOccurrenceAtALineEndBelongsToTheLineItEnds)
{
    const std::string text = "a\r\nb\r\n";
    const BulkHits lf = find(text, "\n");
    ASSERT_EQ(positions(lf), (P{2, 5}));
    EXPECT_EQ(lf.line(0), 0);
    EXPECT_EQ(lf.line(1), 1);
    EXPECT_EQ(lf.lineText(1), "b");
    const BulkHits crlf = find(text, "\r\nb");
    ASSERT_EQ(positions(crlf), (P{1}));
    EXPECT_EQ(crlf.lineText(0), "a");
}

// Every window size gives what one search over the whole upper-cased text
// gives, with lines from the buffer's own line index.
TEST(BulkSearchHits, WindowsOfAnySizeAgreeWithOneWholeSearch)
{
    const std::vector<std::string> pieces = {"a", "A", "b", "\r", "\n", "\r\n", "\x82\xA0", "\x88\x9F",
                                             "\x89\x88", "\x9F\x40", J("ａ"), J("Ａ"), "\x81", " "};
    const std::vector<std::string> keys = {"a", "ab", "aa", "\x88\x9F", "\x9F\x40", "\x82\xA0" "a",
                                           "\r\n", J("ａ"), "a\r\nb", "\x40"};
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % pieces.size()];
        TextBuffer buf(4 + rng() % 8);
        buf.assign(text);
        for (const std::string& key : keys) {
            for (bool matchCase : {true, false}) {
                const std::string hay = matchCase ? text : sjis::toUpperKeepLength(text);
                const std::string k = matchCase ? key : sjis::toUpperKeepLength(key);
                P want;
                for (int64_t at = sjis::find(hay, k, 0, hay.size()); at >= 0;
                     at = sjis::find(hay, k, size_t(at) + k.size(), hay.size()))
                    want.push_back(at);
                for (size_t window : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(8), size_t(1) << 20}) {
                    SCOPED_TRACE(::testing::Message() << "round " << round << " window " << window);
                    const BulkHits h = findAllOccurrences(buf, key, matchCase, {}, window);
                    ASSERT_EQ(positions(h), want);
                    for (size_t i = 0; i < h.size(); ++i) {
                        ASSERT_FALSE(buf.isTrailByte(h.position(i)));
                        const int64_t line = buf.lineFromPosition(h.position(i));
                        ASSERT_EQ(h.line(i), line);
                        ASSERT_EQ(h.lineText(i), buf.line(line));
                    }
                }
            }
        }
    }
}

TEST(BulkSearchHits, ProgressHearsRisingPositionsUpToTheEnd)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "line " + std::to_string(i) + (i % 7 == 0 ? " key" : "") + "\r\n";
    TextBuffer buf;
    buf.assign(text);
    std::vector<int64_t> reached;
    const BulkHits h = findAllOccurrences(buf, "key", true, [&](int64_t pos) { reached.push_back(pos); }, 1000);
    EXPECT_EQ(h.size(), 143u);
    ASSERT_GE(reached.size(), text.size() / 1000);
    EXPECT_TRUE(std::is_sorted(reached.begin(), reached.end()));
    EXPECT_EQ(reached.back(), int64_t(text.size()));
}

TEST(BulkSearchHits, AMillionHitsKeepOnlyPositionsLinesAndTexts)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "key " + std::to_string(i) + " key\r\n";
    TextBuffer buf;
    buf.assign(text);
    const BulkHits h = findAllOccurrences(buf, "key", true);
    ASSERT_EQ(h.size(), 200000u);
    EXPECT_EQ(h.lineCount(), 100000u);
    EXPECT_EQ(h.line(199999), 99999);
    EXPECT_EQ(h.lineText(199999), "key 99999 key");
    // About a position and a line reference per hit, a line entry and its
    // text per line, and room to grow.
    EXPECT_LT(h.memoryBytes(), size_t(200000 * 12 + 100000 * 24) * 2 + text.size() + (size_t(2) << 20));
}

// A document longer than a snapshot copies is read through the document's
// own blocks: windows, matches and lines across the joins of tiny blocks
// agree with one search over the whole upper-cased text.
TEST(BulkSearchHits, LongDocumentsInTinyBlocksAgreeWithOneWholeSearch)
{
    const std::vector<std::string> pieces = {"a", "A", "ab", "\r\n", "\n", "\r", "\x82\xA0", "\x88\x9F", "\x89\x88",
                                             "\x9F\x40", J("ａ"), J("Ａ"), "\x81", " ", "xyz"};
    const std::vector<std::string> keys = {"a", "ab", "\x88\x9F", "\r\n", J("ａ"), "a\r\nb"};
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        std::string text;
        while (text.size() < 6000 + rng() % 6000)
            text += pieces[rng() % pieces.size()];
        TextBuffer buf(4 + rng() % 12);
        buf.assign(text);
        for (const std::string& key : keys) {
            for (bool matchCase : {true, false}) {
                const std::string hay = matchCase ? text : sjis::toUpperKeepLength(text);
                const std::string k = matchCase ? key : sjis::toUpperKeepLength(key);
                P want;
                for (int64_t at = sjis::find(hay, k, 0, hay.size()); at >= 0;
                     at = sjis::find(hay, k, size_t(at) + k.size(), hay.size()))
                    want.push_back(at);
                for (size_t window : {size_t(7), size_t(1000), size_t(1) << 20}) {
                    SCOPED_TRACE(::testing::Message() << "round " << round << " window " << window);
                    const BulkHits h = findAllOccurrences(buf, key, matchCase, {}, window);
                    ASSERT_EQ(positions(h), want);
                    for (size_t i = 0; i < h.size(); ++i) {
                        const int64_t line = buf.lineFromPosition(h.position(i));
                        ASSERT_EQ(h.line(i), line);
                        ASSERT_EQ(h.lineText(i), buf.line(line));
                    }
                }
            }
        }
    }
}

// The hits hold no line texts: each is read when asked for from the
// document as it was searched, whatever was edited since.
TEST(BulkSearchHits, LineTextsStayAsTheyWereWhenSearched)
{
    std::string longText;
    for (int i = 0; i < 2000; ++i)
        longText += "line " + std::to_string(i) + (i % 100 == 7 ? " key" : "") + "\r\n";
    for (const std::string& text : {std::string("one key\r\ntwo\r\nkey three"), longText}) {
        TextBuffer buf(16);
        buf.assign(text);
        const BulkHits h = findAllOccurrences(buf, "key", true);
        ASSERT_FALSE(h.empty());
        std::vector<std::string> before;
        for (size_t i = 0; i < h.size(); ++i)
            before.push_back(buf.line(h.line(i)));
        buf.insert(0, "new first line\r\n");
        buf.erase(buf.length() / 2, buf.length() / 4);
        buf.insert(buf.length(), "more");
        for (size_t i = 0; i < h.size(); ++i)
            EXPECT_EQ(h.lineText(i), before[i]) << i;
        buf.assign("something else entirely");
        EXPECT_EQ(h.lineText(h.size() - 1), before.back());
    }
}

TEST(BulkSearchHits, ALineTextIsReadOnlyAsFarAsAsked)
{
    std::string text = "x\r\n";
    for (int i = 0; i < 5000; ++i)
        text += "abcdefghij";
    text += " key\r\nnext";
    TextBuffer buf(16);
    buf.assign(text);
    const BulkHits h = findAllOccurrences(buf, "key", true);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h.lineText(0, 12), "abcdefghijab");
    EXPECT_EQ(h.lineText(0, 0), "");
    EXPECT_EQ(h.lineText(0).size(), 50004u);
    EXPECT_EQ(h.lineText(0, 60000).size(), 50004u) << "never past the line end";
}
