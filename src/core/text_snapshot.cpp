/*
 * Builds shared snapshots from lists of pieces and reads their bytes back. toString, the
 * comparisons and output all go through the runs of forEachRun, or through the own copy of an
 * unshared snapshot, so a file block's bytes are read only as each piece's view is asked for.
 */
#include "core/text_snapshot.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace yb {

TextSnapshot::TextSnapshot(std::vector<Piece> pieces)
{
    for (const Piece& p : pieces)
        size_ += p.length;
    // An empty list leaves pieces_ null, so the snapshot counts as unshared and empty.
    if (!pieces.empty())
        pieces_ = std::make_shared<const std::vector<Piece>>(std::move(pieces));
}

const std::vector<TextSnapshot::Piece>& TextSnapshot::pieces() const
{
    // A static empty list lets an unshared snapshot still return a reference.
    static const std::vector<Piece> none;
    return pieces_ ? *pieces_ : none;
}

std::string TextSnapshot::toString() const
{
    if (!pieces_)
        return own_;
    std::string out;
    out.reserve(static_cast<size_t>(size_));
    forEachRun([&](std::string_view run) { out.append(run); });
    return out;
}

bool TextSnapshot::hasLineEnd() const
{
    if (!pieces_)
        return own_.find_first_of("\r\n") != std::string::npos;
    for (const Piece& p : *pieces_) {
        // A whole block lists its line ends; a block without one holds no CR
        // or LF at all (a CR at its end would be a lone CR, which is listed).
        if (p.wholeBlock() ? p.block->hasLineEndByte() : p.view().find_first_of("\r\n") != std::string_view::npos)
            return true;
    }
    return false;
}

bool operator==(const TextSnapshot& a, std::string_view b)
{
    // Checking sizes first keeps every memcmp below within b.
    if (a.size() != static_cast<int64_t>(b.size()))
        return false;
    size_t at = 0;
    bool same = true;
    // A mismatch only clears same, because forEachRun has no way to stop early.
    a.forEachRun([&](std::string_view run) {
        same = same && std::memcmp(run.data(), b.data() + at, run.size()) == 0;
        at += run.size();
    });
    return same;
}

bool operator==(const TextSnapshot& a, const TextSnapshot& b)
{
    if (a.size() != b.size())
        return false;
    if (!b.isShared())
        return a == b.ownBytes();
    if (!a.isShared())
        return b == a.ownBytes();
    // Both shared: walk the two lists of runs side by side.
    const auto& pa = a.pieces();
    const auto& pb = b.pieces();
    size_t i = 0, j = 0, offA = 0, offB = 0;
    // Equal sizes and non-empty pieces make both lists end together. For example, with lengths 3+2
    // against 5, the first pass compares 3 bytes and moves i on, then the next compares 2 and
    // moves both.
    while (i < pa.size() && j < pb.size()) {
        const std::string_view x = pa[i].view().substr(offA);
        const std::string_view y = pb[j].view().substr(offB);
        const size_t n = std::min(x.size(), y.size());
        if (std::memcmp(x.data(), y.data(), n) != 0)
            return false;
        offA += n;
        offB += n;
        if (offA == pa[i].length) {
            ++i;
            offA = 0;
        }
        if (offB == pb[j].length) {
            ++j;
            offB = 0;
        }
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const TextSnapshot& s)
{
    s.forEachRun([&](std::string_view run) { out.write(run.data(), static_cast<std::streamsize>(run.size())); });
    return out;
}

} // namespace yb
