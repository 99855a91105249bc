#include "editor/view_layout_cache.h"

#include <algorithm>
#include <vector>

namespace yb {

std::shared_ptr<const LineLayout> LineLayoutCache::get(std::string bytes, const LineStyle& style, bool* built)
{
    auto it = map_.find(bytes);
    if (it != map_.end()) {
        it->second.used = ++clock_;
        if (built)
            *built = false;
        return it->second.layout;
    }
    auto layout = std::make_shared<const LineLayout>(bytes, style);
    map_.emplace(std::move(bytes), Entry{layout, ++clock_});
    if (built)
        *built = true;
    trim();
    return layout;
}

void LineLayoutCache::trim()
{
    if (map_.size() <= capacity_)
        return;
    // Keep the capacity / 2 most recently used ones.
    std::vector<uint64_t> stamps;
    stamps.reserve(map_.size());
    for (const auto& [key, entry] : map_)
        stamps.push_back(entry.used);
    const auto cut = stamps.begin() + static_cast<ptrdiff_t>(map_.size() - capacity_ / 2);
    std::nth_element(stamps.begin(), cut, stamps.end());
    const uint64_t keepFrom = *cut;
    std::erase_if(map_, [keepFrom](const auto& kv) { return kv.second.used < keepFrom; });
}

} // namespace yb
