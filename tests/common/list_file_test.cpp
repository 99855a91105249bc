/*
 * Tests the list-file functions. parseList splits text into entries, serializeList joins entries
 * with CR LF after each, and saveList and loadList do the same through a file, raising FileError
 * with a kind, a path and a reason. A second group checks the data files installed with the
 * program: line ends, encoding, entry limits and the content rules of each file.
 */
#include "common/list_file.h"
#include "core/file_io.h"
#include "sjis/sjis.h"

#include <gtest/gtest.h>

#include "support/temp_files.h"
#include "support/sjis_literal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;
using yb::StringList;

namespace {

using yb::testing::slurp;
using yb::testing::spit;
// Fixes the folder-name prefix for the support TempDir, giving each disk test a folder of its own.
struct TempDir : yb::testing::TempDir {
    TempDir() : yb::testing::TempDir("yb_list") {}
};

using yb::testing::J;

} // namespace

TEST(ListFileParse, LineEndsAndEmptyEntries)
{
    // CR LF, LF and a lone CR each end an entry, and LF followed by CR counts as two line ends. A
    // final line end adds no empty entry, but an empty line before it does. Entries are not
    // trimmed, and the first NUL ends the text, so "b\0c" yields only "b".
    const struct { const char* name; std::string text; StringList expected; } cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines between", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"empty last line", "a\r\n\r\n", {"a", ""}},
        {"only a line end", "\r\n", {""}},
        {"not trimmed", "  a \t\r\n", {"  a \t"}},
        {"NUL ends the text", std::string("a\r\nb\0c\r\nd\r\n", 11), {"a", "b"}},
        {"NUL at start", std::string("\0a\r\n", 4), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(yb::parseList(c.text), c.expected) << c.name;
}

TEST(ListFileParse, DoubleByteEntriesAreTakenWhole)
{
    // "ソ" (83 5C) and "十" (8F 5C) end in the byte of a backslash; nothing
    // in an entry is interpreted.
    const std::string text = J("ソ十\r\n(^^ゞ\r\n");
    EXPECT_EQ(yb::parseList(text), (StringList{J("ソ十"), J("(^^ゞ")}));
}

TEST(ListFileSerialize, EveryEntryEndsWithCrLf)
{
    // An empty list gives empty text, while one empty entry gives a lone CR LF, so the two stay
    // apart when read back.
    EXPECT_EQ(yb::serializeList({}), "");
    EXPECT_EQ(yb::serializeList({""}), "\r\n");
    EXPECT_EQ(yb::serializeList({"a", "", "b"}), "a\r\n\r\nb\r\n");
    const StringList list{"*.txt", "*.log;*.csv", "", J("顔(^_^)")};
    // Entries with ';', '*', parentheses and an empty entry come back unchanged through a round
    // trip.
    EXPECT_EQ(yb::parseList(yb::serializeList(list)), list);
}

TEST(ListFileSerialize, RefusesEntriesThatWouldNotReadBack)
{
    // Each bad entry holds a CR, an LF or a NUL, any of which would split or cut the entry on
    // reading. One bad entry after a good one is enough to refuse the whole list.
    for (const std::string& bad : {std::string("a\r\nb"), std::string("a\nb"), std::string("a\rb"),
                                  std::string("a\0b", 3)})
        EXPECT_THROW(yb::serializeList({"ok", bad}), std::invalid_argument);
}

TEST(ListFileDisk, SaveAndLoad)
{
    TempDir dir;
    const fs::path path = dir.path() / "ymbkkao.txt";
    const StringList list{J("(^_^)"), "", J("m(_ _)m")};
    yb::saveList(list, path);
    EXPECT_EQ(slurp(path), J("(^_^)\r\n\r\nm(_ _)m\r\n"));
    EXPECT_EQ(yb::loadList(path), list);

    // Saving an empty list replaces the earlier content with a file of zero bytes.
    yb::saveList({}, path);
    EXPECT_EQ(fs::file_size(path), 0u) << "an empty list gives an empty file";
    EXPECT_TRUE(yb::loadList(path).empty());
}

TEST(ListFileDisk, MissingFileIsAnOpenErrorWithTheSystemReason)
{
    TempDir dir;
    const fs::path path = dir.path() / "ymbkext.txt";
    try {
        yb::loadList(path);
        FAIL() << "no error";
    } catch (const yb::FileError& e) {
        EXPECT_EQ(e.kind(), yb::FileError::Kind::Open);
        EXPECT_EQ(e.path(), path);
        // The reason is the system's text for ENOENT, so a missing file is reported in the
        // platform's own words.
        EXPECT_EQ(e.reason(), std::strerror(ENOENT));
    }
    EXPECT_FALSE(fs::exists(path)) << "reading never creates a list file";
}

TEST(ListFileDisk, FailedSaveIsACreateErrorAndTouchesNothing)
{
    TempDir dir;
    spit(dir.path() / "plain", "x");
    try {
        // The parent "plain" is an ordinary file, so the list file cannot be created.
        yb::saveList({"a"}, dir.path() / "plain" / "ymbkseek.txt");
        FAIL() << "no error";
    } catch (const yb::FileError& e) {
        EXPECT_EQ(e.kind(), yb::FileError::Kind::Create);
    }

    const fs::path path = dir.path() / "ymbkseek.txt";
    spit(path, "old\r\n");
    // The invalid entry is refused before the existing file is opened for writing, so its old
    // content survives.
    EXPECT_THROW(yb::saveList({std::string("a\0b", 3)}, path), std::invalid_argument);
    EXPECT_EQ(slurp(path), "old\r\n");
}

// The list files installed beside the program.
namespace {

// The data folder sits two levels above the folder named by YB_TEST_DATA_DIR.
const fs::path kDataDir = fs::path(YB_TEST_DATA_DIR) / ".." / ".." / "data";

// An installed list file's name and the largest number of entries it may hold.
struct Installed {
    const char* name;
    size_t limit;
};

// Each CR must be followed by LF and each LF preceded by CR, and the text must be empty or end in
// CR LF. It must also contain no NUL and convert through sjis::toUnicode without producing U+FFFD.
void expectCp932WithCrLf(const std::string& bytes, const char* name)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << name << ": lone CR at " << i;
        }
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << ": lone LF at " << i;
        }
    }
    EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << name;
    EXPECT_EQ(bytes.find('\0'), std::string::npos) << name;
    EXPECT_EQ(sjis::toUnicode(bytes).find(u'\uFFFD'), std::u16string::npos) << name << " is not CP932 text";
}

} // namespace

