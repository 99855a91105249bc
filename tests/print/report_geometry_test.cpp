/*
 * Checks layoutReport, which turns print settings and a printable rectangle in millimetres into a
 * header band and a text area. The text's nominal size comes from the paper, margins and
 * orientation; an orientation other than 0 or 1 gets a fixed design size instead. The 9 mm header
 * sits at the top and left margins, and the text starts below it. Both are cut back so the text
 * stays inside the printable area and above the bottom margin. Margins are first clamped between 0
 * and kMaxMargin.
 */
#include "print/report_geometry.h"

#include <gtest/gtest.h>

namespace {

using yb::MmRect;
using yb::PrintSettings;
using yb::ReportGeometry;
using yb::ReportOrientation;

PrintSettings margins(int top, int bottom, int left, int right, int orientation = 0)
{
    PrintSettings s;
    s.topMargin = top;
    s.bottomMargin = bottom;
    s.leftMargin = left;
    s.rightMargin = right;
    s.orientation = orientation;
    return s;
}

// Lays the report out on a whole A4 sheet turned to the settings' orientation, as if the printer
// could print to the edge.
ReportGeometry onWholePaper(const PrintSettings& s)
{
    return yb::layoutReport(s, yb::a4Paper(yb::reportOrientation(s)));
}

TEST(ReportGeometry, NominalTextAreaFollowsTheMargins)
{
    struct Case {
        int top, bottom, left, right, orientation;
        double width, height;
    };
    // In each known case the width is the paper width minus left and right plus 7.2, as in 210 -
    // 10 - 10 + 7.2 = 197.2. The height is the paper height minus top and bottom, less 2 in
    // portrait (297 - 20 - 2 = 275) or 2.3 in landscape (210 - 20 - 2.3 = 187.7).
    const Case cases[] = {
        {10, 10, 10, 10, 0, 197.2, 275.0},
        {10, 10, 10, 10, 1, 284.2, 187.7},
        {15, 15, 15, 15, 0, 187.2, 265.0},
        {5, 15, 20, 10, 0, 187.2, 275.0},
        {5, 5, 5, 5, 1, 294.2, 197.7},
        // Not a known orientation: the design size, whatever the margins.
        {10, 10, 10, 10, 2, 267.2, 170.7},
        {5, 5, 5, 5, -1, 267.2, 170.7},
    };
    for (const Case& c : cases) {
        const ReportGeometry g = onWholePaper(margins(c.top, c.bottom, c.left, c.right, c.orientation));
        EXPECT_NEAR(g.nominalTextWidth, c.width, 1e-9);
        EXPECT_NEAR(g.nominalTextHeight, c.height, 1e-9);
    }
}

TEST(ReportGeometry, OrientationAndPaper)
{
    EXPECT_EQ(onWholePaper(margins(10, 10, 10, 10, 0)).orientation, ReportOrientation::Portrait);
    const ReportGeometry land = onWholePaper(margins(10, 10, 10, 10, 1));
    EXPECT_EQ(land.orientation, ReportOrientation::Landscape);
    EXPECT_EQ(land.paperWidth, 297.0);
    EXPECT_EQ(land.paperHeight, 210.0);
    // Orientation 7 still gives Landscape here, although its text area takes the design size.
    EXPECT_EQ(onWholePaper(margins(10, 10, 10, 10, 7)).orientation, ReportOrientation::Landscape);
}

TEST(ReportGeometry, HeaderBandAndTextAreaOnPaperPrintableToTheEdge)
{
    const ReportGeometry g = onWholePaper(margins(12, 8, 15, 10));
    // The header runs from the left margin to the right one, 210 - 15 - 10 = 185 mm wide and 9
    // high, so the text starts at 12 + 9 = 21.
    EXPECT_EQ(g.header, (MmRect{15, 12, 185, 9}));
    // The text's full nominal width fits on the paper (15 + 192.2 < 210);
    // its height is what is left above the bottom margin.
    EXPECT_NEAR(g.text.x, 15, 1e-9);
    EXPECT_NEAR(g.text.y, 21, 1e-9);
    EXPECT_NEAR(g.text.width, 192.2, 1e-9);
    EXPECT_NEAR(g.text.bottom(), 297 - 8, 1e-9);
}

TEST(ReportGeometry, TextNeverReachesPastThePrintableArea)
{
    // A printer that cannot print the outer 6 mm.
    const MmRect printable{6, 6, 210 - 12, 297 - 12};
    struct Case {
        int top, bottom, left, right;
        MmRect header, text;
    };
    const Case cases[] = {
        // The nominal width would end at 207.2 mm: cut back to 204.
        {10, 10, 10, 10, {10, 10, 190, 9}, {10, 19, 194, 268}},
        // Margins inside the unprintable border start at the printable edge.
        {5, 5, 5, 5, {6, 6, 198, 9}, {6, 15, 198, 276}},
        {15, 15, 20, 10, {20, 15, 180, 9}, {20, 24, 184, 258}},
    };
    // The header's right edge is the paper less the right margin, cut to the printable edge, so 5
    // mm margins give 204 - 6 = 198. The text's bottom is the higher of paper less bottom margin
    // and printable bottom: 19 + 268 = 287 in the first case, 15 + 276 = 291 in the second.
    for (const Case& c : cases) {
        const ReportGeometry g = yb::layoutReport(margins(c.top, c.bottom, c.left, c.right), printable);
        EXPECT_NEAR(g.header.x, c.header.x, 1e-9);
        EXPECT_NEAR(g.header.y, c.header.y, 1e-9);
        EXPECT_NEAR(g.header.width, c.header.width, 1e-9);
        EXPECT_NEAR(g.text.x, c.text.x, 1e-9);
        EXPECT_NEAR(g.text.y, c.text.y, 1e-9);
        EXPECT_NEAR(g.text.width, c.text.width, 1e-9);
        EXPECT_NEAR(g.text.height, c.text.height, 1e-9);
        EXPECT_LE(g.text.right(), printable.right() + 1e-9);
        EXPECT_LE(g.text.bottom(), printable.bottom() + 1e-9);
    }
}

TEST(ReportGeometry, LandscapeAndDesignSizeAreFittedToo)
{
    // The landscape width keeps its nominal 284.2 because it fits, but the height is the room
    // under the header, not the nominal 187.7.
    const ReportGeometry land = onWholePaper(margins(10, 10, 10, 10, 1));
    EXPECT_NEAR(land.text.width, 284.2, 1e-9);             // 10 + 284.2 < 297
    EXPECT_NEAR(land.text.height, 210 - 10 - 10 - 9, 1e-9);
    // The design size of an unknown orientation is narrower than the room.
    const ReportGeometry design = onWholePaper(margins(10, 10, 10, 10, 3));
    EXPECT_NEAR(design.text.width, 267.2, 1e-9);
    EXPECT_NEAR(design.text.height, 170.7, 1e-9);
}

TEST(ReportGeometry, HandEditedMarginsLeaveRoomForText)
{
    // -20 is raised to 0 and 500 and 300 are lowered to kMaxMargin, so the text still gets room on
    // the sheet.
    const ReportGeometry g = onWholePaper(margins(-20, 500, 300, 10));
    EXPECT_EQ(g.top, 0);
    EXPECT_EQ(g.bottom, yb::kMaxMargin);
    EXPECT_EQ(g.left, yb::kMaxMargin);
    EXPECT_GT(g.text.width, 50);
    EXPECT_GT(g.text.height, 100);
    EXPECT_LE(g.text.right(), 210);
    EXPECT_LE(g.text.bottom(), 297);
}

} // namespace
