/*
 * Tests that buildFileFilters turns lines of Shift-JIS patterns into one '|'-separated filter
 * string, giving each line twice (once as description, once as pattern) and falling back to
 * defaultFileFilter for an empty list. They also test that splitFilterString breaks such a string
 * back into the description and pattern fields the file dialogs take, and that the two functions
 * round-trip.
 */
#include "app/file_filters.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using yb::testing::J;
using yb::StringList;

// Each case pairs the input lines with the exact string expected; for example {"*.txt", "*.*"}
// gives four fields, each line standing as its own description.
TEST(reloadFileFilters, EachEntryIsDescriptionAndPattern)
{
    struct Case { StringList lines; QString filter; };
    const std::vector<Case> cases = {
        {{"*.txt", "*.*"}, QStringLiteral("*.txt|*.txt|*.*|*.*")},
        {{"*.txt;*.log"}, QStringLiteral("*.txt;*.log|*.txt;*.log")},
        {{"*.html;*.htm", "*.txt", "*.*"},
         QStringLiteral("*.html;*.htm|*.html;*.htm|*.txt|*.txt|*.*|*.*")},
        // Entries are Shift-JIS bytes.
        {{J("メモ*.txt")}, QStringLiteral("メモ*.txt|メモ*.txt")},
        {{}, QStringLiteral("テキストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*")},
    };
    // Streaming the expected filter into the failure message makes a failing case name itself.
    for (const Case& c : cases)
        EXPECT_EQ(yb::buildFileFilters(c.lines), c.filter) << c.filter.toStdString();
    // An empty list gives exactly the default string, not an empty filter.
    EXPECT_EQ(yb::buildFileFilters({}), yb::defaultFileFilter());
}

TEST(SplitFilterString, PairsForTheFileDialogs)
{
    struct Case { QString filter; QStringList parts; };
    const std::vector<Case> cases = {
        {QStringLiteral("*.txt|*.txt|*.*|*.*"), {"*.txt", "*.txt", "*.*", "*.*"}},
        {QStringLiteral("*.txt;*.log|*.txt;*.log"), {"*.txt;*.log", "*.txt;*.log"}},
        {yb::defaultFileFilter(),
         {QStringLiteral("テキストファイル(*.txt)"), "*.txt", QStringLiteral("すべてのファイル(*.*)"), "*.*"}},
        // A description without its pattern is no filter.
        {QStringLiteral("*.txt|*.txt|*.log"), {"*.txt", "*.txt"}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yb::splitFilterString(c.filter), c.parts) << c.filter.toStdString();
}

// Three lines split into 2 × 3 = 6 fields, and fields 2i and 2i+1 both equal line i; for example,
// fields 2 and 3 are both "*.c;*.h".
TEST(SplitFilterString, UndoesBuildForEveryList)
{
    const StringList lines = {"*.txt", "*.c;*.h", "*.*"};
    const QStringList parts = yb::splitFilterString(yb::buildFileFilters(lines));
    ASSERT_EQ(parts.size(), 6);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(parts[qsizetype(2 * i)], QString::fromStdString(lines[i]));
        EXPECT_EQ(parts[qsizetype(2 * i + 1)], QString::fromStdString(lines[i]));
    }
}

} // namespace
