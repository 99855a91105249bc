// One block of a document's bytes, as the text buffer stores it and as
// snapshots of the text share it. Plain C++, no Qt.
//
// A block that more than one owner holds (the buffer, a snapshot in the undo
// journal or on the clipboard) is never changed: the buffer copies it before
// it edits. So a snapshot keeps exactly the bytes it was taken of, and
// handing blocks from one owner to another costs no copy of their bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

namespace yb {

struct TextBlock {
    // Offsets in a block fit 16 bits: a buffer keeps its blocks under 65536 bytes.
    using Offset = uint16_t;

    char* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
    // Offset of the last byte of each line end: the LF of CR LF, a lone LF,
    // a lone CR. No block ends between the CR and the LF of a CR LF.
    std::vector<Offset> ends;

    TextBlock() = default;
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;
    ~TextBlock() { std::free(data); }

    std::string_view view() const { return {data, size}; }
    char front() const { return data[0]; }
    char back() const { return data[size - 1]; }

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
