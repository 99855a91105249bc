// Replace-all on a bare document, no window: which occurrences, the text
// built anew in one edit, the colours kept and given, one undo step, and a
// stop part-way replacing exactly the occurrences found so far.
#include "search/replace_all.h"

#include "core/document.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace yb {
namespace {

constexpr ColorRuns::Color kPink = 0xFFFF00FF;
constexpr ColorRuns::Color kBlue = 0xFF0000FF;

using yb::testing::J;

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The plain loop the command stands for: replace, then search on behind
// the replacement.
std::string plainReplaceAll(std::string text, size_t from, const std::string& find, const std::string& by)
{
    for (size_t a = text.find(find, from); a != std::string::npos; a = text.find(find, a + by.size()))
        text.replace(a, find.size(), by);
    return text;
}

TEST(ReplaceAll, ReplacesEveryOccurrenceFromThePositionOnInOneEdit)
{
    struct Case {
        const char* name;
        std::string text;
        int64_t from;
        std::string find, by, result;
        int64_t count, after;
    };
    const std::string a = J("ア"); // 83 41: its trail byte is 'A'
    const Case cases[] = {
        {"replaced text is never searched again", "aaa", 0, "a", "aa", "aaaaaa", 3, 6},
        {"occurrences before the start stay", "xaxa", 2, "a", "b", "xaxb", 1, 4},
        {"none", "abc", 0, "x", "y", "abc", 0, 0},
        {"never from a trail byte", a + "A", 0, "A", "B", a + "B", 1, 3},
        {"by nothing", "a-b-c", 0, "-", "", "abc", 2, 2},
        {"double-byte", J("検索と検索"), 0, J("検索"), J("置換"), J("置換と置換"), 2, 10},
        {"line ends", "a\r\nb\r\nc", 0, "\r\n", ";", "a;b;c", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.setText(c.text);
        const ReplaceAllResult r = replaceAll(doc, c.from, -1, c.find, c.by, kPink);
        EXPECT_EQ(doc.buffer().text(), c.result);
        EXPECT_EQ(r.count, c.count);
        if (c.count > 0)
            EXPECT_EQ(r.after, c.after);
        EXPECT_FALSE(r.stopped);
        EXPECT_EQ(doc.undoJournal().undoCount(), c.count > 0 ? 1 : 0);
        TextSelection s;
        if (doc.undo(s))
            EXPECT_EQ(doc.buffer().text(), c.text);
    }
}

TEST(ReplaceAll, MatchesThePlainLoopOnRandomTexts)
{
    std::mt19937 rng(5);
    const char* pieces[] = {"ab", "a", "b", "\r\n", "\x82\xa0", "ba"};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += pieces[rng() % 6];
        const std::string find = pieces[rng() % 3];
        const std::string by = pieces[rng() % 6];
        const size_t from = rng() % (text.size() + 1);
        Document doc(8); // tiny blocks: the joins between them matter
        doc.setText(text);
        replaceAll(doc, int64_t(from), -1, find, by, kPink);
        // ASCII finds only: a plain byte search agrees with the double-byte one.
        ASSERT_EQ(doc.buffer().text(), plainReplaceAll(text, from, find, by)) << "round " << round;
        ASSERT_EQ(doc.colors().length(), doc.length());
    }
}

TEST(ReplaceAll, KeptBytesKeepTheirColoursAndReplacementsTakeTheGivenOne)
{
    Document doc;
    doc.setText("<x> ab <y> ab <z>");
    doc.setColor(0, 3, kBlue);
    doc.setColor(7, 10, kBlue); // "<y>" between the occurrences
    doc.setColor(14, 17, kBlue);
    replaceAll(doc, 0, -1, "ab", "ABCD", kPink);
    ASSERT_EQ(doc.buffer().text(), "<x> ABCD <y> ABCD <z>");
    const ColorRuns& c = doc.colors();
    EXPECT_EQ(c.colorAt(0), kBlue);
    EXPECT_EQ(c.colorAt(3), ColorRuns::Default);
    for (int64_t p : {4, 7, 13, 16})
        EXPECT_EQ(c.colorAt(p), kPink) << p;
    EXPECT_EQ(c.colorAt(8), ColorRuns::Default);
    for (int64_t p : {9, 11})
        EXPECT_EQ(c.colorAt(p), kBlue) << p;
    EXPECT_EQ(c.colorAt(17), ColorRuns::Default);
    EXPECT_EQ(c.colorAt(18), kBlue);
}

TEST(ReplaceAll, AStopReplacesExactlyTheOccurrencesFoundSoFar)
{
    // The first occurrence is asked about, then close ones every sixteenth
    // and far ones (64 KB apart) each time.
    const std::string gap(70 * 1024, '.');
    struct Case {
        std::string text;
        int stopAtAsking;
        int64_t replaced;
        bool stopped;
    } cases[] = {
        {repeated("a ", 40), 1, 1, true},
        {repeated("a ", 40), 2, 16, true},
        {repeated("a ", 40), 3, 32, true},
        {repeated("a ", 16), 2, 16, false}, // a stop at the last occurrence leaves nothing
        {"a" + gap + "a" + gap + "a" + gap + "a", 3, 3, true},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.setText(c.text);
        int asked = 0;
        const ReplaceAllResult r = replaceAll(doc, 0, -1, "a", "b", kPink, {}, [&] { return ++asked == c.stopAtAsking; });
        EXPECT_EQ(r.count, c.replaced) << c.text.size();
        EXPECT_EQ(r.stopped, c.stopped) << c.text.size();
        std::string expected = c.text;
        int64_t left = c.replaced;
        for (char& ch : expected)
            if (ch == 'a' && left-- > 0)
                ch = 'b';
        EXPECT_TRUE(doc.buffer().text() == expected) << c.text.size();
        EXPECT_EQ(r.after, static_cast<int64_t>(expected.rfind('b')) + 1);
    }
}

TEST(ReplaceAll, AGivenFirstOccurrenceIsReplacedFirst)
{
    // The selection already holds the find text: it is the first occurrence
    // even when the search from `from` would start behind it.
    Document doc;
    doc.setText("abab");
    const ReplaceAllResult r = replaceAll(doc, 4, 2, "ab", "c", kPink);
    EXPECT_EQ(doc.buffer().text(), "abc");
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.after, 3);
}

} // namespace
} // namespace yb
