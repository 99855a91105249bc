/*
 * Tests the checks run before adding, updating or deleting entries of the three environment lists,
 * along with each list's file name and entry limit. Each check returns the first EnvRefusal that
 * applies, and the tables pin which one wins, such as the limit before empty text and the
 * protected *.* before a duplicate. Only the extensions list protects *.*; the word list treats it
 * as ordinary text.
 */
#include "dialogs/environment_lists.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using yb::testing::J;
using yb::EnvList;
using yb::EnvRefusal;
using yb::SjisInput;
using yb::StringList;

// The exact flag defaults to true; the cases that pass false expect NotEncodable.
SjisInput typed(const std::string& bytes, bool exact = true) { return {bytes, exact}; }

// Distinct entries "e0", "e1" and so on, so the count-based cases never hit Duplicate.
StringList numbered(size_t n)
{
    StringList l;
    for (size_t i = 0; i < n; ++i)
        l.push_back("e" + std::to_string(i));
    return l;
}

// "*.*" sits at index 1, which the protected update and delete cases select.
const StringList kExtensions{"*.txt", "*.*", "*.log"};

struct AddCase {
    const char* label;
    EnvList list;
    StringList entries;
    SjisInput text;
    EnvRefusal expected;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.label; }

class Add : public ::testing::TestWithParam<AddCase> {};

TEST_P(Add, RefusesInOrder)
{
    const AddCase& c = GetParam();
    // A list at or over its limit is Full whatever is typed, as the 30-word case shows. Duplicate
    // compares bytes, so "ABC" does not match "abc".
    EXPECT_EQ(yb::checkAdd(c.list, c.entries, c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Add,
    ::testing::Values(
        AddCase{"face marks take 20", EnvList::FaceMarks, numbered(19), typed("(^^)"), EnvRefusal::None},
        AddCase{"a 21st face mark", EnvList::FaceMarks, numbered(20), typed("(^^)"), EnvRefusal::Full},
        AddCase{"words take 24", EnvList::Words, numbered(23), typed("w"), EnvRefusal::None},
        AddCase{"a 25th word", EnvList::Words, numbered(24), typed("w"), EnvRefusal::Full},
        AddCase{"an eleventh extension", EnvList::Extensions, numbered(10), typed("*.md"), EnvRefusal::Full},
        AddCase{"a longer file is full too", EnvList::Words, numbered(30), typed(""), EnvRefusal::Full},
        AddCase{"the limit comes before the empty text", EnvList::Extensions, numbered(10), typed(""),
                EnvRefusal::Full},
        AddCase{"nothing typed", EnvList::Words, {}, typed(""), EnvRefusal::Empty},
        AddCase{"*.* to the extensions", EnvList::Extensions, {"*.txt"}, typed("*.*"), EnvRefusal::ProtectedAdd},
        AddCase{"*.* refused before the duplicate", EnvList::Extensions, kExtensions, typed("*.*"),
                EnvRefusal::ProtectedAdd},
        AddCase{"*.* is an ordinary word", EnvList::Words, {}, typed("*.*"), EnvRefusal::None},
        AddCase{"a duplicate", EnvList::Words, {"abc", "def"}, typed("def"), EnvRefusal::Duplicate},
        AddCase{"duplicates compare bytes", EnvList::Words, {"abc"}, typed("ABC"), EnvRefusal::None},
        AddCase{"a character without a code", EnvList::FaceMarks, {}, typed("(?)", false),
                EnvRefusal::NotEncodable},
        AddCase{"a double-byte word", EnvList::Words, {}, typed(J("お世話になります")),
                EnvRefusal::None}));

struct UpdateCase {
    const char* label;
    EnvList list;
    StringList entries;
    int current;
    SjisInput text;
    EnvRefusal expected;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.label; }

class Update : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(Update, RefusesInOrder)
{
    const UpdateCase& c = GetParam();
    // Update refusals differ from those for add. Empty text gives NoUpdateText even on an empty
    // list, which with text gives NothingToDo, and -1 means no current entry. No limit or
    // duplicate check applies, and *.* may replace another entry, but the *.* entry itself cannot
    // be replaced.
    EXPECT_EQ(yb::checkUpdate(c.list, c.entries, c.current, c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Update,
    ::testing::Values(
        UpdateCase{"replaces the current entry", EnvList::Words, {"a", "b"}, 1, typed("c"), EnvRefusal::None},
        UpdateCase{"nothing typed", EnvList::Words, {"a"}, 0, typed(""), EnvRefusal::NoUpdateText},
        UpdateCase{"nothing typed, empty list", EnvList::Words, {}, -1, typed(""), EnvRefusal::NoUpdateText},
        UpdateCase{"an empty list stops silently", EnvList::Words, {}, -1, typed("x"), EnvRefusal::NothingToDo},
        UpdateCase{"no current entry", EnvList::Words, {"a"}, -1, typed("x"), EnvRefusal::NoCurrent},
        UpdateCase{"the *.* entry stays", EnvList::Extensions, kExtensions, 1, typed("*.md"),
                   EnvRefusal::ProtectedUpdate},
        UpdateCase{"no limit on an update", EnvList::Extensions, numbered(12), 3, typed("*.md"), EnvRefusal::None},
        UpdateCase{"no duplicate check on an update", EnvList::Words, {"a", "b"}, 0, typed("b"), EnvRefusal::None},
        UpdateCase{"*.* may be typed over another entry", EnvList::Extensions, kExtensions, 0, typed("*.*"),
                   EnvRefusal::None},
        UpdateCase{"a character without a code", EnvList::Words, {"a"}, 0, typed("?", false),
                   EnvRefusal::NotEncodable}));

TEST(Delete, NeedsASelectionAndKeepsTheProtectedEntry)
{
    // The third argument lists the selected indices. Index 1 of kExtensions is *.*, so a selection
    // that includes it is refused only for the extensions list.
    EXPECT_EQ(yb::checkDelete(EnvList::Words, {"a"}, {}), EnvRefusal::NoSelection);
    EXPECT_EQ(yb::checkDelete(EnvList::Extensions, kExtensions, {0, 2}), EnvRefusal::None);
    EXPECT_EQ(yb::checkDelete(EnvList::Extensions, kExtensions, {0, 1, 2}), EnvRefusal::ProtectedDelete);
    EXPECT_EQ(yb::checkDelete(EnvList::Words, kExtensions, {1}), EnvRefusal::None);
}

TEST(EnvListInfo, FilesAndLimits)
{
    // The limits match the Add cases: 20, 24 and 10.
    EXPECT_STREQ(yb::envListInfo(EnvList::FaceMarks).fileName, "ymbkkao.txt");
    EXPECT_EQ(yb::envListInfo(EnvList::FaceMarks).limit, 20u);
    EXPECT_STREQ(yb::envListInfo(EnvList::Words).fileName, "ymbktang.txt");
    EXPECT_EQ(yb::envListInfo(EnvList::Words).limit, 24u);
    EXPECT_STREQ(yb::envListInfo(EnvList::Extensions).fileName, "ymbkext.txt");
    EXPECT_EQ(yb::envListInfo(EnvList::Extensions).limit, 10u);
}

} // namespace
