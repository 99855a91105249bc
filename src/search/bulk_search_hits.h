// Every occurrence of a text in the whole document, for the bulk search:
// found front to back without overlapping, never from a trail byte, with or
// without letter case (as through the upper-case conversion that keeps byte
// lengths, so offsets stay editor positions). For each hit it keeps the
// position and the line that holds its start (each line's number and start
// once, however many hits it holds); the line's text is made from a
// snapshot of the document taken at the search, when it is asked for, so it
// is the text as it was then. Plain C++, no Qt.
//
// The document is read window by window, never copied whole; the snapshot
// shares the document's blocks, and later edits copy only the blocks they
// change.
#pragma once

#include "search/snapshot_reader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class TextBuffer;

class BulkHits {
public:
    BulkHits() = default;
    // Hits in `text`, the document as it was searched.
    explicit BulkHits(TextSnapshot text) : text_(std::move(text)) {}

    size_t size() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }

    int64_t position(size_t hit) const { return positions_[hit]; }
    // 0-based line of the hit's first byte.
    int64_t line(size_t hit) const { return lines_[lineOf_[hit]].number; }
    // That line's text at the time of the search, without its line end; at
    // most maxBytes of it (a row shows only what fits).
    std::string lineText(size_t hit, size_t maxBytes = std::string::npos) const;

    // Number of distinct lines holding hits.
    size_t lineCount() const { return lines_.size(); }
    // Bytes held for the hits, their lines and the snapshot's list of pieces.
    size_t memoryBytes() const;

    // The document as it was searched.
    const SnapshotReader& text() const { return text_; }

    // Adds a hit on the line added last.
    void addHit(int64_t position);
    // Adds a line by its number and first position; the next hits belong to it.
    void addLine(int64_t number, int64_t start);
    int64_t lastLineNumber() const { return lines_.empty() ? -1 : lines_.back().number; }

private:
    struct Line {
        int64_t number;
        int64_t start;
    };

    std::vector<int64_t> positions_;
    std::vector<uint32_t> lineOf_;
    std::vector<Line> lines_;
    SnapshotReader text_;
};

// All non-overlapping occurrences of key in the buffer, front to back; with
// matchCase false both sides are compared as if upper-cased with
// sjis::toUpperKeepLength (see sjis::OccurrenceFinder). An empty key finds
// nothing. `progress`, when given, hears the position searched up to after
// each window. windowBytes: how much of the document is read at a time
// (tests use tiny windows to exercise matches and lines across their joins);
// a window that stays in the processor's cache while it is searched is
// faster than a larger one.
BulkHits findAllOccurrences(const TextBuffer& text, std::string_view key, bool matchCase,
                            const std::function<void(int64_t reached)>& progress = {},
                            size_t windowBytes = size_t(1) << 16);

} // namespace yb
