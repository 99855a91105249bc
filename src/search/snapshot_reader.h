// Reads any range of a text snapshot (core/text_snapshot.h) and tells the
// line of a position in it: the windows the bulk search reads the document
// in, the line of each hit, and a line's text when a row of the result list
// is drawn. The snapshot shares the document's blocks, so the bytes stay as
// they were when it was taken, whatever is edited later. The piece holding
// a position is found by a binary search over where each piece begins (or
// at once for rising positions); lines come from the line ends each block
// lists, counted up once per piece. Plain C++, no Qt.
#pragma once

#include "core/text_block.h"
#include "core/text_snapshot.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class SnapshotReader {
public:
    SnapshotReader() = default;
    explicit SnapshotReader(TextSnapshot text);

    int64_t size() const { return text_.size(); }

    // Puts bytes [pos, pos + len) into out (clipped to the text), replacing
    // what it held; out's room is kept for the next read.
    void read(int64_t pos, int64_t len, std::string& out) const;

    // The bytes from pos up to the first CR or LF, or to the end of the
    // text; at most maxBytes of them.
    std::string lineFrom(int64_t pos, size_t maxBytes) const;

    // The line holding pos (0 <= pos < size()), the text's line ends being
    // CR LF, a lone CR or a lone LF; a position between CR and LF belongs to
    // the line the CR ends.
    struct Line {
        int64_t number;     // 0-based
        int64_t start;      // its first position
        int64_t sameUntil;  // every position before this one is on it too
    };
    // Where the previous look-up ended, so that rising positions find their
    // piece and line end by stepping forward instead of searching.
    struct Cursor {
        size_t piece = 0;
        size_t end = 0;  // index in the piece's line ends
    };
    Line lineAt(int64_t pos, Cursor& cursor) const;

    // Bytes held for the lists of pieces and of their lines; the pieces'
    // bytes are the document's own until it changes them.
    size_t memoryBytes() const;

private:
    struct PieceLines {
        int64_t start;        // the piece's first position
        int64_t linesBefore;  // line ends in front of it
        int64_t lineStart;    // first position of the line it begins in
        int32_t scanned;      // its line ends in scannedEnds_, or -1: its block's list
    };

    // Calls fn(std::string_view run) for the runs of bytes from pos on,
    // until fn returns false or the text ends.
    template <class Fn>
    void forEachRunFrom(int64_t pos, Fn&& fn) const;
    std::string_view run(size_t piece) const;
    size_t pieceOf(int64_t pos, size_t hint) const;

    TextSnapshot text_;
    std::vector<PieceLines> pieces_;
    // Line ends (offsets of their last bytes) of the runs that are not
    // whole blocks: a snapshot's own bytes.
    std::vector<std::vector<uint32_t>> scannedEnds_;
};

} // namespace yb
