/*
 * Gives the editor widget its public calls on top of the private Impl. Content, selection,
 * scrolling, appearance, find and editing calls forward to the document, the text buffer or Impl
 * helpers, and a change of look invalidates style, refreshes the scroll bars and repaints.
 * beginUpdate and endUpdate nest by a depth counter; only the outermost end applies the pending
 * caret scroll, repaints and sends the held accessibility events. Clipboard text from other
 * programs is cut at its first NUL, given CR LF line ends and converted to Shift-JIS, and a
 * callback may refuse characters that have no code.
 */
#include "editor/editor_view.h"

#include "core/file_io.h"
#include "common/qt_sjis.h"
#include "editor/snapshot_mime_data.h"
#include "editor/editor_view_impl.h"
#include "editor/view_positions.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>

namespace yb {

namespace {

// An invalid QColor stands for the runs' default colour, so passing one puts the text back to it.
ColorRuns::Color toRuns(const QColor& c)
{
    return c.isValid() ? static_cast<ColorRuns::Color>(c.rgba()) : ColorRuns::Default;
}

} // namespace

// ===========================================================================

EditorView::EditorView(QWidget* parent) : EditorView(nullptr, parent) {}

EditorView::EditorView(Document& doc, QWidget* parent) : EditorView(&doc, parent) {}

EditorView::EditorView(Document* doc, QWidget* parent) : QAbstractScrollArea(parent), d(std::make_unique<Impl>(this, doc))
{
    d->font = font();
    // The four composition styles start as shown: input black on white, the conversion target
    // white on blue, other converted text black on white, and an unconverted target white on dark
    // green.
    d->ime.input = {Qt::black, Qt::white, true};
    d->ime.targetConverted = {Qt::white, Qt::blue, false};
    d->ime.converted = {Qt::black, Qt::white, false};
    d->ime.targetUnconverted = {Qt::white, Qt::darkGreen, false};
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // With key compression off, each key press arrives as an event of its own.
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    installEditorAccessibility();
    // Each blink toggles the caret and repaints only a strip one pixel wider than the caret on
    // each side, and only while no update is held.
    connect(&d->blink, &QTimer::timeout, this, [this] {
        d->caretOn = !d->caretOn;
        if (d->updateDepth == 0)
            viewport()->update(QRect(d->caretPoint() - QPoint(1, 0), QSize(kCaretWidth + 2, d->rowPitch())));
    });
    d->dragScroll.setInterval(50);
    // While a drag selection is outside the viewport, every 50 ms scrolls one line or one
    // horizontal step toward the pointer and extends the selection from the anchor to the point
    // now under it.
    connect(&d->dragScroll, &QTimer::timeout, this, [this] {
        const QPointF pt = d->dragPoint;
        if (pt.y() < 0)
            lineScroll(-1);
        else if (pt.y() >= viewport()->height())
            lineScroll(1);
        QScrollBar* hs = horizontalScrollBar();
        if (pt.x() < 0)
            hs->setValue(hs->value() - hs->singleStep());
        else if (pt.x() >= viewport()->width())
            hs->setValue(hs->value() + hs->singleStep());
        const auto hit = d->hitTest(pt);
        d->select(d->anchor, hit.pos, false, hit.atRowEnd);
    });
    d->updateScrollBars();
}

EditorView::~EditorView() = default;

Document& EditorView::document() { return d->doc; }
const Document& EditorView::document() const { return d->doc; }

// ---- content ---------------------------------------------------------------

std::string EditorView::text() const { return d->buf.text(); }
int64_t EditorView::textLength() const { return d->buf.length(); }
int64_t EditorView::lineCount() const { return d->buf.lineCount(); }

std::string EditorView::line(int64_t i) const
{
    // The lines known so far first: a file still being counted is waited
    // for only past them.
    if (i < 0 || (i >= d->buf.knownLineCount() && i >= d->buf.lineCount()))
        return {};
    return d->buf.line(i);
}

const TextBuffer& EditorView::buffer() const { return d->buf; }

void EditorView::clear() { d->doc.clear(); }

void EditorView::loadFromFile(const QString& path, const std::function<void(int64_t)>& progress)
{
    d->doc.load(toFsPath(path), progress); // a failed load leaves the text as it was
}

SaveMethod EditorView::saveToFile(const QString& path, const std::function<void(int64_t)>& progress) const
{
    return d->doc.save(toFsPath(path), progress);
}

void EditorView::setText(std::string_view bytes) { d->doc.setText(bytes); }

void EditorView::beginUpdate()
{
    // Only the first of nested calls turns painting off; the depth counts the rest.
    if (d->updateDepth++ == 0)
        viewport()->setUpdatesEnabled(false);
}

void EditorView::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored, so the depth never goes below zero.
    if (d->updateDepth == 0)
        return;
    if (--d->updateDepth == 0) {
        d->flushCaretScroll();
        viewport()->setUpdatesEnabled(true);
        viewport()->update();
        d->flushAccessibleEvents();
    }
}

