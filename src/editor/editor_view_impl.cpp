// The component's shared operations: geometry, scrolling, selection, edits
// and caret movement.
#include "editor/editor_view_impl.h"

#include "core/file_blocks.h"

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

int EditorView::Impl::rowPitch()
{
    ensureStyle();
    return static_cast<int>(style.pitch);
}

void EditorView::Impl::ensureStyle()
{
    const int wrapWidth = wrap ? std::max(16, viewportWidth() - kLeftMargin - kCaretWidth - 1) : 0;
    if (styleValid && style.wrapWidth == wrapWidth)
        return;
    const QFontMetricsF fm(font);
    const int natural = static_cast<int>(std::ceil(fm.lineSpacing()));
    style.font = font;
    const int rowHeight = pitch > 0 ? pitch : std::max(1, natural);
    style.pitch = rowHeight;
    const int ascent = static_cast<int>(std::ceil(fm.ascent()));
    const int descent = static_cast<int>(std::ceil(fm.descent()));
    const int top = textTop >= 0 ? textTop : (rowHeight - ascent - descent) / 2;
    style.baseline = top + ascent;
    style.tabStop = tabStopFor(font);
    style.wrapWidth = wrapWidth;
    styleValid = true;
    // Layouts handed out before stay alive with their holders.
    cache.clear();
    parts.forgetLayout();
    advances.reset();
    preeditLayout.reset();
    maxWidth = 0;
}

AdvanceTable& EditorView::Impl::advanceTable()
{
    ensureStyle();
    if (!advances)
        advances = std::make_unique<AdvanceTable>(style);
    return *advances;
}

void EditorView::Impl::invalidateStyle()
{
    styleValid = false;
}

void EditorView::Impl::snapSelection()
{
    const int64_t a = snap(anchor);
    const int64_t c = snap(caret);
    if (a == anchor && c == caret)
        return;
    anchor = a;
    caret = c;
    // The caret moved: the host's status display follows it.
    emitSelectionChanged();
    accessibleSelectionMoved();
}

EditorView::Impl::LineRows::LineRows(Impl* d, int64_t line) : d_(d), line_(line), start_(d->buf.lineStart(line))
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

std::shared_ptr<const LineLayout> EditorView::Impl::LineRows::layout(size_t k)
{
    if (k == memoPart_)
        return memo_;
    memoPart_ = k;
    memo_ = build(k);
    return memo_;
}

std::shared_ptr<const LineLayout> EditorView::Impl::LineRows::build(size_t k)
{
    const std::string bytes = d_->buf.substr(start_ + from(k), to(k) - from(k));
    const qreal origin = tabOriginOf(k, bytes);
    if (k == preeditPart_) {
        if (!d_->preeditLayout) {
            const int at = static_cast<int>(d_->imePos - start_ - from(k));
            d_->preeditLayout = std::make_shared<const LineLayout>(bytes, d_->style, at, d_->preedit, origin);
        }
        noteLineWidth(k, *d_->preeditLayout);
        return d_->preeditLayout;
    }
    auto lay = d_->cache.get(bytes, d_->style, nullptr, origin);
    if (long_ && d_->wrap) {
        long_->rows[k] = lay->rows();
    } else if (long_) {
        // The layout's own width, where the sum of advances was only close.
        long_->setWidth(k, widthOfLayout(*lay));
        if (k > preeditPart_ && afterPreedit_.size() > k - preeditPart_)
            afterPreedit_.resize(k - preeditPart_);
    }
    noteLineWidth(k, *lay);
    return lay;
}

qreal EditorView::Impl::LineRows::tabOriginOf(size_t k, const std::string& bytes)
{
    // Only a piece with a Tab cares where on the tab grid it starts.
    if (d_->wrap || k == 0 || bytes.find('\t') == std::string::npos)
        return 0;
    return static_cast<qreal>(startOf(k) % d_->advanceTable().tabStop()) / 64;
}

