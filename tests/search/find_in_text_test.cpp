// Both directions of search over the text buffer: whole characters only,
// letter case significant, the upward search's line-by-line chain of hits,
// checked on small cases and against a plain line-by-line scan on large texts
// stored in small blocks.
#include "core/text_buffer.h"
#include "search/find_in_text.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace yb {
namespace {

using yb::testing::J;

struct Text {
    explicit Text(const std::string& bytes, size_t block = 4096) : buf(block) { buf.assign(bytes); }
    TextBuffer buf;
};

struct ForwardCase {
    const char* name;
    std::string text;
    std::string needle;
    int64_t from, to;
    int64_t want;
};

TEST(FindForward, Table)
{
    const std::string a = J("ア");   // 83 41: its trail byte is 'A'
    const std::string hyo = J("表"); // 95 5C: its trail byte is a backslash
    const ForwardCase cases[] = {
        {"plain hit", "xxabc", "abc", 0, 5, 2},
        {"letter case counts", "xxABCabc", "abc", 0, 8, 5},
        {"never from a trail byte", a + "A", "A", 0, 3, 2},
        {"trail-byte backslash is no backslash", hyo + "\\", "\\", 0, 3, 2},
        {"double-byte text", J("山吹の検索と検索"), J("検索"), 0, 100, 6},
        {"both bytes lead values", J("亜亜"), "\x9F\x88", 0, 4, -1},
        {"a needle ending in a lead byte stops inside no character", "a" + a + "a\x83", "a\x83", 0, 6, 3},
        {"a lead byte at the very end is a whole character", "a\x83", "a\x83", 0, 2, 0},
        {"wholly inside the range", "abcabc", "abc", 1, 5, -1},
        {"the range's end may be the hit's end", "abcabc", "abc", 1, 6, 3},
        {"empty needle never matches", "abc", "", 0, 3, -1},
        {"range past the text", "abc", "c", 0, 99, 2},
    };
    for (const ForwardCase& c : cases) {
        Text t(c.text);
        EXPECT_EQ(findForward(t.buf, c.needle, c.from, c.to), c.want) << c.name;
    }
}

struct BackwardCase {
    const char* name;
    std::string text;
    std::string needle;
    int64_t limit;
    int64_t want;
};

TEST(FindBackward, Table)
{
    const std::string a = J("ア");
    const BackwardCase cases[] = {
        {"nothing above the very start", "abc", "abc", 0, -1},
        {"a hit ending at the limit is found", "xabcx", "abc", 4, 1},
        {"a hit ending past the limit is not", "abcxabc", "abc", 6, 0},
        {"the last of the line's hits", "ab ab ab", "ab", 8, 6},
        {"hits follow one another from the line's start", "aaa", "aa", 3, 0},
        {"from a later line start the chain restarts", "aaa\r\naaa", "aa", 8, 5},
        {"the caret's line first, then the lines above", "ab\r\nx\r\ny\r\nz", "ab", 11, 0},
        {"lone CR and lone LF end lines too", "ab\rab\nx", "ab", 7, 3},
        {"never from a trail byte", "A" + a + "x", "A", 4, 0},
        {"double-byte hits", J("検索と検索と"), J("検索"), 12, 6},
        {"letter case counts", "abcABC", "abc", 6, 0},
        {"a needle holding a line end", "a\r\nb a\r\nb", "a\r\nb", 9, 5},
    };
    for (const BackwardCase& c : cases) {
        Text t(c.text);
        EXPECT_EQ(findBackward(t.buf, c.needle, c.limit), c.want) << c.name;
    }
}

// ---- against a plain scan of each line ---------------------------------------

std::vector<int64_t> lineStarts(const std::string& s)
{
    std::vector<int64_t> starts{0};
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            ++i;
        if (s[i] == '\r' || s[i] == '\n')
            starts.push_back(static_cast<int64_t>(i + 1));
    }
    return starts;
}

int64_t plainFind(const std::string& s, const std::string& needle, int64_t from, int64_t to)
{
    for (;;) {
        const int64_t hit = sjis::find(s, needle, size_t(from), size_t(to));
        if (hit < 0)
            return -1;
        const auto end = size_t(hit) + needle.size();
        if (!sjis::isTrailByte(s, end))
            return hit;
        from = hit + 1;
    }
}

// Each line from the limit's line up to the first: its hits one after the
// other from its start, up to the limit; the last hit of the first line that
// has one.
int64_t plainBackward(const std::string& s, const std::vector<int64_t>& starts, const std::string& needle,
                      int64_t limit)
{
    size_t line = 0;
    while (line + 1 < starts.size() && starts[line + 1] <= limit)
        ++line;
    for (;; --line) {
        int64_t last = -1;
        for (int64_t h = plainFind(s, needle, starts[line], limit); h >= 0;
             h = plainFind(s, needle, h + int64_t(needle.size()), limit))
            last = h;
        if (last >= 0)
            return last;
        limit = starts[line];
        if (line == 0)
            return -1;
    }
}

