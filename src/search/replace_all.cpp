#include "search/replace_all.h"

#include "core/document.h"
#include "search/find_in_text.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

namespace {

// Occurrences this close together are found in well under a millisecond.
constexpr int64_t kAskStopWithin = 64 * 1024;

} // namespace

ReplaceAllResult replaceAll(Document& doc, int64_t from, int64_t first, std::string_view find, std::string_view by,
                            ColorRuns::Color color, const SearchReached& reached, const std::function<bool()>& stop)
{
    ReplaceAllResult result;
    result.after = from;
    const auto findLength = static_cast<int64_t>(find.size());
    const auto byLength = static_cast<int64_t>(by.size());
    const TextBuffer& text = doc.buffer();

    // The stretch from the first occurrence to the end of the last is built
    // anew while the occurrences are found, into blocks ready to go in, so
    // that when the run ends (or is stopped) only the one edit is left.
    TextBuffer::BlockWriter replaced(text);
    std::vector<TextColorRange> colors;
    int64_t start = -1;  // the first occurrence
    int64_t behind = -1; // the end of the last one found
    // The old text from the first occurrence on, read forwards block by block
    // (a block of a file is read only when its bytes are kept).
    TextSnapshot old;
    size_t piece = 0;
    int64_t pieceStart = 0; // where the current piece begins in the text
    const auto pieceLength = [&](size_t i) {
        return old.isShared() ? static_cast<int64_t>(old.pieces()[i].length) : old.size();
    };
    // Appends the old bytes [from, to), which lie at or behind the last ones
    // kept, in the colours they had. Those in the default colour need no
    // range: it is what the ranges leave out.
    const auto keep = [&](int64_t from, int64_t to) {
        const int64_t shift = start + replaced.size() - from;
        doc.colors().forEach(from, to, [&](int64_t a, int64_t b, ColorRuns::Color c) {
            if (c != ColorRuns::Default)
                colors.push_back({a + shift, b + shift, c});
        });
        while (from < to) {
            while (from >= pieceStart + pieceLength(piece))
                pieceStart += pieceLength(piece++);
            const std::string_view bytes = old.isShared() ? old.pieces()[piece].view() : old.ownBytes();
            const auto local = static_cast<size_t>(from - pieceStart);
            const auto n = static_cast<size_t>(std::min<int64_t>(to - from, pieceLength(piece) - from + pieceStart));
            replaced.append(bytes.substr(local, n));
            from += static_cast<int64_t>(n);
        }
    };

    // `reached` is told and `stop` asked after the first occurrence, then
    // after every sixteenth or one that lies far behind the last asking:
    // so often for close ones would cost more than finding them.
    int64_t count = 0;
    int64_t askedAt = -kAskStopWithin;
    const auto take = [&](int64_t a) {
        if (start < 0) {
            start = pieceStart = a;
            old = text.snapshot(a, text.length() - a);
        } else {
            keep(behind, a);
        }
        const int64_t at = start + replaced.size();
        replaced.append(by);
        colors.push_back({at, at + byLength, color});
        behind = a + findLength;
        ++count;
        if (count % 16 != 0 && a - askedAt < kAskStopWithin)
            return true;
        askedAt = a;
        if (reached)
            reached(a);
        if (!stop)
            return true;
        if (stop()) {
            result.stopped = findForward(text, find, behind, text.length()) >= 0;
            return false;
        }
        return true;
    };
    if (first < 0 || take(first))
        forEachMatch(text, find, true, first >= 0 ? first + findLength : from, take, reached);
    if (reached)
        reached(text.length());
    if (count == 0)
        return result;

    result.count = count;
    result.after = start + replaced.size();
    doc.replace(start, behind - start, replaced.finish(), EditKind::Program, std::move(colors));
    return result;
}

} // namespace yb
