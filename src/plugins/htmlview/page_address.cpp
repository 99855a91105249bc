/*
 * Turns the text the viewer is given into an address, and classifies addresses for the browser
 * control.
 */
#include "plugins/htmlview/page_address.h"

#include <QDir>
#include <QFileInfo>

namespace yb::plugin {

namespace {

bool startsWithScheme(const QString& text, const char* scheme)
{
    return text.startsWith(QLatin1StringView(scheme), Qt::CaseInsensitive);
}

} // namespace

QUrl pageUrl(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Schemes are matched case-insensitively; any other text is taken as a path and made absolute
    // against the working directory, so "manual\index.html" becomes a file: address under the
    // current folder.
    if (startsWithScheme(text, "http://") || startsWithScheme(text, "https://") || startsWithScheme(text, "file:"))
        return QUrl(text, QUrl::TolerantMode);
    const QString path = QDir::fromNativeSeparators(text);
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https"));
}

bool sameDocument(const QUrl& a, const QUrl& b)
{
    // An invalid first address never matches, even an invalid second one.
    return a.isValid() && a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

} // namespace yb::plugin
