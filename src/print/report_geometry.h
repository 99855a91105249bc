// Where things go on a report page, in millimetres from the paper's top-left
// corner: A4 upright or on its side, the four margins, the header band 9 mm
// high at the top margin and the text area below it. Plain C++, no Qt.
//
// The text area has the report's nominal size (its width reaches 7.2 mm past
// the right margin), cut back so that nothing is printed off the paper:
// its width ends at the printer's printable edge, and its height is the
// space actually left below the header and above the bottom margin (and
// the printable edge). Margins narrower than the printer's unprintable
// border start at the printable edge instead.
#pragma once

#include "print/print_settings.h"

namespace yb {

struct MmRect {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool operator==(const MmRect&) const = default;
};

enum class ReportOrientation { Portrait, Landscape };

inline constexpr double kA4Short = 210.0;
inline constexpr double kA4Long = 297.0;
inline constexpr double kHeaderBandHeight = 9.0;
// The file name, title and date stand this far below the band's top; the
// page number at its top.
inline constexpr double kHeaderLabelOffset = 4.2;
// A hand-edited margin is used as it is, within 0..kMaxMargin, so that the
// text keeps some room on the paper.
inline constexpr double kMaxMargin = 50.0;

struct ReportGeometry {
    ReportOrientation orientation = ReportOrientation::Portrait;
    double paperWidth = kA4Short, paperHeight = kA4Long;
    double top = 0, bottom = 0, left = 0, right = 0;   // the margins used
    // The text area's size as the report defines it, before it is fitted.
    double nominalTextWidth = 0, nominalTextHeight = 0;
    MmRect header;
    MmRect text;
};

// Portrait for 0, landscape for 1 and for any other value (the report's
// own orientation).
ReportOrientation reportOrientation(const PrintSettings& s);

// The paper of that orientation, whole.
MmRect a4Paper(ReportOrientation o);

// `printable` is the part of the paper the printer can print on, in the
// paper's orientation (the whole paper for PDF output).
ReportGeometry layoutReport(const PrintSettings& s, const MmRect& printable);

} // namespace yb
