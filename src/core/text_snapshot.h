// An immutable run of document bytes that is shared instead of copied: what
// a selection held at the moment it was taken, for the clipboard and the
// undo journal. Plain C++, no Qt.
//
// A snapshot of a buffer's range holds the buffer's blocks themselves (see
// text_block.h); the buffer copies a block before it changes one that a
// snapshot also holds, so later edits never reach a snapshot. Taking one
// costs time and memory in proportion to the blocks it spans, not to its
// bytes, and inserting it into a buffer puts the same blocks back. Short
// runs (and snapshots made from a string) keep a copy of their own bytes.
//
// A snapshot may hold blocks of a file read lazily (file_blocks.h): their
// bytes are read when the snapshot's are asked for, and reading them throws
// SourceChangedError when that file changed since it was opened.
//
// Copies of a snapshot share it. Not for use from several threads at once.
#pragma once

#include "core/text_block.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class TextSnapshot {
public:
    // Bytes [offset, offset + length) of a shared block.
    struct Piece {
        std::shared_ptr<const TextBlock> block;
        uint32_t offset = 0;
        uint32_t length = 0;

        // The bytes; a file block's are read when not held (see text_block.h).
        std::string_view view() const { return block->view().substr(offset, length); }
        bool wholeBlock() const { return offset == 0 && length == block->size; }
    };

    TextSnapshot() = default;
    explicit TextSnapshot(std::string_view bytes) : own_(bytes), size_(static_cast<int64_t>(bytes.size())) {}
    explicit TextSnapshot(std::string&& bytes) : own_(std::move(bytes)), size_(static_cast<int64_t>(own_.size())) {}
    // Pieces of blocks, in order; none of them empty.
    explicit TextSnapshot(std::vector<Piece> pieces);

    int64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Whether the bytes are pieces of shared blocks rather than a copy.
    bool isShared() const { return pieces_ != nullptr; }
    // The pieces of a shared snapshot (empty for a copy).
    const std::vector<Piece>& pieces() const;
    // The bytes of a snapshot that is not shared.
    std::string_view ownBytes() const { return own_; }

    // Calls fn(std::string_view) for each run of the bytes, in order.
    template <class Fn>
    void forEachRun(Fn&& fn) const
    {
        if (!pieces_) {
            if (!own_.empty())
                fn(std::string_view(own_));
            return;
        }
        for (const Piece& p : *pieces_)
            fn(p.view());
    }

    std::string toString() const;
    // True when a CR or an LF is among the bytes.
    bool hasLineEnd() const;

private:
    std::string own_;
    std::shared_ptr<const std::vector<Piece>> pieces_;
    int64_t size_ = 0;
};

bool operator==(const TextSnapshot& a, std::string_view b);
bool operator==(const TextSnapshot& a, const TextSnapshot& b);
// The bytes as they are, for diagnostics.
std::ostream& operator<<(std::ostream& out, const TextSnapshot& s);

} // namespace yb
