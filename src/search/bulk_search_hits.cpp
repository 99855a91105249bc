#include "search/bulk_search_hits.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include <algorithm>
#include <cstring>

namespace yb {

namespace {

constexpr size_t kChunkBytes = size_t(1) << 20;

// First CR or LF in [from, to) of data, or to.
size_t findLineEnd(const char* data, size_t from, size_t to)
{
    const void* lf = std::memchr(data + from, '\n', to - from);
    const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : to;
    const void* cr = std::memchr(data + from, '\r', lfAt - from);
    return cr ? static_cast<size_t>(static_cast<const char*>(cr) - data) : lfAt;
}

// One piece of the document held in memory: bytes [start, start + bytes.size()).
struct Window {
    int64_t start = 0;
    std::string bytes;
    bool endsDocument = false;

    int64_t end() const { return start + static_cast<int64_t>(bytes.size()); }
};

// Follows the line of rising hit positions: inside one window by walking
// from line end to line end, otherwise through the buffer's line index.
class LineFollower {
public:
    LineFollower(const TextBuffer& text, BulkHits& hits) : text_(text), hits_(hits) {}

    void add(int64_t pos, const Window& w)
    {
        if (!known_ || pos >= next_) {
            if (!(known_ && walk(pos, w)))
                lookUp(pos, w);
            addLineText(w);
        }
        hits_.addHit(pos);
    }

private:
    // Walks the window's lines from the end of the present one to the line
    // holding pos; false when the window does not show the way.
    bool walk(int64_t pos, const Window& w)
    {
        if (next_ < w.start)
            return false;
        int64_t number = number_;
        int64_t start = next_;
        const char* data = w.bytes.data();
        const auto size = w.bytes.size();
        while (true) {
            ++number;
            const size_t from = static_cast<size_t>(start - w.start);
            const size_t q = findLineEnd(data, from, size);
            if (q == size)
                return false;  // the line goes on past the window
            size_t after = q + 1;
            if (data[q] == '\r') {
                if (after == size && !w.endsDocument)
                    return false;  // an LF may follow in the next window
                if (after < size && data[after] == '\n')
                    ++after;
            }
            const int64_t next = w.start + static_cast<int64_t>(after);
            if (pos < next) {
                set(number, start, w.start + static_cast<int64_t>(q), next);
                return true;
            }
            start = next;
        }
    }

    void lookUp(int64_t pos, const Window&)
    {
        const int64_t number = text_.lineFromPosition(pos);
        const int64_t end = text_.lineEnd(number);
        const int64_t next = end >= text_.length() ? text_.length() + 1 : text_.nextLineStart(number);
        set(number, text_.lineStart(number), text_.lineEnd(number), next);
    }

    void set(int64_t number, int64_t start, int64_t end, int64_t next)
    {
        known_ = true;
        number_ = number;
        start_ = start;
        end_ = end;
        next_ = next;
    }

    void addLineText(const Window& w)
    {
        if (start_ >= w.start && end_ <= w.end()) {
            const auto from = static_cast<size_t>(start_ - w.start);
            hits_.addLine(number_, std::string_view(w.bytes).substr(from, static_cast<size_t>(end_ - start_)));
        } else {
            hits_.addLine(number_, text_.substr(start_, end_ - start_));
        }
    }

    const TextBuffer& text_;
    BulkHits& hits_;
    bool known_ = false;
    int64_t number_ = -1;
    int64_t start_ = 0;  // the line's first position
    int64_t end_ = 0;    // its line end (or the end of the text)
    int64_t next_ = 0;   // the next line's first position
};

} // namespace

std::string_view BulkHits::lineText(size_t hit) const
{
    const Line& l = lines_[lineOf_[hit]];
    return std::string_view(chunks_[l.chunk]).substr(l.offset, l.length);
}

size_t BulkHits::memoryBytes() const
{
    size_t bytes = positions_.capacity() * sizeof(int64_t) + lineOf_.capacity() * sizeof(uint32_t) +
                   lines_.capacity() * sizeof(Line);
    for (const std::string& c : chunks_)
        bytes += c.capacity();
    return bytes;
}

void BulkHits::addHit(int64_t position)
{
    positions_.push_back(position);
    lineOf_.push_back(static_cast<uint32_t>(lines_.size() - 1));
}

void BulkHits::addLine(int64_t number, std::string_view text)
{
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < text.size()) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max(kChunkBytes, text.size()));
    }
    std::string& chunk = chunks_.back();
    lines_.push_back({number, text.size(), static_cast<uint32_t>(chunks_.size() - 1),
                      static_cast<uint32_t>(chunk.size())});
    chunk.append(text);
}

BulkHits findAllOccurrences(const TextBuffer& text, std::string_view key, bool matchCase,
                            const std::function<void(int64_t reached)>& progress, size_t windowBytes)
{
    BulkHits hits;
    const int64_t len = text.length();
    const auto m = static_cast<int64_t>(key.size());
    if (m == 0 || len < m)
        return hits;
    const std::string wanted = matchCase ? std::string(key) : sjis::toUpperKeepLength(key);
    const auto step = static_cast<int64_t>(std::max<size_t>(windowBytes, 1));
    LineFollower lines(text, hits);
    Window w;
    std::string upper;
    int64_t from = 0;  // the next occurrence may start here
    while (len - from >= m) {
        // A window starts on a character's first byte and holds every byte
        // an occurrence starting before its end needs, plus one, so that the
        // upper-case conversion sees whole characters as in the whole text.
        w.start = from > 0 && text.isTrailByte(from) ? from - 1 : from;
        const int64_t startsEnd = std::min(len, std::max(from + 1, w.start + step));
        const int64_t end = std::min(len, startsEnd + m);
        w.bytes = text.substr(w.start, end - w.start);
        w.endsDocument = end == len;
        if (!matchCase)
            upper = sjis::toUpperKeepLength(w.bytes);
        const std::string& hay = matchCase ? w.bytes : upper;
        auto at = static_cast<size_t>(from - w.start);
        const auto limit = static_cast<size_t>(startsEnd - w.start);
        while (true) {
            const int64_t hit = sjis::find(hay, wanted, at, hay.size());
            if (hit < 0 || static_cast<size_t>(hit) >= limit)
                break;
            lines.add(w.start + hit, w);
            at = static_cast<size_t>(hit) + key.size();
        }
        from = std::max(startsEnd, w.start + static_cast<int64_t>(at));
        if (progress)
            progress(from);
    }
    return hits;
}

} // namespace yb
