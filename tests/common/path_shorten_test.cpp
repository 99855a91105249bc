#include "common/path_shorten.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using yb::testing::J;
using yb::dropFirstFolder;
using yb::shortenPath;

struct ShortenCase {
    const char* label;
    std::string path;
    std::string expected;
};

void PrintTo(const ShortenCase& c, std::ostream* os) { *os << c.label; }

std::string fileName57()
{
    // 57 bytes: a name that does not fit even alone.
    std::string name = "a-very-long-file-name-that-does-not-fit-in-forty-bytes";
    name += ".md";
    return name;
}

// Captions with the backslash separator and the limit 40, as the history
// shows them on the backslash platform.
class ShortenBackslash : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenBackslash, FitsTheCaption)
{
    const ShortenCase& c = GetParam();
    EXPECT_EQ(shortenPath(c.path, 40, '\\'), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ShortenBackslash,
    ::testing::Values(
        ShortenCase{"short path unchanged", "C:\\memo\\a.txt", "C:\\memo\\a.txt"},
        ShortenCase{"leading folders give way first",
                    "C:\\Documents and Settings\\user\\My Documents\\memo\\2004\\notes.txt",
                    "C:\\...\\My Documents\\memo\\2004\\notes.txt"},
        ShortenCase{"network path keeps its root",
                    "\\\\server\\share\\folder\\sub\\deeper\\file-name.txt",
                    "\\...\\folder\\sub\\deeper\\file-name.txt"},
        ShortenCase{"name alone when nothing else fits", "C:\\x\\" + fileName57(), fileName57()},
        ShortenCase{"exactly at the limit stays", "C:\\Documents\\users\\memo\\2004\\notes12.txt",
                    "C:\\Documents\\users\\memo\\2004\\notes12.txt"},
        ShortenCase{"empty path", "", ""}));

// The same examples on the slash platform: no drive, the root separator
// plays the part the drive's backslash plays above.
class ShortenSlash : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenSlash, FitsTheCaption)
{
    const ShortenCase& c = GetParam();
    EXPECT_EQ(shortenPath(c.path, 40, '/'), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ShortenSlash,
    ::testing::Values(
        ShortenCase{"short path unchanged", "/home/memo/a.txt", "/home/memo/a.txt"},
        ShortenCase{"leading folders give way first",
                    "/home/user/Documents and Settings/user/My Documents/memo/2004/notes.txt",
                    "/.../My Documents/memo/2004/notes.txt"},
        ShortenCase{"mounted share", "/mnt/server/share/folder/sub/deeper/file-name.txt",
                    "/.../folder/sub/deeper/file-name.txt"},
        ShortenCase{"name alone when nothing else fits", "/x/" + fileName57(), fileName57()},
        // A colon is an ordinary byte here: the whole "note:..." is the name.
        ShortenCase{"colon is no separator", "/x/note:" + fileName57().substr(5),
                    "note:" + fileName57().substr(5)}));

TEST(shortenPath, DoubleByteSecondByteIsNoSeparator)
{
    // 表 is 0x95 0x5C: its second byte is a backslash value. Taken for a
    // separator, it would split the folder 表計算 and the name 年表.txt.
    const std::string path = J("C:\\表計算\\Documents and Settings\\user\\My Documents\\年表.txt");
    ASSERT_EQ(path.size(), 59u);
    EXPECT_EQ(shortenPath(path, 40, '\\'), J("C:\\...\\user\\My Documents\\年表.txt"));

    // With the name alone left, it is still the whole name.
    const std::string deep = J("C:\\表\\") + J("年表") + fileName57();
    EXPECT_EQ(shortenPath(deep, 40, '\\'), J("年表") + fileName57());
}

TEST(shortenPath, LimitDecidesHowFarItGoes)
{
    // 25 bytes. The four-byte marker in place of "one" and its separator
    // saves nothing, so the first result that is shorter lacks two folders.
    const std::string path = "C:\\one\\two\\three\\file.txt";
    struct Case { size_t limit; std::string expected; };
    const std::vector<Case> cases = {
        {25, path},
        {24, "C:\\...\\three\\file.txt"},
        {21, "C:\\...\\three\\file.txt"},
        {20, "C:\\...\\file.txt"},
        {15, "C:\\...\\file.txt"},
        {14, "...\\file.txt"},
        {12, "...\\file.txt"},
        {11, "file.txt"},
        {5, "file.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortenPath(path, c.limit, '\\'), c.expected) << "limit " << c.limit;
}

TEST(dropFirstFolder, Steps)
{
    struct Case { std::string in, out; };
    const std::vector<Case> cases = {
        {"\\", ""},
        {"\\a\\b\\", "\\...\\b\\"},
        {"\\...\\b\\c\\", "\\...\\c\\"},
        {"\\...\\", "\\"},
        {"...\\b\\", "...\\"},
        {"...\\", ""},
        {"a\\b\\", "...\\b\\"},
        {"noseparator", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dropFirstFolder(c.in, '\\'), c.out) << "input: " << c.in;

    EXPECT_EQ(dropFirstFolder("/home/user/", '/'), "/.../user/");
    EXPECT_EQ(dropFirstFolder("/", '/'), "");
    // The backslash inside 表 is skipped; the separator after it counts.
    EXPECT_EQ(dropFirstFolder(J("\\表\\b\\"), '\\'), "\\...\\b\\");
}

} // namespace
