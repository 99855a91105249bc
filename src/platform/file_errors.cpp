/*
 * Builds the Japanese texts for file failures: a FileError becomes a message from its path, its
 * kind, and either its system error number or its own reason text. Paths come from the platform's
 * native form, and errno values the program knows get fixed wording. writeFailureReason probes a
 * path with open calls to find an errno for a write that has already failed.
 */
#include "platform/file_errors.h"

#include "core/file_io.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace yb {

QString openFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"") + path + QStringLiteral("\". ") + reason + QStringLiteral(" は開けません");
}

QString createFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"") + path + QStringLiteral("\". ") + reason + QStringLiteral(" を作成できません");
}

// Windows keeps paths as wide strings; elsewhere the native bytes are decoded with Qt's file-name
// encoding.
QString pathToQString(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

// The C library speaks English (or whatever its locale is); the program's
// messages are Japanese throughout, so the causes a user meets are told in
// the program's own words, and any other by its number.
QString systemErrorText(int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました");
    // EDQUOT is not defined on every platform, hence the guard; a quota overrun reads like a full
    // disk.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("ディスクに十分な空き領域がありません");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムです");
    case ENOENT:
        return QStringLiteral("指定されたファイルが見つかりません");
    case ENOTDIR:
        return QStringLiteral("指定されたパスが見つかりません");
    case EISDIR:
        return QStringLiteral("ファイルではなくフォルダです");
    case EEXIST:
        return QStringLiteral("ファイルが既に存在します");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルは使用中です");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが多すぎます");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EIO:
        return QStringLiteral("入出力エラーが発生しました");
    case EINVAL:
        return QStringLiteral("この種類のファイルには書き込めません");
    default:
        return QStringLiteral("システムエラー(番号 %1)が発生しました").arg(code);
    }
}

QString changedUnderneathText(const QString& path)
{
    return QStringLiteral("ファイル \"") + path
        + QStringLiteral("\" は、開いた後に他のプログラムによって書き換えられました。"
                         "大きなファイルはまだ読み込んでいない部分をファイルから読むため、その部分の元の内容はもう読めません。"
                         "この文書は全体としては保存できません（保存しようとしても、ファイルには何も書き込みません）。"
                         "入力した文字や読み込み済みの部分は、選択してコピーし、別の文書に貼り付けて保存できます。"
                         "書き換えられた後の内容は、ファイルを開き直すと編集できます。");
}

QString fileErrorText(const FileError& error)
{
    const QString path = pathToQString(error.path());
    // A file changed after opening gets its own long explanation, with no reason part.
    if (error.kind() == FileError::Kind::Changed)
        return changedUnderneathText(path);
    // An error that came with a text only keeps it.
    const QString reason = error.code() != 0 ? systemErrorText(error.code()) : QString::fromLocal8Bit(error.reason());
    // Only the Open kind reads as "cannot open"; every other kind reads as a failure to create.
    return error.kind() == FileError::Kind::Open ? openFailureText(path, reason)
                                                 : createFailureText(path, reason);
}

QString writeFailureReason(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A file made only to find the reason is removed again.
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(name.constData());
        return QStringLiteral("書き込みに失敗しました");
    }
    // For an existing file, an append-mode open shows whether it can be written at all, without
    // truncating it.
    if (errno == EEXIST)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    // errno here still comes from the last failed open.
    if (fd < 0)
        return systemErrorText(errno);
    ::close(fd);
    return QStringLiteral("書き込みに失敗しました");
}

} // namespace yb
