/*
 * Counts characters per line of a Shift-JIS buffer and answers offset questions from those counts.
 * countAll walks the whole text once, splitting it at CR, LF or CR LF. edited swaps in fresh
 * counts for the replaced lines and marks the block sums after them stale. sumBlocksTo extends the
 * running block sums lazily, and lineOffset and lineAtOffset add single line counts within one
 * block of 512 lines. Each question first counts everything if nothing is counted yet.
 */
#include "editor/char_offsets.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"

#include <algorithm>

namespace yb {

namespace {

// Counts the characters of one line fed in pieces (a double-byte character
// may be split between two).
struct LineCounter {
    // Characters seen so far; a lead byte counts for its whole character.
    int64_t count = 0;
    // Set after a lead-byte value, so the next byte is skipped even when it arrives in the next
    // piece.
    bool pendingLead = false;

    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (pendingLead) { // the second byte of the character counted
                pendingLead = false;
                continue;
            }
            ++count;
            pendingLead = sjis::isLeadValue(static_cast<unsigned char>(c));
        }
    }
};

} // namespace

int64_t charactersIn(std::string_view line)
{
    LineCounter counter;
    counter.feed(line);
    return counter.count;
}

void CharOffsets::reset()
{
    counted_ = false;
    counts_.clear();
    // shrink_to_fit also gives the memory back, not only the entries.
    counts_.shrink_to_fit();
    blockStart_.clear();
    validBlocks_ = 0;
    total_ = 0;
}

void CharOffsets::countAll()
{
    counts_.clear();
    // One entry per line, so the buffer's line count sets the reserve.
    counts_.reserve(static_cast<size_t>(buf_.lineCount()));
    LineCounter line;
    bool afterCr = false;
    buf_.snapshot(0, buf_.length()).forEachRun([&](std::string_view run) {
        size_t from = 0; // the start of the line's bytes in this run
        for (size_t i = 0; i < run.size(); ++i) {
            const char c = run[i];
            // A CR may end one run and its LF begin the next, so afterCr outlives the run; such an
            // LF only moves the line start past itself.
            if (afterCr) {
                afterCr = false;
                if (c == '\n') { // the LF of a CR LF
                    from = i + 1;
                    continue;
                }
            }
            if (c != '\r' && c != '\n')
                continue;
            // The bytes before the line end, plus one for the line end itself; e.g. "ab\r\nc"
            // gives counts 3 and 1, and a total of 4.
            line.feed(run.substr(from, i - from));
            counts_.push_back(line.count + 1);
            line = {};
            afterCr = c == '\r';
            from = i + 1;
        }
        // The rest of the run belongs to a line that continues into the next run.
        line.feed(run.substr(from));
    });
    // The last line has no line end, so it gets no +1; an empty text gives one count of 0.
    counts_.push_back(line.count);
    total_ = 0;
    for (const int64_t n : counts_)
        total_ += n;
    blockStart_.clear();
    validBlocks_ = 0;
    counted_ = true;
}

int64_t CharOffsets::countLine(int64_t line) const
{
    const int64_t start = buf_.lineStart(line);
    LineCounter counter;
    buf_.snapshot(start, buf_.lineEnd(line) - start).forEachRun([&](std::string_view run) { counter.feed(run); });
    // Every line but the last carries one unit for its line end.
    return counter.count + (hasLineEnd(line) ? 1 : 0);
}

bool CharOffsets::hasLineEnd(int64_t line) const { return line + 1 < buf_.lineCount(); }

