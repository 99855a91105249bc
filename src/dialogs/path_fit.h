// A folder path fitted into a width in pixels for a read-only path box:
// leading folders give way to "..." one by one until the text fits (the
// path shortening of the history captions, measured in pixels).
#pragma once

#include <QString>

class QFontMetrics;

namespace yb {

QString shortenPathToWidth(const QString& path, const QFontMetrics& metrics, int width);

} // namespace yb
