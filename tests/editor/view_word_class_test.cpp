// Word boundaries for double-click and Ctrl+Left/Right.
#include "editor/view_word_class.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

using namespace yb;

namespace {

using yb::testing::J;

TEST(WordClassTest, ClassesOfCharacters)
{
    // Each sample's class is read at byte 0 of J's result; underscore and digits count as
    // AsciiWord, 々 as Kanji, ー and the half-width ｶ as Katakana, and the full-width space as
    // Space.
    const std::vector<std::pair<const char*, CharClass>> cases = {
        {"a", CharClass::AsciiWord}, {"_", CharClass::AsciiWord}, {"7", CharClass::AsciiWord},
        {" ", CharClass::Space},     {"\t", CharClass::Space},    {"　", CharClass::Space},
        {"漢", CharClass::Kanji},     {"々", CharClass::Kanji},     {"ひ", CharClass::Hiragana},
        {"カ", CharClass::Katakana},  {"ー", CharClass::Katakana},  {"ｶ", CharClass::Katakana},
        {"Ａ", CharClass::FullWidthAlnum}, {"９", CharClass::FullWidthAlnum},
        {"、", CharClass::Other},     {"-", CharClass::Other},     {"■", CharClass::Other},
    };
    for (auto [utf8, cls] : cases) {
        const std::string s = J(utf8);
        EXPECT_EQ(charClassAt(s, 0), cls) << utf8;
    }
    EXPECT_EQ(charClassAt(std::string("\x85\x40"), 0), CharClass::Other) << "undecodable";
}

TEST(WordClassTest, WordAtFindsTheRunAroundAPosition)
{
    const std::string line = "foo_1 " + J("漢字ひらがなカタカナ") + "!!";
    // foo_1: 0-5, space 5, 漢字 6-10, ひらがな 10-18, カタカナ 18-26, !! 26-28
    const std::vector<std::tuple<size_t, size_t, size_t>> cases = {
        {0, 0, 5}, {4, 0, 5}, {5, 5, 6}, {6, 6, 10}, {8, 6, 10}, {12, 10, 18},
        {18, 18, 26}, {27, 26, 28}, {28, 26, 28} /* line end: the word before */};
    // Each case is (position, expected start, expected end); a position on a boundary belongs to
    // the run that starts there, so 5 gives the space and 6 the kanji.
    for (auto [pos, from, to] : cases) {
        const auto w = wordAt(line, pos);
        EXPECT_EQ(w.first, from) << "pos " << pos;
        EXPECT_EQ(w.second, to) << "pos " << pos;
    }
    // An empty line yields the empty range at 0.
    EXPECT_EQ(wordAt("", 0), (std::pair<size_t, size_t>{0, 0}));
}

TEST(WordClassTest, WordMovesSkipSpaces)
{
    const std::string line = "ab  cd" + J("　漢字");
    // Layout: "ab" at 0–2, two spaces, "cd" at 4–6, a full-width space at 6–8 and the kanji from
    // 8. Spaces after a word are skipped, and from inside the first word or at 0 prevWordStart
    // returns 0.
    EXPECT_EQ(nextWordStart(line, 0), 4u);
    EXPECT_EQ(nextWordStart(line, 4), 8u) << "a full-width space is a space";
    EXPECT_EQ(nextWordStart(line, 8), line.size());
    EXPECT_EQ(nextWordStart(line, line.size()), line.size());
    EXPECT_EQ(prevWordStart(line, line.size()), 8u);
    EXPECT_EQ(prevWordStart(line, 8), 4u);
    EXPECT_EQ(prevWordStart(line, 3), 0u);
    EXPECT_EQ(prevWordStart(line, 0), 0u);
}

} // namespace
