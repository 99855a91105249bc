// The text of a page: HTML bytes decoded by the character set the server or
// the page declares (Shift-JIS included, through the program's own
// conversion), and the pages the viewer shows itself when it cannot show the
// one asked for.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace yb::plugin {

// The charset parameter of a Content-Type value ("text/html; charset=UTF-8"),
// or empty.
QString charsetOfContentType(const QString& contentType);

// The character set a page declares in its first bytes (<meta charset=...>
// or <meta http-equiv="Content-Type" content="...; charset=...">), or empty.
QString declaredCharset(const QByteArray& html);

// The page as text. `charset` (from the server) wins over what the page
// declares; a byte-order mark wins over both; without either, UTF-8.
QString decodeHtml(const QByteArray& bytes, const QString& charset = {});

// Plain text shown as a page.
QString plainTextPage(const QString& text);

// "Not found" for a local page.
QString notFoundPage(const QString& path);

// A page that could not be fetched or shown: the reason, and the address as
// a link (the viewer opens links of its own pages in the desktop's browser).
QString failurePage(const QUrl& url, const QString& reason);

} // namespace yb::plugin