void EditorView::Impl::LineRows::noteLineWidth(size_t k, const LineLayout& lay)
{
    if (d_->wrap)
        return;
    if (!long_) {
        d_->noteWidth(lay.naturalWidth());
        return;
    }
    // As far as the widths were added up, and the rest estimated at a
    // half-width cell a byte; exact once the whole line was measured. Kept
    // with the line, so a better figure replaces an estimate that was more.
    LinePartIndex::Line& line = *long_;
    qreal width = 0;
    if (k + 1 == count()) {
        width = static_cast<qreal>(widthOfLayout(lay).endAt(startOf(k), d_->advanceTable().tabStop())) / 64;
    } else if (line.starts.size() > count() && preeditPart_ == SIZE_MAX) {
        width = x0(count());
    } else {
        const qreal cell = d_->style.tabStop / 8;
        width = x0(k) + lay.naturalWidth() + static_cast<qreal>(length() - to(k)) * cell;
    }
    if (width != line.width) {
        line.width = width;
        d_->queueScrollBars();
    }
}

PieceWidth EditorView::Impl::LineRows::widthOf(size_t k)
{
    LinePartIndex::Line& line = *long_;
    if (!line.measured[k]) {
        const std::string bytes = d_->buf.substr(start_ + from(k), to(k) - from(k));
        line.setWidth(k, d_->advanceTable().measure(bytes));
    }
    return line.widths[k];
}

int64_t EditorView::Impl::LineRows::startOf(size_t k)
{
    if (!long_ || d_->wrap || k == 0)
        return 0;
    LinePartIndex::Line& line = *long_;
    const int64_t tab = d_->advanceTable().tabStop();
    // Up to the composition's part, the starts kept with the line serve.
    const size_t plain = std::min(k, preeditPart_);
    while (line.starts.size() <= plain) {
        const size_t j = line.starts.size() - 1;
        line.starts.push_back(widthOf(j).endAt(line.starts[j], tab));
    }
    if (k <= preeditPart_)
        return line.starts[k];
    if (afterPreedit_.empty()) {
        const PieceWidth composed = widthOfLayout(*layout(preeditPart_));
        afterPreedit_.push_back(composed.endAt(line.starts[preeditPart_], tab));
    }
    while (afterPreedit_.size() < k - preeditPart_) {
        const size_t j = preeditPart_ + afterPreedit_.size();
        afterPreedit_.push_back(widthOf(j).endAt(afterPreedit_.back(), tab));
    }
    return afterPreedit_[k - preeditPart_ - 1];
}

size_t EditorView::Impl::LineRows::partAtX(qreal x)
{
    if (!long_ || d_->wrap)
        return 0;
    // Galloping, so the widths are added up only about as far as x.
    const int64_t fx = AdvanceTable::toFixed(x);
    size_t k = 0;
    size_t step = 1;
    while (k + step < count() && startOf(k + step) <= fx) {
        k += step;
        step *= 2;
    }
    while (step > 1) {
        step /= 2;
        if (k + step < count() && startOf(k + step) <= fx)
            k += step;
    }
    return k;
}

int EditorView::Impl::LineRows::rowsOf(size_t k)
{
    if (!d_->wrap) // a part is one row then
        return 1;
    if (long_ && k != preeditPart_ && long_->rows[k] >= 0)
        return long_->rows[k];
    return layout(k)->rows();
}

int EditorView::Impl::LineRows::rows(int limit)
{
    if (!d_->wrap)
        return 1;
    int row = 0;
    for (size_t j = 0; j < count() && row <= limit; ++j)
        row += rowsOf(j);
    return row;
}

size_t EditorView::Impl::LineRows::partAtByte(int64_t b, bool atRowEnd) const
{
    atRowEnd = atRowEnd && d_->wrap; // one row: no two sides of a part's end
    // The last part starting at or before b.
    const std::span<const size_t> cuts = this->cuts();
    const auto it = std::upper_bound(cuts.begin() + 1, cuts.end() - 1, static_cast<size_t>(std::max<int64_t>(0, b)));
    size_t k = static_cast<size_t>(it - cuts.begin()) - 1;
    if (atRowEnd && k > 0 && static_cast<int64_t>(cuts[k]) == b)
        --k;
    return k;
}

