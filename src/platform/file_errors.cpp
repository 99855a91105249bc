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

QString fileErrorText(const FileError& error)
{
    // The reason comes from strerror, which speaks the C library's locale.
    const QString path = pathToQString(error.path());
    const QString reason = QString::fromLocal8Bit(error.reason());
    return error.kind() == FileError::Kind::Open ? openFailureText(path, reason)
                                                 : createFailureText(path, reason);
}

} // namespace yb
