// One block of a document's bytes, as the text buffer stores it and as
// snapshots of the text share it. Plain C++, no Qt.
//
// A block that more than one owner holds (the buffer, a snapshot in the undo
// journal or on the clipboard) is never changed: the buffer copies it before
// it edits. So a snapshot keeps exactly the bytes it was taken of, and
// handing blocks from one owner to another costs no copy of their bytes.
//
// A block of an opened file (see file_blocks.h) holds no bytes of its own
// until something reads them: it names a range of the file, its bytes are
// read when asked for (view()) and may be dropped again, and it is never
// changed (an edit replaces it by blocks in memory). Its line ends are
// counted once, by whoever reads it first (the background count or a read
// for the screen), and kept by the file (FileBlocks), which makes its blocks
// only when something asks for them. Unlike other blocks, a file block may end on the CR of a
// CR LF when the next block of the file starts with the LF; that CR is then
// no line end of its own (the LF in the next block is). The buffer keeps such
// a block followed by its successor in the file, or replaces it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

namespace yb {

class FileBlocks;

struct TextBlock {
    // Offsets in a block fit 16 bits: a buffer keeps its blocks under 65536 bytes.
    using Offset = uint16_t;

    // Null for a file block whose bytes are not read (or were dropped).
    char* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
    // Offset of the last byte of each line end: the LF of CR LF, a lone LF,
    // a lone CR. No block in memory ends between the CR and the LF of a CR LF.
    std::vector<Offset> ends;

    // ---- blocks of an opened file --------------------------------------------
    // The file whose bytes [origin, origin + size) this block stands for;
    // null for a block in memory.
    FileBlocks* file = nullptr;
    int64_t origin = 0;
    // The file's list of blocks whose bytes are read, most recently used first.
    TextBlock* newer = nullptr;
    TextBlock* older = nullptr;

    TextBlock() = default;
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    ~TextBlock() { std::free(data); }

    bool isFromFile() const { return file != nullptr; }
    // The block's bytes; a file block reads them first when it has none.
    // Throws SourceChangedError (file_blocks.h) when the file changed.
    std::string_view view() const;
    char front() const { return view()[0]; }
    char back() const { return view()[size - 1]; }

    // Line ends of a file block once counted (-1 before), and whether it ends
    // on the CR of a split CR LF (known once counted).
    int32_t countedEnds() const;
    bool endsOnSplitCr() const;
    // The number of line ends the buffer counts for this block; -1 for a
    // file block not counted yet.
    int64_t lineEnds() const { return file ? countedEnds() : static_cast<int64_t>(ends.size()); }
    // Whether a CR or an LF is among the bytes (read when not known).
    bool hasLineEndByte() const;

    void reserve(uint32_t wanted)
    {
        if (wanted <= capacity)
            return;
        uint32_t grown = std::max<uint32_t>({wanted, capacity + capacity / 2, 32});
        char* p = static_cast<char*>(std::realloc(data, grown));
        if (!p)
            throw std::bad_alloc();
        data = p;
        capacity = grown;
    }
};

} // namespace yb