CharOffsets::LinesChange CharOffsets::edited(const DocumentChange& c)
{
    LinesChange change;
    change.firstLine = c.firstLine;
    // While nothing is counted yet, the change reports zeros and the whole count is left for
    // later.
    if (!counted_)
        return change;
    const auto first = static_cast<size_t>(c.firstLine);
    const auto oldEnd = static_cast<size_t>(c.lastLine) + 1;
    const int64_t newLast = c.lastLine + c.lineDelta;
    for (size_t i = first; i < oldEnd; ++i)
        change.oldCount += counts_[i];
    std::vector<int64_t> fresh;
    fresh.reserve(static_cast<size_t>(newLast - c.firstLine + 1));
    for (int64_t line = c.firstLine; line <= newLast; ++line) {
        fresh.push_back(countLine(line));
        change.newCount += fresh.back();
    }
    // Replace the counts in place where the number of lines stayed.
    const size_t common = std::min(fresh.size(), oldEnd - first);
    std::copy_n(fresh.begin(), common, counts_.begin() + static_cast<ptrdiff_t>(first));
    // With more new lines than old, the extra counts are inserted after the shared ones; with
    // fewer, the surplus old entries are erased.
    if (fresh.size() > common)
        counts_.insert(counts_.begin() + static_cast<ptrdiff_t>(first + common), fresh.begin() + static_cast<ptrdiff_t>(common),
                       fresh.end());
    else
        counts_.erase(counts_.begin() + static_cast<ptrdiff_t>(first + common), counts_.begin() + static_cast<ptrdiff_t>(oldEnd));
    total_ += change.newCount - change.oldCount;
    // Block starts up to the edited line's block stay right.
    validBlocks_ = std::min(validBlocks_, first / kBlockLines + 1);
    return change;
}

int64_t CharOffsets::total()
{
    if (!counted_)
        countAll();
    return total_;
}

void CharOffsets::sumBlocksTo(size_t block)
{
    // Ceiling division; blockStart_ holds one entry more than there are blocks, the last being the
    // total; e.g. 1200 lines give 3 blocks and 4 entries.
    const size_t blocks = (counts_.size() + kBlockLines - 1) / kBlockLines;
    blockStart_.resize(blocks + 1);
    if (validBlocks_ == 0) {
        blockStart_[0] = 0;
        validBlocks_ = 1;
    }
    block = std::min(block, blocks);
    // Each pass adds the counts of block k to its start to get the start of block k+1, going up to
    // entry `block`.
    while (validBlocks_ <= block) {
        const size_t k = validBlocks_ - 1;
        const size_t from = k * kBlockLines;
        const size_t to = std::min(counts_.size(), from + kBlockLines);
        int64_t sum = blockStart_[k];
        for (size_t i = from; i < to; ++i)
            sum += counts_[i];
        blockStart_[k + 1] = sum;
        ++validBlocks_;
    }
}

int64_t CharOffsets::lineOffset(int64_t line)
{
    if (!counted_)
        countAll();
    // line is clamped to 0..line count; the count itself gives the total, so the end of the text
    // has an offset too.
    const auto l = static_cast<size_t>(std::clamp<int64_t>(line, 0, static_cast<int64_t>(counts_.size())));
    const size_t block = l / kBlockLines;
    sumBlocksTo(block);
    int64_t offset = blockStart_[block];
    for (size_t i = block * kBlockLines; i < l; ++i)
        offset += counts_[i];
    return offset;
}

int64_t CharOffsets::lineCharacters(int64_t line)
{
    if (!counted_)
        countAll();
    // A line out of range has 0 characters; otherwise the line end is taken off the stored count.
    if (line < 0 || line >= static_cast<int64_t>(counts_.size()))
        return 0;
    return counts_[static_cast<size_t>(line)] - (hasLineEnd(line) ? 1 : 0);
}

int64_t CharOffsets::lineAtOffset(int64_t offset)
{
    if (!counted_)
        countAll();
    offset = std::clamp<int64_t>(offset, 0, total_);
    const size_t blocks = (counts_.size() + kBlockLines - 1) / kBlockLines;
    // Sum blocks only as far as the offset reaches.
    sumBlocksTo(0);
    // Stops once a block start passes the offset, so a question near the top sums only the first
    // blocks.
    while (validBlocks_ <= blocks && blockStart_[validBlocks_ - 1] <= offset)
        sumBlocksTo(validBlocks_);
    const auto known = blockStart_.begin() + static_cast<ptrdiff_t>(validBlocks_);
    // The last known block start not past the offset marks the block to walk.
    const size_t block = static_cast<size_t>(std::upper_bound(blockStart_.begin(), known, offset) - blockStart_.begin()) - 1;
    int64_t at = blockStart_[block];
    const size_t end = std::min(counts_.size(), (block + 1) * kBlockLines);
    for (size_t i = block * kBlockLines; i < end; ++i) {
        if (at + counts_[i] > offset)
            return static_cast<int64_t>(i);
        at += counts_[i];
    }
    // Reached when offset is the total: the end of the text belongs to the last line.
    return static_cast<int64_t>(counts_.size()) - 1;
}

} // namespace yb
