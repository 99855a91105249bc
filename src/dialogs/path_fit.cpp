/*
 * Returns the path unchanged when it fits within width pixels. Otherwise it shortens a Shift-JIS
 * copy, testing each candidate after converting it back to measure it.
 */
#include "dialogs/path_fit.h"

#include "common/path_shorten.h"
#include "common/qt_sjis.h"

#include <QFontMetrics>

namespace yb {

QString shortenPathToWidth(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const auto fits = [&](std::string_view candidate) {
        return metrics.horizontalAdvance(toQString(candidate)) <= width;
    };
    return toQString(shortenPath(toSjis(path), fits));
}

} // namespace yb
