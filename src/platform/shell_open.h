// Handing a file, web address or mailto: target to the desktop's program.
#pragma once

#include <QString>
#include <QUrl>

namespace yb {

// A target with "://" or starting with "mailto:" is an address; anything
// else is a local file path.
QUrl externalUrl(const QString& target);

// Opens the target; on failure returns false and sets *error (may be null)
// to a text for the user.
bool openWithDesktop(const QString& target, QString* error);

} // namespace yb
