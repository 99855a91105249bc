// The editing component: a byte-exact Shift-JIS text editor widget.
//
// Every position is a byte offset into the Shift-JIS text; a double-byte
// character spans two positions and CR LF spans two. The component knows
// nothing of the main window, settings or documents.
//
// Edits made by the user and by callers all pass through the protected
// virtual hooks below (replaceSelectionBytes, cut, clearSelection, paste,
// undo, the key hooks and the composition hooks), so a derived control can
// journal them before they happen.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// Key events as the host sees them. Setting `key` to 0 swallows the key.
struct KeyDownEvent {
    int key;                        // Qt::Key
    Qt::KeyboardModifiers modifiers;
};

class SjisEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SjisEdit(QWidget* parent = nullptr);
    ~SjisEdit() override;

    // ---- content -------------------------------------------------------
    std::string text() const;
    int64_t textLength() const;
    int64_t lineCount() const;
    std::string line(int64_t i) const;           // without its line end
    const TextBuffer& buffer() const;

    // Empties the text (not undoable); clears the modified flag. Virtual so
    // that a journalling control can empty its journal too.
    virtual void clear();
    // Replace the whole text as a load does: caret at 0, modified flag clear,
    // change event fired. Throws FileError.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;   // crash-safe; throws FileError
    void setText(std::string_view bytes);         // like a load from memory

    // No repaint between begin and end (nestable).
    void beginUpdate();
    void endUpdate();

    // ---- selection -----------------------------------------------------
    // The selection is anchor..caret; selStart is min, selLength |caret-anchor|.
    int64_t selStart() const;
    void setSelStart(int64_t p);                  // empty selection at p; -1 = end
    int64_t selLength() const;
    void setSelLength(int64_t n);                 // n positions from selStart; scrolls caret into view
    std::string selText() const;
    void setSelText(std::string_view bytes);      // replace selection; caret after it
    void selectAll();
    void setSelection(int64_t from, int64_t to);  // to = -1: end of text; caret at `to`
    int64_t anchorPosition() const;
    int64_t caretPosition() const;

    // (X, Y) of the selection's end e: Y = line of e, X = e - lineIndex(Y).
    QPoint caretPos() const;
    int64_t lineIndex(int64_t line) const;        // -1 = caret's line; no such line: -1
    int64_t lineFromChar(int64_t p) const;        // -1 = caret's line
    int64_t firstVisibleLine() const;
    void lineScroll(int64_t n);                   // positive: down
    void ensureCaretVisible();

    // ---- events --------------------------------------------------------
    unsigned eventMask() const;
    void setEventMask(unsigned mask);
    bool isModified() const;
    void setModified(bool on);

    // Host handlers, called after the control's own hooks (see below).
    std::function<void(KeyDownEvent&)> onKeyDown;
    std::function<void(std::string& ch)> onKeyPress;   // one character's bytes, or a control char
    std::function<void(KeyDownEvent&)> onKeyUp;
    std::function<void(Qt::MouseButton, QPoint)> onMouseDown;

    // ---- appearance ----------------------------------------------------
    QFont defaultFont() const;                     // face and size of the text
    void setDefaultFont(const QFont& font);
    void setTextColor(int64_t from, int64_t to, const QColor& color); // never saved
    QColor textColorAt(int64_t pos) const;
    void clearTextColors();                        // all text black
    bool isReadOnly() const;
    void setReadOnly(bool on);
    bool wordWrap() const;
    void setWordWrap(bool on);
    void setImeColors(const ImeColors& colors);
    ImeColors imeColors() const;
    // Row pitch in pixels; 0 = the font's natural line height.
    void setLinePitch(int pixels);
    int linePitch() const;
    bool insertMode() const;
    void setInsertMode(bool on);

    // ---- find ----------------------------------------------------------
    // First match wholly inside [start, start + length), case-sensitive,
    // never from a trail byte; -1 if none. length -1 = to the end.
    int64_t findText(std::string_view needle, int64_t start, int64_t length) const;

    // Caret's pixel position (top-left of the caret) in viewport coordinates.
    QPoint caretPixelPos() const;

    // ---- editing commands (journalled by a derived control) ------------
    virtual void cut();
    void copy() const;
    virtual void paste();
    virtual void clearSelection();     // delete the selection
    virtual void undo();               // the base has no undo of its own

    // Composition state (for tests and the journalling control).
    bool isComposing() const;
    QString preeditText() const;

signals:
    void changed();           // after each change of the text
    void selectionChanged();  // after each move of caret or selection

protected:
    // Every replacement of the selection (setSelText, typing, paste, ...)
    // ends here. The base performs it.
    virtual void replaceSelectionBytes(std::string_view bytes);
    // Key hooks: called before the control acts on the key. The base fires
    // the host handler. A derived control records, then calls the base.
    virtual void keyDownHook(KeyDownEvent& e);
    virtual void keyPressHook(std::string& ch);
    virtual void keyUpHook(KeyDownEvent& e);
    // Composition hooks: start (before the selection is removed), each commit
    // (after the committed bytes were inserted at `pos`), end.
    virtual void compositionStarted();
    virtual void compositionCommitted(int64_t pos, std::string_view bytes);
    virtual void compositionEnded();
    // Clipboard text as Shift-JIS bytes (converted at the boundary).
    std::string clipboardBytes() const;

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

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace yb
