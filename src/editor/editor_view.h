// The editing component: a byte-exact Shift-JIS text editor widget.
//
// Every position is a byte offset into the Shift-JIS text; a double-byte
// character spans two positions and CR LF spans two. The component knows
// nothing of the main window, settings or files beyond load and save.
//
// It is a view over a Document (core/document.h), which owns the bytes, the
// colours, the undo journal and the modified flag: every edit the user or a
// caller makes here becomes one Document::replace with the kind of edit that
// caused it, and the view follows every change of the document, whoever
// made it (it observes it).
#pragma once

#include "core/color_runs.h"
#include "core/document.h"
#include "core/file_io.h"
#include "core/text_snapshot.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

namespace yb {

class TextBuffer;

// The event mask: while a bit is 0 the matching event is not fired.
enum EventMaskBits : unsigned {
    EventChange = 0x1,
    EventSelectionChange = 0x2,
    EventAll = EventChange | EventSelectionChange,
};

// Colours of an input-method composition, one entry per clause kind.
struct ImeClauseColor {
    QColor text;
    QColor background;
    bool underline = false;
};
struct ImeColors {
    ImeClauseColor input;            // not yet converted
    ImeClauseColor targetConverted;  // target clause, converted
    ImeClauseColor converted;        // converted
    ImeClauseColor targetUnconverted;// target clause, not converted
};

// Key events as the host sees them. Setting `key` to 0 swallows the key; a
// key without a key code (text from a keyboard layout Qt has no code for)
// comes as Qt::Key_unknown.
struct KeyDownEvent {
    int key;                        // Qt::Key
    Qt::KeyboardModifiers modifiers;
};

class EditorView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A view over a document of its own.
    explicit EditorView(QWidget* parent = nullptr);
    // A view over `doc`, which must outlive it.
    explicit EditorView(Document& doc, QWidget* parent = nullptr);
    ~EditorView() override;

    Document& document();
    const Document& document() const;

    // ---- content -------------------------------------------------------
    std::string text() const;
    int64_t textLength() const;
    int64_t lineCount() const;
    std::string line(int64_t i) const;           // without its line end
    const TextBuffer& buffer() const;

    // Empties the text and the undo journal; clears the modified flag.
    void clear();
    // Replace the whole text as a load does: caret at 0, modified flag clear,
    // undo journal empty, change event fired. Throws FileError.
    // `progress`, when given, is told the bytes read so far now and then.
    void loadFromFile(const QString& path, const std::function<void(int64_t done)>& progress = {});
    // Crash-safe; throws FileError. `progress`, when given, is told the bytes
    // written so far now and then. Says whether the file had to be written
    // in place (see AtomicFileWriter).
    SaveMethod saveToFile(const QString& path, const std::function<void(int64_t done)>& progress = {}) const;
    void setText(std::string_view bytes);         // like a load from memory

    // No repaint between begin and end (nestable). Edits and selections
    // made meanwhile bring the caret into view once, at the end (or when
    // the view's position is asked for first), not each on its own.
    void beginUpdate();
    void endUpdate();

    // ---- selection -----------------------------------------------------
    // The selection is anchor..caret; selStart is min, selLength |caret-anchor|.
    // Positions are clamped to the text. A position set here inside a
    // double-byte character or between CR and LF is kept as given, so that
    // what a caller sets is what it reads back; drawing shows it at the start
    // of that character (or at the CR). Every action of the user first moves
    // both ends there: keys (before the key-down handlers run), the mouse,
    // input methods, and cut(), paste() and clearSelection(). After an edit
    // by the user the caret stands at a character's start (or at the CR of
    // a CR LF) even where the edit joined bytes into a new character or a
    // CR LF; setSelText leaves it exactly behind the new text.
    // Only setSelLength and setSelText scroll the caret into view.
    int64_t selStart() const;
    void setSelStart(int64_t p);                  // empty selection at p; -1 = end
    int64_t selLength() const;
    void setSelLength(int64_t n);                 // n positions from selStart; scrolls caret into view
    std::string selText() const;
    void setSelText(std::string_view bytes);      // replace selection; caret after it
    // The same with shared bytes (a snapshot of a range, see text_snapshot.h):
    // the blocks it holds go into the text as they are.
    void setSelSnapshot(const TextSnapshot& bytes);
    void selectAll();
    // to = -1: end of text; caret at `to`. from < 0: no selection, the caret
    // stays at the selection's end.
    void setSelection(int64_t from, int64_t to);
    int64_t anchorPosition() const;
    int64_t caretPosition() const;