int EditorView::Impl::LineRows::rowsKnown(size_t k)
{
    if (!d_->wrap)
        return 1;
    if (!long_ || k == preeditPart_ || long_->rows[k] >= 0)
        return rowsOf(k);
    // A byte is about a half-width cell wide (a double-byte character two).
    const qreal cell = d_->style.tabStop / 8;
    const qreal width = static_cast<qreal>(to(k) - from(k)) * cell;
    return std::max(1, static_cast<int>(std::ceil(width / std::max(1, d_->style.wrapWidth))));
}

int EditorView::Impl::LineRows::rowsBetween(RowPos a, RowPos b, int limit)
{
    if (b <= a)
        return 0;
    if (a.group == b.group)
        return b.row - a.row;
    int n = rowsOf(a.group) - a.row;
    for (size_t k = a.group + 1; k < b.group; ++k)
        n += n <= limit ? rowsOf(k) : rowsKnown(k);
    return n + b.row;
}

EditorView::Impl::RowPos EditorView::Impl::LineRows::step(RowPos from, int n)
{
    RowPos r = from;
    while (n > 0) {
        const int below = rowsOf(r.group) - 1 - r.row; // in this group
        if (n <= below || r.group + 1 >= groups()) {
            r.row += std::min(n, below);
            return r;
        }
        n -= below + 1;
        r = {r.group + 1, 0};
    }
    while (n < 0) {
        if (-n <= r.row || r.group == 0) {
            r.row = std::max(0, r.row + n);
            return r;
        }
        n += r.row + 1;
        --r.group;
        r.row = rowsOf(r.group) - 1;
    }
    return r;
}

EditorView::Impl::RowPos EditorView::Impl::LineRows::rowAtByte(int64_t b)
{
    if (!d_->wrap)
        return {};
    b = std::clamp<int64_t>(b, 0, length());
    const size_t k = partAtByte(b, false);
    const auto lay = layout(k);
    return {k, lay->rowOf(lay->u16Of(static_cast<int>(b - from(k))))};
}

int64_t EditorView::Impl::LineRows::byteAtRow(RowPos r)
{
    if (!d_->wrap || r.group >= count())
        return 0;
    const auto lay = layout(r.group);
    return from(r.group) + lay->byteOf(lay->layout().lineAt(std::min(r.row, lay->rows() - 1)).textStart());
}

int EditorView::Impl::rowsOf(int64_t line, int limit)
{
    if (!wrap) // one row, however long
        return 1;
    return layoutOf(line).rows(limit);
}

void EditorView::Impl::noteWidth(qreal w)
{
    if (wrap || w <= maxWidth)
        return;
    maxWidth = w;
    queueScrollBars();
}

void EditorView::Impl::queueScrollBars()
{
    // The range may change while painting; apply it afterwards.
    if (!scrollBarsQueued) {
        scrollBarsQueued = true;
        QMetaObject::invokeMethod(q, [this] {
            scrollBarsQueued = false;
            updateScrollBars();
        }, Qt::QueuedConnection);
    }
}

void EditorView::Impl::updateScrollBars()
{
    cache.reserve(static_cast<size_t>(visibleRows()));
    QScrollBar* vs = q->verticalScrollBar();
    // While a file is counted the range grows with what is counted. Any line
    // can be scrolled to the top, unless the whole text fits in the view:
    // then there is nothing to scroll, and the wheel must not move the text
    // out of view.
    const int64_t lines = buf.knownLineCount();
    vs->setRange(0, wholeTextFits() ? 0 : static_cast<int>(std::min<int64_t>(lines - 1, INT_MAX)));
    vs->setPageStep(visibleRows());
    vs->setSingleStep(1);
    QScrollBar* hs = q->horizontalScrollBar();
    if (wrap) {
        hs->setRange(0, 0);
    } else {
        // A line of some hundred megabytes would pass what a scroll bar holds.
        const qreal widest = std::min<qreal>(std::ceil(std::max(maxWidth, parts.widest())), INT_MAX / 2);
        const int content = static_cast<int>(widest) + kLeftMargin + kCaretWidth + 2;
        hs->setRange(0, std::max(0, content - viewportWidth()));
        hs->setPageStep(std::max(1, viewportWidth()));
        hs->setSingleStep(std::max(4, rowPitch()));
    }
}

