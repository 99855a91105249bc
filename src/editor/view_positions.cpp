/*
 * Moves a byte offset among the buffer's caret stops: snapping into a character, or stepping one
 * character or one word back or forth. Line ends are handled first, then the double-byte and word
 * rules apply to one line's bytes.
 */
#include "editor/view_positions.h"

#include "core/text_buffer.h"
#include "editor/view_word_class.h"
#include "sjis/sjis.h"

#include <algorithm>
#include <string>

namespace yb {

int64_t snapToCharacter(const TextBuffer& buf, int64_t p)
{
    p = std::clamp<int64_t>(p, 0, buf.length());
    // Offset 0 and the text's end are stops as they stand.
    if (p == 0 || p >= buf.length())
        return p;
    const char c = buf.at(p);
    // Inside a CR LF, e.g. CR at 10 and LF at 11, p = 11 snaps to 10.
    if (c == '\n' && buf.at(p - 1) == '\r')
        return p - 1;
    // A CR or LF is a line end even behind a lone lead byte.
    if (c != '\r' && c != '\n' && buf.isTrailByte(p))
        return p - 1;
    return p;
}

int64_t charBefore(const TextBuffer& buf, int64_t p)
{
    if (p <= 0)
        return 0;
    const int64_t line = buf.lineFromPosition(p);
    const int64_t ls = buf.lineStart(line);
    // At a line start, stepping back lands on the previous line's end, skipping its whole CR LF.
    if (p == ls)
        return buf.lineEnd(line - 1);
    return p - ((p - 1 > ls && buf.isTrailByte(p - 1)) ? 2 : 1);
}

int64_t charLengthInLine(const TextBuffer& buf, int64_t p)
{
    const int64_t le = buf.lineEnd(buf.lineFromPosition(p));
    if (p >= le)
        return 0;
    // A lead byte with no room for its trail before the line end counts as one byte.
    return (sjis::isLeadValue(static_cast<unsigned char>(buf.at(p))) && p + 1 < le) ? 2 : 1;
}

int64_t charAfter(const TextBuffer& buf, int64_t p)
{
    const int64_t line = buf.lineFromPosition(p);
    // At a line end, the next stop is the next line's start.
    if (p >= buf.lineEnd(line))
        return buf.nextLineStart(line);
    return p + charLengthInLine(buf, p);
}

int64_t wordBefore(const TextBuffer& buf, int64_t p)
{
    const int64_t line = buf.lineFromPosition(p);
    const int64_t ls = buf.lineStart(line);
    if (p == ls)
        return line > 0 ? buf.lineEnd(line - 1) : 0;
    const std::string text = buf.line(line);
    return ls + static_cast<int64_t>(prevWordStart(text, static_cast<size_t>(p - ls)));
}

int64_t wordAfter(const TextBuffer& buf, int64_t p)
{
    const int64_t line = buf.lineFromPosition(p);
    const int64_t ls = buf.lineStart(line);
    if (p >= buf.lineEnd(line))
        return buf.nextLineStart(line);
    const std::string text = buf.line(line);
    return ls + static_cast<int64_t>(nextWordStart(text, static_cast<size_t>(p - ls)));
}

} // namespace yb