    // (X, Y) of the selection's end e: Y = line of e, X = e - lineIndex(Y).
    QPoint caretPos() const;
    int64_t lineIndex(int64_t line) const;        // -1 = caret's line; no such line: -1
    int64_t lineFromChar(int64_t p) const;        // -1 = caret's line
    int64_t firstVisibleLine() const;
    // Positive: down. The vertical scroll unit is one logical line, also with
    // word wrap: the view starts at a line's first row. Only a line taller
    // than the view is entered, to keep the caret in view inside it.
    void lineScroll(int64_t n);
    void ensureCaretVisible();

    // ---- events --------------------------------------------------------
    unsigned eventMask() const;
    void setEventMask(unsigned mask);
    bool isModified() const;
    void setModified(bool on);
    // Grows with every change of the text (an edit or new content), and
    // with nothing else: what was worked out for one text knows it is out
    // of date without reading the text again.
    uint64_t textRevision() const;

    // Host handlers. For one key press: onKeyDown (the key is dropped if it
    // sets key to 0) -> the control acts on non-character keys -> for each
    // character of the key's text (Enter "\r", Backspace "\b", Tab "\t",
    // Esc "\x1b"), as Shift-JIS bytes: onKeyPress (may replace or empty it)
    // -> "\r" inserts CR LF, "\b" deletes back, other control characters do
    // nothing, the rest is typed. Key release (not auto-repeat): onKeyUp.
    // Edit keys: Ctrl+X copies and deletes the selection; Ctrl+V pastes;
    // Ctrl+Z undoes; Shift+Insert pastes, Ctrl+Insert copies, Shift+Delete
    // copies the selection and then deletes exactly as Delete. Backspace,
    // Delete and Enter act the same whatever modifiers are held.
    std::function<void(KeyDownEvent&)> onKeyDown;
    std::function<void(std::string& ch)> onKeyPress;   // one character's bytes, or a control char
    std::function<void(KeyDownEvent&)> onKeyUp;
    // Any button; a left click has moved the caret already. Viewport coordinates.
    std::function<void(Qt::MouseButton, QPoint)> onMouseDown;
    // Text from outside (another program's clipboard text, an input method's
    // commit, a typed character) holds characters Shift-JIS cannot hold
    // (`question` names the first and says how many): true inserts it with
    // each of them as "〓", false inserts nothing. Without a handler they
    // become "〓". Never "?".
    std::function<bool(const QString& question)> onUnmappableText;

    // ---- appearance ----------------------------------------------------
    // The whole text is drawn in one font (with fallback fonts for characters
    // it lacks), black on white. Tab stops lie every 8 half-width cells.
    // Bytes that do not decode, and control characters other than Tab, show
    // as a small grey tag holding their hex code; they stay untouched in the
    // text. Without word wrap a line is one row however long, and only the
    // stretch of it in view is laid out; with word wrap a line longer than
    // 8 KB starts a new row at each of its parts (see splitIntoParts).
    QFont defaultFont() const;                     // face and size of the text
    void setDefaultFont(const QFont& font);
    // Never saved, no change event, no modified flag. Typed or inserted text
    // takes the colour of the first byte it replaces, else of the byte in
    // front of it.
    void setTextColor(int64_t from, int64_t to, const QColor& color);
    QColor textColorAt(int64_t pos) const;
    void clearTextColors();                        // all text black
    // All text black, then each range in its colour, in one step; for
    // commands that colour many ranges (sorted, not overlapping; see
    // ColorRuns::assign).
    void setTextColors(const std::vector<TextColorRange>& ranges);
    // Read-only stops the user's edits (typing, Enter, Backspace, Delete, cut,
    // paste, input methods); the key handlers still run and programs may
    // still change the text (setSelText, setText).
    bool isReadOnly() const;
    void setReadOnly(bool on);
    bool wordWrap() const;
    void setWordWrap(bool on);
    void setImeColors(const ImeColors& colors);
    ImeColors imeColors() const;
    // Row pitch in pixels: every row (also each row of a wrapped line) is
    // exactly this high; 0 = the font's natural line height. The text is
    // centred in the row unless setTextTopOffset places it.
    void setLinePitch(int pixels);
    int linePitch() const;
    bool insertMode() const;
    void setInsertMode(bool on);

    // ---- find ----------------------------------------------------------
    // First match wholly inside [start, start + length), case-sensitive,
    // never from a trail byte; -1 if none. length -1 = to the end.
    int64_t findText(std::string_view needle, int64_t start, int64_t length) const;

    // Caret's pixel position (top-left of the caret) in viewport coordinates.
    // The caret is as high as a row; its top is the top of its row.
    QPoint caretPixelPos() const;
    // The same for any position: the top-left of the row and column where
    // pos is drawn (as the caret would be there), with word wrap and the rows
    // of very long lines; pixelPosOf(caretPosition()) == caretPixelPos().
    // A position well outside the view gets a point outside it, not
    // necessarily its exact one; its x along a line without word wrap is
    // always exact.
    QPoint pixelPosOf(int64_t pos) const;
    // Distance in pixels from a row's top to the top of its text (the font's
    // ascent box); -1 (the default) centres the text in the row. A host that
    // draws line numbers at a fixed offset below the caret's top sets the
    // same offset here so text and numbers line up.
    void setTextTopOffset(int pixels);
    int textTopOffset() const;

