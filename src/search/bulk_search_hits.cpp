#include "search/bulk_search_hits.h"

#include "core/text_buffer.h"
#include "search/find_in_text.h"

#include <algorithm>

namespace yb {

namespace {

// Gives each hit, in rising order, the line that holds it: a new line is
// looked up only when a hit lies past the line known last.
class LineFollower {
public:
    explicit LineFollower(BulkHits& hits) : hits_(hits) {}

    void add(int64_t pos)
    {
        if (pos >= sameUntil_) {
            const SnapshotReader::Line line = hits_.text().lineAt(pos, cursor_);
            if (line.number != hits_.lastLineNumber())
                hits_.addLine(line.number, line.start);
            sameUntil_ = line.sameUntil;
        }
        hits_.addHit(pos);
    }

private:
    BulkHits& hits_;
    SnapshotReader::Cursor cursor_;
    int64_t sameUntil_ = 0;  // hits before this lie on the line added last
};

} // namespace

std::string BulkHits::lineText(size_t hit, size_t maxBytes) const
{
    return text_.lineFrom(lines_[lineOf_[hit]].start, maxBytes);
}

size_t BulkHits::memoryBytes() const
{
    return positions_.capacity() * sizeof(int64_t) + lineOf_.capacity() * sizeof(uint32_t) +
           lines_.capacity() * sizeof(Line) + text_.memoryBytes();
}

void BulkHits::addHit(int64_t position)
{
    positions_.push_back(position);
    lineOf_.push_back(static_cast<uint32_t>(lines_.size() - 1));
}

void BulkHits::addLine(int64_t number, int64_t start) { lines_.push_back({number, start}); }

BulkHits findAllOccurrences(const TextBuffer& text, std::string_view key, bool matchCase,
                            const std::function<void(int64_t reached)>& progress, size_t windowBytes)
{
    const int64_t len = text.length();
    const auto m = static_cast<int64_t>(key.size());
    if (m == 0 || len < m)
        return BulkHits();
    BulkHits hits(text.snapshot(0, len));
    LineFollower lines(hits);
    forEachMatch(text, key, matchCase, 0, [&](int64_t hit) {
        lines.add(hit);
        return true;
    }, progress, windowBytes);
    // Without hits nothing needs the document as it was.
    return hits.empty() ? BulkHits() : std::move(hits);
}

} // namespace yb
