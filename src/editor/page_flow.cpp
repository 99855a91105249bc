/*
 * Lays the buffer out page by page for printing and page counting. flow converts the rectangle to
 * layout pixels at kLayoutDpi, sets the wrap width and row count, and hands over to flowLines.
 * flowLines walks the lines and the parts of long lines. placePiece measures each piece with the
 * AdvanceTable and lays it out only when drawing or when the piece is wider than the page. layOut
 * keeps the last piece's layout for the next call, since one piece can run across several pages.
 */
#include "editor/page_flow.h"

#include "core/text_buffer.h"
#include "editor/color_formats.h"
#include "core/color_runs.h"
#include "editor/view_positions.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <span>

namespace yb {

namespace {

// The image exists only for its resolution: 1200 dpi is about 47244 dots per metre.
QImage layoutDevice()
{
    QImage img(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(PageFlow::kLayoutDpi / 0.0254);
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    return img;
}

} // namespace

LineStyle PageFlow::styleFor(const QFont& font, QPaintDevice* device)
{
    LineStyle st;
    st.font = font;
    st.device = device;
    const QFontMetricsF fm(QFont(font, device), device);
    st.pitch = fm.lineSpacing();
    // Centres the ascent plus descent within the pitch: pitch 20, ascent 14, descent 4 gives (20 -
    // 18) / 2 + 14 = 15.
    st.baseline = (st.pitch - fm.ascent() - fm.descent()) / 2 + fm.ascent();
    st.tabStop = tabStopFor(font, device);
    st.tabScale = tabScaleFor(font, device);
    return st;
}

PageFlow::PageFlow(const TextBuffer& buf, const ColorRuns& colors, const QFont& font)
    : buf_(buf), colors_(colors), font_(font), device_(layoutDevice()), style_(styleFor(font, &device_)),
      widths_(style_)
{
}

int64_t PageFlow::flow(QPainter* painter, const QRectF& rect, QSizeF dpi, int64_t from)
{
    const int64_t length = buf_.length();
    from = snapToCharacter(buf_, from);
    if (from >= length)
        return length;
    // Converts device pixels to layout pixels: on a 300 dpi device sx is 4, so a 2000 px wide
    // rectangle is 8000 layout pixels. A dpi below 1 counts as 1.
    const qreal sx = kLayoutDpi / std::max(1.0, dpi.width());
    const qreal sy = kLayoutDpi / std::max(1.0, dpi.height());
    Page page{painter, 0, 0, rect.width() * sx};
    const qreal height = rect.height() * sy;
    // A small tolerance, so a page exactly n rows high holds n rows whatever
    // the rounding of its size on the way.
    page.rows = std::max(1, static_cast<int>(std::floor(height / style_.pitch + 1e-6)));
    style_.wrapWidth = std::max(1, static_cast<int>(std::floor(page.width + 1e-6)));
    if (painter) {
        painter->save();
        painter->translate(rect.topLeft());
        // Scaling back by 1/sx lets everything below draw in layout pixels and still land at
        // device size.
        painter->scale(1 / sx, 1 / sy);
        painter->setClipRect(QRectF(0, 0, page.width, height), Qt::IntersectClip);
        painter->setPen(Qt::black);
    }
    const int64_t stop = flowLines(page, from);
    if (painter)
        painter->restore();
    return stop;
}

int64_t PageFlow::flowLines(Page& page, int64_t from)
{
    int64_t line = buf_.lineFromPosition(from);
    int64_t pos = from;
    for (;;) {
        const int64_t ls = buf_.lineStart(line);
        const int64_t len = buf_.lineEnd(line) - ls;
        std::shared_ptr<LinePartIndex::Line> parts;
        // A line up to kPartMaxBytes is a single piece [0, len). Only longer lines take cached
        // cuts from parts_.
        const size_t shortCuts[2] = {0, static_cast<size_t>(len)};
        std::span<const size_t> cuts(shortCuts);
        if (len > static_cast<int64_t>(kPartMaxBytes)) {
            parts = parts_.get(buf_, line);
            cuts = parts->cuts;
        }
        // Finds the part holding pos. With cuts {0, 5000, 12000, 15000} and pos 6000 bytes into
        // the line, the search meets 12000 and k starts at 1, giving the piece [5000, 12000).
        const auto first = std::upper_bound(cuts.begin() + 1, cuts.end() - 1, static_cast<size_t>(pos - ls));
        for (size_t k = static_cast<size_t>(first - cuts.begin()) - 1; k + 1 < cuts.size(); ++k) {
            const int64_t start = ls + static_cast<int64_t>(cuts[k]);
            if (page.placed == page.rows)
                return start;
            // Only the first piece can start in its middle; later pieces start at their own start.
            const int64_t stop = placePiece(page, start, ls + static_cast<int64_t>(cuts[k + 1]), std::max(pos, start));
            if (stop >= 0)
                return stop;
        }
        if (buf_.lineEnd(line) >= buf_.length())
            return buf_.length();
        pos = buf_.nextLineStart(line++);
        // Checked after moving on, so a page that ends with a line returns the next line's start,
        // not a position between CR and LF.
        if (page.placed == page.rows)
            return pos;
    }
}

int64_t PageFlow::placePiece(Page& page, int64_t from, int64_t to, int64_t pos)
{
    const std::string bytes = buf_.substr(from, to - from);
    // A piece that fits the width is one row, known without laying it out.
    const int64_t wide = widths_.measure(bytes).endAt(0, widths_.tabStop());
    const bool fits = wide <= AdvanceTable::toFixed(style_.wrapWidth);
    if (fits && !page.painter) {
        ++page.placed;
        return -1;
    }
    const std::shared_ptr<const LineLayout> held = layOut(bytes, from, to, fits);
    const LineLayout& lay = *held;
    // When resuming in the middle of a piece, drawing starts at the row that holds pos.
    const int firstRow = pos > from ? lay.rowOf(lay.u16Of(static_cast<int>(pos - from))) : 0;
    const int take = std::min(lay.rows() - firstRow, page.rows - page.placed);
    if (page.painter) {
        QList<QTextLayout::FormatRange> ranges;
        appendColorFormats(colors_, from, to, lay, ranges);
        lay.drawRows(page.painter, QPointF(0, page.placed * style_.pitch), ranges, firstRow, firstRow + take - 1,
                     page.width);
    }
    page.placed += take;
    if (firstRow + take < lay.rows())
        return from + lay.byteOf(lay.layout().lineAt(firstRow + take).textStart());
    return -1;
}

std::shared_ptr<const LineLayout> PageFlow::layOut(const std::string& bytes, int64_t from, int64_t to, bool fits)
{
    // Never wrapped when it fits, whatever its layout would say, so that
    // measuring and drawing agree.
    const int wrapWidth = fits ? 0 : style_.wrapWidth;
    // The cache is keyed on position and wrap width only, not on bytes, so it holds only while the
    // buffer is unchanged.
    if (laid_.from != from || laid_.to != to || laid_.wrapWidth != wrapWidth) {
        LineStyle st = style_;
        st.wrapWidth = wrapWidth;
        laid_ = {from, to, wrapWidth, std::make_shared<const LineLayout>(bytes, st)};
    }
    return laid_.layout;
}

} // namespace yb
