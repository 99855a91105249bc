// The two directions of search over the document's bytes, shared by the
// search box and the replace dialog. Letter case counts, and a match is made
// of whole characters: it never begins on a trail byte nor ends inside a
// double-byte character. Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace yb {

class TextBuffer;

// Told the position a long search has got to, now and then: for a long
// command's progress and its chance to let events through. The text is
// searched piece by piece so that it hears of it every few megabytes.
using SearchReached = std::function<void(int64_t position)>;

// First match lying wholly inside [from, to); -1 if none. With `reached`,
// the range is searched in pieces of pieceBytes (plus what a match that
// starts in one needs of the next); reached hears each piece's end.
int64_t findForward(const TextBuffer& text, std::string_view needle, int64_t from, int64_t to,
                    const SearchReached& reached = {}, int64_t pieceBytes = 4 << 20);

// Each whole-character match from `from` on, each one searched behind the
// last (as findForward called again and again finds them), until found()
// returns false: in one pass over the text, read windowBytes at a time (a
// window that stays in the processor's cache while it is searched is faster
// than a larger one; tests use tiny ones to exercise the joins). With
// matchCase false, letter case is ignored as sjis::OccurrenceFinder ignores
// it. `reached`, when given, hears the position searched up to after each
// window.
void forEachMatch(const TextBuffer& text, std::string_view needle, bool matchCase, int64_t from,
                  const std::function<bool(int64_t hit)>& found, const SearchReached& reached = {},
                  size_t windowBytes = size_t(1) << 16);

// The match an upward search selects when the selection starts at limit.
// Each line is searched from its start with the hits taken one after the
// other (the next search begins behind the last hit); the answer is the last
// such hit that ends at or before limit, looking at limit's line first and
// then at the lines above. Lines below limit's line are never searched, so
// nothing extending past limit is found. -1 if none.
//
// The cost follows the distance between limit and the hit: the text is
// scanned forwards in line-aligned windows, the first of firstWindow bytes,
// that double in size as they move up, up to lastWindow bytes (a window
// holds whole lines, so one line longer than that makes it longer); never
// one search per line. `reached`, when given, hears the start of each
// window done, so it is told the position moving up every lastWindow bytes
// at most (bar such long lines).
int64_t findBackward(const TextBuffer& text, std::string_view needle, int64_t limit,
                     const SearchReached& reached = {}, int64_t firstWindow = 64 * 1024,
                     int64_t lastWindow = 4 << 20);

} // namespace yb
