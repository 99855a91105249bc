#include "editor/color_formats.h"

#include "editor/line_layout.h"

#include <QColor>

namespace yb {

void appendColorFormats(const ColorRuns& colors, int64_t from, int64_t to, const LineLayout& lay,
                        QList<QTextLayout::FormatRange>& out)
{
    auto u16 = [&](int64_t pos) { return lay.u16Of(static_cast<int>(pos - from)); };
    colors.forEach(from, to, [&](int64_t s, int64_t e, ColorRuns::Color c) {
        if (c == ColorRuns::Default)
            return;
        QTextLayout::FormatRange r;
        r.start = u16(s);
        r.length = u16(e) - r.start;
        r.format.setForeground(QColor::fromRgba(c));
        // Qt skips a range with a text colour only when its area touches one
        // drawn before it (between pixels, neighbours overlap); with a
        // background of its own, the view's white, every run is drawn.
        r.format.setBackground(Qt::white);
        out.append(r);
    });
}

} // namespace yb
