// Layouts of recently drawn lines (or parts of very long lines), found by
// their bytes, so that edits elsewhere and line numbers moving up or down
// invalidate nothing.
#pragma once

#include "editor/line_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace yb {

class LineLayoutCache {
public:
    // The layout for these bytes, built with `style` if it is not cached;
    // *built tells which. Once there are more layouts than the capacity, or
    // they hold more bytes than the byte capacity (layouts of the parts of a
    // very long line are large), the least recently used go until half of
    // each is left; layouts handed out stay alive with their holders.
    // `tabOrigin` as LineLayout takes it; a piece without a Tab is the same
    // wherever it starts and is best asked for with 0.
    std::shared_ptr<const LineLayout> get(std::string bytes, const LineStyle& style, bool* built = nullptr,
                                          qreal tabOrigin = 0);

    // Room for `pieces` layouts in use at once (the rows on the screen, the
    // parts of a very long line).
    void reserve(size_t pieces)
    {
        capacity_ = std::max(capacity_, kMinimum + 4 * pieces);
        byteCapacity_ = std::max(byteCapacity_, 4 * pieces * kPartMaxBytes);
    }
    size_t size() const { return map_.size(); }
    size_t bytes() const { return bytes_; }
    void clear()
    {
        map_.clear();
        bytes_ = 0;
    }

private:
    static constexpr size_t kMinimum = 256;
    static constexpr size_t kMinimumBytes = 1u << 20;

    struct Key {
        std::string bytes;
        qreal tabOrigin;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            return std::hash<std::string>()(k.bytes) ^ (std::hash<qreal>()(k.tabOrigin) << 1);
        }
    };
    struct Entry {
        std::shared_ptr<const LineLayout> layout;
        uint64_t used = 0;
    };
    void trim();

    std::unordered_map<Key, Entry, KeyHash> map_;
    uint64_t clock_ = 0;
    size_t capacity_ = kMinimum;
    size_t bytes_ = 0; // of the keys
    size_t byteCapacity_ = kMinimumBytes;
};

} // namespace yb
