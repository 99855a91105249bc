/*
 * Caches laid-out lines keyed by their bytes and Tab origin, each entry stamped from a counter
 * that grows on every lookup. get either returns the cached layout or builds one and then calls
 * trim. trim keeps only the newest entries that fit in half of both the count limit and the byte
 * limit.
 */
#include "editor/view_layout_cache.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

namespace yb {

// The style is not part of the key, so a hit returns the cached layout whatever style is passed
// now.
std::shared_ptr<const LineLayout> LineLayoutCache::get(std::string bytes, const LineStyle& style, bool* built,
                                                       qreal tabOrigin)
{
    Key key{std::move(bytes), tabOrigin};
    auto it = map_.find(key);
    if (it != map_.end()) {
        it->second.used = ++clock_;
        if (built)
            *built = false;
        return it->second.layout;
    }
    auto layout = std::make_shared<const LineLayout>(key.bytes, style, -1, QString(), tabOrigin);
    // Only the key bytes are counted, not the size of the layout built from them.
    bytes_ += key.bytes.size();
    map_.emplace(std::move(key), Entry{layout, ++clock_});
    if (built)
        *built = true;
    trim();
    return layout;
}

void LineLayoutCache::trim()
{
    if (map_.size() <= capacity_ && bytes_ <= byteCapacity_)
        return;
    // Keep the most recently used, up to half the capacity of each kind.
    std::vector<std::pair<uint64_t, size_t>> stamps; // used, bytes
    stamps.reserve(map_.size());
    for (const auto& [key, entry] : map_)
        stamps.emplace_back(entry.used, key.bytes.size());
    // Newest first, since every stamp is unique and larger for later use.
    std::sort(stamps.begin(), stamps.end(), std::greater<>());
    size_t count = 0;
    size_t bytes = 0;
    uint64_t keepFrom = UINT64_MAX;
    for (const auto& [used, size] : stamps) {
        // Entries are kept while they fit in half of each limit, but the newest is kept even if it
        // alone is larger. For example, a capacity of 256 keeps at most 128 entries.
        if (count + 1 > capacity_ / 2 || (count > 0 && bytes + size > byteCapacity_ / 2))
            break;
        ++count;
        bytes += size;
        keepFrom = used;
    }
    // The stamps are unique, so exactly the counted entries have stamps of at least keepFrom.
    std::erase_if(map_, [keepFrom](const auto& kv) { return kv.second.used < keepFrom; });
    bytes_ = bytes;
}

} // namespace yb
