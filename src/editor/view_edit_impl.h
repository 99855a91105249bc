// Private to the editing component: its state and the operations its
// public interface, its event handlers and its painting share.
#pragma once

#include "editor/line_layout.h"
#include "editor/sjis_edit.h"
#include "editor/text_buffer.h"
#include "editor/view_color_runs.h"
#include "editor/view_layout_cache.h"
#include "editor/view_line_rows.h"
#include "editor/view_positions.h"
#include "editor/view_preedit.h"

#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;

namespace yb {

inline constexpr int kLeftMargin = 2; // a little air between the frame and the text
inline constexpr int kCaretWidth = 1;

// Text across the boundary to Qt: Shift-JIS bytes <-> UTF-16.
std::string toSjis(const QString& s);
QString toQString(std::string_view bytes);
// Line ends of text coming in (LF, CR LF, a lone CR) all become CR LF.
QString withCrLf(const QString& in);

struct SjisEdit::Impl {
    explicit Impl(SjisEdit* owner) : q(owner) {}

    SjisEdit* q;
    TextBuffer buf;
    ColorRuns colors;

    // Selection. Positions set through the selection API are kept as given,
    // even inside a double-byte character or between CR and LF; before any
    // user-driven move or edit both ends are snapped to the start of their
    // character (or to the CR), and drawing treats them the same way.
    int64_t anchor = 0;
    int64_t caret = 0;
    bool caretAtRowEnd = false; // caret at a wrap point shown at the row's end
    qreal goalX = -1;           // x kept over Up/Down moves

    unsigned mask = EventAll;
    bool modified = false;
    bool readOnly = false;
    bool wrap = false;
    bool insertMode = true;
    int updateDepth = 0;
    EditOrigin origin = EditOrigin::Program;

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
    std::shared_ptr<const LineLayout> preeditLayout; // the part holding the composition
    LineStyle style;
    bool styleValid = false;
    qreal maxWidth = 0;
    bool scrollBarsQueued = false;

    QTimer blink;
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
    // The view starts at row topRow of line first(); topRow is 0 unless the
    // caret's line is taller than the view.
    int topRow = 0;
    bool settingScroll = false;

    void ensureStyle();
    void invalidateStyle();
    int64_t length() const { return buf.length(); }
    int64_t clampPos(int64_t p) const { return std::clamp<int64_t>(p, 0, buf.length()); }
    int64_t lineOf(int64_t p) const { return buf.lineFromPosition(clampPos(p)); }

    int64_t snap(int64_t p) const { return snapToCharacter(buf, p); }

    void snapSelection();
    bool composingWithText() const { return composing && !preedit.isEmpty(); }

    LineRows layoutOf(int64_t line);
    int rowsOf(int64_t line);

    void noteWidth(qreal w);
    void updateScrollBars();

    // Where a position is drawn: its line, the row within the line, the
    // UTF-16 index in the line's layout.
    struct Loc {
        int64_t line;
        int row;       // within the line
        int lineRows;  // rows of the line
        int localRow;  // within the part's layout
        int u16;       // in the part's layout
        int64_t partStart;
        std::shared_ptr<const LineLayout> layout;
    };

    Loc locate(int64_t p, bool atRowEnd);

    // Top of a line relative to the viewport. Lines far away are measured at
    // one row each so the cost stays bounded.
    int lineTop(int64_t line);
    QPoint caretPoint();

    // ---- scrolling ------------------------------------------------------
    void setTop(int64_t line, int row);
    void ensureCaretVisible();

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
    // Replaces [pos, pos + len) with bytes; the caret goes behind them.
    // Inserted text takes the colour of the first replaced byte or, with
    // nothing replaced, of the byte in front: typing next to coloured text
    // continues its colour.
    void replaceRange(int64_t pos, int64_t len, std::string_view bytes, bool scroll);
    void deleteRange(std::pair<int64_t, int64_t> r);
    void deleteSelection() { deleteRange({selStart(), selEnd()}); }

    void replaceSelection(std::string_view bytes, EditOrigin how);
    void pasteFromClipboard();
    void typeBytes(const std::string& bytes);
    // A new text (set, loaded or cleared): caret at 0, not modified, no
    // colours, view at the top; change and selection events.
    void resetContent(std::string_view bytes);
    void contentReplaced();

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

    // ---- painting -------------------------------------------------------
    void paint(QPainter& p, const QRect& clip);
    void drawLine(QPainter& p, int64_t line, const LineRows& rows, int x0, int y, int64_t ss,
                  int64_t se, const QColor& hiBg, const QColor& hiFg, bool caretHere);
    void drawPart(QPainter& p, int64_t line, const LineRows::Part& part, bool lastPart, int x0, int y,
                  int64_t ss, int64_t se, const QColor& hiBg, const QColor& hiFg);
};

} // namespace yb