// ---- selection -------------------------------------------------------------

int64_t EditorView::selStart() const { return d->selStart(); }

void EditorView::setSelStart(int64_t p)
{
    // -1 or a position past the end puts the caret at the end of the text; goalX is reset to -1
    // here as in every selection change made by a program.
    if (p == -1 || p > d->buf.length())
        p = d->buf.length();
    d->goalX = -1;
    d->select(p, p, false);
}

int64_t EditorView::selLength() const { return d->selEnd() - d->selStart(); }

void EditorView::setSelLength(int64_t n)
{
    const int64_t s = d->selStart();
    d->goalX = -1;
    // The end is s + n clamped into the text, so a negative n reaches back before the start; e.g.
    // start 10 and n -3 give the ends 10 and 7.
    d->select(s, d->clampPos(s + n), true);
}

std::string EditorView::selText() const { return d->buf.substr(d->selStart(), selLength()); }

void EditorView::setSelText(std::string_view bytes) { d->replaceSelection(TextSnapshot(bytes), EditKind::Program); }

void EditorView::setSelSnapshot(const TextSnapshot& bytes) { d->replaceSelection(bytes, EditKind::Program); }

void EditorView::selectAll()
{
    d->goalX = -1;
    d->select(0, d->buf.length(), false);
}

void EditorView::setSelection(int64_t from, int64_t to)
{
    d->goalX = -1;
    if (from < 0) { // no selection: the caret stays at the selection's end
        const int64_t e = d->selEnd();
        d->select(e, e, false);
        return;
    }
    // A negative `to`, or one past the end, means the end of the text; e.g. setSelection(5, -1)
    // selects from 5 to the end.
    if (to < 0 || to > d->buf.length())
        to = d->buf.length();
    d->select(from, to, false);
}

int64_t EditorView::anchorPosition() const { return d->anchor; }
int64_t EditorView::caretPosition() const { return d->caret; }

QPoint EditorView::caretPos() const
{
    // The column is the bytes from the line start to the selection's end; e.g. an end at 12 on a
    // line starting at 10 gives column 2.
    const int64_t e = d->selEnd();
    const int64_t y = d->lineOf(e);
    return QPoint(static_cast<int>(e - d->buf.lineStart(y)), static_cast<int>(y));
}

int64_t EditorView::lineIndex(int64_t line) const
{
    // -1 means the caret's line; a line past both the known and the full line count gives -1.
    if (line == -1)
        line = d->lineOf(d->caret);
    if (line < 0 || (line >= d->buf.knownLineCount() && line >= d->buf.lineCount()))
        return -1;
    return d->buf.lineStart(line);
}

int64_t EditorView::lineFromChar(int64_t p) const
{
    if (p == -1)
        p = d->caret;
    return d->lineOf(p);
}

