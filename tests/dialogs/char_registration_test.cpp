/*
 * Tests the character catalogue and the checks run before a character is registered. It covers the
 * five categories as runs of codes, which codes are characters, how a code becomes two bytes, and
 * the refusals when adding from the catalogue or from typed text. Each check returns a single
 * CharRefusal, and the tables fix which refusal wins when several apply.
 */
#include "dialogs/char_catalogue.h"
#include "dialogs/char_registration.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using yb::CharRefusal;
using yb::StringList;

using yb::testing::J;

// Counts up from 0x889F, so the entries are distinct and there are exactly kRegisteredCharLimit of
// them; whether each code is a character is not checked.
StringList fullList()
{
    StringList l;
    for (uint16_t c = 0x889F; l.size() < yb::kRegisteredCharLimit; ++c)
        l.push_back(yb::codeBytes(c));
    return l;
}

TEST(Catalogue, CategoriesAsListed)
{
    struct Expect {
        const char* name;
        uint16_t first, last;
    };
    const Expect expected[] = {
        {"囲み文字/単位/数学等", 0x8740, 0x87A2},
        {"記号", 0x8140, 0x8206},
        {"ギリシャ文字", 0x839F, 0x8401},
        {"ロシア文字", 0x8440, 0x849E},
        {"外字", 0xF040, 0xF9FC},
    };
    // Each category must be an unbroken run of codes between the expected ends. The runs include
    // codes that are not characters, as the CharacterCode case for 0x87A2 shows.
    for (int i = 0; i < yb::kCatalogueCategoryCount; ++i) {
        const std::vector<uint16_t> codes = yb::catalogueCodes(i);
        EXPECT_STREQ(yb::catalogueCategory(i).name, expected[i].name);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), expected[i].first) << i;
        EXPECT_EQ(codes.back(), expected[i].last) << i;
        for (size_t k = 1; k < codes.size(); ++k)
            ASSERT_EQ(codes[k], codes[k - 1] + 1);
    }
    // Indices below 0, or from 5 up, give an empty list.
    EXPECT_TRUE(yb::catalogueCodes(-1).empty());
    EXPECT_TRUE(yb::catalogueCodes(5).empty());

    const std::vector<uint16_t> opening = yb::openingCatalogueCodes();
    ASSERT_EQ(opening.size(), 100u);
    EXPECT_EQ(opening.front(), 0x8740);
    // The two ends are 99 apart, which matches 100 consecutive codes. The last one lies one past
    // the first category's end; only the size and the ends are checked.
    EXPECT_EQ(opening.back(), 0x87A3);
}

TEST(Catalogue, CodeBytesHighByteFirst)
{
    EXPECT_EQ(yb::codeBytes(0x8740), J("①"));
    // The length argument keeps the zero byte, which would end a plain C string.
    EXPECT_EQ(yb::codeBytes(0x8200), std::string("\x82\x00", 2));
}

struct CodeCase {
    uint16_t code;
    bool character;
};

class CharacterCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CharacterCode, Tells)
{
    EXPECT_EQ(yb::isCharacterCode(GetParam().code), GetParam().character) << std::hex << GetParam().code;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CharacterCode,
    ::testing::Values(CodeCase{0x8740, true},    // ①
                      CodeCase{0x8140, true},    // ideographic space
                      CodeCase{0x87A2, false},   // unassigned at the end of the first category
                      CodeCase{0x875E, false},   // unassigned between the Roman numerals and the units
                      CodeCase{0x817F, false},   // second byte 0x7F
                      CodeCase{0x8200, false},   // second byte 0x00
                      CodeCase{0x8206, false},   // second byte below 0x40
                      CodeCase{0x81FD, false},   // second byte above 0xFC
                      CodeCase{0x8401, false},
                      CodeCase{0x839F, true},    // Α
                      CodeCase{0x8440, true},    // А
                      CodeCase{0xF040, true},    // user-defined area
                      CodeCase{0xF9FC, true},
                      CodeCase{0xF07F, false},
                      CodeCase{0xA0A0, false})); // no lead byte

TEST(Catalogue, EveryCategoryHoldsCharactersAndGaps)
{
    for (int i = 0; i < yb::kCatalogueCategoryCount; ++i) {
        int characters = 0;
        for (uint16_t c : yb::catalogueCodes(i))
            characters += yb::isCharacterCode(c);
        EXPECT_GT(characters, 0) << i;
    }
    // The user-defined area: 10 rows of 188 characters.
    int userDefined = 0;
    for (uint16_t c : yb::catalogueCodes(4))
        userDefined += yb::isCharacterCode(c);
    // This matches the CharacterCode cases. Second bytes 0x40–0x7E give 63 and 0x80–0xFC give 125,
    // with 0x7F left out, for 188 per row; lead bytes 0xF0 to 0xF9 give the 10 rows.
    EXPECT_EQ(userDefined, 1880);
}

TEST(CatalogueAdd, LimitThenCharacterThenDuplicate)
{
    // Full is checked first: 0x877F is Full on a full list but NotACharacter on an empty one.
    // Duplicate comes last, and entries compare as two-byte strings.
    EXPECT_EQ(yb::checkCatalogueAdd({}, 0x8740), CharRefusal::None);
    EXPECT_EQ(yb::checkCatalogueAdd(fullList(), 0x8740), CharRefusal::Full);
    EXPECT_EQ(yb::checkCatalogueAdd(fullList(), 0x877F), CharRefusal::Full);
    EXPECT_EQ(yb::checkCatalogueAdd({}, 0x877F), CharRefusal::NotACharacter);
    EXPECT_EQ(yb::checkCatalogueAdd({}, 0x8200), CharRefusal::NotACharacter);
    EXPECT_EQ(yb::checkCatalogueAdd({J("②"), J("①")}, 0x8740), CharRefusal::Duplicate);
    EXPECT_EQ(yb::checkCatalogueAdd({}, 0xF040), CharRefusal::None);

    // A list one below the limit still accepts a character.
    StringList almost = fullList();
    almost.pop_back();
    EXPECT_EQ(yb::checkCatalogueAdd(almost, 0x8740), CharRefusal::None);
}

struct TypedCase {
    const char* label;
    StringList entries;
    std::string bytes;
    CharRefusal expected;
};

// Makes gtest print the label, not the raw bytes, when a case fails.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.label; }

class TypedAdd : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedAdd, ChecksInOrder)
{
    EXPECT_EQ(yb::checkTypedAdd(GetParam().entries, GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedAdd,
    ::testing::Values(
        TypedCase{"one kanji", {}, J("漢"), CharRefusal::None},
        TypedCase{"full before anything", fullList(), "", CharRefusal::Full},
        TypedCase{"empty", {}, "", CharRefusal::Empty},
        TypedCase{"no code", {}, "?", CharRefusal::NoCode},
        TypedCase{"a half-width letter", {}, "a", CharRefusal::NotOneChar},
        TypedCase{"two kanji", {}, J("漢字"), CharRefusal::NotOneChar},
        TypedCase{"a kanji and no code", {}, J("漢") + "?", CharRefusal::NotOneChar},
        TypedCase{"two half-width letters", {}, "ab", CharRefusal::NotFullWidth},
        TypedCase{"two half-width katakana", {}, J("ｱｲ"), CharRefusal::NotFullWidth},
        TypedCase{"two question marks", {}, "??", CharRefusal::NotFullWidth},
        TypedCase{"already registered", {J("字"), J("漢")}, J("漢"), CharRefusal::Duplicate},
        TypedCase{"a user-defined character", {}, std::string("\xF0\x40", 2), CharRefusal::None}));

} // namespace