bool EditorView::Impl::wholeTextFits()
{
    // A file still being counted is one of the large ones: it never fits.
    if (!buf.linesCounted())
        return false;
    const int rows = visibleRows();
    const int64_t lines = buf.knownLineCount();
    if (lines > rows)
        return false;
    if (!wrap)
        return true;
    int64_t total = 0;
    for (int64_t line = 0; line < lines && total <= rows; ++line)
        total += rowsOf(line, rows + 1);
    return total <= rows;
}

EditorView::Impl::Loc EditorView::Impl::locate(int64_t p, bool atRowEnd)
{
    p = snap(p);
    const int64_t line = lineOf(p);
    LineRows rows = layoutOf(line);
    const int64_t b = std::min(p - buf.lineStart(line), rows.length());
    const size_t k = rows.partAtByte(b, atRowEnd);
    std::shared_ptr<const LineLayout> lay = rows.layout(k);
    int u16;
    if (composingWithText() && p == imePos && lay->preedit().from >= 0)
        u16 = lay->preedit().from + std::clamp(preeditCursor, 0, static_cast<int>(preedit.size()));
    else
        u16 = lay->u16Of(static_cast<int>(b - rows.from(k)));
    const int localRow = lay->rowOf(u16, atRowEnd);
    const qreal x = rows.x0(k) + lay->layout().lineAt(localRow).cursorToX(u16);
    const RowPos row = wrap ? RowPos{k, localRow} : RowPos{};
    return {line, row, rows.isLastRow(k, localRow), k, localRow, u16, rows.from(k), std::move(lay), x};
}

EditorView::Impl::RowPos EditorView::Impl::topRowPos(LineRows& topRows)
{
    return topByte > 0 ? topRows.rowAtByte(topByte) : RowPos{};
}

int64_t EditorView::Impl::rowsFromTop(int64_t line, RowPos r, int limit)
{
    const int64_t top = first();
    // Lines this far away are out of view whatever their rows.
    if (line - top > limit || top - line > limit)
        return line - top;
    LineRows topRows = layoutOf(top);
    const RowPos a = topRowPos(topRows);
    if (line == top)
        return r >= a ? topRows.rowsBetween(a, r, limit) : -topRows.rowsBetween(r, a, limit);
    if (line > top) {
        int64_t n = topRows.rowsBetween(a, topRows.end(), limit);
        for (int64_t i = top + 1; i < line; ++i) {
            if (n > limit)
                return n + (line - i);
            n += rowsOf(i, static_cast<int>(limit - n));
        }
        if (n > limit)
            return n;
        return n + layoutOf(line).rowsBetween({}, r, static_cast<int>(limit - n));
    }
    int64_t n = topRows.rowsBetween({}, a, limit);
    for (int64_t i = top - 1; i > line; --i) {
        if (n > limit)
            return -(n + (i - line));
        n += rowsOf(i, static_cast<int>(limit - n));
    }
    if (n > limit)
        return -(n + 1);
    LineRows rows = layoutOf(line);
    return -(n + rows.rowsBetween(r, rows.end(), static_cast<int>(limit - n)));
}

QPoint EditorView::Impl::pointOf(int64_t pos, bool atRowEnd)
{
    const Loc loc = locate(pos, atRowEnd);
    const int x = xOrigin() + static_cast<int>(std::floor(loc.x));
    const int64_t rows = rowsFromTop(loc.line, loc.row, visibleRows() + 2);
    const int64_t y = std::clamp<int64_t>(rows * rowPitch(), INT_MIN / 2, INT_MAX / 2);
    return {x, static_cast<int>(y)};
}

void EditorView::Impl::setTop(int64_t line, RowPos row)
{
    line = std::clamp<int64_t>(line, 0, buf.knownLineCount() - 1);
    const int64_t byte = row == RowPos{} ? 0 : layoutOf(line).byteAtRow(row);
    const bool rowMoved = byte != topByte;
    topByte = byte;
    settingScroll = true;
    q->verticalScrollBar()->setValue(static_cast<int>(line));
    settingScroll = false;
    if (rowMoved && first() == line) {
        repaint();
        emit q->scrolled();
    }
}

