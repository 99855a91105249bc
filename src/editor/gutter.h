// The line-number gutter beside the editor: a white bitmap with the numbers
// of the visible lines and a red bar beside the caret's line. It is 31
// pixels wide, wider while the numbers it draws need it (a large font, lines
// from 10 000 on), and asks its layout for that width through its size hint.
//
// The numbers are laid out from the caret's pixel position with a fixed row
// pitch per font size, so the editor must draw its lines at the same pitch
// (EditorView::setLinePitch(rowGeometry(size).height)).
//
// Sizes and positions are in the widget's (device-independent) pixels; the
// bitmap holds device pixels (the window's device pixel ratio), so numbers
// and bar stay sharp on a screen that scales. Screen readers read the
// gutter by its name "行番号" and a description of the lines it shows.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace yb {

// Row geometry for a font size in points: `offset` is the distance from the
// caret's top to the top of its line number, `height` the pitch from one
// line's number to the next.
struct RowGeometry {
    int offset;
    int height;
    bool operator==(const RowGeometry&) const = default;
};
RowGeometry rowGeometry(int fontSizeNow);

// One line number to draw: the one-based number and the top of its text.
struct GutterNumber {
    int64_t number;
    int y;
    bool operator==(const GutterNumber&) const = default;
};

// Where the numbers go for a caret on zero-based line `caretLine` whose top
// is at pixel `caretPixelY`: the caret's line and those above it while y > 0
// (down to line 1), then the lines below it while y < bitmapHeight. Caret
// line first, then upwards, then downwards.
std::vector<GutterNumber> gutterNumberRows(int64_t caretLine, int caretPixelY,
                                           RowGeometry geometry, int bitmapHeight);

// What one gutter update redrew.
struct GutterRedraw {
    bool numbers = false;
    bool caretBar = false;
};

class GutterWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 31;      // the narrowest it gets
    static constexpr int NumberRightMargin = 6;  // numbers end this far left of the right edge
    static constexpr int NumberLeftMargin = 2;   // kept free left of the widest number
    static constexpr int BarWidth = 5;           // the red bar: x = W - 5 .. W

    explicit GutterWidget(QWidget* parent = nullptr);

    // Sets the drawing font (the default face at `points`) and the row
    // geometry; the first call also creates the bitmap with the widget's
    // size. Forces a full redraw at the next update.
    void setFontSize(int points);
    int fontSize() const { return fontSize_; }
    QFont drawingFont() const { return font_; }
    RowGeometry geometry() const { return rowGeometry(fontSize_); }

    // The bitmap (white where nothing is drawn), in device pixels at
    // bitmapRatio() per pixel of the widget. It exists once the font was set.
    bool hasBitmap() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    qreal bitmapRatio() const { return ratio_; }
    // Its size in the widget's pixels.
    QSize bitmapSize() const { return size_; }
    // Resize: the bitmap's height follows the editor's height; the new
    // area is white.
    void setBitmapHeight(int height);

    // Redraw memories: first visible line + 1 and caret line at the last
    // drawing; -1 forces the next update to redraw.
    int64_t gutterTopLine() const { return topLine_; }
    int64_t gutterCaretLine() const { return caretLine_; }
    void setGutterTopLine(int64_t v) { topLine_ = v; }
    void setGutterCaretLine(int64_t v) { caretLine_ = v; }
    void forceFullRedraw() { topLine_ = -1; caretLine_ = -1; }
    void forceCaretRedraw() { caretLine_ = -1; }

    // The gutter part of the selection update. `firstVisibleLine` is the
    // editor's zero-based top line, `caretLine` the zero-based line of the
    // selection's end, `caretPixelY` the caret's top in the gutter's
    // coordinates. Numbers are redrawn only when the top line changed, the
    // bar when the caret line changed or the numbers were redrawn (which
    // whitens the whole bitmap); drawing the numbers sets the width to fit
    // the widest of them. Does nothing without a bitmap.
    GutterRedraw updateGutter(int64_t firstVisibleLine, int64_t caretLine, int caretPixelY);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void drawNumbers(int64_t caretLine, int caretPixelY);
    void setBitmapWidth(int width);
    void drawCaretBar(int caretPixelY);
    // A white bitmap of `size` widget pixels at the widget's ratio now.
    QImage newBitmap(QSize size) const;
    // Made anew at the ratio of the screen the window is on now.
    void followRatio();
    // What screen readers hear of the gutter: the lines numbered and the caret's.
    void describe(int64_t caretLine);

    QImage image_;
    QSize size_;
    qreal ratio_ = 1;
    QFont font_;
    int fontSize_ = 10;
    int64_t topLine_ = -1;
    int64_t caretLine_ = -1;
    // What the last drawing drew from, to draw it again at another ratio.
    int64_t drawnCaretLine_ = -1;
    int drawnCaretY_ = 0;
    int64_t shownFirst_ = 0; // the numbers drawn, one-based; 0: none
    int64_t shownLast_ = 0;
};

} // namespace yb
