/*
 * Tests how choosePaths decides where settings, libraries, documents and data lists live. A
 * program folder that can be written keeps everything in place, while an unwritable or installed
 * program gets a per-user configuration folder seeded from the default files. Each case builds a
 * scratch tree with a portable program folder, an installation prefix and a home folder. It then
 * checks the chosen paths, the reported problems, and what was copied or left alone on disk.
 * Further tests cover the folder taken from the environment, the write probe, and AppPaths built
 * from one folder.
 */
#include "common/app_paths.h"

#include <gtest/gtest.h>

#include "support/temp_files.h"

#include <QDir>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using yb::AppPaths;
using yb::PathChoice;
using yb::PathEnvironment;
using yb::testing::slurp;
using yb::testing::spit;

namespace {

// Converts a std::filesystem path to a QString through its narrow string form.
QString q(const fs::path& p) { return QString::fromStdString(p.string()); }
// Expected folders carry exactly one trailing separator, as the chosen folders do.
QString folder(const fs::path& p) { return yb::withOneTrailingSeparator(q(p)); }

// A write test that answers no for every folder, forcing the per-user branch without changing real
// permissions.
bool neverWritable(const QString&) { return false; }

// A scratch tree: a portable copy in prog/, an installation under usr/, and
// a home folder.
struct PathsTest : ::testing::Test {
    yb::testing::TempDir tmp{"yb_paths"};
    fs::path prog = tmp.path() / "prog";
    fs::path usr = tmp.path() / "usr";
    fs::path home = tmp.path() / "home";