// Mostly filler, double-byte characters whose trail byte is 'z' or 'q'
// (traps for a search that starts on a trail byte), line ends of all kinds,
// long lines, and now and then a needle, also in runs where its hits overlap.
std::string makeText(std::mt19937& rng, size_t size, size_t longLine)
{
    const std::vector<std::string> filler{"a", "b", "\x81z", "\x81q", J("亜"), J("検索")};
    const std::vector<std::string> lineEnds{"\r\n", "\r", "\n"};
    const std::vector<std::string> hits{"zq", "z", "q", "\x88\x9Fzq", "zqzqzqz", "\x81zqz"};
    std::string s;
    while (s.size() < size) {
        const unsigned r = rng() % 20000;
        if (r < 2)
            s.append(longLine, 'a');
        else if (r < 70)
            s += hits[rng() % hits.size()];
        else if (r < 800)
            s += lineEnds[rng() % lineEnds.size()];
        else
            s += filler[rng() % filler.size()];
    }
    return s;
}

// The windows matter where a hit would straddle a window's start or where
// overlapping hits make the chain depend on where it starts: small windows
// put many starts among the hits.
TEST(FindBackward, AgreesWithALineByLineScan)
{
    std::mt19937 rng(7);
    struct Size { size_t text, longLine; int64_t window, lastWindow; };
    for (const Size size : {Size{60000, 3000, 1, 4 << 20}, Size{60000, 3000, 16, 4 << 20},
                            Size{400000, 150000, 64 * 1024, 4 << 20}, Size{60000, 3000, 1, 64}}) {
        for (int round = 0; round < 3; ++round) {
            const std::string s = makeText(rng, size.text, size.longLine);
            const std::vector<int64_t> starts = lineStarts(s);
            Text t(s, 64);
            for (const std::string& needle : {std::string("zq"), std::string("zqz"), J("検索")}) {
                for (int k = 0; k < 40; ++k) {
                    const auto limit = static_cast<int64_t>(rng() % (s.size() + 1));
                    ASSERT_EQ(findBackward(t.buf, needle, limit, {}, size.window, size.lastWindow),
                              plainBackward(s, starts, needle, limit))
                        << "window " << size.window << " limit " << limit << " needle " << needle;
                }
            }
        }
    }
}

// Searched in pieces that report how far they got, the forward search finds
// what one search finds, also where a match straddles two pieces or ends
// inside a character at a piece's end.
TEST(FindForward, InPiecesAgreesWithOneSearchAndReportsRisingPositions)
{
    std::mt19937 rng(11);
    const std::string s = makeText(rng, 50000, 2000);
    Text t(s, 64);
    for (const std::string& needle : {std::string("zq"), std::string("zqzqzqz"), std::string("a\x81"), J("検索")}) {
        for (const int64_t piece : {int64_t(1), int64_t(3), int64_t(1000)}) {
            for (int k = 0; k < 30; ++k) {
                const auto from = static_cast<int64_t>(rng() % (s.size() + 1));
                const auto to = from + static_cast<int64_t>(rng() % (s.size() + 1 - size_t(from)));
                std::vector<int64_t> reached;
                const int64_t hit =
                    findForward(t.buf, needle, from, to, [&](int64_t pos) { reached.push_back(pos); }, piece);
                ASSERT_EQ(hit, findForward(t.buf, needle, from, to)) << "piece " << piece << " from " << from;
                ASSERT_TRUE(std::is_sorted(reached.begin(), reached.end()));
                for (const int64_t pos : reached)
                    ASSERT_TRUE(pos > from && pos <= to && (hit < 0 || pos <= hit + int64_t(needle.size())));
                if (hit < 0 && from < to) {
                    EXPECT_EQ(reached.back(), to) << "a search that finds nothing reports the end";
                }
            }
        }
    }
}

TEST(FindBackward, ReportsEachWindowsStartMovingUp)
{
    std::string s;
    for (int i = 0; i < 1000; ++i)
        s += "line\r\n";
    s += "hit\r\n";
    for (int i = 0; i < 3000; ++i)
        s += "line\r\n";
    Text t(s);
    std::vector<int64_t> reached;
    const auto limit = int64_t(s.size());
    EXPECT_EQ(findBackward(t.buf, "hit", limit, [&](int64_t pos) { reached.push_back(pos); }, 64, 512), 6000);
    ASSERT_FALSE(reached.empty());
    EXPECT_TRUE(std::is_sorted(reached.rbegin(), reached.rend()));
    for (size_t i = 0; i < reached.size(); ++i)
        EXPECT_LE((i == 0 ? limit : reached[i - 1]) - reached[i], 512 + 6) << "a window holds whole lines";
    EXPECT_GT(reached.back(), 6000);
    EXPECT_EQ(findBackward(t.buf, "none", limit, [&](int64_t pos) { reached.push_back(pos); }, 64, 512), -1);
    EXPECT_EQ(reached.back(), 0) << "a search that finds nothing reports the top";
}

} // namespace
} // namespace yb
