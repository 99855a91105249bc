#include "platform/file_errors.h"

#include "core/file_io.h"

#include <QFile>

namespace yb {

QString openFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"") + path + QStringLiteral("\". ") + reason + QStringLiteral(" は開けません");
}

QString createFailureText(const QString& path, const QString& reason)
{
    return QStringLiteral("ファイル \"") + path + QStringLiteral("\". ") + reason + QStringLiteral(" を作成できません");
}

QString pathToQString(const std::filesystem::path& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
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
    // The reason comes from strerror, which speaks the C library's locale.
    const QString path = pathToQString(error.path());
    if (error.kind() == FileError::Kind::Changed)
        return changedUnderneathText(path);
    const QString reason = QString::fromLocal8Bit(error.reason());
    return error.kind() == FileError::Kind::Open ? openFailureText(path, reason)
                                                 : createFailureText(path, reason);
}

} // namespace yb
