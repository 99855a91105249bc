// A file's identity changes with whatever another program can do to it:
// rewrite it in place, grow or shrink it, replace it by another file.
#include "core/file_identity.h"

#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/time.h>

namespace yb {
namespace {

using testing::spit;

// Gives the file a known modification time, so that two writes within one
// tick of the file system's clock still differ.
void setModified(const std::filesystem::path& p, long seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(p.c_str(), times), 0);
}

TEST(FileIdentity, ChangesWithEveryKindOfOutsideChange)
{
    testing::TempDir dir;
    const auto p = dir.path() / "memo.txt";
    spit(p, "abc");
    setModified(p, 1000000);
    const auto before = FileIdentity::of(p);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->size, 3);
    EXPECT_EQ(FileIdentity::of(p), before) << "nothing changed";

    // Rewritten in place with the same size: the time tells.
    spit(p, "xyz");
    setModified(p, 1000001);
    EXPECT_NE(FileIdentity::of(p), before);

    // Replaced by another file of the same size and time: the file number tells.
    setModified(p, 1000000);
    const auto other = dir.path() / "other.txt";
    spit(other, "abc");
    setModified(other, 1000000);
    const auto replacedFrom = FileIdentity::of(p);
    std::filesystem::rename(other, p);
    const auto replaced = FileIdentity::of(p);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size, replacedFrom->size);
    EXPECT_EQ(replaced->modifiedNanoseconds, replacedFrom->modifiedNanoseconds);
    EXPECT_NE(replaced, replacedFrom);

    // Grown: the size tells, whatever the time.
    std::ofstream(p, std::ios::app) << "d";
    setModified(p, 1000000);
    EXPECT_EQ(FileIdentity::of(p)->size, 4);
}

TEST(FileIdentity, NothingForAMissingFileOrAFolder)
{
    testing::TempDir dir;
    EXPECT_FALSE(FileIdentity::of(dir.path() / "missing.txt"));
    EXPECT_FALSE(FileIdentity::of(dir.path()));
}

} // namespace
} // namespace yb
