// Private to the editing component: its state and the operations its
// public interface, its event handlers and its painting share.
#pragma once

#include "editor/line_layout.h"
#include "editor/line_width.h"
#include "editor/page_flow.h"
#include "editor/editor_view.h"
#include "core/file_blocks.h"
#include "core/text_buffer.h"
#include "core/color_runs.h"
#include "editor/view_layout_cache.h"
#include "editor/view_line_parts.h"
#include "editor/view_positions.h"
#include "editor/view_preedit.h"
#include "editor/view_accessibility.h"

#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;

namespace yb {

inline constexpr int kLeftMargin = 2; // a little air between the frame and the text
inline constexpr int kCaretWidth = 1;

// Text coming in from Qt (typed, pasted, composed):
// its line ends (LF, CR LF, a lone CR) all become CR LF.
QString withCrLf(const QString& in);

struct EditorView::Impl : DocumentObserver {
    Impl(EditorView* owner, Document* external);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    EditorView* q;
    std::unique_ptr<Document> ownDocument; // when the view was given none
    Document& doc;
    const TextBuffer& buf;                 // doc's
    const ColorRuns& colors() const { return doc.colors(); }

    // DocumentObserver: the view follows every change of its document.
    void documentEdited(const DocumentChange& change) override;
    void documentReset() override;
    void documentColorsChanged(int64_t from, int64_t to) override;
    void documentBatchBegan() override { q->beginUpdate(); }
    void documentBatchEnded() override { q->endUpdate(); }

    // Selection. Positions set through the selection API are kept as given,
    // even inside a double-byte character or between CR and LF; before any
    // user-driven move or edit both ends are snapped to the start of their
    // character (or to the CR), and drawing treats them the same way.
    int64_t anchor = 0;
    int64_t caret = 0;
    bool caretAtRowEnd = false; // caret at a wrap point shown at the row's end
    qreal goalX = -1;           // x kept over Up/Down moves

    unsigned mask = EventAll;
    bool readOnly = false;
    bool wrap = false;
    bool insertMode = true;
    int updateDepth = 0;

    QFont font;
    int pitch = 0;
    int textTop = -1;
    ImeColors ime;

    // Input-method composition.
    bool composing = false;
    int64_t imePos = -1;
    QString preedit;
    QList<QInputMethodEvent::Attribute> preeditAttrs;
    int preeditCursor = 0;
    bool preeditCursorVisible = true;

    LineLayoutCache cache;
    LinePartIndex parts; // the cuts of very long lines
    // Widths of the parts of long lines without word wrap.
    std::unique_ptr<AdvanceTable> advances;
    AdvanceTable& advanceTable();
    std::shared_ptr<const LineLayout> preeditLayout; // the part holding the composition
    LineStyle style;
    bool styleValid = false;
    qreal maxWidth = 0;
    bool scrollBarsQueued = false;

    // Printing's layout, kept between pages; made anew after an edit or a
    // change of font.
    std::unique_ptr<PageFlow> pageFlow;
    PageFlow& flowForPrinting();

    QTimer blink;
    // While a file read lazily is still being counted: takes in what is
    // counted, so the scroll range and the status follow.
    QTimer countWatch;
    int64_t knownLines = 0; // at the last look
    void watchCounting();
    // The document's file changed underneath (a read threw
    // SourceChangedError): tells the host once, after the event at hand.
    bool sourceLostTold = false;
    void sourceLost();
    // Runs the handling of an event, which a read of a file changed
    // underneath stops (the host then tells the user).
    template <class Handle>
    void unlessSourceLost(Handle&& handle)
    {
        try {
            handle();
        } catch (const SourceChangedError&) {
            sourceLost();
        }
    }
    bool caretOn = true;
    bool dragging = false;
    QTimer dragScroll;
    QPointF dragPoint;

    // ---- geometry -------------------------------------------------------
    int rowPitch();
    int viewportWidth() const { return q->viewport()->width(); }
    int viewportHeight() const { return q->viewport()->height(); }
    int visibleRows() { return std::max(1, viewportHeight() / rowPitch()); }
    int xOrigin() const { return kLeftMargin - q->horizontalScrollBar()->value(); }
    int64_t first() const { return q->verticalScrollBar()->value(); }
    // The view starts at the row of line first() that holds byte topByte of
    // the line (0 unless the caret's line is taller than the view). Kept as
    // a byte, not a row number, so the same text stays on top when the rows
    // of the line are counted anew (another font or width) or were only
    // estimated.
    int64_t topByte = 0;
    bool settingScroll = false;

