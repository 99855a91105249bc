// The strings of result-list items and reading them back.
#include "search/bulk_search_item.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

using namespace yb;

namespace {

using yb::testing::J;

} // namespace

// The prefix is the line number, 行, the kind mark, %, the find text's byte length, !, the position
// zero-padded to ten digits, and #. Here 例で is two double-byte characters, so its length field
// reads 4, and 1234 is written as 0000001234.
TEST(BulkSearchItem, ItemStringsAreExactlyAsListed)
{
    const std::string item = resultItemPrefix(57, resultKindMark(J("例で")), J("例で").size(), 1234) + J("これは例です");
    EXPECT_EQ(sjis::toUtf8(item), "57行Z%4!0000001234#これは例です");
    EXPECT_EQ(sjis::toUtf8(resultItemPrefix(1, 'H', 3, 0)), "1行H%3!0000000000#");
    EXPECT_EQ(sjis::toUtf8(resultItemPrefix(1234567, 'H', 12, 9876543210)), "1234567行H%12!9876543210#");
}

// These cases give Z when the first byte is a double-byte lead byte. They give H for ASCII, for
// single-byte half-width katakana, and for an empty text.
TEST(BulkSearchItem, KindMarkFollowsTheFirstByteAsEntered)
{
    struct Case {
        const char* text;
        char mark;
    };
    const Case cases[] = {{"例で", 'Z'}, {"abc", 'H'}, {"aあ", 'H'}, {"ｱｲ", 'H'}, {"Ａb", 'Z'}, {"", 'H'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(resultKindMark(J(c.text)), c.mark);
    }
}

TEST(BulkSearchItem, ParsingReadsTheFirstMarks)
{
    // The line text may hold any of the marks; only the first ones count.
    const std::string item = resultItemPrefix(12, 'Z', 4, 56) + J("a#b%c!d行e");
    // The parsed line number stays a string, while the length and position are numbers.
    // prefixLength is where the line text begins.
    const auto f = parseResultItem(item);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lineNumber, "12");
    EXPECT_EQ(f->length, 4);
    EXPECT_EQ(f->position, 56);
    EXPECT_EQ(item.substr(f->prefixLength), J("a#b%c!d行e"));
    EXPECT_EQ(parseResultItem(resultItemPrefix(3, 'H', 1, 0))->prefixLength, resultItemPrefix(3, 'H', 1, 0).size());
}

TEST(BulkSearchItem, MalformedItemsAreRefused)
{
    // The refused items are: empty, no closing #, a non-digit length, the marks out of order, no
    // 行, and an empty position.
    for (const char* bad : {"", "12行Z%4!0000001234", "12行Z%x!1#", "12行Z!1%4#", "12Z%4!1#", "12行Z%4!#"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseResultItem(J(bad)));
    }
}
