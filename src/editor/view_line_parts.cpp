/*
 * Splits lines longer than kPartMaxBytes into parts and caches the cuts per line, evicting the
 * least recently used line once the limit is reached. get builds the cuts by scanning the buffer
 * in 64 KiB chunks. lineEdited rescans only from just before an edit until a new cut lines up with
 * an old one, and shifts the rest. linesReplaced renumbers or drops entries after edits that
 * change the line count. forgetLayout clears what depends on the font or the wrap width, but keeps
 * the cuts.
 */
#include "editor/view_line_parts.h"

#include "editor/line_layout.h"
#include "core/text_buffer.h"

#include <algorithm>
#include <string>

namespace yb {

namespace {

constexpr size_t kChunk = 64 * 1024; // bytes read from the buffer at a time

// The hash state in front of the cut `at` of the line starting at ls.
PartScanner scannerAt(const TextBuffer& buf, int64_t ls, size_t size, size_t at)
{
    // A scanner that resumes at a cut is fed the up to kHashWindow bytes before it. Its hash then
    // matches that of a scan from the line start, so it finds the same cuts.
    if (at == 0)
        return PartScanner(size);
    const size_t from = at > PartScanner::kHashWindow ? at - PartScanner::kHashWindow : 0;
    const std::string before = buf.substr(ls + static_cast<int64_t>(from), static_cast<int64_t>(at - from));
    return PartScanner(size, at, before);
}

} // namespace

std::shared_ptr<LinePartIndex::Line> LinePartIndex::get(const TextBuffer& buf, int64_t line)
{
    auto it = lines_.find(line);
    if (it != lines_.end()) {
        it->second->used = ++clock_;
        return it->second;
    }
    const int64_t ls = buf.lineStart(line);
    const auto size = static_cast<size_t>(buf.lineEnd(line) - ls);
    auto entry = std::make_shared<Line>();
    entry->cuts.push_back(0);
    // A line of at most kPartMaxBytes gets the cuts {0, size}, which is one part, and is still
    // stored.
    if (size > kPartMaxBytes) {
        // Read in pieces: the line itself may be far larger than what is shown.
        PartScanner scanner(size);
        while (!scanner.done()) {
            const size_t n = std::min(kChunk, size - scanner.pos());
            scanner.scan(buf.substr(ls + static_cast<int64_t>(scanner.pos()), static_cast<int64_t>(n)), entry->cuts);
        }
    }
    entry->cuts.push_back(size);
    // Each per-part vector has one element fewer than cuts. Rows start at -1 and widths start
    // unmeasured.
    entry->rows.assign(entry->cuts.size() - 1, -1);
    entry->widths.resize(entry->cuts.size() - 1);
    entry->measured.assign(entry->cuts.size() - 1, false);
    entry->used = ++clock_;
    // At the limit, the entry with the smallest stamp is dropped before the new one goes in.
    if (lines_.size() >= kMaxLines) {
        auto oldest = std::min_element(lines_.begin(), lines_.end(),
                                       [](const auto& a, const auto& b) { return a.second->used < b.second->used; });
        lines_.erase(oldest);
    }
    lines_.emplace(line, entry);
    return entry;
}

void LinePartIndex::lineEdited(const TextBuffer& buf, int64_t line, int64_t at, int64_t removed, int64_t inserted)
{
    auto it = lines_.find(line);
    // A line that is not cached has nothing to update.
    if (it == lines_.end())
        return;
    const Line& old = *it->second;
    const int64_t ls = buf.lineStart(line);
    const auto size = static_cast<size_t>(buf.lineEnd(line) - ls);
    // A line that is now short is one part, so its entry is dropped and get rebuilds it.
    if (size <= kPartMaxBytes) {
        lines_.erase(it);
        return;
    }
    const auto e = static_cast<size_t>(at);
    const int64_t delta = inserted - removed;
    const size_t editEnd = e + static_cast<size_t>(inserted); // in the new line

    // A cut stands on the bytes in front of it and the character at it, so
    // cuts at least two bytes before the edit stay.
    size_t keep = 0;
    // keep counts the parts that end at least two bytes before the edit. For example, with cuts
    // {0, 5000, 9000, 12000} and an edit at 9001: 5000 + 2 <= 9001 but 9000 + 2 > 9001, so keep is
    // 1 and the rescan starts at 5000.
    while (keep + 1 < old.cuts.size() - 1 && old.cuts[keep + 1] + 2 <= e)
        ++keep;
    auto entry = std::make_shared<Line>();
    entry->cuts.assign(old.cuts.begin(), old.cuts.begin() + static_cast<ptrdiff_t>(keep) + 1);
    entry->rows.assign(old.rows.begin(), old.rows.begin() + static_cast<ptrdiff_t>(keep));
    entry->widths.assign(old.widths.begin(), old.widths.begin() + static_cast<ptrdiff_t>(keep));
    entry->measured.assign(old.measured.begin(), old.measured.begin() + static_cast<ptrdiff_t>(keep));
    // starts may hold fewer sums than parts, so at most keep + 1 are kept.
    entry->starts.assign(old.starts.begin(), old.starts.begin() + static_cast<ptrdiff_t>(std::min(keep + 1, old.starts.size())));
    entry->width = old.width;

    // Split again from there until a new cut lands where an old one stood,
    // far enough behind the edit that the hash sees only unchanged bytes:
    // from there on the old cuts hold, moved by delta.
    PartScanner scanner = scannerAt(buf, ls, size, old.cuts[keep]);
    size_t checked = entry->cuts.size();
    bool met = false;
    while (!scanner.done() && !met) {
        const size_t n = std::min(kChunk, size - scanner.pos());
        scanner.scan(buf.substr(ls + static_cast<int64_t>(scanner.pos()), static_cast<int64_t>(n)), entry->cuts);
        for (; checked < entry->cuts.size(); ++checked) {
            const size_t c = entry->cuts[checked];
            // A cut whose hash window still covers inserted bytes cannot be compared with the old
            // cuts.
            if (c < editEnd + PartScanner::kHashWindow)
                continue;
            // The new cut is mapped back by delta. It matches only if an old interior cut stood at
            // that position. For example, with delta +3, a new cut at 12003 matches an old cut at
            // 12000.
            const auto oldPos = static_cast<size_t>(static_cast<int64_t>(c) - delta);
            const auto found = std::lower_bound(old.cuts.begin() + 1, old.cuts.end() - 1, oldPos);
            if (found == old.cuts.end() - 1 || *found != oldPos)
                continue;
            // The cuts stop at the matched one. The old cuts after it are appended shifted by
            // delta, and the old per-part data from the matched part on are taken over.
            entry->cuts.resize(checked + 1);
            entry->rows.resize(checked, -1);
            entry->widths.resize(checked);
            entry->measured.resize(checked, false);
            for (auto j = found + 1; j != old.cuts.end() - 1; ++j)
                entry->cuts.push_back(static_cast<size_t>(static_cast<int64_t>(*j) + delta));
            const auto firstKept = static_cast<ptrdiff_t>(found - old.cuts.begin());
            entry->rows.insert(entry->rows.end(), old.rows.begin() + firstKept, old.rows.end());
            entry->widths.insert(entry->widths.end(), old.widths.begin() + firstKept, old.widths.end());
            entry->measured.insert(entry->measured.end(), old.measured.begin() + firstKept, old.measured.end());
            met = true;
            break;
        }
    }
    // Without a match, the scan ran to the line end, and every part after keep is unknown.
    entry->cuts.push_back(size);
    entry->rows.resize(entry->cuts.size() - 1, -1);
    entry->widths.resize(entry->cuts.size() - 1);
    entry->measured.resize(entry->cuts.size() - 1, false);
    entry->used = ++clock_;
    it->second = entry;
}

// Entries for first..last are dropped because their lines are gone. Later lines shift by delta,
// which keeps the map ordered.
void LinePartIndex::linesReplaced(int64_t first, int64_t last, int64_t delta)
{
    std::map<int64_t, std::shared_ptr<Line>> kept;
    for (auto& [line, entry] : lines_) {
        if (line < first)
            kept.emplace_hint(kept.end(), line, std::move(entry));
        else if (line > last)
            kept.emplace_hint(kept.end(), line + delta, std::move(entry));
    }
    lines_ = std::move(kept);
}

// The cuts survive, but rows, widths and the sums of starts are reset to unknown.
void LinePartIndex::forgetLayout()
{
    for (auto& [line, entry] : lines_) {
        std::fill(entry->rows.begin(), entry->rows.end(), -1);
        std::fill(entry->measured.begin(), entry->measured.end(), false);
        entry->starts.assign(1, 0);
        entry->width = -1;
    }
}

// Unknown widths (-1) lose to the initial 0, so no lines or no measured lines give 0.
qreal LinePartIndex::widest() const
{
    qreal w = 0;
    for (const auto& [line, entry] : lines_)
        w = std::max(w, entry->width);
    return w;
}

} // namespace yb
