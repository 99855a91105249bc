#include "search/replace_all.h"

#include "core/document.h"

#include <vector>

namespace yb {

ReplaceAllResult replaceAll(Document& doc, int64_t from, int64_t first, std::string_view find, std::string_view by,
                            ColorRuns::Color color, const SearchReached& reached, const std::function<bool()>& stop)
{
    ReplaceAllResult result;
    result.after = from;
    const auto findLength = static_cast<int64_t>(find.size());
    const TextBuffer& text = doc.buffer();
    std::vector<int64_t> hits;
    for (int64_t a = first >= 0 ? first : findForward(text, find, from, text.length(), reached); a >= 0;) {
        hits.push_back(a);
        if (reached)
            reached(a);
        if (stop && stop()) {
            result.stopped = findForward(text, find, a + findLength, text.length()) >= 0;
            break;
        }
        a = findForward(text, find, a + findLength, text.length(), reached);
    }
    if (reached)
        reached(text.length());
    if (hits.empty())
        return result;

    // The stretch from the first occurrence to the end of the last, anew.
    const int64_t start = hits.front();
    const int64_t end = hits.back() + findLength;
    const auto byLength = static_cast<int64_t>(by.size());
    // The old stretch read once: a read per gap between occurrences would
    // cost a look-up and an allocation each.
    const std::string old = text.substr(start, end - start);
    std::string replaced;
    replaced.reserve(static_cast<size_t>(end - start + static_cast<int64_t>(hits.size()) * (byLength - findLength)));
    std::vector<TextColorRange> colors;
    colors.reserve(2 * hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        const int64_t at = start + static_cast<int64_t>(replaced.size());
        replaced.append(by);
        colors.push_back({at, at + byLength, color});
        if (i + 1 == hits.size())
            break;
        // The bytes between two occurrences, in the colours they had.
        const int64_t keptFrom = hits[i] + findLength;
        const int64_t keptTo = hits[i + 1];
        const int64_t shift = start + static_cast<int64_t>(replaced.size()) - keptFrom;
        doc.colors().forEach(keptFrom, keptTo, [&](int64_t a, int64_t b, ColorRuns::Color c) {
            colors.push_back({a + shift, b + shift, c});
        });
        replaced.append(old, static_cast<size_t>(keptFrom - start), static_cast<size_t>(keptTo - keptFrom));
    }
    result.count = static_cast<int64_t>(hits.size());
    result.after = start + static_cast<int64_t>(replaced.size());
    doc.replace(start, end - start, TextSnapshot(std::move(replaced)), EditKind::Program, std::move(colors));
    return result;
}

} // namespace yb
