// One line of Shift-JIS text prepared for drawing: decoded to UTF-16 with a
// map between byte offsets and UTF-16 indices, laid out with QTextLayout in
// rows of a fixed pitch. The screen and printing both draw through it.
//
// Bytes that do not decode (no table entry, control characters other than
// Tab) are shown as a small grey tag holding their hex code; the bytes
// themselves are never touched. Tab stops lie every 8 half-width cells, a half-width cell
// being half the advance of the ideographic space U+3000 in the text font.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class QPaintDevice;

namespace yb {

struct LineStyle {
    QFont font;
    int wrapWidth = 0;     // > 0: wrap rows at this width; otherwise one row
    qreal pitch = 16;      // row height in pixels
    qreal baseline = 12;   // from a row's top to the text's baseline
    qreal tabStop = 64;    // distance between tab stops
    // The device whose resolution sizes the font (null: the screen's).
    QPaintDevice* device = nullptr;
    // What QTextLayout multiplies tab positions by for a font sized for a
    // device (see tabScaleFor).
    qreal tabScale = 1;
};

// Tab stop distance for `font` on `device` (null: the screen).
qreal tabStopFor(const QFont& font, QPaintDevice* device = nullptr);
// QTextLayout takes tab positions as if for the screen and multiplies them
// by the ratio of the font's resolution to the screen's; measured, not
// assumed. 1 without a device.
qreal tabScaleFor(const QFont& font, QPaintDevice* device);

// The smaller font of the placeholder tags.
QFont placeholderFontFor(const QFont& font);
// Drawn around a placeholder's hex digits: a narrow no-break space, so a
// tag never wraps inside.
inline constexpr char16_t kPlaceholderPad = 0x202F;

// The character starting at byte i of a line as it is drawn: its length in
// bytes and its UTF-16 unit, or unit 0 where the bytes show as a
// placeholder tag. Stepping from the line's start, a lead value is never a
// trail byte; a lead byte at the line's end stands alone.
struct ShownChar {
    size_t length;
    char16_t unit;
};
ShownChar shownCharAt(std::string_view line, size_t i);

// Very long lines are laid out in parts of at most kPartMaxBytes (with word
// wrap each part starts a new row; without it the parts stand side by side
// in the line's one row); Qt's layout of one line grows faster than linearly
// with its length. Where a part ends depends only on the bytes just before the
// cut (a rolling hash over them, checked at character boundaries, at least
// kPartMinBytes into the part), so after an edit the later parts end at the
// same text as before and their cached layouts still serve.
inline constexpr size_t kPartMinBytes = 2048;
inline constexpr size_t kPartMaxBytes = 8192;

std::vector<size_t> splitIntoParts(std::string_view line);

// splitIntoParts step by step, so that a split can be taken up again from
// any cut it made (after an edit further on) and fed the line in pieces.
class PartScanner {
public:
    // At the start of a line of lineSize bytes.
    explicit PartScanner(size_t lineSize) : size_(lineSize) {}
    // At the cut `at`; `before` holds the (up to kHashWindow) bytes in front
    // of it, which are all the cut's state depends on.
    PartScanner(size_t lineSize, size_t at, std::string_view before);
    static constexpr size_t kHashWindow = 64;

    // Scans `bytes`, the line from pos() on, as far as they hold whole
    // characters, and appends the cuts met (never 0 or the line's end).
    void scan(std::string_view bytes, std::vector<size_t>& cuts);
    size_t pos() const { return pos_; }
    bool done() const { return pos_ >= size_; }

private:
    size_t size_;
    size_t start_ = 0; // where the current part starts
    size_t pos_ = 0;   // the next character
    uint64_t hash_ = 0;
};

class LineLayout {
public:
    // `preedit` (an input method's composition text) is shown in front of the
    // byte at `preeditAt`; it has no byte positions of its own. `tabOrigin`
    // is where the text starts on its row's tab grid (0 .. tabStop): a piece
    // of a long row that starts between two stops.
    LineLayout(std::string_view bytes, const LineStyle& style, int preeditAt = -1,
               const QString& preedit = {}, qreal tabOrigin = 0);

    const QString& text() const { return text_; }
    int byteCount() const { return static_cast<int>(u16OfByte_.size()) - 1; }
    // UTF-16 index where the character holding byte b starts (b = byteCount():
    // the end of the text).
    int u16Of(int b) const { return u16OfByte_[b]; }
    // Byte offset for a UTF-16 index: the nearer edge of a placeholder, the
    // preedit's byte position inside the preedit.
    int byteOf(int u16) const;
    // Byte offset where the character shown at UTF-16 index u16 starts.
    int charStartByte(int u16) const { return byteOfU16_[std::clamp(u16, 0, static_cast<int>(text_.size()))]; }

    int rows() const { return rows_; }
    qreal naturalWidth() const { return width_; }
    const QTextLayout& layout() const { return layout_; }
    // Row holding UTF-16 index u; atRowEnd picks the row that ends at u when
    // u also starts the next one.
    int rowOf(int u16, bool atRowEnd = false) const;

    struct Span {
        int from; // UTF-16
        int to;
    };
    const std::vector<Span>& placeholders() const { return placeholders_; }
    Span preedit() const { return preedit_; }

    // x where the text ends (its natural width may differ by a pixel
    // behind Tabs).
    qreal endX() const;

    // Draws the layout as QTextLayout::draw does. Only [left, right) (in the
    // layout's x) needs to be shown: a long unwrapped row, of which a view
    // shows a small piece, is then drawn from a layout of that piece alone,
    // at the same places and on the same baseline.
    void draw(QPainter* p, QPointF pos, const QList<QTextLayout::FormatRange>& ranges, qreal left,
              qreal right) const;
    // Draws rows first..last only (inclusive), row `first` with its top at
    // pos.y(); a wrapped part of a line on a printed page.
    void drawRows(QPainter* p, QPointF pos, const QList<QTextLayout::FormatRange>& ranges, int first,
                  int last, qreal width) const;

private:
    void appendByteMap(int bytes, int u16Start);

    QString text_;
    std::vector<int> u16OfByte_;
    std::vector<int> byteOfU16_; // byte where the character of each unit starts
    std::vector<Span> placeholders_;
    Span preedit_{-1, -1};
    QTextLayout layout_;
    // The piece drawn last, kept for the next paint of the same place (a
    // blinking caret, typing elsewhere): finding it costs a walk along the row.
    struct Slice {
        qreal left = 0;
        qreal right = -1;
        int from = 0;
        qreal x = 0;
        std::shared_ptr<QTextLayout> layout; // null: draw the whole row
    };
    mutable Slice slice_;
    QFont font_;
    qreal pitch_ = 16;
    qreal tabStop_ = 64;
    qreal tabScale_ = 1;
    qreal tabOrigin_ = 0;
    bool wrapped_ = false;
    int rows_ = 1;
    qreal width_ = 0;
};

} // namespace yb
