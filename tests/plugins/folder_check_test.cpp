// The checks on a chosen folder and the roots of the folder tree.
#include "plugins/folderpick/folder_check.h"
#include "plugins/folderpick/shell_folder_root.h"

#include "common/qt_sjis.h"
#include "platform/plugin_interface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace yb;
using namespace yb::plugin;

namespace {

// Each test gets its own temporary tree: "program" stands for the program's own folder, "old"
// holds an empty ymbktomo2.txt, and "old/ymbktomo1.txt.d" is a folder whose name looks like a
// file.
class FolderCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"program", "old", "old/ymbktomo1.txt.d"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(name)));
        // Opening the file for writing creates it empty; QFile closes it when SetUp returns.
        QFile file(dir.filePath(QStringLiteral("old/ymbktomo2.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString folder(const char* name) const
    {
        // Gives the native path with exactly one trailing separator, the form checkChosenFolder
        // receives and hands back in sjisPath; for example "old" becomes "<temp>/old/" on Unix.
        return QDir::toNativeSeparators(dir.filePath(QString::fromLatin1(name))) + QDir::separator();
    }
    FolderVerdict verdict(const QString& chosen, const char* file) const
    {
        // The program folder stays fixed and the limit is 512 bytes, so a test only varies the
        // chosen folder and the file name and looks at the verdict alone.
        return checkChosenFolder(chosen, folder("program"), QString::fromLatin1(file), 512).verdict;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FolderCheckTest, OnlyAFolderHoldingTheFileAsAPlainNameIsAccepted)
{
    const FolderCheck ok = checkChosenFolder(folder("old"), folder("program"), QStringLiteral("ymbktomo2.txt"), 512);
    EXPECT_EQ(ok.verdict, FolderVerdict::Accepted);
    // sjisPath is the chosen folder itself, trailing separator included, encoded as Shift-JIS.
    EXPECT_EQ(ok.sjisPath, toSjis(folder("old")));
    EXPECT_EQ(verdict(folder("old"), "ymbktomo1.txt"), FolderVerdict::FileMissing);
    EXPECT_EQ(verdict(folder("old"), "ymbktomo1.txt.d"), FolderVerdict::FileMissing) << "a folder is no file";
    // Choosing the program's own folder gives OwnFolder even though this name, climbing out with
    // "..", reaches an existing file.
    EXPECT_EQ(verdict(folder("program"), "../old/ymbktomo2.txt"), FolderVerdict::OwnFolder);
    // ../ymbktomo2.txt does exist on disk from this folder, so FileMissing shows that only a plain
    // name inside the chosen folder counts.
    EXPECT_EQ(verdict(folder("old/ymbktomo1.txt.d"), "../ymbktomo2.txt"), FolderVerdict::FileMissing)
        << "a name that climbs out of the folder";
    // An empty name does not match the folder itself.
    EXPECT_EQ(verdict(folder("old"), ""), FolderVerdict::FileMissing);
}

TEST_F(FolderCheckTest, TheLimitIsCountedInShiftJisBytes)
{
    const QString chosen = folder("old");
    // bytes is the exact Shift-JIS length of the path with its separator; a limit equal to it is
    // accepted and one byte less is TooLong, so the limit is inclusive.
    const size_t bytes = toSjis(chosen).size();
    EXPECT_EQ(checkChosenFolder(chosen, folder("program"), QStringLiteral("ymbktomo2.txt"), bytes).verdict,
              FolderVerdict::Accepted);
    EXPECT_EQ(checkChosenFolder(chosen, folder("program"), QStringLiteral("ymbktomo2.txt"), bytes - 1).verdict,
              FolderVerdict::TooLong);
    // This folder does not exist and the name is "x", yet the verdict is NotSjis rather than
    // FileMissing, so the encoding is judged before the file is looked for.
    EXPECT_EQ(checkChosenFolder(chosen + QStringLiteral("ü/"), folder("program"), QStringLiteral("x"), 512).verdict,
              FolderVerdict::NotSjis);
}

TEST_F(FolderCheckTest, SameFolderByCaseAndOnDisk)
{
    // toUpper changes the whole path, so the compare ignores letter case.
    EXPECT_TRUE(isSameFolder(folder("program"), folder("program").toUpper()));
    // ".." and "." in a path are resolved before the compare.
    EXPECT_TRUE(isSameFolder(folder("old") + QStringLiteral("../program"), folder("program")));
    EXPECT_TRUE(isSameFolder(folder("program") + QStringLiteral("./"), folder("program")));
    EXPECT_FALSE(isSameFolder(folder("old"), folder("program")));
    EXPECT_FALSE(isSameFolder(folder("gone1"), folder("gone2"))) << "two missing folders are not the same";
}

TEST_F(FolderCheckTest, RefusalTexts)
{
    const QString file = QStringLiteral("ymbktomo1.txt");
    // OwnFolder and FileMissing get fixed texts with the file name put in; TooLong gives the same
    // text as pathTooLongText with that folder and limit.
    EXPECT_EQ(refusalText(FolderVerdict::OwnFolder, folder("program"), file, 512),
              QStringLiteral("移行\"元\"として、旧データ（ymbktomo1.txt）のある\r\n\r\n別のフォルダ　を選択して下さい！"));
    EXPECT_EQ(refusalText(FolderVerdict::FileMissing, folder("old"), file, 512),
              QStringLiteral("指定したフォルダには ymbktomo1.txt が見つかりません"));
    EXPECT_EQ(refusalText(FolderVerdict::TooLong, folder("old"), file, 512), pathTooLongText(folder("old"), 512));
    EXPECT_TRUE(refusalText(FolderVerdict::TooLong, folder("old"), file, 512).contains(folder("old")));
    EXPECT_TRUE(refusalText(FolderVerdict::NotSjis, folder("old"), file, 512).contains(folder("old")));
    EXPECT_TRUE(refusalText(FolderVerdict::Accepted, folder("old"), file, 512).isEmpty());
}

TEST(ShellFolderRoot, TheDesktopIsTheWholeTreeAndUnknownNumbersHaveNoRoot)
{
    // An empty string means no root folder, so the whole tree is shown; std::nullopt means the
    // number has no root at all.
    EXPECT_EQ(shellFolderRoot(DesktopRoot), QString());
    EXPECT_EQ(shellFolderRoot(DrivesRoot), QString());
    EXPECT_EQ(shellFolderRoot(ProfileRoot), QDir::toNativeSeparators(QDir::homePath()));
    EXPECT_EQ(shellFolderRoot(-1), std::nullopt);
    EXPECT_EQ(shellFolderRoot(999), std::nullopt);
}
