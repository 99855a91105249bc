/*
 * Converts typed text to Shift-JIS bytes only when they decode back to the same text, and builds
 * the shown form of given bytes by decoding them.
 */
#include "search/search_text.h"

#include "common/qt_sjis.h"

namespace yb {

std::optional<std::string> exactSjis(const QString& text)
{
    std::string bytes = toSjis(text);
    if (toQString(bytes) != text)
        return std::nullopt;
    return bytes;
}

SearchText SearchText::fromTyped(const QString& text) { return {text, exactSjis(text)}; }

SearchText SearchText::fromBytes(std::string bytes)
{
    QString shown = toQString(bytes);
    return {std::move(shown), std::move(bytes)};
}

} // namespace yb