    // Lays out usr as bin, lib and share folders; prog and home stay empty so that each test adds
    // only the files it needs.
    void SetUp() override
    {
        fs::create_directories(prog);
        fs::create_directories(home);
        fs::create_directories(usr / "bin");
        fs::create_directories(usr / "lib/yamabuki");
        fs::create_directories(usr / "share/yamabuki");
    }
    // Builds the environment from the given configuration folder value, empty by default, and this
    // fixture's home; other fields keep their defaults.
    PathEnvironment env(const QString& xdg = QString()) const
    {
        PathEnvironment e;
        e.xdgConfigHome = xdg;
        e.home = q(home);
        return e;
    }
    // Where the per-user folder is expected when no configuration folder value is given.
    fs::path userFolder() const { return home / ".config/yamabuki"; }
};

TEST_F(PathsTest, WritablePortableFolderKeepsEverythingThere)
{
    spit(prog / "ymbkkao.txt", "portable\r\n");
    const PathChoice c = yb::choosePaths(q(prog), env());
    EXPECT_FALSE(c.perUser);
    EXPECT_EQ(c.paths.appDir, folder(prog));
    EXPECT_EQ(c.paths.iniPath, folder(prog) + "yamabk.ini");
    EXPECT_EQ(c.paths.libraryDir, folder(prog));
    EXPECT_EQ(c.paths.docDir, folder(prog));
    EXPECT_TRUE(c.problems.isEmpty());
    // Nothing is made in the user's folders, and the probe leaves nothing.
    EXPECT_FALSE(fs::exists(home / ".config"));
    // Exactly one entry, the list file written above, so the write probe left nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(prog), fs::directory_iterator()), 1);
}

TEST_F(PathsTest, UnwritablePortableFolderUsesTheUserFolderFilledFromIt)
{
    spit(prog / "ymbkkao.txt", "(^^)\r\n");
    spit(prog / "ymbktomo1.txt", "\x81\x9a\r\n");
    spit(prog / "readme09.txt", "readme");
    PathEnvironment e = env();
    e.isWritable = neverWritable;
    const PathChoice c = yb::choosePaths(q(prog), e);
    EXPECT_TRUE(c.perUser);
    EXPECT_EQ(c.paths.appDir, folder(userFolder()));
    EXPECT_EQ(c.paths.iniPath, folder(userFolder()) + "yamabk.ini");
    // Libraries, readme and manual stay where the program is.
    EXPECT_EQ(c.paths.libraryDir, folder(prog));
    EXPECT_EQ(c.paths.docDir, folder(prog));
    EXPECT_EQ(c.defaultsDir, folder(prog));
    EXPECT_TRUE(c.problems.isEmpty());
    EXPECT_EQ(slurp(userFolder() / "ymbkkao.txt"), "(^^)\r\n");
    EXPECT_EQ(slurp(userFolder() / "ymbktomo1.txt"), "\x81\x9a\r\n");
    // Only the program's data files are copied; a default it lacks stays missing.
    EXPECT_FALSE(fs::exists(userFolder() / "readme09.txt"));
    EXPECT_FALSE(fs::exists(userFolder() / "ymbktang.txt"));
    // The created folder is readable, writable and searchable by its owner only, with no rights
    // for group or others.
    EXPECT_EQ(fs::status(userFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PathsTest, InstalledProgramUsesTheUserFolderEvenWhereItCouldWriteItsOwn)
{
    const fs::path data = usr / "share/yamabuki";
    spit(data / "ymbkext.txt", "*.txt\r\n*.*\r\n");
    spit(data / "ymbkseek.txt", "");
    spit(data / "yamabk_00.html", "<html></html>");
    const PathChoice c = yb::choosePaths(q(usr / "bin"), env());
    EXPECT_TRUE(c.perUser);
    EXPECT_EQ(c.paths.appDir, folder(userFolder()));
    EXPECT_EQ(c.paths.libraryDir, folder(usr / "lib/yamabuki"));
    EXPECT_EQ(c.paths.docDir, folder(data));
    EXPECT_EQ(c.paths.docFile("yamabk_00.html"), folder(data) + "yamabk_00.html");
    EXPECT_EQ(c.defaultsDir, folder(data));
    EXPECT_EQ(slurp(userFolder() / "ymbkext.txt"), "*.txt\r\n*.*\r\n");
    EXPECT_TRUE(fs::exists(userFolder() / "ymbkseek.txt"));
    EXPECT_FALSE(fs::exists(userFolder() / "yamabk_00.html"));
    // No settings file appears beside the program, even though bin is writable here.
    EXPECT_FALSE(fs::exists(usr / "bin/yamabk.ini"));
}

TEST_F(PathsTest, ExistingUserFilesAreNeverOverwritten)
{
    const fs::path data = usr / "share/yamabuki";
    spit(data / "ymbkkao.txt", "default\r\n");
    spit(data / "ymbktang.txt", "default word\r\n");
    spit(data / "ymbktomo2.txt", "default\r\n");
    spit(data / "yamabk.ini", "[SETTEI]\r\nTAB_CNT=8\r\n");
    fs::create_directories(userFolder());
    spit(userFolder() / "ymbkkao.txt", "mine\r\n");
    spit(userFolder() / "yamabk.ini", "");
    // A link to nowhere, and a folder, under a list file's name are the user's too.
    fs::create_symlink(tmp.path() / "elsewhere.txt", userFolder() / "ymbktang.txt");
    fs::create_directory(userFolder() / "ymbktomo2.txt");

    // Run twice so that a second start over an already filled folder is checked as well as the
    // first.
    for (int start = 0; start < 2; ++start) {
        const PathChoice c = yb::choosePaths(q(usr / "bin"), env());
        EXPECT_TRUE(c.problems.isEmpty()) << start;
        EXPECT_EQ(slurp(userFolder() / "ymbkkao.txt"), "mine\r\n");
        EXPECT_EQ(slurp(userFolder() / "yamabk.ini"), "");
        EXPECT_TRUE(fs::is_symlink(userFolder() / "ymbktang.txt"));
        // The dangling link's target still not existing shows that nothing was written through the
        // link.
        EXPECT_FALSE(fs::exists(tmp.path() / "elsewhere.txt"));
        EXPECT_TRUE(fs::is_directory(userFolder() / "ymbktomo2.txt"));
    }
    // A file the user deleted comes back from the defaults at the next start;
    // the user's edit of another stays.
    spit(userFolder() / "ymbkkao.txt", "edited\r\n");
    const PathChoice c = yb::choosePaths(q(usr / "bin"), env());
    EXPECT_EQ(slurp(userFolder() / "ymbkkao.txt"), "edited\r\n");
    fs::remove(userFolder() / "ymbkkao.txt");
    yb::choosePaths(q(usr / "bin"), env());
    EXPECT_EQ(slurp(userFolder() / "ymbkkao.txt"), "default\r\n");
    // No temporary copies are left behind.
    for (const auto& entry : fs::directory_iterator(userFolder()))
        EXPECT_EQ(entry.path().filename().string().find("yamabuki-save"), std::string::npos) << entry.path();
}

TEST_F(PathsTest, ConfigurationFolderFromTheEnvironment)
{
    const QString h = yb::withOneTrailingSeparator(q(home));
    const struct {
        const char* name;
        QString xdg;
        QString expected;
    } cases[] = {
        {"unset", QString(), h + ".config/yamabuki/"},
        {"absolute", q(tmp.path() / "xdg"), folder(tmp.path() / "xdg/yamabuki")},
        {"absolute with trailing slash", q(tmp.path() / "xdg") + "/", folder(tmp.path() / "xdg/yamabuki")},
        {"relative is ignored", "relative/config", h + ".config/yamabuki/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yb::userConfigFolder(env(c.xdg)), c.expected) << c.name;
        // The folder is made where it is named, with the folders above it.
        const PathChoice choice = yb::choosePaths(q(usr / "bin"), env(c.xdg));
        EXPECT_EQ(choice.paths.appDir, c.expected) << c.name;
        EXPECT_TRUE(QDir(c.expected).exists()) << c.name;
    }
}

TEST_F(PathsTest, FolderThatCannotBeMadeIsReportedAndThePathsStay)
{
    // Below a regular file: no folder can be made there, not even by root.
    spit(tmp.path() / "plain", "x");
    // The value names a regular file, so making plain/yamabuki must fail; the paths are still
    // returned, and the single problem names that folder.
    const QString xdg = q(tmp.path() / "plain");
    const PathChoice c = yb::choosePaths(q(usr / "bin"), env(xdg));
    EXPECT_TRUE(c.perUser);
    EXPECT_EQ(c.paths.appDir, folder(tmp.path() / "plain/yamabuki"));
    ASSERT_EQ(c.problems.size(), 1);
    EXPECT_EQ(c.problems[0].path, c.paths.appDir);
    EXPECT_FALSE(c.problems[0].reason.isEmpty());
}

TEST_F(PathsTest, WritableProbe)
{
    EXPECT_TRUE(yb::folderIsWritable(q(prog)));
    // The probe leaves no file of its own in the folder.
    EXPECT_TRUE(fs::is_empty(prog));
    EXPECT_FALSE(yb::folderIsWritable(q(tmp.path() / "missing")));
    spit(tmp.path() / "file", "");
    EXPECT_FALSE(yb::folderIsWritable(q(tmp.path() / "file")));
    // A read-only file system holds for root too.
    if (fs::is_directory("/proc/self"))
        EXPECT_FALSE(yb::folderIsWritable("/proc/self"));
}

TEST(AppPaths, OneFolderAndTheRecoveryFolder)
{
    // Doubled trailing separators collapse to one, and every path below is built from that single
    // folder.
    const AppPaths p = AppPaths::in("/opt/yamabuki//");
    EXPECT_EQ(p.appDir, "/opt/yamabuki/");
    EXPECT_EQ(p.iniPath, "/opt/yamabuki/yamabk.ini");
    EXPECT_EQ(p.libraryDir, "/opt/yamabuki/");
    EXPECT_EQ(p.file("ymbkkao.txt"), "/opt/yamabuki/ymbkkao.txt");
    EXPECT_EQ(p.docFile("readme09.txt"), "/opt/yamabuki/readme09.txt");
    // The recovery folder is a subfolder of the one folder, with its own trailing separator.
    EXPECT_EQ(p.recoveryDir(), "/opt/yamabuki/recovery/");
}

} // namespace
