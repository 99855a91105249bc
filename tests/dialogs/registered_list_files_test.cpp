/*
 * Tests the registered list files: their numbered names, copying one from folder to folder, and
 * recognising the program folder. A copy either replaces the target with the source's bytes or
 * throws FileError giving the kind, path and strerror reason. After a failed copy the old target
 * stays whole and no other file appears beside it.
 */
#include "dialogs/registered_list_files.h"

#include "core/file_io.h"
#include "support/file_size_limit.h"
#include "support/temp_files.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace fs = std::filesystem;
using yb::FileError;
using yb::testing::FileSizeLimit;
using yb::testing::slurp;
using yb::testing::spit;
using yb::testing::TempDir;

// The folder strings passed to these functions end in the platform separator.
QString folder(const fs::path& p) { return QString::fromStdString(p.string()) + QDir::separator(); }

// Sorted, so comparisons do not depend on directory order.
std::vector<std::string> names(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(RegisteredListFiles, FileNames)
{
    EXPECT_EQ(yb::registeredListFile(1), QStringLiteral("ymbktomo1.txt"));
    EXPECT_EQ(yb::registeredListFile(2), QStringLiteral("ymbktomo2.txt"));
}

TEST(RegisteredListFiles, CopyReplacesTheTargetByteForByte)
{
    TempDir from, to;
    // Nine bytes with CR LF pairs and a zero byte, built with a length so the zero is kept.
    const std::string bytes("\x81\x9A\r\n\x87\x40\r\n\x00x", 9);
    spit(from.path() / "ymbktomo1.txt", bytes);
    spit(to.path() / "ymbktomo1.txt", "old");
    yb::copyListFile(folder(from.path()), folder(to.path()), QStringLiteral("ymbktomo1.txt"));
    EXPECT_EQ(slurp(to.path() / "ymbktomo1.txt"), bytes);
    // Only the target is left, with no other file next to it.
    EXPECT_EQ(names(to.path()), std::vector<std::string>{"ymbktomo1.txt"});
}

TEST(RegisteredListFiles, MissingSourceNamesTheSource)
{
    TempDir from, to;
    spit(to.path() / "ymbktomo2.txt", "old");
    try {
        yb::copyListFile(folder(from.path()), folder(to.path()), QStringLiteral("ymbktomo2.txt"));
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), FileError::Kind::Open);
        // The error names the missing source, not the target.
        EXPECT_EQ(e.path(), from.path() / "ymbktomo2.txt");
        EXPECT_EQ(e.reason(), std::strerror(ENOENT));
    }
    EXPECT_EQ(slurp(to.path() / "ymbktomo2.txt"), "old");
}

// A write that fails part-way (a file-size limit stands in for a full disk,
// and works whoever runs the test) leaves the old target whole and no
// temporary file beside it.
TEST(RegisteredListFiles, FailedCopyKeepsTheOldTarget)
{
    TempDir from, to;
    spit(from.path() / "ymbktomo1.txt", std::string(20000, 'n'));
    spit(to.path() / "ymbktomo1.txt", "the old list");

    std::string reason;
    {
        // The 20000-byte source against a 4096-byte limit makes the write fail with EFBIG. The
        // limit ends at the closing brace, before the target is read back.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        try {
            yb::copyListFile(folder(from.path()), folder(to.path()), QStringLiteral("ymbktomo1.txt"));
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind(), FileError::Kind::Create);
            EXPECT_EQ(e.path(), to.path() / "ymbktomo1.txt");
            reason = e.reason();
        }
    }

    // If the copy did not throw, reason is still empty and this check fails.
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_EQ(slurp(to.path() / "ymbktomo1.txt"), "the old list");
    EXPECT_EQ(names(to.path()), std::vector<std::string>{"ymbktomo1.txt"});
}

TEST(RegisteredListFiles, ProgramFolderHoweverSpelt)
{
    TempDir tmp;
    const fs::path app = tmp.path() / "App";
    const fs::path other = tmp.path() / "other";
    fs::create_directories(app / "sub");
    fs::create_directories(other);
    fs::create_directory_symlink(app, tmp.path() / "link");
    const QString appDir = folder(app);

    // Matching ignores letter case and resolves ".", ".." and symlinks; a subfolder, another
    // folder and a missing path do not match.
    EXPECT_TRUE(yb::isProgramFolder(appDir, appDir));
    EXPECT_TRUE(yb::isProgramFolder(appDir.toLower(), appDir));
    EXPECT_TRUE(yb::isProgramFolder(appDir.toUpper(), appDir));
    EXPECT_TRUE(yb::isProgramFolder(folder(app / "sub" / ".."), appDir));
    EXPECT_TRUE(yb::isProgramFolder(folder(app / "."), appDir));
    EXPECT_TRUE(yb::isProgramFolder(folder(tmp.path() / "link"), appDir));
    EXPECT_FALSE(yb::isProgramFolder(folder(other), appDir));
    EXPECT_FALSE(yb::isProgramFolder(folder(app / "sub"), appDir));
    EXPECT_FALSE(yb::isProgramFolder(folder(tmp.path() / "missing"), appDir));
}

} // namespace
