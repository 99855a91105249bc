// The two directions of search over the document's bytes, shared by the
// search box and the replace dialog. Letter case counts, and a match is made
// of whole characters: it never begins on a trail byte nor ends inside a
// double-byte character. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <string_view>

namespace yb {

class TextBuffer;

// First match lying wholly inside [from, to); -1 if none.
int64_t findForward(const TextBuffer& text, std::string_view needle, int64_t from, int64_t to);

// The match an upward search selects when the selection starts at limit.
// Each line is searched from its start with the hits taken one after the
// other (the next search begins behind the last hit); the answer is the last
// such hit that ends at or before limit, looking at limit's line first and
// then at the lines above. Lines below limit's line are never searched, so
// nothing extending past limit is found. -1 if none.
//
// The cost follows the distance between limit and the hit: the text is
// scanned forwards in line-aligned windows, the first of firstWindow bytes,
// that double in size as they move up; never one search per line.
int64_t findBackward(const TextBuffer& text, std::string_view needle, int64_t limit,
                     int64_t firstWindow = 64 * 1024);

} // namespace yb
