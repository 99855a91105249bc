// The search box's history rule over the entries as Shift-JIS bytes, most
// recent first. A search text goes to the top: an entry equal to it when
// letter case is ignored moves there and keeps its own bytes; a new text is
// put there after the entry at index 7 has gone, so a history of eight stays
// at eight and a longer one (from a file written by hand) keeps its length.
// Plain C++, no Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yb {

using HistoryEntries = std::vector<std::string>;

// Index of the first entry equal to text when the letter case of a..z and
// of the double-byte Latin, Greek and Cyrillic letters is ignored; -1 if none.
int findIgnoringCase(const HistoryEntries& entries, std::string_view text);

struct HistoryStep {
    int match = -1;          // the entry that moves to the top; -1: the text is new
    bool dropEighth = false; // a new text first removes the entry at index 7
};

HistoryStep historyStep(const HistoryEntries& entries, std::string_view text);
void applyHistoryStep(HistoryEntries& entries, std::string_view text, const HistoryStep& step);

} // namespace yb
