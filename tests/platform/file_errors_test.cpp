/*
 * Checks the Japanese texts built for file failures and the platform helpers around them. This
 * covers the open and create templates, FileError formatting from a reason string or an errno
 * code, the mapping of common errno values to reasons, probing why a path cannot be written,
 * converting non-UTF-8 paths, and turning shell-open targets into URLs. Expected strings are
 * compared whole, so any change of wording or punctuation in the templates must be made here too.
 */
#include "platform/file_errors.h"
#include "platform/shell_open.h"

#include "core/file_io.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace yb;

TEST(FileErrors, TextsOfTheTwoKinds)
{
    // Both templates put the path in double quotes followed by a period, then the reason
    // unchanged, then the verb phrase.
    EXPECT_EQ(openFailureText(QStringLiteral("C:\\メモ.txt"), QStringLiteral("No such file or directory")),
              QStringLiteral("ファイル \"C:\\メモ.txt\". No such file or directory は開けません"));
    EXPECT_EQ(createFailureText(QStringLiteral("/ro/yamabk.ini"), QStringLiteral("Permission denied")),
              QStringLiteral("ファイル \"/ro/yamabk.ini\". Permission denied を作成できません"));
}

TEST(FileErrors, TextOfAFileError)
{
    const std::filesystem::path path = std::filesystem::u8path("/tmp/文書/ymbkext.txt");
    // The expected reason converts strerror's output with fromLocal8Bit, matching how a reason
    // passed as a C string ends up in the text.
    const FileError open(FileError::Kind::Open, path, std::strerror(ENOENT));
    EXPECT_EQ(fileErrorText(open),
              QStringLiteral("ファイル \"/tmp/文書/ymbkext.txt\". ") + QString::fromLocal8Bit(std::strerror(ENOENT))
                  + QStringLiteral(" は開けません"));
    const FileError create(FileError::Kind::Create, path, "Read-only file system");
    EXPECT_EQ(fileErrorText(create),
              QStringLiteral("ファイル \"/tmp/文書/ymbkext.txt\". Read-only file system を作成できません"));
}

// The causes a user meets read in Japanese, never in the C library's
// English; any other gives its number.
TEST(FileErrors, SystemErrorsAreToldInJapanese)
{
    const std::filesystem::path path = std::filesystem::u8path("/srv/共有/memo.txt");
    // EPERM shares the EACCES text and EDQUOT shares the ENOSPC text. EXDEV stands for a code
    // without its own text and gets the generic form carrying its number.
    const struct {
        int code;
        const char* reason;
    } cases[] = {
        {EACCES, "アクセスが拒否されました"},
        {EPERM, "アクセスが拒否されました"},
        {ENOSPC, "ディスクに十分な空き領域がありません"},
        {EDQUOT, "ディスクに十分な空き領域がありません"},
        {EROFS, "読み取り専用のファイルシステムです"},
        {ENOENT, "指定されたファイルが見つかりません"},
        {ENOTDIR, "指定されたパスが見つかりません"},
        {EISDIR, "ファイルではなくフォルダです"},
        {EXDEV, "システムエラー(番号 18)が発生しました"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the C library's own message, so the failing code is easy to
        // spot.
        SCOPED_TRACE(std::strerror(c.code));
        EXPECT_EQ(systemErrorText(c.code), QString::fromUtf8(c.reason));
        // The same reason must appear whether it comes from systemErrorText directly or through a
        // FileError built from the code, for both kinds.
        EXPECT_EQ(fileErrorText(FileError(FileError::Kind::Create, path, c.code)),
                  QStringLiteral("ファイル \"/srv/共有/memo.txt\". ") + QString::fromUtf8(c.reason)
                      + QStringLiteral(" を作成できません"));
        EXPECT_EQ(fileErrorText(FileError(FileError::Kind::Open, path, c.code)),
                  QStringLiteral("ファイル \"/srv/共有/memo.txt\". ") + QString::fromUtf8(c.reason)
                      + QStringLiteral(" は開けません"));
    }
}

TEST(FileErrors, WhyAFileCannotBeWritten)
{
    QTemporaryDir dir;
    // An empty regular file, used below as a parent folder that cannot hold children.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Below a regular file, and in a missing folder: for root as for anyone.
    EXPECT_EQ(writeFailureReason(dir.filePath(QStringLiteral("plain/out.pdf"))),
              QStringLiteral("指定されたパスが見つかりません"));
    // A missing parent gives the file-not-found text, while a regular file as the parent gives the
    // path-not-found text. An existing folder as the target gives the folder text.
    EXPECT_EQ(writeFailureReason(dir.filePath(QStringLiteral("missing/out.pdf"))),
              QStringLiteral("指定されたファイルが見つかりません"));
    EXPECT_EQ(writeFailureReason(dir.path()), QStringLiteral("ファイルではなくフォルダです"));
    // A file that can be written: no system error, and nothing left behind.
    EXPECT_EQ(writeFailureReason(dir.filePath(QStringLiteral("new.pdf"))), QStringLiteral("書き込みに失敗しました"));
    // When the probe finds no cause it returns the generic write-failure text, and it must leave
    // no file at the probed path.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.pdf"))));
}

TEST(FileErrors, UndecodablePathDoesNotThrow)
{
    // The path's bytes are not valid UTF-8. pathToQString must still return, keeping the readable
    // prefix.
    const std::filesystem::path bad(std::string("/tmp/\x83\x5C.txt"));  // Shift-JIS bytes, not UTF-8
    QString text;
    EXPECT_NO_THROW(text = pathToQString(bad));
    EXPECT_TRUE(text.startsWith(QStringLiteral("/tmp/")));
}

TEST(ShellOpen, TargetsBecomeAddressesOrLocalFiles)
{
    // A target with a scheme stays a URL with that scheme, even an unknown one, and QUrl reports
    // schemes in lower case. An absolute path becomes a file URL whose local path round-trips
    // exactly, spaces and '#' included.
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
    // openWithDesktop returns false for a missing local file and fills error with the open-failure
    // text and the file-not-found reason.
    EXPECT_FALSE(openWithDesktop(missing, &error));
    EXPECT_EQ(error, openFailureText(missing, QStringLiteral("指定されたファイルが見つかりません")));
}
