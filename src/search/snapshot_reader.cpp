/*
 * Builds, once per snapshot, a table of where each piece begins, how many line ends lie before it
 * and where its first line begins; whole blocks lend their own list of line ends, and other runs
 * are scanned here. read and lineFrom walk the runs from a position, and lineAt reuses the
 * caller's Cursor while positions rise.
 */
#include "search/snapshot_reader.h"

#include <algorithm>
#include <cstring>

namespace yb {

SnapshotReader::SnapshotReader(TextSnapshot text) : text_(std::move(text))
{
    const size_t count = text_.isShared() ? text_.pieces().size() : (text_.empty() ? 0 : 1);
    pieces_.reserve(count);
    int64_t at = 0, lines = 0, lineStart = 0;
    for (size_t k = 0; k < count; ++k) {
        const std::string_view bytes = run(k);
        PieceLines piece{at, lines, lineStart, -1};
        size_t ends = 0;
        int64_t lastEnd = -1;
        if (text_.isShared() && text_.pieces()[k].wholeBlock()) {
            // A block lists its line ends, and no block ends between the
            // CR and the LF of a CR LF.
            const auto& listed = text_.pieces()[k].block->ends;
            ends = listed.size();
            lastEnd = ends ? listed.back() : -1;
        } else {
            const bool lfNext = k + 1 < count && !run(k + 1).empty() && run(k + 1).front() == '\n';
            std::vector<uint32_t> found;
            for (size_t q = 0; q < bytes.size(); ++q) {
                // A CR followed by LF is not a line end, the LF is, even when the LF begins the
                // next run: a\r\nb yields the one end 2, and a\rb yields the end 1.
                const bool crBeforeLf = q + 1 < bytes.size() ? bytes[q + 1] == '\n' : lfNext;
                if (bytes[q] == '\n' || (bytes[q] == '\r' && !crBeforeLf))
                    found.push_back(static_cast<uint32_t>(q));
            }
            ends = found.size();
            lastEnd = ends ? found.back() : -1;
            piece.scanned = static_cast<int32_t>(scannedEnds_.size());
            scannedEnds_.push_back(std::move(found));
        }
        pieces_.push_back(piece);
        lines += static_cast<int64_t>(ends);
        // The next line begins after the piece's last line end: ends at 2 in a 5-byte piece at 0
        // give the next piece lineStart 3.
        if (lastEnd >= 0)
            lineStart = at + lastEnd + 1;
        at += static_cast<int64_t>(bytes.size());
    }
}

std::string_view SnapshotReader::run(size_t piece) const
{
    return text_.isShared() ? text_.pieces()[piece].view() : text_.ownBytes();
}

size_t SnapshotReader::pieceOf(int64_t pos, size_t hint) const
{
    const auto holds = [&](size_t k) {
        return pieces_[k].start <= pos && (k + 1 == pieces_.size() || pos < pieces_[k + 1].start);
    };
    if (hint < pieces_.size() && holds(hint))
        return hint;
    if (hint + 1 < pieces_.size() && holds(hint + 1))
        return hint + 1;
    // Otherwise it takes the last piece whose start is not past pos; this needs at least one piece
    // and pos >= 0. Of empty pieces sharing a start, it picks the later one.
    const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), pos,
                                        [](int64_t p, const PieceLines& piece) { return p < piece.start; });
    return static_cast<size_t>(after - pieces_.begin()) - 1;
}

template <class Fn>
void SnapshotReader::forEachRunFrom(int64_t pos, Fn&& fn) const
{
    if (pos < 0 || pos >= text_.size())
        return;
    size_t k = pieceOf(pos, 0);
    auto offset = static_cast<size_t>(pos - pieces_[k].start);
    for (; k < pieces_.size(); ++k, offset = 0)
        if (!fn(run(k).substr(offset)))
            return;
}

void SnapshotReader::read(int64_t pos, int64_t len, std::string& out) const
{
    out.clear();
    pos = std::clamp<int64_t>(pos, 0, text_.size());
    const auto want = static_cast<size_t>(std::clamp<int64_t>(len, 0, text_.size() - pos));
    out.reserve(want);
    forEachRunFrom(pos, [&](std::string_view bytes) {
        out.append(bytes.data(), std::min(bytes.size(), want - out.size()));
        return out.size() < want;
    });
}

std::string SnapshotReader::lineFrom(int64_t pos, size_t maxBytes) const
{
    std::string out;
    forEachRunFrom(pos, [&](std::string_view bytes) {
        // Each run is searched only within the bytes still allowed, and the line stops at the
        // earlier of its first CR or LF, so ab\r\ncd gives ab; the next run is read only when this
        // whole run was taken and room is left.
        const size_t room = std::min(bytes.size(), maxBytes - out.size());
        const void* lf = std::memchr(bytes.data(), '\n', room);
        const size_t lfAt = lf ? static_cast<size_t>(static_cast<const char*>(lf) - bytes.data()) : room;
        const void* cr = std::memchr(bytes.data(), '\r', lfAt);
        const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes.data()) : lfAt;
        out.append(bytes.data(), end);
        return end == bytes.size() && out.size() < maxBytes;
    });
    return out;
}

SnapshotReader::Line SnapshotReader::lineAt(int64_t pos, Cursor& cursor) const
{
    const size_t k = pieceOf(pos, cursor.piece);
    const PieceLines& p = pieces_[k];
    const int64_t local = pos - p.start;
    const int64_t pieceEnd = k + 1 < pieces_.size() ? pieces_[k + 1].start : text_.size();
    const auto look = [&](const auto& ends) {
        // The first line end at or after pos: a step or two forward from
        // the last one in the same piece, else a binary search.
        size_t at = 0;
        // The cursor is reused only for the same piece and when the end before it lies before
        // local, so a position that went backwards falls to the binary search.
        if (k == cursor.piece && cursor.end <= ends.size() && (cursor.end == 0 || ends[cursor.end - 1] < local)) {
            at = cursor.end;
            while (at < ends.size() && ends[at] < local)
                ++at;
        } else {
            at = static_cast<size_t>(std::lower_bound(ends.begin(), ends.end(), local) - ends.begin());
        }
        cursor = {k, at};
        // With a piece at 100 and ends {4, 9}, pos 106 gives at 1, start 105, sameUntil 110 and
        // number linesBefore + 1; past the last end the line runs on, so sameUntil stops at the
        // piece's end.
        const int64_t start = at > 0 ? p.start + ends[at - 1] + 1 : p.lineStart;
        const int64_t until = at < ends.size() ? p.start + ends[at] + 1 : pieceEnd;
        return Line{p.linesBefore + static_cast<int64_t>(at), start, until};
    };
    return p.scanned < 0 ? look(text_.pieces()[k].block->ends) : look(scannedEnds_[static_cast<size_t>(p.scanned)]);
}

size_t SnapshotReader::memoryBytes() const
{
    // The runs' bytes are not counted, only the two piece lists and each scanned list with its own
    // vector header.
    size_t bytes = pieces_.capacity() * sizeof(PieceLines) + text_.pieces().capacity() * sizeof(TextSnapshot::Piece);
    for (const auto& ends : scannedEnds_)
        bytes += ends.capacity() * sizeof(uint32_t) + sizeof(ends);
    return bytes;
}

} // namespace yb
