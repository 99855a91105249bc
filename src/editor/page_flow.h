// The document's text laid out page by page for printing: from a byte
// position into a rectangle, in rows wrapped at the rectangle's width, drawn
// as the view draws them (font, colour runs, tab stops, placeholder tags),
// as far as whole rows fit. A line longer than kPartMaxBytes starts a new row
// at each of its parts, as it does in the view with word wrap.
//
// Rows are laid out at one fixed resolution and the drawing is scaled to the
// device, so a printer, a PDF file and a screen image of the same physical
// size hold the same text on each page; fonts sized in points keep their
// physical size on every device.
//
// Contract of flow(): it returns the position of the first byte not placed,
// which is the start of a row: never inside a character, never between CR
// and LF, the start of the next line after a line's last row, and the text's
// length at its end. Each call places at least one row, so a caller that
// starts the next page there always gets on. Drawing starts at the row that
// holds `from`. Measuring (no painter) gives the same stops as drawing, and
// lays out only pieces wider than the rectangle.
#pragma once

#include "editor/line_layout.h"
#include "editor/line_width.h"
#include "editor/view_line_parts.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <string>

class QPainter;

namespace yb {

class ColorRuns;
class TextBuffer;

class PageFlow {
public:
    // Dots per inch of the layout; devices get the drawing scaled from it.
    static constexpr int kLayoutDpi = 1200;

    // Reads `buf` and `colors` at each call; keeps the parts of long lines
    // from call to call, so after an edit it must be made anew.
    PageFlow(const TextBuffer& buf, const ColorRuns& colors, const QFont& font);

    // Places the text from `from` into `rect` (device pixels of a device of
    // `dpi` dots per inch across and down) and draws it with `painter`, or
    // only measures when `painter` is null. Returns the stop (see above).
    int64_t flow(QPainter* painter, const QRectF& rect, QSizeF dpi, int64_t from);

    const QFont& font() const { return font_; }

private:
    struct Page {
        QPainter* painter;
        int rows;       // rows the rectangle holds
        int placed = 0; // rows placed so far
        qreal width;    // in layout pixels
    };
    static LineStyle styleFor(const QFont& font, QPaintDevice* device);
    int64_t flowLines(Page& page, int64_t from);
    // Places the rows of the piece [from, to) of a line from the row that
    // holds `pos`; the start of the first row that did not fit, or -1.
    int64_t placePiece(Page& page, int64_t from, int64_t to, int64_t pos);

    // The piece laid out last: a long line's piece runs over several pages.
    struct Laid {
        int64_t from = -1;
        int64_t to = -1;
        int wrapWidth = 0;
        std::shared_ptr<const LineLayout> layout;
    };
    std::shared_ptr<const LineLayout> layOut(const std::string& bytes, int64_t from, int64_t to, bool fits);

    const TextBuffer& buf_;
    const ColorRuns& colors_;
    Laid laid_;
    QFont font_;
    QImage device_; // no pixels of use: its resolution sizes the fonts
    LineStyle style_;
    AdvanceTable widths_;
    LinePartIndex parts_;
};

} // namespace yb
