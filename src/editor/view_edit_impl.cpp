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

// Walks the text once, writing CR LF for each line end. For example "a\rb\r\nc\n" becomes
// "a\r\nb\r\nc\r\n". The reserve adds one sixteenth on top of the input size as room for the extra
// CRs.
QString withCrLf(const QString& in)
{
    QString out;
    out.reserve(in.size() + in.size() / 16);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        if (c == u'\r') {
            out += u"\r\n";
            // The LF of a CR LF pair is skipped here, so the pair is written once rather than
            // becoming CR LF CR LF.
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

// The style holds the pitch, so it is rebuilt first if it has been invalidated or the wrap width
// has changed.
int SjisEdit::Impl::rowPitch()
{
    ensureStyle();
    return static_cast<int>(style.pitch);
}

void SjisEdit::Impl::ensureStyle()
{
    // With wrap on, the wrap width follows the viewport, with a floor of 16. A 200-pixel viewport
    // gives 200 - 2 - 1 - 1 = 196. With wrap off it is 0. A resize that changes this width
    // rebuilds the style even while styleValid is set.
    const int wrapWidth = wrap ? std::max(16, viewportWidth() - kLeftMargin - kCaretWidth - 1) : 0;
    if (styleValid && style.wrapWidth == wrapWidth)
        return;
    const QFontMetricsF fm(font);
    const int natural = static_cast<int>(std::ceil(fm.lineSpacing()));
    style.font = font;
    // A set pitch overrides the font's line spacing. Either way a row is at least one pixel high.
    const int rowHeight = pitch > 0 ? pitch : std::max(1, natural);
    style.pitch = rowHeight;
    const int ascent = static_cast<int>(std::ceil(fm.ascent()));
    const int descent = static_cast<int>(std::ceil(fm.descent()));
    // Without a set textTop, the glyphs are centred in the row. A row of 20 with ascent 13 and
    // descent 3 gives top 2 and baseline 15.
    const int top = textTop >= 0 ? textTop : (rowHeight - ascent - descent) / 2;
    style.baseline = top + ascent;
    style.tabStop = tabStopFor(font);
    style.wrapWidth = wrapWidth;
    styleValid = true;
    // Layouts handed out before stay alive with their holders.
    cache.clear();
    // Widths and row counts measured under the old style are dropped. maxWidth restarts at 0 and
    // grows again as lines are laid out anew.
    parts.forgetRows();
    preeditLayout.reset();
    maxWidth = 0;
}

void SjisEdit::Impl::invalidateStyle()
{
    styleValid = false;
}

// Emits a selection change only when snapping actually moved an end.
void SjisEdit::Impl::snapSelection()
{
    const int64_t a = snap(anchor);
    const int64_t c = snap(caret);
    if (a == anchor && c == caret)
        return;
    anchor = a;
    caret = c;
    // The caret moved: the host's status display follows it.
    emitSelectionChanged();
}

// A line up to kPartMaxBytes long is one part, and only its end cut is set, to the line length. A
// longer line takes its cut table from parts, which can also remember each part's row count.
SjisEdit::Impl::LineRows::LineRows(Impl* d, int64_t line) : d_(d), line_(line), start_(d->buf.lineStart(line))
{
    d->ensureStyle();
    const int64_t len = d->buf.lineEnd(line) - start_;
    if (len > static_cast<int64_t>(kPartMaxBytes))
        long_ = d->parts.get(d->buf, line);
    else
        shortCuts_[1] = static_cast<size_t>(len);
    // The composition is drawn where the caret stands: at the end of a part's
    // row when the caret is on that side of the part boundary (after End).
    if (d->composingWithText() && line == d->lineOf(d->imePos))
        preeditPart_ = partAtByte(d->imePos - start_, d->caret == d->imePos && d->caretAtRowEnd);
}

// Keeps the last part built. Repeated calls for the same k, as in firstRow and then layout, lay it
// out once.
std::shared_ptr<const LineLayout> SjisEdit::Impl::LineRows::layout(size_t k)
{
    if (k == memoPart_)
        return memo_;
    memoPart_ = k;
    memo_ = build(k);
    return memo_;
}

// The part that holds the composition shares one preeditLayout, built once and kept until
// something resets it. Other parts come from the cache. A width is noted only when the cache had
// to build the layout, and a long line records the row count so rowsOf can skip the layout next
// time.
std::shared_ptr<const LineLayout> SjisEdit::Impl::LineRows::build(size_t k)
{
    const std::string bytes = d_->buf.substr(start_ + from(k), to(k) - from(k));
    if (k == preeditPart_) {
        if (!d_->preeditLayout) {
            const int at = static_cast<int>(d_->imePos - start_ - from(k));
            d_->preeditLayout = std::make_shared<const LineLayout>(bytes, d_->style, at, d_->preedit);
            d_->noteWidth(d_->preeditLayout->naturalWidth());
        }
        return d_->preeditLayout;
    }
    bool built = false;
    auto lay = d_->cache.get(bytes, d_->style, &built);
    if (built)
        d_->noteWidth(lay->naturalWidth());
    if (long_)
        long_->rows[k] = lay->rows();
    return lay;
}

// Unwrapped, every part is one row. A stored count of -1 means it is not known yet. The
// composition's part is always laid out, because the composed text changes its rows.
int SjisEdit::Impl::LineRows::rowsOf(size_t k)
{
    if (!d_->wrap) // a part is one row then
        return 1;
    if (long_ && k != preeditPart_ && long_->rows[k] >= 0)
        return long_->rows[k];
    return layout(k)->rows();
}

// Unwrapped, the part index is the row. Wrapped, it is the sum of the rows of all earlier parts.
int SjisEdit::Impl::LineRows::firstRow(size_t k)
{
    if (!d_->wrap)
        return static_cast<int>(k);
    int row = 0;
    for (size_t j = 0; j < k; ++j)
        row += rowsOf(j);
    return row;
}

// Stops adding once the total passes limit. With parts of 3, 3 and 3 rows and a limit of 2, the
// result is 3, not 9. Callers that pass a limit only learn that the line is taller than it.
int SjisEdit::Impl::LineRows::rows(int limit)
{
    if (!d_->wrap)
        return static_cast<int>(count());
    int row = 0;
    for (size_t j = 0; j < count() && row <= limit; ++j)
        row += rowsOf(j);
    return row;
}

// The search covers only the inner cuts, so a b past the line's end falls in the last part and a
// negative b falls in part 0. With cuts {0, 100, 200, 250}, b = 100 gives part 1. With atRowEnd it
// gives part 0 instead, so the caret shows at that part's end.
size_t SjisEdit::Impl::LineRows::partAtByte(int64_t b, bool atRowEnd) const
{
    // The last part starting at or before b.
    const std::span<const size_t> cuts = this->cuts();
    const auto it = std::upper_bound(cuts.begin() + 1, cuts.end() - 1, static_cast<size_t>(std::max<int64_t>(0, b)));
    size_t k = static_cast<size_t>(it - cuts.begin()) - 1;
    if (atRowEnd && k > 0 && static_cast<int64_t>(cuts[k]) == b)
        --k;
    return k;
}

// A row past the line's end lands on the last row of the last part, and a negative row lands on
// row 0.
std::pair<size_t, int> SjisEdit::Impl::LineRows::partAtRow(int row)
{
    row = std::max(0, row);
    if (!d_->wrap) {
        const size_t k = std::min(static_cast<size_t>(row), count() - 1);
        return {k, 0};
    }
    size_t k = 0;
    for (;;) {
        const int n = rowsOf(k);
        if (row < n || k + 1 == count())
            return {k, std::min(row, n - 1)};
        row -= n;
        ++k;
    }
}

// Passes limit through, so a very tall wrapped line is laid out only as far as the caller needs.
int SjisEdit::Impl::rowsOf(int64_t line, int limit)
{
    // One row per part without wrap, known without laying the line out.
    if (!wrap && buf.lineEnd(line) - buf.lineStart(line) <= static_cast<int64_t>(kPartMaxBytes))
        return 1;
    return layoutOf(line).rows(limit);
}

// Only a wider text matters, and only without wrap, because then the horizontal range depends on
// it. The flag keeps at most one queued update pending, however many lines are built during one
// paint.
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

// The vertical bar counts logical lines, not rows: its value is the first line shown. The
// horizontal range is the widest line plus margins and the caret. maxWidth 500.3 gives 501 + 2 + 1
// + 2 = 506, so a 400-pixel viewport scrolls 106 pixels.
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
    LineRows rows = layoutOf(line);
    // A position inside a line end is clamped to the line's length, so it falls in the last part.
    const int64_t b = std::min(p - buf.lineStart(line), rows.length());
    const size_t k = rows.partAtByte(b, atRowEnd);
    std::shared_ptr<const LineLayout> lay = rows.layout(k);
    int u16;
    // At the composition point the caret sits inside the composed text, at the input method's
    // cursor, clamped to the preedit length.
    if (composingWithText() && p == imePos && lay->preedit().from >= 0)
        u16 = lay->preedit().from + std::clamp(preeditCursor, 0, static_cast<int>(preedit.size()));
    else
        u16 = lay->u16Of(static_cast<int>(b - rows.from(k)));
    const int localRow = lay->rowOf(u16, atRowEnd);
    return {line, rows.firstRow(k) + localRow, rows.isLastRow(k, localRow), k, localRow, u16, rows.from(k),
            std::move(lay)};
}

int SjisEdit::Impl::lineTop(int64_t line)
{
    const int64_t top = first();
    const int p = rowPitch();
    const int64_t reach = visibleRows() + 2;
    // Beyond this distance a line is out of view, and the rest are counted
    // at one row each.
    const int far = viewportHeight() + p;
    // The view starts topRow rows into line first(), so y starts that many rows above 0. With
    // pitch 20 and topRow 1, a line two below whose predecessors have 3 and 1 rows lies at -20 +
    // 60 + 20 = 60.
    int y = -topRow * p;
    if (line >= top) {
        if (line - top > reach)
            return static_cast<int>(std::min<int64_t>((line - top) * p, INT_MAX / 2));
        for (int64_t i = top; i < line; ++i) {
            // The limit asks only for the rows still needed to pass far. Once past far, the
            // remaining lines are counted at one row each, and results are clamped to half the int
            // range so callers can add to them safely.
            y += rowsOf(i, std::max(0, far - y) / p + 1) * p;
            if (y > far)
                return static_cast<int>(std::min<int64_t>(y + (line - i - 1) * int64_t(p), INT_MAX / 2));
        }
        return y;
    }
    if (top - line > reach)
        return static_cast<int>(std::max<int64_t>(-(top - line) * p, INT_MIN / 2));
    for (int64_t i = top - 1; i >= line; --i) {
        y -= rowsOf(i, std::max(0, far + y) / p + 1) * p;
        if (y < -far)
            return static_cast<int>(std::max<int64_t>(y - (i - line) * int64_t(p), INT_MIN / 2));
    }
    return y;
}

QPoint SjisEdit::Impl::pointOf(int64_t pos, bool atRowEnd)
{
    const Loc loc = locate(pos, atRowEnd);
    const QTextLine tl = loc.layout->layout().lineAt(loc.localRow);
    const int x = xOrigin() + static_cast<int>(std::floor(tl.cursorToX(loc.u16)));
    int y = lineTop(loc.line) + loc.row * rowPitch();
    // The top of a line far above the view is only estimated; a row of it
    // must still come out above the view.
    const int64_t top = first();
    // Because a line above first() may be measured short, its row is pushed to at least one row
    // above the view so it is never drawn inside it.
    if (loc.line < top || (loc.line == top && loc.row < topRow))
        y = std::min(y, -rowPitch());
    return {x, y};
}

void SjisEdit::Impl::setTop(int64_t line, int row)
{
    line = std::clamp<int64_t>(line, 0, buf.lineCount() - 1);
    const bool rowMoved = row != topRow;
    topRow = std::max(0, row);
    // settingScroll marks the scroll-bar change as coming from here while setValue runs.
    settingScroll = true;
    q->verticalScrollBar()->setValue(static_cast<int>(line));
    settingScroll = false;
    // Repaints and emits scrolled here only when topRow changed and the scroll bar took the line.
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
    // Counts only whole rows, and at least one.
    const int viewRows = std::max(1, viewportHeight() / p);
    const int64_t top = first();
    // The vertical scroll unit is one logical line, also with word wrap: the
    // view starts at the first row of a line, unless the caret's line is
    // taller than the view, which then starts at a row inside it.
    if (loc.line < top || (loc.line == top && loc.row < topRow)) {
        // Caret above the view: the view starts at its line's first row if the whole line fits,
        // and otherwise at the caret's own row.
        setTop(loc.line, rowsOf(loc.line, viewRows) <= viewRows ? 0 : loc.row);
    } else {
        int rows = -topRow;
        // Counts rows from the view's top to the caret's line, stopping once the count passes the
        // view.
        for (int64_t i = top; i < loc.line && rows <= viewRows; ++i)
            rows += rowsOf(i, viewRows - rows);
        if (rows + loc.row + 1 > viewRows) {
            if (loc.row + 1 > viewRows) {
                // The caret's line is taller than the view: the view starts inside it, with the
                // caret on the bottom row.
                setTop(loc.line, loc.row + 1 - viewRows);
            } else {
                int used = loc.row + 1;
                int64_t f = loc.line;
                // Climbs up while whole lines still fit above the caret's row. With 10 rows, the
                // caret on row 2 and lines of 4 and 4 rows above, 3 + 4 = 7 fits and 7 + 4 = 11
                // does not, so the view starts one line up.
                while (f > 0) {
                    const int above = rowsOf(f - 1, viewRows - used);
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
        // Leaves a margin of up to four rows' pitch, and at most a quarter of the width, so the
        // caret does not stop at the edge.
        const int margin = std::min(w / 4, 4 * p);
        if (x - hs->value() < kLeftMargin)
            hs->setValue(std::max(0, x - kLeftMargin - margin));
        else if (x - hs->value() > w - kCaretWidth - 1)
            hs->setValue(x - w + kCaretWidth + 1 + margin);
    }
}

void SjisEdit::Impl::scrollToCaret()
{
    // During a batch (updateDepth > 0) the scroll waits for flushCaretScroll, so it is done once
    // for the final caret.
    if (updateDepth > 0)
        caretScrollPending = true;
    else
        ensureCaretVisible();
}

void SjisEdit::Impl::flushCaretScroll()
{
    if (!caretScrollPending)
        return;
    caretScrollPending = false;
    ensureCaretVisible();
}

void SjisEdit::Impl::repaint()
{
    if (updateDepth == 0)
        q->viewport()->update();
}

void SjisEdit::Impl::restartBlink()
{
    // Shows the caret at once after a move. The timer fires at half the flash time, one tick for
    // each phase, and does not start when the period is 0 or less.
    caretOn = true;
    // Nothing is drawn while updates are off: a batch of edits keeps the
    // running timer rather than restarting it for each.
    if (updateDepth > 0 && blink.isActive())
        return;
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
    // Clamps to the text but does not snap, which keeps positions given through the selection API
    // as they are. moved also counts a change of the row-end side alone.
    a = clampPos(a);
    c = clampPos(c);
    const bool moved = a != anchor || c != caret || rowEnd != caretAtRowEnd;
    anchor = a;
    caret = c;
    caretAtRowEnd = rowEnd;
    if (scroll)
        scrollToCaret();
    restartBlink();
    repaint();
    if (moved)
        emitSelectionChanged();
}

void SjisEdit::Impl::moveTo(int64_t p, bool extend, bool rowEnd, bool keepGoal)
{
    // Only vertical moves pass keepGoal, so any other move forgets the column kept for Up and
    // Down.
    if (!keepGoal)
        goalX = -1;
    select(extend ? anchor : p, p, true, rowEnd);
}

void SjisEdit::Impl::applyEdit(int64_t pos, int64_t len, std::string_view bytes)
{
    // Where the edit falls among the lines, for the cuts of very long lines.
    const int64_t firstLine = lineOf(pos);
    const int64_t lastLine = lineOf(pos + len);
    const int64_t linesBefore = buf.lineCount();
    const auto hasLineEnd = [](std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; };
    // A CR or LF either inserted or removed changes the line structure, even when the line count
    // stays the same.
    const bool lineEndsTouched = hasLineEnd(bytes) || (len > 0 && hasLineEnd(buf.substr(pos, len)));

    pageFlow.reset(); // its parts of long lines are of the old text
    // The colour is taken before erasing: that of the first replaced byte, or of the byte in
    // front. At position 0 with nothing replaced, it is the colour of byte 0.
    const ColorRuns::Color color = len > 0 ? colors.colorAt(pos) : colors.colorAt(pos > 0 ? pos - 1 : 0);
    if (len > 0) {
        buf.erase(pos, len);
        colors.erase(pos, len);
    }
    if (!bytes.empty()) {
        buf.insert(pos, bytes);
        colors.insert(pos, static_cast<int64_t>(bytes.size()), color);
    }
    const int64_t delta = buf.lineCount() - linesBefore;
    // An edit within one line that touches no line end only shifts that line's part cuts. Anything
    // else replaces the entries from firstLine to lastLine and shifts later lines by delta.
    if (!lineEndsTouched && delta == 0 && firstLine == lastLine)
        parts.lineEdited(buf, firstLine, pos - buf.lineStart(firstLine), len, static_cast<int64_t>(bytes.size()));
    else
        parts.linesReplaced(firstLine, lastLine, delta);
}

void SjisEdit::Impl::replaceRange(int64_t pos, int64_t len, std::string_view bytes, bool scroll, bool byUser)
{
    pos = clampPos(pos);
    len = std::clamp<int64_t>(len, 0, buf.length() - pos);
    if (len == 0 && bytes.empty())
        return;
    applyEdit(pos, len, bytes);
    const int64_t ins = static_cast<int64_t>(bytes.size());
    // The composition point follows the edit. It moves by ins - len when it lies behind the span,
    // so imePos 10 after replacing 3 bytes at 2 with 5 becomes 12. Inside the span it collapses to
    // pos.
    if (composing) {
        if (imePos >= pos + len)
            imePos += ins - len;
        else if (imePos > pos)
            imePos = pos;
    }
    // A program reads back exactly "after the new text"; the user's caret
    // goes to a place it can stand.
    anchor = caret = byUser ? snap(pos + ins) : pos + ins;
    caretAtRowEnd = false;
    goalX = -1;
    modified = true;
    preeditLayout.reset();
    updateScrollBars();
    if (scroll)
        scrollToCaret();
    restartBlink();
    repaint();
    emitChanged();
    emitSelectionChanged();
}

void SjisEdit::Impl::deleteRange(std::pair<int64_t, int64_t> r)
{
    // An empty or reversed range is ignored.
    if (r.second > r.first)
        replaceRange(r.first, r.second - r.first, {}, true, true);
}

void SjisEdit::Impl::replaceSelection(std::string_view bytes, EditOrigin how)
{
    // origin is set only for the length of the public call, then restored, so nested calls leave
    // the outer value in place.
    const EditOrigin saved = origin;
    origin = how;
    q->replaceSelectionBytes(bytes);
    origin = saved;
}

void SjisEdit::Impl::pasteFromClipboard()
{
    // Snaps even when read-only, before the check.
    snapSelection();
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
    // Overwrite mode: the selection is replaced by the over bytes following the caret, so the
    // typed bytes take their place.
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
    // The composition goes first, because imePos points into the old text.
    cancelComposition();
    colors.reset(buf.length());
    anchor = caret = 0;
    caretAtRowEnd = false;
    goalX = -1;
    modified = false;
    cache.clear();
    parts.clear();
    pageFlow.reset();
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
    // The input method is reset only while it is serving this widget.
    if (q->hasFocus())
        QGuiApplication::inputMethod()->reset();
    q->compositionEnded();
    repaint();
}

void SjisEdit::Impl::finishComposition()
{
    if (!composing)
        return;
    // The commit happens first, then cancelComposition clears the state whether or not the input
    // method delivered the text.
    if (q->hasFocus())
        QGuiApplication::inputMethod()->commit();
    cancelComposition();
}

namespace {

// The position nearest x on a row. Qt answers a point past the end of a
// wrapped row (not the line's last) with the place before the row's last
// character; there the caret belongs at the row's end, where End puts it.
int cursorAtX(const QTextLine& tl, qreal x, QTextLine::CursorPosition mode, bool lastRow)
{
    // The row's end as a UTF-16 index. Off the last row, a point at or past it returns this index,
    // so the caret goes to the row's end.
    const int end = tl.textStart() + tl.textLength();
    if (!lastRow && x >= tl.cursorToX(end))
        return end;
    return tl.xToCursor(x, mode);
}

} // namespace

SjisEdit::Impl::Hit SjisEdit::Impl::hitTest(QPointF pt, QTextLine::CursorPosition mode)
{
    const int p = rowPitch();
    const int64_t lines = buf.lineCount();
    // y is clamped into the viewport and measured from the top of line first(), including the rows
    // scrolled off above it. With pitch 20, topRow 0 and y = 50, a first line of 2 rows takes 40,
    // so the point is row 0 of the next line.
    const qreal y = std::clamp<qreal>(pt.y(), 0, std::max(0, viewportHeight() - 1)) + topRow * p;
    int64_t line = first();
    int top = 0;
    // The last line takes every point below it.
    while (line + 1 < lines) {
        const int below = static_cast<int>((y - top) / p); // rows of this line above the point
        const int h = rowsOf(line, below) * p;
        if (y < top + h)
            break;
        top += h;
        ++line;
    }
    LineRows rows = layoutOf(line);
    const auto [k, localRow] = rows.partAtRow(static_cast<int>((y - top) / p));
    const auto lay = rows.layout(k);
    const QTextLine tl = lay->layout().lineAt(localRow);
    const bool lastRow = rows.isLastRow(k, localRow);
    const int u16 = cursorAtX(tl, pt.x() - xOrigin(), mode, lastRow);
    const int64_t start = buf.lineStart(line) + rows.from(k);
    // rowEnd is set only at a wrap point, not at the line's last row.
    const bool rowEnd = !lastRow && u16 >= tl.textStart() + tl.textLength();
    return {start + lay->byteOf(u16), rowEnd, start + lay->charStartByte(u16), start,
            buf.lineStart(line) + rows.to(k)};
}

bool SjisEdit::Impl::rowStep(int dir, int64_t& pos, bool& rowEnd)
{
    const Loc loc = locate(pos, rowEnd);
    // The first step of a run of Up and Down moves takes goalX from the caret. Later steps reuse
    // it, so the column survives short rows.
    if (goalX < 0)
        goalX = loc.layout->layout().lineAt(loc.localRow).cursorToX(loc.u16);
    LineRows rows = layoutOf(loc.line);
    size_t k = loc.part;
    int localRow = loc.localRow + dir;
    if (localRow < 0) {
        if (k > 0) {
            --k;
        } else {
            if (loc.line == 0)
                return false;
            rows = layoutOf(loc.line - 1);
            k = rows.count() - 1;
        }
        localRow = rows.rowsOf(k) - 1;
    } else if (localRow >= rows.rowsOf(k)) {
        if (k + 1 < rows.count()) {
            ++k;
        } else {
            if (loc.line + 1 >= buf.lineCount())
                return false;
            rows = layoutOf(loc.line + 1);
            k = 0;
        }
        localRow = 0;
    }
    const auto lay = rows.layout(k);
    const QTextLine tl = lay->layout().lineAt(localRow);
    const bool lastRow = rows.isLastRow(k, localRow);
    const int u16 = cursorAtX(tl, goalX, QTextLine::CursorBetweenCharacters, lastRow);
    pos = buf.lineStart(rows.line()) + rows.from(k) + lay->byteOf(u16);
    rowEnd = !lastRow && u16 >= tl.textStart() + tl.textLength();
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
    // The view is moved by as many lines as the caret crossed, so the caret keeps its place on the
    // screen.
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
    // Home goes to the start of the caret's visual row.
    if (!end) {
        moveTo(start + lay.byteOf(tl.textStart()), extend);
        return;
    }
    // On the line's last row, End goes to the line end. On any other row it goes to the wrap
    // point, with rowEnd set so the caret stays drawn on this row.
    const int64_t pos = loc.lastRow ? buf.lineEnd(loc.line) : start + lay.byteOf(tl.textStart() + tl.textLength());
    moveTo(pos, extend, !loc.lastRow);
}

} // namespace yb
