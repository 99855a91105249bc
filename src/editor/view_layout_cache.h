// Layouts of recently drawn lines (or parts of very long lines), found by
// their bytes, so that edits elsewhere and line numbers moving up or down
// invalidate nothing.
#pragma once

#include "editor/line_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace yb {

class LineLayoutCache {
public:
    // The layout for these bytes, built with `style` if it is not cached;
    // *built tells which. Once there are more layouts than the capacity the
    // least recently used half goes; layouts handed out stay alive with
    // their holders.
    std::shared_ptr<const LineLayout> get(std::string bytes, const LineStyle& style, bool* built = nullptr);

    // Room for `pieces` layouts in use at once (the rows on the screen, the
    // parts of a very long line).
    void reserve(size_t pieces) { capacity_ = std::max(capacity_, kMinimum + 4 * pieces); }
    size_t size() const { return map_.size(); }
    void clear() { map_.clear(); }

private:
    static constexpr size_t kMinimum = 256;

    struct Entry {
        std::shared_ptr<const LineLayout> layout;
        uint64_t used = 0;
    };
    void trim();

    std::unordered_map<std::string, Entry> map_;
    uint64_t clock_ = 0;
    size_t capacity_ = kMinimum;
};

} // namespace yb
