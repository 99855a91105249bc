#include "platform/file_errors.h"
#include "platform/shell_open.h"

#include "core/file_io.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace yb;

TEST(FileErrors, TextsOfTheTwoKinds)
{
    EXPECT_EQ(openFailureText(QStringLiteral("C:\\メモ.txt"), QStringLiteral("No such file or directory")),
              QStringLiteral("ファイル \"C:\\メモ.txt\". No such file or directory は開けません"));
    EXPECT_EQ(createFailureText(QStringLiteral("/ro/yamabk.ini"), QStringLiteral("Permission denied")),
              QStringLiteral("ファイル \"/ro/yamabk.ini\". Permission denied を作成できません"));
}

TEST(FileErrors, TextOfAFileError)
{
    const std::filesystem::path path = std::filesystem::u8path("/tmp/文書/ymbkext.txt");
    const FileError open(FileError::Kind::Open, path, std::strerror(ENOENT));
    EXPECT_EQ(fileErrorText(open),
              QStringLiteral("ファイル \"/tmp/文書/ymbkext.txt\". ") + QString::fromLocal8Bit(std::strerror(ENOENT))
                  + QStringLiteral(" は開けません"));
    const FileError create(FileError::Kind::Create, path, "Read-only file system");
    EXPECT_EQ(fileErrorText(create),
              QStringLiteral("ファイル \"/tmp/文書/ymbkext.txt\". Read-only file system を作成できません"));
}

TEST(FileErrors, UndecodablePathDoesNotThrow)
{
    const std::filesystem::path bad(std::string("/tmp/\x83\x5C.txt"));  // Shift-JIS bytes, not UTF-8
    QString text;
    EXPECT_NO_THROW(text = pathToQString(bad));
    EXPECT_TRUE(text.startsWith(QStringLiteral("/tmp/")));
}

TEST(ShellOpen, TargetsBecomeAddressesOrLocalFiles)
{
    const struct { const char* target; const char* scheme; } cases[] = {
        {"http://example.com/a?b=c", "http"},
        {"https://example.com/", "https"},
        {"ttp://example.com/", "ttp"},
        {"mailto:someone@example.com", "mailto"},
        {"MAILTO:someone@example.com", "mailto"},
        {"/home/user/メモ.txt", "file"},
        {"/home/user/a b#c.txt", "file"},
    };
    for (const auto& c : cases) {
        const QUrl url = externalUrl(QString::fromUtf8(c.target));
        EXPECT_EQ(url.scheme(), QString::fromLatin1(c.scheme)) << c.target;
        if (url.isLocalFile()) {
            EXPECT_EQ(url.toLocalFile(), QString::fromUtf8(c.target)) << c.target;
        }
    }
}

TEST(ShellOpen, MissingLocalFileIsReportedWithoutOpeningAnything)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("readme09.txt"));
    QString error;
    EXPECT_FALSE(openWithDesktop(missing, &error));
    EXPECT_EQ(error, openFailureText(missing, QString::fromLocal8Bit(std::strerror(ENOENT))));
}