void EditorView::Impl::ensureCaretVisible()
{
    const Loc loc = locate(caret, caretAtRowEnd);
    updateScrollBars(); // after laying out the caret's line, which may widen the text
    const int p = rowPitch();
    const int viewRows = std::max(1, viewportHeight() / p);
    // The vertical scroll unit is one logical line, also with word wrap: the
    // view starts at the first row of a line, unless the caret's line is
    // taller than the view, which then starts at a row inside it. Rows are
    // counted from the caret and the view's top only as far as the view
    // reaches.
    const int64_t below = rowsFromTop(loc.line, loc.row, viewRows);
    if (below < 0) {
        setTop(loc.line, rowsOf(loc.line, viewRows) <= viewRows ? RowPos{} : loc.row);
    } else if (below + 1 > viewRows) {
        LineRows rows = layoutOf(loc.line);
        const int above = rows.rowsBetween({}, loc.row, viewRows); // of the caret's line
        if (above + 1 > viewRows) {
            setTop(loc.line, rows.step(loc.row, 1 - viewRows));
        } else {
            int used = above + 1;
            int64_t f = loc.line;
            while (f > 0) {
                const int more = rowsOf(f - 1, viewRows - used);
                if (used + more > viewRows)
                    break;
                used += more;
                --f;
            }
            setTop(f);
        }
    }
    if (!wrap) {
        QScrollBar* hs = q->horizontalScrollBar();
        const int w = viewportWidth();
        const int x = static_cast<int>(std::floor(loc.x)) + kLeftMargin;
        const int margin = std::min(w / 4, 4 * p);
        if (x - hs->value() < kLeftMargin)
            hs->setValue(std::max(0, x - kLeftMargin - margin));
        else if (x - hs->value() > w - kCaretWidth - 1)
            hs->setValue(x - w + kCaretWidth + 1 + margin);
    }
}

void EditorView::Impl::scrollToCaret()
{
    if (updateDepth > 0)
        caretScrollPending = true;
    else
        ensureCaretVisible();
}

void EditorView::Impl::flushCaretScroll()
{
    if (!caretScrollPending)
        return;
    caretScrollPending = false;
    ensureCaretVisible();
}

void EditorView::Impl::repaint()
{
    if (updateDepth == 0)
        q->viewport()->update();
}