    // ---- printing ------------------------------------------------------
    // Lays the text out from position `from` into `rect` (in the pixels of
    // the painter's device) and draws it there as the view shows it: the
    // font, sized in points for the device's resolution, the text colours,
    // tab stops and the tags of undecodable bytes, in rows wrapped at the
    // rectangle's width and placed at the font's line spacing, as many whole
    // rows as fit. A line longer than 8 KB starts a new row at each of its
    // parts, as with word wrap on screen. Returns the first position not
    // drawn: the start of the next row, never inside a character or between
    // CR and LF; textLength() at the end of the text. Drawing starts with the
    // row that holds `from`, and every call takes at least one row, so pages
    // started at the returned positions cover the text once, in order. The
    // same rectangle holds the same text on any device (a printer, a PDF
    // writer, a screen image). The view (scroll, caret, its layouts) is left
    // as it was.
    int64_t drawText(QPainter& painter, const QRectF& rect, int64_t from) const;
    // Where drawText would stop for a rectangle of `size` device pixels on a
    // device of `dpi` dots per inch (across, down), without drawing;
    // measuring a whole document lays out only lines wider than the
    // rectangle.
    int64_t measureText(QSizeF dpi, QSizeF size, int64_t from) const;
    int64_t measureText(const QPaintDevice& device, QSizeF size, int64_t from) const;

    // ---- editing commands ------------------------------------------------
    // The clipboard gets a snapshot of the text, converted to Unicode only
    // when some program asks for it; pasting our own copy takes its bytes as
    // they are (bytes that do not decode included), also after the text has
    // changed. Text from elsewhere comes in converted, line ends as CR LF.
    void cut();
    void copy() const;                 // the selection, if any
    void copyRange(int64_t from, int64_t length) const; // any range, also an empty one
    void paste();
    void clearSelection();             // delete the selection

    // Undo and redo of the document's journal; nothing while read-only. A
    // removal undone comes back selected, or with the caret in front of a
    // character removed with Delete and behind one removed with Backspace;
    // an insertion undone leaves the caret where it began; redo leaves the
    // caret behind what it put back.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    void emptyUndoBuffer();            // the text is unchanged

    // ---- drag and drop ---------------------------------------------------
    // The selection can be dragged with the mouse. Dropped inside this view
    // it moves there (copied there with Ctrl held) as one replacement of the
    // span from the selection to the drop point, which undo takes back as it
    // takes back any replacement; dropped on another program it is copied,
    // or moved when that program asks for a move.
    // Text dropped from another program goes in where it is dropped,
    // converted as pasted text is, and comes out selected.
    // A drop of files is no text: the view leaves it to its window. Nothing
    // is dropped while read-only.

    // ---- screen readers ----------------------------------------------------
    // The view answers the accessibility layer (Qt's text, editable-text
    // interfaces and their events; see view_accessibility.h): offsets count
    // the characters of the decoded text, one per character and one per
    // line end; bytes drawn as a placeholder tag read as U+FFFD.

    // Composition state.
    bool isComposing() const;
    QString preeditText() const;
    // Where the running composition inserts its next committed piece; -1
    // while none runs.
    int64_t compositionPosition() const;

signals:
    void changed();           // after each change of the text
    void selectionChanged();  // after each move of caret or selection
    void scrolled();          // the view scrolled vertically (not masked)
    // An edit session (edit_session.h) ended; textChanged: the text changed
    // during it. Stands for the change and selection events it held back.
    void editSessionEnded(bool textChanged);
    // A large file read lazily: bytes of it counted so far, and in all; told
    // now and then while its lines are counted, and once when done
    // (counted == total).
    void countingLines(int64_t counted, int64_t total);
    // The file the document still reads from was changed by another program
    // since it was opened (see SourceChangedError): told once per document,
    // after the event that found it. What was not read of it is lost.
    void fileChangedUnderneath();

protected:
    // QWidget / QAbstractScrollArea
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery) const override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool event(QEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    EditorView(Document* doc, QWidget* parent);
    friend class EditorAccessible; // reads the view's state for screen readers
    // The handlers' work; the handlers above catch what reading a file
    // changed underneath throws.
    void keyPressEventBody(QKeyEvent*);
    void mousePressEventBody(QMouseEvent*);
    void mouseMoveEventBody(QMouseEvent*);
    void mouseDoubleClickEventBody(QMouseEvent*);
    void inputMethodEventBody(QInputMethodEvent*);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace yb
