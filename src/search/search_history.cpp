/*
 * Moves a search text to the top of the history: historyStep works out from the entries whether
 * one matches it ignoring case and whether index 7 must go, and applyHistoryStep carries that out
 * on those same entries.
 */
#include "search/search_history.h"

#include "sjis/sjis.h"

namespace yb {

namespace {

constexpr int kDroppedIndex = 7;

} // namespace

int findIgnoringCase(const HistoryEntries& entries, std::string_view text)
{
    const std::string wanted = sjis::toUpperKeepLength(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The upper-case form keeps every character's length, so only
        // entries of the same byte length can match.
        if (entries[i].size() == text.size() && sjis::toUpperKeepLength(entries[i]) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

HistoryStep historyStep(const HistoryEntries& entries, std::string_view text)
{
    HistoryStep step;
    step.match = findIgnoringCase(entries, text);
    // Only a new text drops one: 8 entries lose index 7 and regain 8 on insert, 10 go to 9 then
    // 10, and 5 just grow to 6.
    step.dropEighth = step.match < 0 && static_cast<int>(entries.size()) > kDroppedIndex;
    return step;
}

void applyHistoryStep(HistoryEntries& entries, std::string_view text, const HistoryStep& step)
{
    if (step.match >= 0) {
        std::string kept = std::move(entries[static_cast<size_t>(step.match)]);
        entries.erase(entries.begin() + step.match);
        entries.insert(entries.begin(), std::move(kept));
        return;
    }
    if (step.dropEighth)
        entries.erase(entries.begin() + kDroppedIndex);
    entries.insert(entries.begin(), std::string(text));
}

} // namespace yb
