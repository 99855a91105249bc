/*
 * Turns the extension list into a pipe-separated filter string, and splits such a string back into
 * description/pattern pairs. For example, {"*.txt", "*.log"} gives "*.txt|*.txt|*.log|*.log".
 */
#include "app/file_filters.h"

#include "common/qt_sjis.h"

namespace yb {

QString defaultFileFilter()
{
    return QStringLiteral("テキストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*");
}

QString buildFileFilters(const StringList& lines)
{
    if (lines.empty())
        return defaultFileFilter();
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(lines.size()) * 2);
    for (const std::string& line : lines) {
        const QString entry = toQString(line);
        parts << entry << entry;
    }
    return parts.join(QLatin1Char('|'));
}

QStringList splitFilterString(const QString& filter)
{
    if (filter.isEmpty())
        return {};
    QStringList parts = filter.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    // With an odd count, as in "a|b|c", the unpaired last part is dropped.
    if (parts.size() % 2 != 0)
        parts.removeLast();
    return parts;
}

} // namespace yb
