// How wide a piece of a line is drawn, summed from the advances of its
// characters instead of laying it out: measuring a piece of a few kilobytes
// takes microseconds, laying it out about a millisecond. For fonts without
// kerning or ligatures (the IPA fonts) the sum is exactly the width of the
// piece's layout; for others it is close, and whoever draws a piece takes
// its layout's own width.
//
// Widths are in 1/64 pixel, the unit QTextLayout places glyphs in, so sums
// of any length stay exact. Tabs go to the next stop strictly after the
// point they stand at, as in QTextLayout.
#pragma once

#include "editor/line_layout.h"

#include <QFontMetricsF>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace yb {

// The first tab stop after x (x >= 0), stops lying every `tabStop`.
inline int64_t nextTabStop(int64_t x, int64_t tabStop)
{
    return (x / tabStop + 1) * tabStop;
}

// A piece's width in a form that joins pieces: before its first Tab the
// width adds up; the first Tab moves to a stop, and the rest is the same
// distance from that stop wherever the piece starts.
struct PieceWidth {
    int64_t before = 0; // up to the first Tab (the whole piece without one)
    int64_t after = 0;  // from the stop the first Tab reaches to the end
    bool tab = false;

    // Where the piece ends when it starts at x on the row.
    int64_t endAt(int64_t x, int64_t tabStop) const
    {
        return tab ? nextTabStop(x + before, tabStop) + after : x + before;
    }
    bool operator==(const PieceWidth&) const = default;
};

// The width of a one-row layout as a piece: exact where the sum of
// advances is only close (kerning, ligatures) or the piece holds a
// composition.
PieceWidth widthOfLayout(const LineLayout& lay);

class AdvanceTable {
public:
    // For text drawn in `style` (font, device, tab stops).
    explicit AdvanceTable(const LineStyle& style);

    PieceWidth measure(std::string_view bytes);
    int64_t tabStop() const { return tabStop_; }

    static int64_t toFixed(qreal px);
    static qreal toPixels(int64_t fixed) { return static_cast<qreal>(fixed) / 64; }

private:
    int64_t advance(char16_t u);

    QFontMetricsF text_;
    int64_t tabStop_;
    std::vector<int32_t> advances_; // per UTF-16 unit; -1 not yet asked
    std::array<int64_t, 16> digits_{}; // the placeholder's hex digits
    int64_t pad_ = 0;
};

} // namespace yb
