#include "search/find_in_text.h"

#include "core/text_buffer.h"
#include "search/snapshot_reader.h"
#include "sjis/occurrence_finder.h"
#include "sjis/sjis.h"

#include <algorithm>
#include <string>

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

// The first whole-character match inside [from, to) in one search.
int64_t findWhole(const TextBuffer& text, std::string_view needle, int64_t from, int64_t to)
{
    const bool checkEnd = mayEndInsideCharacter(needle);
    const auto length = static_cast<int64_t>(needle.size());
    for (;;) {
        const int64_t hit = text.find(needle, from, to);
        if (hit < 0 || !checkEnd || !text.isTrailByte(hit + length))
            return hit;
        from = hit + 1;
    }
}

} // namespace

int64_t findForward(const TextBuffer& text, std::string_view needle, int64_t from, int64_t to,
                    const SearchReached& reached, int64_t pieceBytes)
{
    if (needle.empty())
        return -1;
    if (!reached)
        return findWhole(text, needle, from, to);
    to = std::min(to, text.length());
    const int64_t piece = std::max<int64_t>(pieceBytes, 1);
    const auto reach = static_cast<int64_t>(needle.size()) - 1;
    // Every match that starts in [from, from + piece) lies wholly inside the
    // searched range, so the first one found there is the first of all.
    for (; from < to; from += piece) {
        const int64_t hit = findWhole(text, needle, from, std::min(to, from + piece + reach));
        if (hit >= 0)
            return hit;
        reached(std::min(to, from + piece));
    }
    return -1;
}

void forEachMatch(const TextBuffer& text, std::string_view needle, bool matchCase, int64_t from,
                  const std::function<bool(int64_t hit)>& found, const SearchReached& reached, size_t windowBytes)
{
    const int64_t len = text.length();
    const auto m = static_cast<int64_t>(needle.size());
    if (m == 0 || from < 0 || len - from < m)
        return;
    // Every hit but one at the very end would end inside a character.
    const bool endsInsideCharacter = mayEndInsideCharacter(needle);
    const SnapshotReader bytes(text.snapshot(0, len));
    sjis::OccurrenceFinder finder(needle, matchCase);
    const auto step = static_cast<int64_t>(std::max<size_t>(windowBytes, 1));
    std::string window;
    while (len - from >= m) {
        // A window starts on a character's first byte and holds every byte
        // a match starting before its end needs, plus one, so that a
        // character ending a match is upper-cased whole, as in the whole text.
        const int64_t start = from > 0 && text.isTrailByte(from) ? from - 1 : from;
        const int64_t startsEnd = std::min(len, std::max(from + 1, start + step));
        const int64_t end = std::min(len, startsEnd + m);
        bytes.read(start, end - start, window);
        finder.setText(window);
        auto at = static_cast<size_t>(from - start);
        const auto limit = static_cast<size_t>(startsEnd - start);
        for (;;) {
            const int64_t hit = finder.next(at, window.size());
            if (hit < 0 || static_cast<size_t>(hit) >= limit)
                break;
            if (endsInsideCharacter && start + hit + m < len) {
                at = static_cast<size_t>(hit) + 1;
                continue;
            }
            if (!found(start + hit))
                return;
            at = static_cast<size_t>(hit) + needle.size();
        }
        from = std::max(startsEnd, start + static_cast<int64_t>(at));
        if (reached)
            reached(from);
    }
}

int64_t findBackward(const TextBuffer& text, std::string_view needle, int64_t limit, const SearchReached& reached,
                     int64_t firstWindow, int64_t lastWindow)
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
    const int64_t longest = std::max<int64_t>(lastWindow, 1);
    int64_t span = std::clamp<int64_t>(firstWindow, 1, longest);
    while (to > 0) {
        const int64_t from = text.lineStart(text.lineFromPosition(std::max<int64_t>(0, to - span)));
        const int64_t hit = lastOfChain(text, needle, from, to);
        if (hit >= 0)
            return hit;
        if (reached)
            reached(from);
        to = from;
        span = std::min(span * 2, longest);
    }
    return -1;
}

} // namespace yb
