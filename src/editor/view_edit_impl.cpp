// The component's shared operations: geometry, scrolling, selection, edits
// and caret movement.
#include "editor/view_edit_impl.h"

#include "editor/view_positions.h"
#include "sjis/sjis.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <climits>
#include <cmath>

namespace yb {

std::string toSjis(const QString& s)
{
    return sjis::fromUnicode(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                 static_cast<size_t>(s.size())));
}

QString toQString(std::string_view bytes)
{
    return QString::fromStdU16String(sjis::toUnicode(bytes));
}

QString withCrLf(const QString& in)
{
    QString out;
    out.reserve(in.size() + in.size() / 16);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c == u'\r') {
            out += u"\r\n";
            if (i + 1 < in.size() && in[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

int SjisEdit::Impl::rowPitch()
{
    ensureStyle();
    return style.pitch;
}

void SjisEdit::Impl::ensureStyle()
{
    const int wrapWidth = wrap ? std::max(16, viewportWidth() - kLeftMargin - kCaretWidth - 1) : 0;
    if (styleValid && style.wrapWidth == wrapWidth)
        return;
    const QFontMetricsF fm(font);
    const int natural = static_cast<int>(std::ceil(fm.lineSpacing()));
    style.font = font;
    style.pitch = pitch > 0 ? pitch : std::max(1, natural);
    const int ascent = static_cast<int>(std::ceil(fm.ascent()));
    const int descent = static_cast<int>(std::ceil(fm.descent()));
    const int top = textTop >= 0 ? textTop : (style.pitch - ascent - descent) / 2;
    style.baseline = top + ascent;
    style.tabStop = tabStopFor(font);
    style.wrapWidth = wrapWidth;
    styleValid = true;
    // Layouts handed out before stay alive with their holders.
    cache.clear();
    preeditLayout.reset();
    maxWidth = 0;
}

void SjisEdit::Impl::invalidateStyle()
{
    styleValid = false;
}

void SjisEdit::Impl::snapSelection()
{
    anchor = snap(anchor);
    caret = snap(caret);
}

LineRows SjisEdit::Impl::layoutOf(int64_t line)
{
    ensureStyle();
    const std::string bytes = buf.line(line);
    const std::vector<size_t> cuts = splitIntoParts(bytes);
    const bool withPreedit = composingWithText() && line == lineOf(imePos);
    const int64_t preeditAt = withPreedit ? imePos - buf.lineStart(line) : -1;
    LineRows rows;
    rows.parts.reserve(cuts.size() - 1);
    int row = 0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const auto from = static_cast<int64_t>(cuts[k]);
        const auto to = static_cast<int64_t>(cuts[k + 1]);
        const std::string_view part = std::string_view(bytes).substr(cuts[k], cuts[k + 1] - cuts[k]);
        std::shared_ptr<const LineLayout> lay;
        if (withPreedit && preeditAt >= from && (preeditAt < to || k + 2 == cuts.size())) {
            if (!preeditLayout) {
                preeditLayout = std::make_shared<const LineLayout>(part, style, static_cast<int>(preeditAt - from), preedit);
                noteWidth(preeditLayout->naturalWidth());
            }
            lay = preeditLayout;
        } else {
            bool built = false;
            lay = cache.get(std::string(part), style, &built);
            if (built)
                noteWidth(lay->naturalWidth());
        }
        rows.parts.push_back({from, to, row, lay});
        row += lay->rows();
    }
    rows.rows = row;
    if (rows.parts.size() > 1)
        cache.reserve(rows.parts.size());
    return rows;
}

int SjisEdit::Impl::rowsOf(int64_t line)
{
    if (wrap)
        return layoutOf(line).rows;
    // One row per part, known without laying the line out.
    if (buf.lineEnd(line) - buf.lineStart(line) <= static_cast<int64_t>(kPartMaxBytes))
        return 1;
    return static_cast<int>(splitIntoParts(buf.line(line)).size() - 1);
}

void SjisEdit::Impl::noteWidth(qreal w)
{
    if (wrap || w <= maxWidth)
        return;
    maxWidth = w;
    // The range may change while painting; apply it afterwards.
    if (!scrollBarsQueued) {
        scrollBarsQueued = true;
        QMetaObject::invokeMethod(q, [this] {
            scrollBarsQueued = false;
            updateScrollBars();
        }, Qt::QueuedConnection);
    }
}

void SjisEdit::Impl::updateScrollBars()
{
    cache.reserve(static_cast<size_t>(visibleRows()));
    QScrollBar* vs = q->verticalScrollBar();
    const int64_t lines = buf.lineCount();
    vs->setRange(0, static_cast<int>(std::min<int64_t>(lines - 1, INT_MAX)));
    vs->setPageStep(visibleRows());
    vs->setSingleStep(1);
    QScrollBar* hs = q->horizontalScrollBar();
    if (wrap) {
        hs->setRange(0, 0);
    } else {
        const int content = static_cast<int>(std::ceil(maxWidth)) + kLeftMargin + kCaretWidth + 2;
        hs->setRange(0, std::max(0, content - viewportWidth()));
        hs->setPageStep(std::max(1, viewportWidth()));
        hs->setSingleStep(std::max(4, rowPitch()));
    }
}

SjisEdit::Impl::Loc SjisEdit::Impl::locate(int64_t p, bool atRowEnd)
{
    p = snap(p);
    const int64_t line = lineOf(p);
    const LineRows rows = layoutOf(line);
    const int64_t b = std::min(p - buf.lineStart(line), rows.parts.back().byteEnd);
    const LineRows::Part& part = rows.parts[rows.partAtByte(b, atRowEnd)];
    const LineLayout& lay = *part.layout;
    int u16;
    if (composingWithText() && p == imePos && lay.preedit().from >= 0)
        u16 = lay.preedit().from + std::clamp(preeditCursor, 0, static_cast<int>(preedit.size()));
    else
        u16 = lay.u16Of(static_cast<int>(b - part.byteStart));
    const int localRow = lay.rowOf(u16, atRowEnd);
    return {line, part.firstRow + localRow, rows.rows, localRow, u16, part.byteStart, part.layout};
}

int SjisEdit::Impl::lineTop(int64_t line)
{
    const int64_t top = first();
    const int p = rowPitch();
    const int64_t reach = visibleRows() + 2;
    int y = -topRow * p;
    if (line >= top) {
        if (line - top > reach)
            return static_cast<int>(std::min<int64_t>((line - top) * p, INT_MAX / 2));
        for (int64_t i = top; i < line; ++i)
            y += rowsOf(i) * p;
        return y;
    }
    if (top - line > reach)
        return static_cast<int>(std::max<int64_t>(-(top - line) * p, INT_MIN / 2));
    for (int64_t i = line; i < top; ++i)
        y -= rowsOf(i) * p;
    return y;
}

QPoint SjisEdit::Impl::caretPoint()
{
    const Loc loc = locate(caret, caretAtRowEnd);
    const QTextLine tl = loc.layout->layout().lineAt(loc.localRow);
    const int x = xOrigin() + static_cast<int>(std::floor(tl.cursorToX(loc.u16)));
    return {x, lineTop(loc.line) + loc.row * rowPitch()};
}

void SjisEdit::Impl::setTop(int64_t line, int row)
{
    line = std::clamp<int64_t>(line, 0, buf.lineCount() - 1);
    const bool rowMoved = row != topRow;
    topRow = std::max(0, row);
    settingScroll = true;
    q->verticalScrollBar()->setValue(static_cast<int>(line));
    settingScroll = false;
    if (rowMoved && first() == line) {
        repaint();
        emit q->scrolled();
    }
}

void SjisEdit::Impl::ensureCaretVisible()
{
    const Loc loc = locate(caret, caretAtRowEnd);
    updateScrollBars(); // after laying out the caret's line, which may widen the text
    const int p = rowPitch();
    const int viewRows = std::max(1, viewportHeight() / p);
    const int64_t top = first();
    // The vertical scroll unit is one logical line, also with word wrap: the
    // view starts at the first row of a line, unless the caret's line is
    // taller than the view, which then starts at a row inside it.
    if (loc.line < top || (loc.line == top && loc.row < topRow)) {
        setTop(loc.line, loc.lineRows <= viewRows ? 0 : loc.row);
    } else {
        int rows = -topRow;
        for (int64_t i = top; i < loc.line && rows <= viewRows; ++i)
            rows += rowsOf(i);
        if (rows + loc.row + 1 > viewRows) {
            if (loc.row + 1 > viewRows) {
                setTop(loc.line, loc.row + 1 - viewRows);
            } else {
                int used = loc.row + 1;
                int64_t f = loc.line;
                while (f > 0) {
                    const int above = rowsOf(f - 1);
                    if (used + above > viewRows)
                        break;
                    used += above;
                    --f;
                }
                setTop(f, 0);
            }
        }
    }
    if (!wrap) {
        const qreal cx = loc.layout->layout().lineAt(loc.localRow).cursorToX(loc.u16);
        QScrollBar* hs = q->horizontalScrollBar();
        const int w = viewportWidth();
        const int x = static_cast<int>(std::floor(cx)) + kLeftMargin;
        const int margin = std::min(w / 4, 4 * p);
        if (x - hs->value() < kLeftMargin)
            hs->setValue(std::max(0, x - kLeftMargin - margin));
        else if (x - hs->value() > w - kCaretWidth - 1)
            hs->setValue(x - w + kCaretWidth + 1 + margin);
    }
}

void SjisEdit::Impl::repaint()
{
    if (updateDepth == 0)
        q->viewport()->update();
}

void SjisEdit::Impl::restartBlink()
{
    caretOn = true;
    if (q->hasFocus()) {
        const int period = QGuiApplication::styleHints()->cursorFlashTime();
        if (period > 0)
            blink.start(period / 2);
    }
}

void SjisEdit::Impl::emitChanged()
{
    if (mask & EventChange)
        emit q->changed();
}

void SjisEdit::Impl::emitSelectionChanged()
{
    if (mask & EventSelectionChange)
        emit q->selectionChanged();
}

void SjisEdit::Impl::select(int64_t a, int64_t c, bool scroll, bool rowEnd)
{
    a = clampPos(a);
    c = clampPos(c);
    const bool moved = a != anchor || c != caret || rowEnd != caretAtRowEnd;
    anchor = a;
    caret = c;
    caretAtRowEnd = rowEnd;
    if (scroll)
        ensureCaretVisible();
    restartBlink();
    repaint();
    if (moved)
        emitSelectionChanged();
}

void SjisEdit::Impl::moveTo(int64_t p, bool extend, bool rowEnd, bool keepGoal)
{
    if (!keepGoal)
        goalX = -1;
    select(extend ? anchor : p, p, true, rowEnd);
}

void SjisEdit::Impl::replaceRange(int64_t pos, int64_t len, std::string_view bytes, bool scroll)
{
    pos = clampPos(pos);
    len = std::clamp<int64_t>(len, 0, buf.length() - pos);
    if (len == 0 && bytes.empty())
        return;
    const ColorRuns::Color color = len > 0 ? colors.colorAt(pos) : colors.colorAt(pos > 0 ? pos - 1 : 0);
    if (len > 0) {
        buf.erase(pos, len);
        colors.erase(pos, len);
    }
    if (!bytes.empty()) {
        buf.insert(pos, bytes);
        colors.insert(pos, static_cast<int64_t>(bytes.size()), color);
    }
    const int64_t ins = static_cast<int64_t>(bytes.size());
    if (composing) {
        if (imePos >= pos + len)
            imePos += ins - len;
        else if (imePos > pos)
            imePos = pos;
    }
    anchor = caret = pos + ins;
    caretAtRowEnd = false;
    goalX = -1;
    modified = true;
    preeditLayout.reset();
    updateScrollBars();
    if (scroll)
        ensureCaretVisible();
    restartBlink();
    repaint();
    emitChanged();
    emitSelectionChanged();
}

void SjisEdit::Impl::deleteRange(std::pair<int64_t, int64_t> r)
{
    if (r.second > r.first)
        replaceRange(r.first, r.second - r.first, {}, true);
}

void SjisEdit::Impl::replaceSelection(std::string_view bytes, EditOrigin how)
{
    const EditOrigin saved = origin;
    origin = how;
    q->replaceSelectionBytes(bytes);
    origin = saved;
}

void SjisEdit::Impl::pasteFromClipboard()
{
    if (readOnly)
        return;
    const std::string bytes = q->clipboardBytes();
    if (!bytes.empty())
        replaceSelection(bytes, EditOrigin::Paste);
}

void SjisEdit::Impl::typeBytes(const std::string& bytes)
{
    if (readOnly)
        return;
    snapSelection();
    const int64_t over = q->overwriteLength();
    if (over > 0) {
        anchor = caret;
        caret += over;
    }
    replaceSelection(bytes, EditOrigin::Typing);
}

void SjisEdit::Impl::resetContent(std::string_view bytes)
{
    buf.assign(bytes);
    contentReplaced();
}

void SjisEdit::Impl::contentReplaced()
{
    cancelComposition();
    colors.reset(buf.length());
    anchor = caret = 0;
    caretAtRowEnd = false;
    goalX = -1;
    modified = false;
    cache.clear();
    preeditLayout.reset();
    maxWidth = 0;
    updateScrollBars();
    setTop(0, 0);
    q->horizontalScrollBar()->setValue(0);
    repaint();
    emitChanged();
    emitSelectionChanged();
}

void SjisEdit::Impl::cancelComposition()
{
    if (!composing)
        return;
    composing = false;
    imePos = -1;
    preedit.clear();
    preeditAttrs.clear();
    preeditLayout.reset();
    if (q->hasFocus())
        QGuiApplication::inputMethod()->reset();
    q->compositionEnded();
    repaint();
}

void SjisEdit::Impl::finishComposition()
{
    if (!composing)
        return;
    if (q->hasFocus())
        QGuiApplication::inputMethod()->commit();
    cancelComposition();
}

SjisEdit::Impl::Hit SjisEdit::Impl::hitTest(QPointF pt, QTextLine::CursorPosition mode)
{
    const int p = rowPitch();
    const int64_t lines = buf.lineCount();
    const qreal y = std::clamp<qreal>(pt.y(), 0, std::max(0, viewportHeight() - 1)) + topRow * p;
    int64_t line = first();
    int top = 0;
    for (;;) {
        const int h = rowsOf(line) * p;
        if (y < top + h || line + 1 >= lines)
            break;
        top += h;
        ++line;
    }
    const LineRows rows = layoutOf(line);
    const int row = std::clamp(static_cast<int>((y - top) / p), 0, rows.rows - 1);
    const LineRows::Part& part = rows.parts[rows.partAtRow(row)];
    const QTextLine tl = part.layout->layout().lineAt(row - part.firstRow);
    const int u16 = tl.xToCursor(pt.x() - xOrigin(), mode);
    const int64_t start = buf.lineStart(line) + part.byteStart;
    const bool rowEnd = row + 1 < rows.rows && u16 >= tl.textStart() + tl.textLength();
    return {start + part.layout->byteOf(u16), rowEnd, start + part.layout->charStartByte(u16), start,
            buf.lineStart(line) + part.byteEnd};
}

bool SjisEdit::Impl::rowStep(int dir, int64_t& pos, bool& rowEnd)
{
    const Loc loc = locate(pos, rowEnd);
    if (goalX < 0)
        goalX = loc.layout->layout().lineAt(loc.localRow).cursorToX(loc.u16);
    int64_t line = loc.line;
    int row = loc.row + dir;
    if (row < 0) {
        if (line == 0)
            return false;
        --line;
        row = rowsOf(line) - 1;
    } else if (row >= loc.lineRows) {
        if (line + 1 >= buf.lineCount())
            return false;
        ++line;
        row = 0;
    }
    const LineRows rows = layoutOf(line);
    const LineRows::Part& part = rows.parts[rows.partAtRow(row)];
    const QTextLine tl = part.layout->layout().lineAt(row - part.firstRow);
    const int u16 = tl.xToCursor(goalX, QTextLine::CursorBetweenCharacters);
    pos = buf.lineStart(line) + part.byteStart + part.layout->byteOf(u16);
    rowEnd = row + 1 < rows.rows && u16 >= tl.textStart() + tl.textLength();
    return true;
}

void SjisEdit::Impl::moveRows(int dir, int count, bool extend)
{
    int64_t pos = snap(caret);
    bool rowEnd = caretAtRowEnd;
    const int64_t startLine = lineOf(pos);
    int moved = 0;
    while (moved < count && rowStep(dir, pos, rowEnd))
        ++moved;
    if (count > 1) // a page: the view moves with the caret
        setTop(first() + (lineOf(pos) - startLine), 0);
    moveTo(pos, extend, rowEnd, true);
}

void SjisEdit::Impl::homeEnd(bool end, bool extend)
{
    const Loc loc = locate(caret, caretAtRowEnd);
    const LineLayout& lay = *loc.layout;
    const QTextLine tl = lay.layout().lineAt(loc.localRow);
    const int64_t start = buf.lineStart(loc.line) + loc.partStart;
    if (!end) {
        moveTo(start + lay.byteOf(tl.textStart()), extend);
        return;
    }
    const bool lastRow = loc.row + 1 >= loc.lineRows;
    const int64_t pos = lastRow ? buf.lineEnd(loc.line) : start + lay.byteOf(tl.textStart() + tl.textLength());
    moveTo(pos, extend, !lastRow);
}

} // namespace yb