    void ensureStyle();
    void invalidateStyle();
    int64_t length() const { return buf.length(); }
    int64_t clampPos(int64_t p) const { return std::clamp<int64_t>(p, 0, buf.length()); }
    int64_t lineOf(int64_t p) const { return buf.lineFromPosition(clampPos(p)); }

    int64_t snap(int64_t p) const { return snapToCharacter(buf, p); }

    // A row of a line: the group of rows it belongs to (with word wrap a
    // part of the line, each starting a row; without it the line's one row)
    // and the row within the group. {groups(), 0} is the place after the
    // line's last row.
    struct RowPos {
        size_t group = 0;
        int row = 0;
        auto operator<=>(const RowPos&) const = default;
    };

    void snapSelection();
    bool composingWithText() const { return composing && !preedit.isEmpty(); }

    // A line as drawn: its parts (one unless the line is very long, see
    // splitIntoParts), read and laid out only when asked for, so that the
    // cost stays with what is shown or looked up. With word wrap the parts
    // are stacked, each starting a row; without it the line is one row and
    // the parts stand side by side, each where the widths of those before
    // it add up to (measured from character advances, and from the layout
    // once a part is laid out). Valid until the next edit.
    class LineRows {
    public:
        LineRows(Impl* d, int64_t line);
        int64_t line() const { return line_; }
        size_t count() const { return cuts().size() - 1; }
        // Bytes of part k within the line.
        int64_t from(size_t k) const { return static_cast<int64_t>(cuts()[k]); }
        int64_t to(size_t k) const { return static_cast<int64_t>(cuts()[k + 1]); }
        int64_t length() const { return static_cast<int64_t>(cuts().back()); }
        std::shared_ptr<const LineLayout> layout(size_t k);
        int rowsOf(size_t k);
        // Rows of the whole line; above `limit` some value above it, found
        // without laying out the rest.
        int rows(int limit = INT_MAX);

        // Rows counted a group at a time, laid out only as far as asked: a
        // line of many megabytes has thousands of parts.
        size_t groups() const { return d_->wrap ? count() : 1; }
        RowPos end() const { return {groups(), 0}; }
        // Rows from a to b (a <= b); beyond `limit` rows the parts are not
        // laid out but estimated, which only the count beyond `limit` shows.
        int rowsBetween(RowPos a, RowPos b, int limit);
        // n rows down (up when negative) from `from`, at most to the line's
        // first or last row; lays out the parts it passes.
        RowPos step(RowPos from, int n);
        RowPos rowAtByte(int64_t b);        // the row holding byte b (not at a row's end)
        int64_t byteAtRow(RowPos r);        // the first byte of a row
        // The part holding byte offset b; the end of a part's last row when b
        // also starts the next part and atRowEnd is set.
        size_t partAtByte(int64_t b, bool atRowEnd) const;
        bool isLastRow(size_t k, int localRow)
        {
            return !d_->wrap || (k + 1 == count() && localRow + 1 >= rowsOf(k));
        }
        // Without word wrap: where part k starts in the line's row (k =
        // count(): the line's end), and the part that holds x. With word
        // wrap every part starts at 0.
        qreal x0(size_t k) { return static_cast<qreal>(startOf(k)) / 64; }
        size_t partAtX(qreal x);

    private:
        std::shared_ptr<const LineLayout> build(size_t k);
        int rowsKnown(size_t k); // laid out or estimated
        int64_t startOf(size_t k); // 1/64 pixel, the composition's width included
        PieceWidth widthOf(size_t k);
        qreal tabOriginOf(size_t k, const std::string& bytes);
        void noteLineWidth(size_t k, const LineLayout& lay);