int64_t EditorView::firstVisibleLine() const
{
    // The pending caret scroll is applied first, so the answer matches what will be shown.
    d->flushCaretScroll();
    return d->first();
}

// Scrolls by logical lines, also with word wrap.
void EditorView::lineScroll(int64_t n)
{
    // The pending caret scroll is applied first, so n counts from the line really on top.
    d->flushCaretScroll();
    d->setTop(d->first() + n);
}

void EditorView::ensureCaretVisible() { d->scrollToCaret(); }

// ---- events ----------------------------------------------------------------

unsigned EditorView::eventMask() const { return d->mask; }
void EditorView::setEventMask(unsigned mask) { d->mask = mask; }
bool EditorView::isModified() const { return d->doc.isModified(); }
void EditorView::setModified(bool on) { d->doc.setModified(on); }
uint64_t EditorView::textRevision() const { return d->doc.revision(); }

// ---- appearance ------------------------------------------------------------

QFont EditorView::defaultFont() const { return d->font; }

void EditorView::setDefaultFont(const QFont& font)
{
    d->font = font;
    // New metrics change row pitch and layout, so the cached style is dropped, the scroll ranges
    // are redone, and a focused view tells the input method the new font and caret rectangle.
    d->invalidateStyle();
    d->updateScrollBars();
    d->repaint();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImFont | Qt::ImCursorRectangle);
}

void EditorView::setTextColor(int64_t from, int64_t to, const QColor& color) { d->doc.setColor(from, to, toRuns(color)); }

QColor EditorView::textColorAt(int64_t pos) const { return QColor::fromRgba(d->colors().colorAt(pos)); }

void EditorView::clearTextColors() { d->doc.clearColors(); }

void EditorView::setTextColors(const std::vector<TextColorRange>& ranges) { d->doc.assignColors(ranges); }

bool EditorView::isReadOnly() const { return d->readOnly; }

