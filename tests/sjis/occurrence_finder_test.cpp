// Finding a needle again and again: with letter case ignored, every answer is
// the one the search over both texts upper-cased by toUpperKeepLength gives,
// for letters, full-width letters, Greek, Cyrillic, the roman numerals whose
// upper-case form has another lead byte, and bytes that only look like them
// as trail bytes; with letter case significant, the plain double-byte search.
#include "sjis/occurrence_finder.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Positions = std::vector<int64_t>;

using yb::testing::J;

// Every occurrence, not overlapping, through rising calls on one text.
Positions all(const std::string& text, const std::string& needle, bool matchCase, size_t from = 0,
              size_t end = std::string::npos)
{
    sjis::OccurrenceFinder finder(needle, matchCase);
    finder.setText(text);
    Positions out;
    for (int64_t at = finder.next(from, end); at >= 0; at = finder.next(size_t(at) + needle.size(), end))
        out.push_back(at);
    return out;
}

// The same through copies upper-cased whole, as the search used to be made.
Positions model(const std::string& text, const std::string& needle, bool matchCase, size_t from = 0,
                size_t end = std::string::npos)
{
    const std::string hay = matchCase ? text : sjis::toUpperKeepLength(text);
    const std::string key = matchCase ? needle : sjis::toUpperKeepLength(needle);
    end = std::min(end, hay.size());
    Positions out;
    for (int64_t at = sjis::find(hay, key, from, end); at >= 0; at = sjis::find(hay, key, size_t(at) + key.size(), end))
        out.push_back(at);
    return out;
}

struct Case {
    const char* name;
    std::string text;
    std::string needle;
    Positions ignoringCase;
    Positions matchingCase;
};

} // namespace

