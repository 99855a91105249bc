// What the viewer is asked to show: a web address (http or https), fetched
// and shown in the window, or a local file, given as a path (either
// separator) or a file: address.
#pragma once

#include <QString>
#include <QUrl>

namespace yb::plugin {

// The page as an address; a path becomes a file: address (an empty text an
// invalid one).
QUrl pageUrl(const QString& text);

bool isWebUrl(const QUrl& url);

// Whether two addresses name the same document (they may differ in the
// part after "#").
bool sameDocument(const QUrl& a, const QUrl& b);

} // namespace yb::plugin