TEST(InstalledListFiles, FormatAndLimits)
{
    const Installed files[] = {
        {"ymbkseek.txt", 8}, {"ymbkkao.txt", 20}, {"ymbktang.txt", 24},
        {"ymbkext.txt", 10}, {"ymbktomo1.txt", 50}, {"ymbktomo2.txt", 50},
    };
    for (const auto& f : files) {
        const fs::path path = kDataDir / f.name;
        ASSERT_TRUE(fs::exists(path)) << f.name;
        const std::string bytes = slurp(path);
        expectCp932WithCrLf(bytes, f.name);
        const StringList list = yb::loadList(path);
        EXPECT_LE(list.size(), f.limit) << f.name;
        for (const auto& entry : list)
            EXPECT_FALSE(entry.empty()) << f.name;
    }
    // The installed ymbkseek.txt has zero bytes, so it holds no entries.
    EXPECT_EQ(fs::file_size(kDataDir / "ymbkseek.txt"), 0u);
    EXPECT_FALSE(yb::loadList(kDataDir / "ymbkkao.txt").empty());
    EXPECT_FALSE(yb::loadList(kDataDir / "ymbktang.txt").empty());
}

TEST(InstalledListFiles, ExtensionsStartWithTextFilesAndOfferAllFiles)
{
    const StringList ext = yb::loadList(kDataDir / "ymbkext.txt");
    ASSERT_FALSE(ext.empty());
    EXPECT_EQ(ext.front(), "*.txt");
    EXPECT_NE(std::find(ext.begin(), ext.end(), "*.*"), ext.end());
    for (const auto& e : ext)
        EXPECT_TRUE(e.starts_with("*.")) << e;
}

TEST(InstalledListFiles, RegisteredCharactersAreOneDoubleByteCharacterEach)
{
    // Every entry must be exactly two bytes that form one double-byte character. Sorting a copy
    // puts equal entries side by side, where adjacent_find can catch any duplicate.
    for (const char* name : {"ymbktomo1.txt", "ymbktomo2.txt"}) {
        const StringList list = yb::loadList(kDataDir / name);
        EXPECT_FALSE(list.empty()) << name;
        for (const auto& entry : list) {
            ASSERT_EQ(entry.size(), 2u) << name;
            EXPECT_TRUE(sjis::isLeadByte(entry, 0)) << name;
            EXPECT_EQ(sjis::charLength(entry, 0), 2u) << name;
        }
        StringList sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << name << " holds a duplicate";
    }
}

TEST(InstalledListFiles, ReadmeIsShiftJisWithCrLf)
{
    // The readme must follow the same line-end and encoding rules as the list files and mention
    // the program name, its version number and its settings file.
    const std::string bytes = slurp(kDataDir / "readme09.txt");
    ASSERT_FALSE(bytes.empty());
    expectCp932WithCrLf(bytes, "readme09.txt");
    EXPECT_NE(bytes.find("Yamabuki"), std::string::npos);
    EXPECT_NE(bytes.find("0.9"), std::string::npos);
    EXPECT_NE(bytes.find("yamabk.ini"), std::string::npos);
}
