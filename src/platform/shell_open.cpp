/*
 * Opens targets with the desktop's program through Qt, checking first that a local file exists and
 * that an address is valid, so each failure gets its own text.
 */
#include "platform/shell_open.h"

#include "platform/file_errors.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <cerrno>

namespace yb {

QUrl externalUrl(const QString& target)
{
    if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        return QUrl(target, QUrl::TolerantMode);
    return QUrl::fromLocalFile(target);
}

bool openWithDesktop(const QString& target, QString* error)
{
    const QUrl url = externalUrl(target);
    // Checked before openUrl so that a missing file reports the system's not-found text instead of
    // the no-program one.
    if (url.isLocalFile() && !QFileInfo::exists(target)) {
        if (error)
            *error = openFailureText(target, systemErrorText(ENOENT));
        return false;
    }
    if (!url.isValid()) {
        if (error)
            *error = QStringLiteral("\"") + target + QStringLiteral("\" は正しいアドレスではありません");
        return false;
    }
    if (QDesktopServices::openUrl(url))
        return true;
    if (error)
        *error = QStringLiteral("\"") + target + QStringLiteral("\" を開くプログラムが見つかりません");
    return false;
}

} // namespace yb