void EditorView::Impl::restartBlink()
{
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

void EditorView::Impl::emitChanged()
{
    if (mask & EventChange)
        emit q->changed();
}

void EditorView::Impl::emitSelectionChanged()
{
    if (mask & EventSelectionChange)
        emit q->selectionChanged();
}

void EditorView::Impl::select(int64_t a, int64_t c, bool scroll, bool rowEnd)
{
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
    if (moved) {
        emitSelectionChanged();
        accessibleSelectionMoved();
    }
}

void EditorView::Impl::moveTo(int64_t p, bool extend, bool rowEnd, bool keepGoal)
{
    if (!keepGoal)
        goalX = -1;
    select(extend ? anchor : p, p, true, rowEnd);
}

EditorView::Impl::Impl(EditorView* owner, Document* external)
    : q(owner), ownDocument(external ? nullptr : std::make_unique<Document>()),
      doc(external ? *external : *ownDocument), buf(doc.buffer())
{
    doc.addObserver(this);
    countWatch.setInterval(100);
    QObject::connect(&countWatch, &QTimer::timeout, q, [this] { watchCounting(); });
}

EditorView::Impl::~Impl() { doc.removeObserver(this); }

void EditorView::Impl::watchCounting()
{
    try {
        buf.takeCountedLines();
        // Lines may also have been counted by look-ups in between.
        const int64_t known = buf.knownLineCount();
        if (known != knownLines) {
            knownLines = known;
            updateScrollBars();
            repaint();
        }
    } catch (const SourceChangedError&) {
        sourceLost();
    }
    const bool done = buf.linesCounted();
    if (buf.fileChanged() && !done)
        sourceLost();
    emit q->countingLines(done ? buf.fileBytesToCount() : buf.countedFileBytes(), buf.fileBytesToCount());
    if (done || buf.fileChanged())
        countWatch.stop();
}

void EditorView::Impl::sourceLost()
{
    if (sourceLostTold)
        return;
    sourceLostTold = true;
    QMetaObject::invokeMethod(q, [this] { emit q->fileChangedUnderneath(); }, Qt::QueuedConnection);
}

void EditorView::Impl::documentEdited(const DocumentChange& c)
{
    accessibleEdited(c);
    pageFlow.reset(); // its parts of long lines are of the old text
    if (!c.lineEndsTouched && c.lineDelta == 0 && c.firstLine == c.lastLine)
        parts.lineEdited(buf, c.firstLine, c.position - buf.lineStart(c.firstLine), c.removed, c.inserted);
    else
        parts.linesReplaced(c.firstLine, c.lastLine, c.lineDelta);
    if (composing) {
        if (imePos >= c.position + c.removed)
            imePos += c.inserted - c.removed;
        else if (imePos > c.position)
            imePos = c.position;
    }
    // A program reads back exactly "after the new text"; the user's caret
    // goes to a place it can stand.
    const int64_t behind = c.position + c.inserted;
    anchor = caret = isUserEdit(c.kind) ? snap(behind) : behind;
    caretAtRowEnd = false;
    goalX = -1;
    preeditLayout.reset();
    updateScrollBars();
    scrollToCaret();
    restartBlink();
    repaint();
    emitChanged();
    emitSelectionChanged();
    accessibleSelectionMoved();
}

void EditorView::Impl::documentReset()
{
    accessibleReset();
    contentReplaced();
}

void EditorView::Impl::documentColorsChanged(int64_t, int64_t) { repaint(); }

void EditorView::Impl::deleteByKey(bool forward)
{
    const int64_t a = snap(anchor);
    const int64_t c = snap(caret);
    if (a != c) {
        edit(std::min(a, c), std::abs(a - c), {}, EditKind::DeleteSelection);
    } else if (forward) {
        edit(c, charAfter(buf, c) - c, {}, EditKind::Delete);
    } else {
        const int64_t from = charBefore(buf, c);
        edit(from, c - from, {}, EditKind::BackDelete);
    }
}

int64_t EditorView::Impl::overwriteLength() const
{
    if (insertMode || anchor != caret)
        return 0;
    return charLengthInLine(buf, snap(caret));
}

void EditorView::Impl::pasteFromClipboard()
{
    snapSelection();
    if (readOnly)
        return;
    const std::optional<TextSnapshot> bytes = clipboardBytes();
    if (bytes && !bytes->empty())
        replaceSelection(*bytes, EditKind::Paste);
}

void EditorView::Impl::typeBytes(const std::string& bytes)
{
    if (readOnly)
        return;
    snapSelection();
    const int64_t over = overwriteLength();
    if (over > 0)
        edit(caret, over, TextSnapshot(bytes), EditKind::Overtype);
    else
        replaceSelection(TextSnapshot(bytes), EditKind::Typing);
}

void EditorView::Impl::restoreSelection(const TextSelection& s)
{
    goalX = -1;
    select(s.anchor, s.caret, true);
}

void EditorView::Impl::contentReplaced()
{
    cancelComposition();
    anchor = caret = 0;
    caretAtRowEnd = false;
    goalX = -1;
    cache.clear();
    parts.clear();
    pageFlow.reset();
    preeditLayout.reset();
    maxWidth = 0;
    sourceLostTold = false;
    if (buf.linesCounted()) {
        countWatch.stop();
    } else {
        countWatch.start();
        // The first look at the count starts it: at once after the first
        // screen (painted below), not a tick later.
        QTimer::singleShot(0, q, [this] {
            if (countWatch.isActive())
                watchCounting();
        });
    }
    updateScrollBars();
    setTop(0);
    q->horizontalScrollBar()->setValue(0);
    repaint();
    emitChanged();
    emitSelectionChanged();
    accessibleSelectionMoved();
}

void EditorView::Impl::cancelComposition()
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
    repaint();
}

void EditorView::Impl::finishComposition()
{
    if (!composing)
        return;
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
    const int end = tl.textStart() + tl.textLength();
    if (!lastRow && x >= tl.cursorToX(end))
        return end;
    return tl.xToCursor(x, mode);
}

} // namespace

