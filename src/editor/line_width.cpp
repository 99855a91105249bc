/*
 * Measures how wide a piece of a line will be drawn by adding up cached advances of its characters
 * in 1/64 pixel, without laying the piece out. The constructor takes the distance between tab
 * stops from a real layout of a single Tab, so summed stops follow Qt's own rounding. measure
 * walks the bytes with shownCharAt and keeps apart the width before the first Tab and the width
 * after the stop it reaches. widthOfLayout gives the same PieceWidth form from a one-row layout
 * that already exists.
 */
#include "editor/line_width.h"

#include <QChar>

#include <cmath>

namespace yb {

namespace {

QFont deviceFont(const LineStyle& style)
{
    return style.device ? QFont(style.font, style.device) : style.font;
}

} // namespace

AdvanceTable::AdvanceTable(const LineStyle& style)
    : text_(deviceFont(style), style.device), advances_(0x10000, -1)
{
    // Where a layout puts the first stop, which is the distance between
    // stops as Qt rounds it.
    LineStyle noWrap = style;
    noWrap.wrapWidth = 0;
    const LineLayout tab("\t", noWrap);
    // A Tab at x 0 moves to the first stop, so the x after it is the distance between stops; it is
    // kept at least 1 so nextTabStop never divides by zero.
    tabStop_ = std::max<int64_t>(1, toFixed(tab.layout().lineAt(0).cursorToX(1)));
    const QFontMetricsF tag(placeholderFontFor(deviceFont(style)), style.device);
    static const char hex[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i)
        digits_[static_cast<size_t>(i)] = toFixed(tag.horizontalAdvance(QLatin1Char(hex[i])));
    pad_ = toFixed(tag.horizontalAdvance(QChar(kPlaceholderPad)));
}

PieceWidth widthOfLayout(const LineLayout& lay)
{
    const QTextLine row = lay.layout().lineAt(0);
    const int64_t end = AdvanceTable::toFixed(lay.endX());
    const qsizetype tab = lay.text().indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {end, 0, false};
    // The width after the first Tab counts from the stop it reaches, which is the x just behind
    // the Tab.
    const int64_t stop = AdvanceTable::toFixed(row.cursorToX(static_cast<int>(tab + 1)));
    return {AdvanceTable::toFixed(row.cursorToX(static_cast<int>(tab))), end - stop, true};
}

int64_t AdvanceTable::toFixed(qreal px)
{
    return std::llround(px * 64);
}

int64_t AdvanceTable::advance(char16_t u)
{
    int32_t& a = advances_[u];
    // Any value below zero means not yet asked; 0x10000 entries cover every char16_t, so any unit
    // can index the table.
    if (a < 0)
        a = static_cast<int32_t>(toFixed(text_.horizontalAdvance(QChar(u))));
    return a;
}

PieceWidth AdvanceTable::measure(std::string_view bytes)
{
    PieceWidth w;
    int64_t x = 0; // before the first Tab: from the piece's start; after it: from its stop
    for (size_t i = 0; i < bytes.size();) {
        const ShownChar c = shownCharAt(bytes, i);
        if (c.unit == u'\t') {
            if (!w.tab) {
                w.tab = true;
                w.before = x;
                x = 0;
            } else {
                // After the first Tab, x counts from a stop, and every stop lies a whole number of
                // stops from it, so the grid can be applied to x directly.
                x = nextTabStop(x, tabStop_);
            }
        } else if (c.unit != 0) {
            x += advance(c.unit);
        } else {
            // A tag has one pad on each side and two hex digits per byte; byte 0x1B adds 2 * pad_
            // + digits_[1] + digits_[11].
            x += 2 * pad_;
            for (size_t k = 0; k < c.length; ++k) {
                const auto b = static_cast<unsigned char>(bytes[i + k]);
                x += digits_[b >> 4] + digits_[b & 15];
            }
        }
        i += c.length;
    }
    (w.tab ? w.after : w.before) = x;
    return w;
}

} // namespace yb