void EditorView::setReadOnly(bool on)
{
    d->readOnly = on;
    // Becoming read-only ends any composition in progress.
    if (on)
        d->finishComposition();
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool EditorView::wordWrap() const { return d->wrap; }

void EditorView::setWordWrap(bool on)
{
    // The same value returns early, so the horizontal scroll position is not reset.
    if (d->wrap == on)
        return;
    d->wrap = on;
    d->invalidateStyle();
    // Wrapped rows need no horizontal scrolling, and unwrapped ones start from the left.
    horizontalScrollBar()->setValue(0);
    d->updateScrollBars();
    d->repaint();
}

void EditorView::setImeColors(const ImeColors& colors)
{
    d->ime = colors;
    d->repaint();
}

ImeColors EditorView::imeColors() const { return d->ime; }

void EditorView::setLinePitch(int pixels)
{
    // A negative pitch becomes 0.
    d->pitch = std::max(0, pixels);
    d->invalidateStyle();
    d->updateScrollBars();
    d->repaint();
}

int EditorView::linePitch() const { return d->pitch; }

void EditorView::setTextTopOffset(int pixels)
{
    // Any negative offset is stored as -1.
    d->textTop = pixels < 0 ? -1 : pixels;
    d->invalidateStyle();
    d->repaint();
}

int EditorView::textTopOffset() const { return d->textTop; }

bool EditorView::insertMode() const { return d->insertMode; }
void EditorView::setInsertMode(bool on) { d->insertMode = on; }

// ---- find ------------------------------------------------------------------

int64_t EditorView::findText(std::string_view needle, int64_t start, int64_t length) const
{
    const int64_t len = d->buf.length();
    // start is clamped into the text and a negative length searches to the end; an empty needle or
    // an empty range gives -1 with no search. E.g. start 8 and length 4 in a 10-byte text search
    // 8..10.
    start = std::clamp<int64_t>(start, 0, len);
    const int64_t end = length < 0 ? len : std::min(len, start + length);
    if (needle.empty() || end <= start)
        return -1;
    return d->buf.find(needle, start, end);
}

QPoint EditorView::caretPixelPos() const
{
    d->flushCaretScroll();
    return d->caretPoint();
}

QPoint EditorView::pixelPosOf(int64_t pos) const
{
    d->flushCaretScroll();
    // At the caret, the caret's own side of a wrap point.
    return d->pointOf(pos, pos == d->caret && d->caretAtRowEnd);
}

// ---- editing commands ------------------------------------------------------

void EditorView::cut()
{
    // snapSelection runs before the checks, so the range that is copied and deleted is the one it
    // leaves.
    d->snapSelection();
    if (d->readOnly || selLength() == 0)
        return;
    copy();
    d->deleteSelection(EditKind::Cut);
}

void EditorView::copy() const
{
    // Copying works on a read-only view too; an empty selection leaves the clipboard as it was.
    if (selLength() > 0)
        copyRange(selStart(), selLength());
}

void EditorView::copyRange(int64_t from, int64_t length) const
{
    SnapshotMimeData::putOnClipboard(d->buf.snapshot(from, length));
}

void EditorView::paste() { d->pasteFromClipboard(); }

void EditorView::clearSelection()
{
    d->snapSelection();
    if (!d->readOnly)
        d->deleteSelection(EditKind::DeleteSelection);
}

// A read-only view reports no undo or redo, which matches undo and redo doing nothing then.
bool EditorView::canUndo() const { return !d->readOnly && d->doc.canUndo(); }
bool EditorView::canRedo() const { return !d->readOnly && d->doc.canRedo(); }

void EditorView::undo()
{
    TextSelection restore;
    // The selection stored with the step is restored only when a step was actually undone.
    if (!d->readOnly && d->doc.undo(restore))
        d->restoreSelection(restore);
}

void EditorView::redo()
{
    TextSelection restore;
    if (!d->readOnly && d->doc.redo(restore))
        d->restoreSelection(restore);
}

void EditorView::emptyUndoBuffer() { d->doc.clearUndo(); }

bool EditorView::isComposing() const { return d->composing; }
QString EditorView::preeditText() const { return d->preedit; }
int64_t EditorView::compositionPosition() const { return d->composing ? d->imePos : -1; }

std::optional<TextSnapshot> EditorView::Impl::clipboardBytes() const
{
    // Bytes this editor put on the clipboard itself are used as they are, with no conversion.
    if (const TextSnapshot* own = SnapshotMimeData::ownClipboardBytes())
        return *own;
    const QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* md = cb->mimeData();
    // A clipboard without text gives an empty snapshot, not nullopt, so only a refused conversion
    // yields nullopt.
    if (!md || !md->hasText())
        return TextSnapshot();
    return textFromOutside(cb->text());
}

std::optional<TextSnapshot> EditorView::Impl::textFromOutside(const QString& text) const
{
    // Plain text from another program ends at its first NUL.
    const qsizetype nul = text.indexOf(QChar(0));
    std::optional<std::string> bytes = incomingText(nul >= 0 ? text.left(nul) : text);
    if (!bytes)
        return std::nullopt;
    return TextSnapshot(std::move(*bytes));
}

std::optional<std::string> EditorView::Impl::incomingText(const QString& text) const
{
    // Line ends become CR LF before conversion; characters without a code are counted, and the
    // callback, when set, can refuse the text by returning false.
    SjisConversion c = toSjisMarkingUnmappable(withCrLf(text));
    if (c.unmappable > 0 && q->onUnmappableText && !q->onUnmappableText(unmappableQuestion(c)))
        return std::nullopt;
    return std::move(c.bytes);
}

void EditorView::resizeEvent(QResizeEvent* ev)
{
    QAbstractScrollArea::resizeEvent(ev);
    // A new viewport size changes the scroll ranges.
    d->updateScrollBars();
}

} // namespace yb
