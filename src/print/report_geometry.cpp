/*
 * Computes the page geometry from the print settings. The margins are clamped to 0..kMaxMargin,
 * and the nominal text area comes from the orientation and those margins. The header band and text
 * area are then cut back to the printer's printable rectangle.
 */
#include "print/report_geometry.h"

#include <algorithm>

namespace yb {

namespace {

// A negative margin from the file becomes 0, and one above 50 becomes 50.
double usedMargin(int mm) { return std::clamp(double(mm), 0.0, kMaxMargin); }

struct Nominal {
    double width, height;
};

// The report's text area: its design size for 15 mm margins, grown by what
// narrower margins free, plus 7 mm. Unknown orientations keep the design
// size whatever the margins.
Nominal nominalTextArea(const PrintSettings& s, const ReportGeometry& g)
{
    const double lr = g.left + g.right, tb = g.top + g.bottom;
    switch (s.orientation) {
    case OrientPortrait:
        // Portrait with 15 mm margins all round: 217.2 - 30 = 187.2 wide and 295.0 - 30 = 265.0
        // high; left 15 + 187.2 ends at 202.2, 7.2 past the right margin at 195.
        return {217.2 - lr, 295.0 - tb};
    case OrientLandscape:
        return {304.2 - lr, 207.7 - tb};
    default:
        return {267.2, 170.7};
    }
}

} // namespace

ReportOrientation reportOrientation(const PrintSettings& s)
{
    return s.orientation == OrientPortrait ? ReportOrientation::Portrait : ReportOrientation::Landscape;
}

MmRect a4Paper(ReportOrientation o)
{
    return o == ReportOrientation::Portrait ? MmRect{0, 0, kA4Short, kA4Long} : MmRect{0, 0, kA4Long, kA4Short};
}

ReportGeometry layoutReport(const PrintSettings& s, const MmRect& printable)
{
    ReportGeometry g;
    g.orientation = reportOrientation(s);
    const MmRect paper = a4Paper(g.orientation);
    g.paperWidth = paper.width;
    g.paperHeight = paper.height;
    g.top = usedMargin(s.topMargin);
    g.bottom = usedMargin(s.bottomMargin);
    g.left = usedMargin(s.leftMargin);
    g.right = usedMargin(s.rightMargin);
    const Nominal nominal = nominalTextArea(s, g);
    g.nominalTextWidth = nominal.width;
    g.nominalTextHeight = nominal.height;

    // Both areas start at the later of the margin and the printable edge: a 3 mm left margin on a
    // printer whose printable area starts at 5 mm begins at 5.
    const double x0 = std::max(g.left, printable.x);
    const double y0 = std::max(g.top, printable.y);
    const double bandRight = std::min(paper.width - g.right, printable.right());
    g.header = {x0, y0, std::max(0.0, bandRight - x0), kHeaderBandHeight};

    const double textTop = g.header.bottom();
    // The nominal width is counted from the margin, not from x0, so a printable edge inside the
    // margin narrows the text instead of shifting it right.
    const double textRight = std::min(g.left + nominal.width, printable.right());
    const double textBottom =
        std::min({textTop + nominal.height, paper.height - g.bottom, printable.bottom()});
    g.text = {x0, textTop, std::max(0.0, textRight - x0), std::max(0.0, textBottom - textTop)};
    return g;
}

} // namespace yb
