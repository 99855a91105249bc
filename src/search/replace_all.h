// Replace-all over a document as one edit: the occurrences are found left
// to right in one pass (each search starting behind the last occurrence, so
// that replaced text is never searched again) while the stretch from the
// first to the end of the last is built anew, in blocks ready to go in; then
// one Document::replace puts it in, which makes it one undo step whatever
// the count, and is all that is left to do when the run is stopped. The
// new text keeps the colours of the bytes it keeps; each replacement is in
// the given colour. Plain C++, no Qt.
#pragma once

#include "core/color_runs.h"
#include "search/find_in_text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace yb {

class Document;

struct ReplaceAllResult {
    int64_t count = 0;   // replacements made
    int64_t after = 0;   // the position behind the last replacement (or `from`)
    bool stopped = false; // `stop` answered true before the end of the text
};

// Replaces every occurrence of `find` from `from` on (the first one at
// `first` when it is not -1: a selection that already holds the find text).
// `reached` hears how far the search has got (also at the occurrences where
// `stop` is asked);
// `stop` is asked after occurrences found (each one, but for occurrences
// close together: every sixteenth), and a true answer replaces the ones
// found so far.
ReplaceAllResult replaceAll(Document& doc, int64_t from, int64_t first, std::string_view find, std::string_view by,
                            ColorRuns::Color color, const SearchReached& reached = {},
                            const std::function<bool()>& stop = {});

} // namespace yb
