#include "search/find_in_text.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include <algorithm>

namespace yb {

namespace {

// A needle made of whole characters that starts on a character's start ends
// on one too; only a needle whose last byte is a lone lead byte can end
// inside a character of the text.
bool mayEndInsideCharacter(std::string_view needle)
{
    return sjis::isLeadByte(needle, needle.size() - 1);
}

// The last hit of the chain that starts at `from` (a line's start), each
// search continuing behind the previous hit, within [from, to).
int64_t lastOfChain(const TextBuffer& text, std::string_view needle, int64_t from, int64_t to)
{
    const auto step = static_cast<int64_t>(needle.size());
    int64_t last = -1;
    for (int64_t hit = findForward(text, needle, from, to); hit >= 0; hit = findForward(text, needle, hit + step, to))
        last = hit;
    return last;
}

} // namespace

int64_t findForward(const TextBuffer& text, std::string_view needle, int64_t from, int64_t to)
{
    if (needle.empty())
        return -1;
    const bool checkEnd = mayEndInsideCharacter(needle);
    const auto length = static_cast<int64_t>(needle.size());
    for (;;) {
        const int64_t hit = text.find(needle, from, to);
        if (hit < 0 || !checkEnd || !text.isTrailByte(hit + length))
            return hit;
        from = hit + 1;
    }
}

int64_t findBackward(const TextBuffer& text, std::string_view needle, int64_t limit, int64_t firstWindow)
{
    limit = std::clamp<int64_t>(limit, 0, text.length());
    if (needle.empty())
        return -1;
    // A needle holding a line end could join lines; the chain then runs
    // over the whole text above the limit.
    if (needle.find_first_of("\r\n") != std::string_view::npos)
        return lastOfChain(text, needle, 0, limit);
    // A hit lies inside one line, so a window that starts at a line's start
    // and ends at limit or at a line's start gives the same hits as the
    // lines it covers searched one by one.
    int64_t to = limit;
    int64_t span = std::max<int64_t>(firstWindow, 1);
    while (to > 0) {
        const int64_t from = text.lineStart(text.lineFromPosition(std::max<int64_t>(0, to - span)));
        const int64_t hit = lastOfChain(text, needle, from, to);
        if (hit >= 0)
            return hit;
        to = from;
        span *= 2;
    }
    return -1;
}

} // namespace yb