EditorView::Impl::Hit EditorView::Impl::hitTest(QPointF pt, QTextLine::CursorPosition mode)
{
    const int p = rowPitch();
    const int64_t lines = buf.knownLineCount();
    // Rows from the view's top down to the point, walked from the top row.
    int down = static_cast<int>(std::clamp<qreal>(pt.y(), 0, std::max(0, viewportHeight() - 1)) / p);
    int64_t line = first();
    LineRows rows = layoutOf(line);
    RowPos from = topRowPos(rows);
    for (;;) {
        const int left = rows.rowsBetween(from, rows.end(), down); // of this line from `from` on
        if (down < left || line + 1 >= lines)
            break;
        down -= left;
        rows = layoutOf(++line);
        from = {};
    }
    const RowPos r = rows.step(from, down);
    const qreal x = pt.x() - xOrigin(); // in the line's row
    const size_t k = wrap ? r.group : rows.partAtX(x);
    const int localRow = r.row;
    const auto lay = rows.layout(k);
    const QTextLine tl = lay->layout().lineAt(localRow);
    const bool lastRow = rows.isLastRow(k, localRow);
    const int u16 = cursorAtX(tl, x - rows.x0(k), mode, lastRow);
    const int64_t start = buf.lineStart(line) + rows.from(k);
    const bool rowEnd = !lastRow && u16 >= tl.textStart() + tl.textLength();
    return {start + lay->byteOf(u16), rowEnd, start + lay->charStartByte(u16), start,
            buf.lineStart(line) + rows.to(k)};
}

bool EditorView::Impl::rowStep(int dir, int64_t& pos, bool& rowEnd)
{
    const Loc loc = locate(pos, rowEnd);
    if (goalX < 0)
        goalX = loc.x;
    LineRows rows = layoutOf(loc.line);
    size_t k = loc.part;
    int localRow = loc.localRow + dir;
    if (!wrap) { // a line is a row: to the part under goalX in the next line
        if (dir < 0 ? loc.line == 0 : loc.line + 1 >= buf.knownLineCount())
            return false;
        rows = layoutOf(loc.line + dir);
        k = rows.partAtX(goalX);
        localRow = 0;
    } else if (localRow < 0) {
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
            if (loc.line + 1 >= buf.knownLineCount())
                return false;
            rows = layoutOf(loc.line + 1);
            k = 0;
        }
        localRow = 0;
    }
    const auto lay = rows.layout(k);
    const QTextLine tl = lay->layout().lineAt(localRow);
    const bool lastRow = rows.isLastRow(k, localRow);
    const int u16 = cursorAtX(tl, goalX - rows.x0(k), QTextLine::CursorBetweenCharacters, lastRow);
    pos = buf.lineStart(rows.line()) + rows.from(k) + lay->byteOf(u16);
    rowEnd = !lastRow && u16 >= tl.textStart() + tl.textLength();
    return true;
}

void EditorView::Impl::moveRows(int dir, int count, bool extend)
{
    int64_t pos = snap(caret);
    bool rowEnd = caretAtRowEnd;
    const int64_t startLine = lineOf(pos);
    int moved = 0;
    while (moved < count && rowStep(dir, pos, rowEnd))
        ++moved;
    if (count > 1) // a page: the view moves with the caret
        setTop(first() + (lineOf(pos) - startLine));
    moveTo(pos, extend, rowEnd, true);
}

void EditorView::Impl::homeEnd(bool end, bool extend)
{
    const Loc loc = locate(caret, caretAtRowEnd);
    if (!wrap) { // the row is the whole line
        moveTo(end ? buf.lineEnd(loc.line) : buf.lineStart(loc.line), extend);
        return;
    }
    const LineLayout& lay = *loc.layout;
    const QTextLine tl = lay.layout().lineAt(loc.localRow);
    const int64_t start = buf.lineStart(loc.line) + loc.partStart;
    if (!end) {
        moveTo(start + lay.byteOf(tl.textStart()), extend);
        return;
    }
    const int64_t pos = loc.lastRow ? buf.lineEnd(loc.line) : start + lay.byteOf(tl.textStart() + tl.textLength());
    moveTo(pos, extend, !loc.lastRow);
}

} // namespace yb
