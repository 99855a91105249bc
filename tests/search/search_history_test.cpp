// The history rule: case-insensitive lookup, the entry keeping its own
// bytes, eight entries kept, a longer list keeping its length.
#include "search/search_history.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using yb::testing::J;

// Converts each UTF-8 literal to its Shift-JIS bytes with J.
HistoryEntries list(std::initializer_list<const char*> utf8)
{
    HistoryEntries out;
    for (const char* s : utf8)
        out.push_back(J(s));
    return out;
}

// One row of the history table: the entries before, the text used and the entries after.
struct RuleCase {
    const char* name;
    HistoryEntries before;
    std::string text;
    HistoryEntries after;
};

TEST(SearchHistoryRule, Table)
{
    // Traced from the rows: with ten entries, a new text goes on top and only the one at index 7
    // ("8") drops, so the length stays ten; a match in a full list only moves to the top, so
    // nothing drops.
    const RuleCase cases[] = {
        {"new text into an empty history", {}, "abc", list({"abc"})},
        {"new text goes on top", list({"x", "y"}), "abc", list({"abc", "x", "y"})},
        {"a match keeps its own case and moves to the top", list({"x", "ABC", "y"}), "abc",
         list({"ABC", "x", "y"})},
        {"the top entry stays where it is", list({"abc", "x"}), "ABC", list({"abc", "x"})},
        {"full-width letters match across case", list({"x", "ＡＢＣ"}), J("ａｂｃ"), list({"ＡＢＣ", "x"})},
        {"Greek letters match across case", list({"x", "Ωμέγα"}), J("ωΜέΓα"), list({"Ωμέγα", "x"})},
        {"kana are not letters with a case", list({"x", "カナ"}), J("かな"), list({"かな", "x", "カナ"})},
        {"half-width and full-width differ", list({"x", "ABC"}), J("ＡＢＣ"), list({"ＡＢＣ", "x", "ABC"})},
        {"eight entries: the eighth goes", list({"1", "2", "3", "4", "5", "6", "7", "8"}), "new",
         list({"new", "1", "2", "3", "4", "5", "6", "7"})},
        {"seven entries: nothing goes", list({"1", "2", "3", "4", "5", "6", "7"}), "new",
         list({"new", "1", "2", "3", "4", "5", "6", "7"})},
        {"a longer list loses only index 7", list({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}), "new",
         list({"new", "1", "2", "3", "4", "5", "6", "7", "9", "10"})},
        {"a match in a full list drops nothing", list({"1", "2", "3", "4", "5", "6", "7", "8"}), "8",
         list({"8", "1", "2", "3", "4", "5", "6", "7"})},
        {"duplicates: the first match moves", list({"x", "Ab", "aB"}), "ab", list({"Ab", "x", "aB"})},
    };
    for (const RuleCase& c : cases) {
        HistoryEntries entries = c.before;
        // The step is worked out from the entries as they stand and then applied to the same list.
        applyHistoryStep(entries, c.text, historyStep(entries, c.text));
        EXPECT_EQ(entries, c.after) << c.name;
    }
}

TEST(SearchHistoryRule, EntriesKeepTheirExactBytes)
{
    // An undecodable byte pair and an NEC-selected IBM extension character
    // (a second code of a character) are not touched by moving them.
    const std::string undecodable = "\x85\x40x";
    const std::string secondCode = "\xED\x40";
    HistoryEntries entries{"a", undecodable, secondCode};
    // secondCode matches itself and moves to the top; then "X" is new and goes above it.
    applyHistoryStep(entries, secondCode, historyStep(entries, secondCode));
    applyHistoryStep(entries, "X", historyStep(entries, "X"));
    EXPECT_EQ(entries, (HistoryEntries{"X", secondCode, "a", undecodable}));
    // The ASCII x and X match across case, so the undecodable entry moves to the front with its
    // own lowercase byte.
    applyHistoryStep(entries, "\x85\x40X", historyStep(entries, "\x85\x40X"));
    EXPECT_EQ(entries.front(), undecodable);
}

TEST(SearchHistoryRule, LookupNeverMatchesFromAByteThatIsATrailByte)
{
    // 0x61 ('a') as the trail byte of a double-byte character is no letter.
    const std::string withTrailA = "\x81\x61";
    // The trail bytes 0x61 and 0x41 differ only as ASCII case, yet no match is found, since trail
    // bytes are not letters.
    EXPECT_EQ(findIgnoringCase({withTrailA}, "\x81\x41"), -1);
    // Single-byte letters do match across case, at index 0.
    EXPECT_EQ(findIgnoringCase({"Za"}, "zA"), 0);
}

} // namespace
} // namespace yb
