// Every occurrence of a text in the whole document, for the bulk search:
// found front to back without overlapping, never from a trail byte, with or
// without letter case (through the upper-case conversion that keeps byte
// lengths, so offsets stay editor positions). For each hit it keeps the
// position, the line that holds its start and that line's text as it is
// now, each line's text once however many hits it holds. Plain C++, no Qt.
//
// The document is read window by window, never copied whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class TextBuffer;

class BulkHits {
public:
    size_t size() const { return positions_.size(); }
    bool empty() const { return positions_.empty(); }

    int64_t position(size_t hit) const { return positions_[hit]; }
    // 0-based line of the hit's first byte.
    int64_t line(size_t hit) const { return lines_[lineOf_[hit]].number; }
    // That line's text at the time of the search, without its line end.
    std::string_view lineText(size_t hit) const;

    // Number of distinct lines holding hits.
    size_t lineCount() const { return lines_.size(); }
    // Bytes held for the hits and their lines.
    size_t memoryBytes() const;

    // Adds a hit on the line added last.
    void addHit(int64_t position);
    // Adds a line; the next hits belong to it.
    void addLine(int64_t number, std::string_view text);
    int64_t lastLineNumber() const { return lines_.empty() ? -1 : lines_.back().number; }

private:
    struct Line {
        int64_t number;
        uint64_t length;
        uint32_t chunk;
        uint32_t offset;
    };

    std::vector<int64_t> positions_;
    std::vector<uint32_t> lineOf_;
    std::vector<Line> lines_;
    // Line texts, packed into chunks so that growing never copies them all.
    std::vector<std::string> chunks_;
};

// All non-overlapping occurrences of key in the buffer, front to back; with
// matchCase false both sides are compared upper-cased. An empty key finds
// nothing. `progress`, when given, hears the position searched up to after
// each window. windowBytes: how much of the document is read at a time
// (tests use tiny windows to exercise matches and lines across their joins).
BulkHits findAllOccurrences(const TextBuffer& text, std::string_view key, bool matchCase,
                            const std::function<void(int64_t reached)>& progress = {},
                            size_t windowBytes = size_t(1) << 20);

} // namespace yb
