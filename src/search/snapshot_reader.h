// Reads any range of a text snapshot (core/text_snapshot.h): the windows the
// bulk search reads the document in, and a line's text when a row of the
// result list is drawn. The snapshot shares the document's blocks, so the
// bytes stay as they were when it was taken, whatever is edited later. The
// piece holding a position is found by a binary search over where each
// piece begins. Plain C++, no Qt.
#pragma once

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

    // Bytes held for the list of pieces and their starts; the pieces' bytes
    // are the document's own until it changes them.
    size_t memoryBytes() const;

private:
    // Calls fn(std::string_view run) for the runs of bytes from pos on,
    // until fn returns false or the text ends.
    template <class Fn>
    void forEachRunFrom(int64_t pos, Fn&& fn) const;

    TextSnapshot text_;
    std::vector<int64_t> starts_;  // where each piece of a shared snapshot begins
};

} // namespace yb