        Impl* d_;
        int64_t line_;
        int64_t start_;
        std::shared_ptr<LinePartIndex::Line> long_; // null for a line of one part
        size_t shortCuts_[2] = {0, 0};
        // Taken afresh each time rather than kept as a span: a span into
        // shortCuts_ would dangle once a LineRows is copied or assigned.
        std::span<const size_t> cuts() const
        {
            return long_ ? std::span<const size_t>(long_->cuts) : std::span<const size_t>(shortCuts_);
        }
        size_t preeditPart_ = SIZE_MAX;
        // Starts of the parts after the composition's (which widens its part).
        std::vector<int64_t> afterPreedit_;
        size_t memoPart_ = SIZE_MAX; // the part laid out last, asked for again often
        std::shared_ptr<const LineLayout> memo_;
    };
    LineRows layoutOf(int64_t line) { return LineRows(this, line); }
    // Rows of a line; above `limit` some value above it.
    int rowsOf(int64_t line, int limit = INT_MAX);

    void noteWidth(qreal w);
    void queueScrollBars();
    void updateScrollBars();
    // Every row of the text fits in the view at once.
    bool wholeTextFits();

    // Where a position is drawn: its line, the row within the line, the
    // UTF-16 index in the line's layout.
    struct Loc {
        int64_t line;
        RowPos row;    // within the line
        bool lastRow;  // the line's last row
        size_t part;
        int localRow;  // within the part's layout
        int u16;       // in the part's layout
        int64_t partStart;
        std::shared_ptr<const LineLayout> layout;
        qreal x;       // in the line's row
    };

    Loc locate(int64_t p, bool atRowEnd);

    // The view's top row in its line.
    RowPos topRowPos(LineRows& topRows);
    // Rows from the view's top row down to row r of `line` (negative above
    // it). Beyond `limit` rows the count is estimated (lines far away at one
    // row each, parts of long lines from their length), so the cost stays
    // with what is near the view; a row out of view stays out of view.
    int64_t rowsFromTop(int64_t line, RowPos r, int limit);
    // Viewport pixel of the top-left of the row and column where p is drawn.
    QPoint pointOf(int64_t p, bool atRowEnd);
    QPoint caretPoint() { return pointOf(caret, caretAtRowEnd); }

    // ---- scrolling ------------------------------------------------------
    void setTop(int64_t line, RowPos row);
    void setTop(int64_t line) { setTop(line, RowPos{}); }
    void ensureCaretVisible();
    // Brings the caret into view now or, while screen updates are off, once
    // when they come on again (or when the view's position is asked for
    // first): a batch of program edits then lays out no line per edit.
    void scrollToCaret();
    void flushCaretScroll();
    bool caretScrollPending = false;

    // ---- repaint and notifications ---------------------------------------
    void repaint();
    void restartBlink();
    void emitChanged();
    void emitSelectionChanged();

    // ---- selection ------------------------------------------------------
    // Sets the selection; fires selectionChanged when it moved.
    void select(int64_t a, int64_t c, bool scroll, bool rowEnd = false);

    // A user move of the caret; extend keeps the anchor.
    void moveTo(int64_t p, bool extend, bool rowEnd = false, bool keepGoal = false);
    int64_t selStart() const { return std::min(anchor, caret); }
    int64_t selEnd() const { return std::max(anchor, caret); }

    // ---- editing --------------------------------------------------------
    // Every edit is one Document::replace; documentEdited then puts the
    // caret behind the new bytes, for an edit by the user (see isUserEdit)
    // at the start of the character there (or the CR of a CR LF), since the
    // edit may have joined bytes into a character or a CR LF. Inserted text
    // takes the colour of the first replaced byte or, with nothing replaced,
    // of the byte in front: typing next to coloured text continues its colour.
    void edit(int64_t pos, int64_t len, const TextSnapshot& bytes, EditKind kind)
    {
        doc.replace(pos, len, bytes, kind);
    }
    void replaceSelection(const TextSnapshot& bytes, EditKind kind) { edit(selStart(), selEnd() - selStart(), bytes, kind); }
    // What Backspace (forward = false) or Delete (forward = true) removes
    // now: the selection if there is one, else a whole double-byte character,
    // a whole CR LF or a lone CR or LF, else one byte; nothing at the start /
    // end of the text.
    void deleteByKey(bool forward);
    void deleteSelection(EditKind kind) { edit(selStart(), selEnd() - selStart(), {}, kind); }
    // Bytes a typed character overwrites at the caret now: the character
    // under the caret in overwrite mode, never a line end; 0 in insert mode,
    // with a selection or at a line end.
    int64_t overwriteLength() const;

