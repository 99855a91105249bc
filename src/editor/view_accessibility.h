// Private to the editing component: the view as screen readers read it.
//
// AccessibleText is the document's text in the terms of Qt's accessibility
// interfaces: offsets count the characters of the decoded text (UTF-16 code
// units; Shift-JIS has none outside the basic plane), one per character
// and one per line end (CR LF, a lone CR or LF, read as "\n"); bytes the
// view draws as a placeholder tag read as U+FFFD. Byte positions map to
// offsets through the counts of lines (CharOffsets) and, within a line,
// through the line decoded with a map of its bytes, kept for a few recent
// lines; a line too long to keep decoded is walked in pieces instead. No
// query decodes more of the document than the lines it touches.
//
// EditorAccessible is the view's QAccessibleInterface with the text and
// editable-text interfaces over it. A line is a row on the screen while
// the view wraps words, else a line of the text; a paragraph is always a
// line of the text. The view fires the text, caret and
// selection events (see EditorView::Impl::accessible*).
#pragma once

#include "editor/char_offsets.h"

#include <QAccessibleWidget>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace yb {

class EditorView;
class TextBuffer;

class AccessibleText {
public:
    explicit AccessibleText(const TextBuffer& buffer) : buf_(buffer), offsets_(buffer) {}

    int64_t characterCount() { return offsets_.total(); }
    // The offset of the character holding byte `pos` (a position inside a
    // line end: that line end; the end of the text: characterCount()).
    int64_t offsetOf(int64_t pos);
    // The first byte of the character at `offset` (clamped; the end of the
    // text for characterCount()).
    int64_t positionOf(int64_t offset);
    // Characters [from, to), clamped to the text.
    QString text(int64_t from, int64_t to);

    // The line holding `offset` and its first offset; its characters
    // without and with its line end.
    struct LineSpan {
        int64_t line = 0;
        int64_t start = 0;
        int64_t length = 0;  // without the line end
        int64_t end = 0;     // behind the line end, if any
    };
    LineSpan lineAt(int64_t offset);

    // ---- following the document ------------------------------------------
    // What an edit did to the text as read: at `position` the characters
    // `removed` gave way to `inserted`. The span is the least one outside
    // of which every character reads as before: an edit next to a lone
    // lead byte can join or part bytes into other characters around it.
    // Too long a change is only counted (tooLong; the texts stay empty).
    struct Change {
        int64_t position = 0;
        QString removed;
        QString inserted;
        int64_t removedCount = 0;
        int64_t insertedCount = 0;
        bool tooLong = false;
    };
    static constexpr int64_t kChangeTextLimit = 1 << 20; // bytes spelled out
    // Nothing is worked out while nothing was asked (counted() is false).
    Change edited(const DocumentChange& change);
    void reset();
    bool counted() const { return offsets_.counted(); }

private:
    // One line decoded, with its map between bytes and characters.
    struct Decoded {
        int64_t line = -1;
        QString text;                   // without the line end
        std::vector<int32_t> charOfByte; // per byte, the character it belongs to; [size] = characters
        std::vector<int32_t> byteOfChar; // per character, its first byte; [characters] = size
    };
    static constexpr int64_t kDecodedLineLimit = 1 << 18; // bytes of a line kept decoded
    static constexpr size_t kDecodedLines = 8;
    const Decoded* decoded(int64_t line);
    // Within a line: characters before byte b (of the character holding
    // it), the first byte of character k, the text of characters [k0, k1).
    int64_t charInLine(int64_t line, int64_t b);
    int64_t byteOfCharInLine(int64_t line, int64_t k);
    QString lineText(int64_t line, int64_t k0, int64_t k1);

    const TextBuffer& buf_;
    CharOffsets offsets_;
    std::deque<Decoded> lines_; // most recently used first
};

// The view's accessible interface: role EditableText, the text and
// editable-text interfaces. Installed for every EditorView by
// installEditorAccessibility(), which the view's constructor calls.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit EditorAccessible(EditorView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditorView* view() const;
    AccessibleText& model() const;
    // The item of `type` holding `offset`: [start, end).
    std::pair<int64_t, int64_t> itemAt(int64_t offset, QAccessible::TextBoundaryType type) const;
    std::pair<int64_t, int64_t> rowAt(int64_t offset) const;
    void replace(int startOffset, int endOffset, const QString& text);
};

void installEditorAccessibility();

// Offsets as Qt's interfaces carry them (int); a text longer than that
// reads as cut at the limit.
inline int toAccessibleOffset(int64_t offset)
{
    return static_cast<int>(std::min<int64_t>(offset, INT32_MAX));
}

} // namespace yb
