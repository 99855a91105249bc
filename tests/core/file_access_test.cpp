// The parts of the file access interface that recovery records stand on:
// a write of many pieces lands whole and in order, a lock lives as long as
// any handle on the open file, a name that is a link is not followed.
#include "core/file_access.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace yb {
namespace {

namespace fs = std::filesystem;
using testing::slurp;
using testing::spit;

TEST(FileAccess, GatheredWriteTakesMorePiecesThanOneSystemCallDoes)
{
    testing::TempDir dir;
    const fs::path p = dir.path() / "pieces";
    spit(p, "keep|old tail that stays past the end");
    auto file = os::File::openForUpdateNoFollow(p);
    ASSERT_TRUE(file);
    // Several thousand pieces (a paste of many runs), empty ones among them,
    // of changing lengths, written from an offset.
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back(i % 7 == 0 ? std::string() : std::string(1 + i % 5, static_cast<char>('a' + i % 26)));
    std::vector<std::string_view> pieces(texts.begin(), texts.end());
    std::string expected = "keep|";
    for (const std::string& t : texts)
        expected += t;
    ASSERT_TRUE(file->writeGatheredAt(5, pieces.data(), pieces.size()));
    ASSERT_TRUE(file->resize(static_cast<int64_t>(expected.size())));
    file->close();
    EXPECT_EQ(slurp(p), expected);
}

TEST(FileAccess, LockLastsWhileAnyDuplicateIsOpen)
{
    testing::TempDir dir;
    const fs::path p = dir.path() / "record";
    spit(p, "x");
    auto holder = os::File::openForUpdateNoFollow(p);
    ASSERT_TRUE(holder && holder->tryLock());
    auto copy = holder->duplicate();
    ASSERT_TRUE(copy);

    const auto lockedByAnother = [&] {
        auto other = os::File::openForReading(p);
        return other && !other->tryLock() && os::lastErrorCode() == EWOULDBLOCK;
    };
    EXPECT_TRUE(lockedByAnother());
    holder->close();
    EXPECT_TRUE(lockedByAnother()) << "the duplicate still holds it";
    copy->close();
    EXPECT_FALSE(lockedByAnother()) << "gone with the last handle";
}

TEST(FileAccess, LinksAreNotFollowed)
{
    testing::TempDir dir;
    const fs::path target = dir.path() / "elsewhere.txt";
    const fs::path link = dir.path() / "record-abcdef.ybrec";
    spit(target, "not a record");
    fs::create_symlink(target, link);

    EXPECT_FALSE(os::File::openForUpdateNoFollow(link));
    EXPECT_EQ(os::lastErrorCode(), ELOOP);
    EXPECT_FALSE(os::identityNoFollow(link));
    EXPECT_TRUE(os::identityOf(link)) << "the following look does follow";
    const auto id = os::identityNoFollow(target);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size, 12);
}

TEST(FileAccess, PrivateFolderIsTheUsersAloneAndMayExist)
{
    testing::TempDir dir;
    const fs::path folder = dir.path() / "recovery";
    ASSERT_TRUE(os::makePrivateFolder(folder));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(os::makePrivateFolder(folder)) << "made before";
    EXPECT_FALSE(os::makePrivateFolder(dir.path() / "missing" / "recovery"));
    EXPECT_EQ(os::lastErrorCode(), ENOENT);
}

} // namespace
} // namespace yb