    void pasteFromClipboard();
    // Clipboard text as Shift-JIS bytes: our own copy as it was taken, text
    // from elsewhere converted at the boundary; nothing when the host refused
    // characters Shift-JIS cannot hold.
    std::optional<TextSnapshot> clipboardBytes() const;
    // Text from another program (the clipboard, a drop, an accessibility
    // client) as Shift-JIS bytes: it ends at its first NUL, line ends become
    // CR LF; nothing when it holds characters Shift-JIS cannot hold and the
    // host refused it (see onUnmappableText). Every way text comes in from
    // outside goes through here.
    std::optional<TextSnapshot> textFromOutside(const QString& text) const;
    // Typed or composed text, as textFromOutside but without the NUL rule.
    std::optional<std::string> incomingText(const QString& text) const;
    void typeBytes(const std::string& bytes);
    // After new content (set, loaded or cleared): caret at 0, view at the
    // top; change and selection events.
    void contentReplaced();
    // A selection undo or redo returned.
    void restoreSelection(const TextSelection& s);

    // ---- composition ----------------------------------------------------
    void cancelComposition();

    // Commits a running composition the way the input method would, or drops
    // it when the input method does not answer.
    void finishComposition();
    const ImeClauseColor& clauseColor(ClauseKind k) const;

    // ---- hit testing ----------------------------------------------------
    struct Hit {
        int64_t pos;        // the nearest caret stop
        bool atRowEnd;
        int64_t charStart;  // the character under the point
        int64_t partFrom;   // the part of the line holding the row (the whole line unless very long)
        int64_t partTo;
    };

    Hit hitTest(QPointF pt, QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters);

    // ---- caret movement -------------------------------------------------
    // One visual row up or down at goalX; false at the first / last row.
    bool rowStep(int dir, int64_t& pos, bool& rowEnd);
    void moveRows(int dir, int count, bool extend);
    void homeEnd(bool end, bool extend);

    // ---- keys -------------------------------------------------------------
    // Moves, deletions and clipboard keys; true when the key is one of them.
    bool actOnKey(int key, Qt::KeyboardModifiers modifiers);
    // One character of a key's text: the key-press hook, then what it types.
    void characterTyped(std::string ch, bool withCtrl);

    // ---- drag and drop (view_drag_drop.cpp) -----------------------------
    bool dragArmed = false;   // pressed on the selection: moving the mouse drags it
    QPointF pressPoint;
    int64_t dropPos = -1;     // where a drag over the view would drop; -1: none over it
    bool droppedHere = false; // the running drag out of this view was dropped on it
    // The press at pt fell on the selected text.
    bool overSelection(QPointF pt);
    void startDrag();
    // [from, to) moved to pos (outside it) as one replacement of the span
    // between them; the moved text comes out selected.
    void moveText(int64_t from, int64_t to, int64_t pos);
    void showDropPoint(int64_t pos);

    // ---- screen readers (view_accessibility.cpp) --------------------------
    // The text as the accessibility layer counts it, and the events about
    // it. While screen updates are off the text changes are gathered into
    // one and the caret and selection are told once, when updates come on.
    AccessibleText accessible{buf};
    struct PendingTextChange {
        bool any = false;
        int64_t from = 0;           // the changed span in the text now
        int64_t to = 0;
        int64_t removedBefore = 0;  // characters it held before
        void add(int64_t position, int64_t removed, int64_t inserted);
    };
    PendingTextChange pendingText;
    bool selectionEventPending = false;
    int64_t reportedCaret = -1;
    std::pair<int64_t, int64_t> reportedSelection{-1, -1};
    void accessibleEdited(const DocumentChange& change);
    void accessibleReset();
    void accessibleSelectionMoved();
    void flushAccessibleEvents();
    void fireTextChange(int64_t position, const QString& removed, const QString& inserted);

    // ---- painting -------------------------------------------------------
    void paint(QPainter& p, const QRect& clip);
    // Draws the rows of a line inside clip from row group `group` on, that
    // group's top at y; returns the y below the line, or a y below clip when
    // it stopped there.
    int drawLine(QPainter& p, LineRows& rows, size_t group, const QRect& clip, int x0, int y, int64_t ss,
                 int64_t se, const QColor& hiBg, const QColor& hiFg, bool caretHere);
    void drawPart(QPainter& p, const LineRows& rows, size_t k, const LineLayout& lay, const QRect& clip, qreal x0,
                  int y, int64_t ss, int64_t se, const QColor& hiBg, const QColor& hiFg);
};

} // namespace yb
