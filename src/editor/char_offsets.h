// Character offsets of a document's lines, as screen readers count the text:
// every character (one or two Shift-JIS bytes, or a placeholder for bytes
// that do not decode) is one unit, every line end (CR LF, a lone CR or a
// lone LF) is one. Plain C++, no Qt.
//
// The count of each line is kept, and the offset of a line's start is the
// sum of the counts before it, summed in blocks of lines as far as asked
// for; an edit recounts only the lines it replaced and the block sums from
// its line on. Nothing is counted until the first question, so a view that
// nobody reads costs nothing. Within a line, characters step as the view
// steps them: a lead-byte value takes the byte after it unless that byte
// ends the line.
#pragma once

#include "core/document.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace yb {

class TextBuffer;

// Characters of a line's bytes (without its line end).
int64_t charactersIn(std::string_view line);

class CharOffsets {
public:
    explicit CharOffsets(const TextBuffer& buffer) : buf_(buffer) {}

    // The text was replaced as a whole: everything is counted anew when asked.
    void reset();

    // What an edit did to the counts of the lines it replaced.
    struct LinesChange {
        int64_t firstLine = 0;
        int64_t oldCount = 0; // characters of the old lines, their line ends included
        int64_t newCount = 0; // the same for the lines that replaced them
    };
    // Follows an edit (the buffer has changed already). Before the first
    // question it only notes that nothing is counted yet.
    LinesChange edited(const DocumentChange& change);
    bool counted() const { return counted_; }

    int64_t total();
    // Offset of the first character of `line`, and its characters without
    // and with its line end.
    int64_t lineOffset(int64_t line);
    int64_t lineCharacters(int64_t line);       // without the line end
    bool hasLineEnd(int64_t line) const;
    // The line holding character `offset` (a line end belongs to its
    // line); the last line for the offset of the end of the text.
    int64_t lineAtOffset(int64_t offset);

private:
    static constexpr size_t kBlockLines = 512;
    void countAll();
    int64_t countLine(int64_t line) const; // line end included
    void sumBlocksTo(size_t block);

    const TextBuffer& buf_;
    bool counted_ = false;
    std::vector<int64_t> counts_;     // per line, its line end included
    std::vector<int64_t> blockStart_; // characters before each block of kBlockLines lines
    size_t validBlocks_ = 0;          // blockStart_[0 .. validBlocks_) are up to date
    int64_t total_ = 0;
};

} // namespace yb
