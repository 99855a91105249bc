#include "search/snapshot_reader.h"

#include <algorithm>
#include <cstring>

namespace yb {

SnapshotReader::SnapshotReader(TextSnapshot text) : text_(std::move(text))
{
    const auto& pieces = text_.pieces();
    starts_.reserve(pieces.size());
    int64_t at = 0;
    for (const TextSnapshot::Piece& p : pieces) {
        starts_.push_back(at);
        at += p.length;
    }
}

template <class Fn>
void SnapshotReader::forEachRunFrom(int64_t pos, Fn&& fn) const
{
    if (pos < 0 || pos >= text_.size())
        return;
    if (!text_.isShared()) {
        fn(text_.ownBytes().substr(static_cast<size_t>(pos)));
        return;
    }
    const auto& pieces = text_.pieces();
    auto k = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin() - 1);
    auto offset = static_cast<size_t>(pos - starts_[k]);
    for (; k < pieces.size(); ++k, offset = 0)
        if (!fn(pieces[k].view().substr(offset)))
            return;
}

void SnapshotReader::read(int64_t pos, int64_t len, std::string& out) const
{
    out.clear();
    pos = std::clamp<int64_t>(pos, 0, text_.size());
    const auto want = static_cast<size_t>(std::clamp<int64_t>(len, 0, text_.size() - pos));
    out.reserve(want);
    forEachRunFrom(pos, [&](std::string_view run) {
        out.append(run.data(), std::min(run.size(), want - out.size()));
        return out.size() < want;
    });
}

std::string SnapshotReader::lineFrom(int64_t pos, size_t maxBytes) const
{
    std::string out;
    forEachRunFrom(pos, [&](std::string_view run) {
        const size_t room = std::min(run.size(), maxBytes - out.size());
        const void* lf = std::memchr(run.data(), '\n', room);
        const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - run.data()) : room;
        const void* cr = std::memchr(run.data(), '\r', lfAt);
        const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - run.data()) : lfAt;
        out.append(run.data(), end);
        return end == run.size() && out.size() < maxBytes;
    });
    return out;
}

size_t SnapshotReader::memoryBytes() const
{
    return starts_.capacity() * sizeof(int64_t) + text_.pieces().capacity() * sizeof(TextSnapshot::Piece);
}

} // namespace yb