TEST(OccurrenceFinder, NamedCases)
{
    // ⅰ has two codes (EE EF and FA 40); both upper-case to Ⅰ 87 54, whose
    // other code FA 4A has no lower-case partner and stays as it is.
    const std::string smallOneNec = "\xEE\xEF", smallOneIbm = "\xFA\x40", bigOne = "\x87\x54", bigOneIbm = "\xFA\x4A";
    ASSERT_EQ(J("Ⅰ"), bigOne);
    const Case cases[] = {
        {"not overlapping", "aab aAb", "ab", {1, 5}, {1}},
        {"ASCII letters", "abc ABC Abc aBx", "aBc", {0, 4, 8}, {}},
        {"not a letter", "a@b`c[d{", "`", {3}, {3}},
        {"full-width letters", J("xｘａｂｃＡＢＣ"), J("ａｂｃ"), {3, 9}, {3}},
        {"Greek", J("αβγ ΑΒΓ"), J("ΑβΓ"), {0, 7}, {}},
        {"Cyrillic", J("жЖ"), J("ж"), {0, 2}, {0}},
        {"roman numeral: another lead byte", smallOneNec + smallOneIbm + bigOne + bigOneIbm, bigOne, {0, 2, 4}, {4}},
        {"roman numeral: needle lower case", bigOne + smallOneIbm, smallOneNec, {0, 2}, {}},
        {"straddling a trail and a lead byte", "\x89\x88\x9F\x40" "\x88\x9F", "\x88\x9F", {4}, {4}},
        {"a letter as a trail byte (Ｂ is 82 61)", J("Ｂ") + "a", "A", {2}, {}},
        {"a trail byte upper-cased (ａ is 82 81, Ａ 82 60)", J("ａ") + "`", "`", {2}, {2}},
        {"full-width letter after a trail byte", J("アａ"), J("Ａ"), {2}, {}},
        {"a lead byte ending the text stays", "ab\x82", "\x82", {2}, {2}},
        {"a lead byte ending the needle", "A" + J("ａ") + "a\x82", "a\x82", {0, 3}, {3}},
        {"line ends", "a\r\nA\r\n", "a\r\n", {0, 3}, {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(all(c.text, c.needle, false), c.ignoringCase) << c.name;
        EXPECT_EQ(all(c.text, c.needle, true), c.matchingCase) << c.name;
        EXPECT_EQ(all(c.text, c.needle, false), model(c.text, c.needle, false)) << c.name;
    }
}

TEST(OccurrenceFinder, ACharacterStraddlingTheEndIsUpperCasedWhole)
{
    // The search may stop inside a character; the character is still read
    // whole, as the upper-cased copy of the whole text has it.
    const std::string text = J("ａ") + J("ａ");
    EXPECT_EQ(all(text, "\x82", false, 0, 1), (Positions{0}));
    EXPECT_EQ(all(text, "\x82\x60", false, 0, 3), (Positions{0}));
    EXPECT_EQ(all(text, "\x82\x60", false, 0, 1), Positions{});
    EXPECT_EQ(all(text, "\x82\x60", false, 1, 4), (Positions{2}));
    EXPECT_EQ(all(text, "`\x82", false), Positions{}) << "never from the trail byte at 1";
}

TEST(OccurrenceFinder, AnEmptyNeedleOrTooShortARangeFindsNothing)
{
    EXPECT_EQ(all("abc", "", false), Positions{});
    EXPECT_EQ(all("abc", "", true), Positions{});
    EXPECT_EQ(all("abc", "abcd", false), Positions{});
    EXPECT_EQ(all("abc", "bc", false, 2), Positions{});
    EXPECT_EQ(all("", "a", false), Positions{});
}

// Long runs of lead-byte values (kanji whose both bytes are lead values)
// hold a candidate every two bytes: each is told apart from a trail byte
// without reading the run again.
TEST(OccurrenceFinder, LongRunsOfLeadValues)
{
    std::string run;
    for (int i = 0; i < 20000; ++i)
        run += "\x88\x9F";
    // With a lead byte in front, every 88 9F straddles two characters.
    const std::string shifted = "\x89" + run + "\x89";
    for (bool matchCase : {false, true}) {
        EXPECT_EQ(all(run, "\x88\x9F", matchCase).size(), 20000u);
        EXPECT_EQ(all(run, "\x9F\x88", matchCase), Positions{});
        EXPECT_EQ(all(shifted, "\x88\x9F", matchCase), Positions{});
        EXPECT_EQ(all(shifted, "\x9F\x88", matchCase).size(), 19999u);
    }
}

// Random texts thick with letters, full-width and Greek letters, the roman
// numerals, bytes that are lead values standing alone and bytes that are
// letters or upper-cased trail bytes: every range and needle agrees with the
// search over the upper-cased copy.
TEST(OccurrenceFinder, AgreesWithTheUpperCasedCopyOnRandomTexts)
{
    const std::vector<std::string> pieces = {
        "a", "A", "b", "B", "z", "Z", "`", "@", "[", "{", "\r\n", "\n", " ", "\x81", "\x82", "\xEE", "\xFA", "\x87",
        J("ａ"), J("Ａ"), J("ｂ"), J("Ｂ"), J("α"), J("Α"), J("ж"), J("Ж"), "\xEE\xEF", "\xFA\x40",
        "\x87\x54", "\xFA\x4A", J("亜"), J("ア"), "\x89\x88", "\x9F\x40"};
    std::mt19937 rng(2024);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int n = int(rng() % 60);
        for (int i = 0; i < n; ++i)
            text += pieces[rng() % pieces.size()];
        std::vector<std::string> needles;
        for (int i = 0; i < 4; ++i) {
            std::string needle;
            const int parts = 1 + int(rng() % 3);
            for (int p = 0; p < parts; ++p)
                needle += pieces[rng() % pieces.size()];
            needles.push_back(needle);
        }
        // Needles cut from the text itself, at any byte, find far more.
        for (int i = 0; i < 4 && !text.empty(); ++i) {
            const size_t at = rng() % text.size();
            needles.push_back(text.substr(at, 1 + rng() % 5));
        }
        for (const std::string& needle : needles) {
            for (bool matchCase : {false, true}) {
                const size_t from = text.empty() ? 0 : rng() % (text.size() + 1);
                const size_t end = rng() % 4 == 0 ? text.size() + 1 : rng() % (text.size() + 2);
                SCOPED_TRACE(::testing::Message() << "round " << round << " from " << from << " end " << end
                                                  << (matchCase ? " matching case" : " ignoring case"));
                ASSERT_EQ(all(text, needle, matchCase), model(text, needle, matchCase));
                ASSERT_EQ(all(text, needle, matchCase, from, end), model(text, needle, matchCase, from, end));
            }
        }
    }
}

// Texts long enough for the scan that reads sixteen bytes at a time, with
// the occurrence at every offset from the start and from the end.
TEST(OccurrenceFinder, EveryOffsetOfTheWideScan)
{
    const std::vector<std::string> needles = {"q", "Qx", J("ａ"), J("ａｂ"), "q" + J("ａ"), "\xFA\x40" "z"};
    for (const std::string& needle : needles) {
        for (size_t length = 0; length < 70; ++length) {
            for (size_t at = 0; at + needle.size() <= length; ++at) {
                std::string text(length, '.');
                text.replace(at, needle.size(), sjis::toUpperKeepLength(needle));
                ASSERT_EQ(all(text, needle, false), (Positions{int64_t(at)})) << length << " " << at;
                ASSERT_EQ(all(text, needle, false, 0, at + needle.size() - 1), Positions{}) << length << " " << at;
            }
        }
    }
}
