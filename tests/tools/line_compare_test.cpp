// The string comparison over pairs of lines: equal, different lengths in
// characters (not bytes), the first differing character, and undecodable
// bytes counted and shown one by one.
#include "tools/line_compare.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

namespace {

using Result = yb::LineComparison::Result;

struct Case {
    std::string line1;   // Shift-JIS bytes
    std::string line2;
    Result result;
    int64_t position;
    const char* first;   // UTF-8 of the shown characters
    const char* second;
};

using yb::testing::J;

class LineCompareTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineCompareTest, ReportsAsExpected)
{
    const Case& c = GetParam();
    const yb::LineComparison r = yb::compareLines(c.line1, c.line2);
    EXPECT_EQ(r.result, c.result);
    if (c.result == Result::DiffersAt) {
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(sjis::toUtf8(r.first), c.first);
        EXPECT_EQ(sjis::toUtf8(r.second), c.second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineCompareTest,
    ::testing::Values(
        Case{J("ＡＢＣ"), J("ＡＢＤ"), Result::DiffersAt, 3, "Ｃ", "Ｄ"},
        Case{"ABC", "ABC ", Result::LengthDiffers, 0, "", ""},
        Case{"abc", "ABC", Result::DiffersAt, 1, "a", "A"},
        // One double-byte character against two single bytes: 1 against 2.
        Case{J("あ"), "ab", Result::LengthDiffers, 0, "", ""},
        Case{J("同じ行です"), J("同じ行です"), Result::Equal, 0, "", ""},
        // Full width against half width, and the two kinds of space.
        Case{J("Ａ"), "A", Result::DiffersAt, 1, "Ａ", "A"},
        Case{J("a　b"), "a b", Result::DiffersAt, 2, "　", " "},
        // Half-width katakana are single bytes, one character each.
        Case{J("ｱｲｳ"), J("アイウ"), Result::DiffersAt, 1, "ｱ", "ア"},
        // Undecodable bytes: one character each, shown as hex in brackets.
        Case{"a\x80" "b", "a\xA0" "b", Result::DiffersAt, 2, "[80]", "[A0]"},
        Case{"\x80\x80", "\x80\x80", Result::Equal, 0, "", ""},
        Case{"\x80", J("あ"), Result::DiffersAt, 1, "[80]", "あ"},
        // A pair with no code is two characters, as is a lone lead byte at
        // the end of the line and the byte after it.
        Case{"\x85\x40", "ab", Result::DiffersAt, 1, "[85]", "a"},
        Case{"x\x85\x40", "x\x85\x41", Result::DiffersAt, 3, "[40]", "[41]"},
        Case{"a\x81", "ab", Result::DiffersAt, 2, "[81]", "b"}));

} // namespace
