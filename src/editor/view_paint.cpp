// Drawing of the visible lines: text colours, selection, the inline
// composition and the caret.
#include "editor/editor_view_impl.h"

#include "editor/color_formats.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPalette>
#include <QScrollBar>


#include <algorithm>
#include <climits>
#include <cmath>

namespace yb {

void EditorView::paintEvent(QPaintEvent* ev)
{
    QPainter p(viewport());
    p.fillRect(ev->rect(), Qt::white);
    // What could not be read stays blank.
    d->unlessSourceLost([&] { d->paint(p, ev->rect()); });
}

const ImeClauseColor& EditorView::Impl::clauseColor(ClauseKind k) const
{
    switch (k) {
    case ClauseKind::Input: return ime.input;
    case ClauseKind::TargetConverted: return ime.targetConverted;
    case ClauseKind::Converted: return ime.converted;
    case ClauseKind::TargetUnconverted: return ime.targetUnconverted;
    }
    return ime.input;
}

void EditorView::Impl::paint(QPainter& p, const QRect& clip)
{
    const int pitchPx = rowPitch();
    const int x0 = xOrigin();
    // The lines known so far: a file still being counted shows what is
    // counted, and more as counting goes on.
    const int64_t lines = buf.knownLineCount();
    const int64_t ss = snap(selStart());
    const int64_t se = snap(selEnd());
    const bool showCaret = q->hasFocus() && caretOn;
    const int64_t caretLine = lineOf(snap(caret));
    const QPalette& pal = q->palette();
    const QColor hiBg = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor hiFg = pal.color(QPalette::Active, QPalette::HighlightedText);
    p.setPen(Qt::black);

    // From the view's top row: the rows of its line above it are not looked at.
    int y = 0;
    for (int64_t line = first(); line < lines && y <= clip.bottom(); ++line) {
        LineRows rows = layoutOf(line);
        const RowPos from = line == first() ? topRowPos(rows) : RowPos{};
        if (line != first() && y < clip.top()) {
            const int above = (clip.top() - y) / pitchPx; // rows of this line above the clip
            const int n = rowsOf(line, above);
            if (n <= above) {
                y += n * pitchPx;
                continue;
            }
        }
        y = drawLine(p, rows, from.group, clip, x0, y - from.row * pitchPx, ss, se, hiBg, hiFg,
                     showCaret && line == caretLine);
    }
    // Where a drag over the view would put its text.
    if (dropPos >= 0) {
        const QPoint at = pointOf(dropPos, false);
        p.fillRect(QRect(at.x(), at.y(), 2, pitchPx), QColor(0x40, 0x40, 0x40));
    }
}

int EditorView::Impl::drawLine(QPainter& p, LineRows& rows, size_t group, const QRect& clip, int x0, int y,
                             int64_t ss, int64_t se, const QColor& hiBg, const QColor& hiFg, bool caretHere)
{
    const int pitchPx = rowPitch();
    const bool showCaret = caretHere && (!composingWithText() || preeditCursorVisible);
    const Loc caretLoc = showCaret ? locate(caret, caretAtRowEnd) : Loc{};
    int caretY = INT_MIN;
    int top = y;
    if (wrap) {
        // The parts from `group` on that reach into the clip: a very long
        // line has far more parts than the view shows.
        for (size_t k = group; k < rows.count() && top <= clip.bottom(); ++k) {
            const std::shared_ptr<const LineLayout> lay = rows.layout(k);
            if (top + lay->rows() * pitchPx > clip.top())
                drawPart(p, rows, k, *lay, clip, x0, top, ss, se, hiBg, hiFg);
            if (showCaret && caretLoc.part == k)
                caretY = top + caretLoc.localRow * pitchPx;
            top += lay->rows() * pitchPx;
        }
    } else {
        // One row: the parts side by side that the clip spans.
        const qreal right = clip.right() + 1 - x0;
        for (size_t k = rows.partAtX(clip.left() - x0); k < rows.count() && rows.x0(k) <= right; ++k) {
            const std::shared_ptr<const LineLayout> lay = rows.layout(k);
            drawPart(p, rows, k, *lay, clip, x0 + rows.x0(k), y, ss, se, hiBg, hiFg);
        }
        caretY = y;
        top = y + pitchPx;
    }
    if (showCaret && caretY != INT_MIN)
        p.fillRect(QRectF(std::floor(x0 + caretLoc.x), caretY, kCaretWidth, pitchPx), Qt::black);
    return top;
}

// Part k of a line (the whole line unless it is very long), its top at y
// and its left at x0.
void EditorView::Impl::drawPart(QPainter& p, const LineRows& rows, size_t k, const LineLayout& lay, const QRect& clip,
                              qreal x0, int y, int64_t ss, int64_t se, const QColor& hiBg, const QColor& hiFg)
{
    const int pitchPx = rowPitch();
    const int64_t line = rows.line();
    const bool lastPart = k + 1 == rows.count();
    const int64_t from = buf.lineStart(line) + rows.from(k); // the part's bytes in the text
    const int64_t to = buf.lineStart(line) + rows.to(k);
    const int64_t le = buf.lineEnd(line);
    const QTextLayout& layout = lay.layout();
    auto u16 = [&](int64_t pos) { return lay.u16Of(static_cast<int>(pos - from)); };

    QList<QTextLayout::FormatRange> ranges;
    appendColorFormats(colors(), from, to, lay, ranges);
    const LineLayout::Span pre = lay.preedit();
    std::vector<PreeditClause> clauses;
    if (pre.from >= 0) {
        clauses = preeditClauses(preedit, preeditAttrs);
        for (const PreeditClause& c : clauses) {
            const ImeClauseColor& color = clauseColor(c.kind);
            QTextLayout::FormatRange r;
            r.start = pre.from + c.start;
            r.length = c.length;
            r.format.setForeground(color.text.isValid() ? color.text : QColor(Qt::black));
            r.format.setBackground(color.background.isValid() ? color.background : QColor(Qt::white));
            ranges.append(r);
        }
    }
    const int64_t a = std::max(ss, from);
    const int64_t b = std::min(se, to);
    if (a < b) {
        QTextLayout::FormatRange r;
        r.start = u16(a);
        r.length = u16(b) - r.start;
        r.format.setForeground(hiFg);
        r.format.setBackground(hiBg);
        ranges.append(r);
    }
    lay.draw(&p, QPointF(x0, y), ranges, clip.left() - x0, clip.right() + 1 - x0);

    // A selected line end shows as a narrow selected cell behind the text.
    if (lastPart && ss <= le && se > le && le < buf.length()) {
        const QTextLine last = layout.lineAt(lay.rows() - 1);
        const qreal x = x0 + last.cursorToX(last.textStart() + last.textLength());
        p.fillRect(QRectF(x, y + (lay.rows() - 1) * pitchPx, style.tabStop / 16, pitchPx), hiBg);
    }

    for (const PreeditClause& c : clauses) {
        const ImeClauseColor& color = clauseColor(c.kind);
        if (!color.underline)
            continue;
        const int cFrom = pre.from + c.start;
        const int cTo = cFrom + c.length;
        for (int r = 0; r < lay.rows(); ++r) {
            const QTextLine tl = layout.lineAt(r);
            const int rs = std::max(cFrom, tl.textStart());
            const int re = std::min(cTo, tl.textStart() + tl.textLength());
            if (rs >= re)
                continue;
            const qreal ly = y + r * pitchPx + style.baseline + 2.5;
            p.save();
            p.setPen(QPen(color.text.isValid() ? color.text : QColor(Qt::black), 1));
            p.drawLine(QPointF(x0 + tl.cursorToX(rs), ly), QPointF(x0 + tl.cursorToX(re) - 1, ly));
            p.restore();
        }
    }
}

} // namespace yb
