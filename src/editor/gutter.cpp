#include "editor/gutter.h"
#include "common/font_names.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>
#include <QPaintEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace yb {

namespace {

constexpr int kFirstTabledSize = 8;
constexpr std::array<RowGeometry, 15> kRows{{
    {5, 15}, {5, 16}, {5, 17}, {5, 19}, {5, 20},   //  8 .. 12
    {6, 23}, {6, 25}, {6, 26}, {6, 27}, {6, 29},   // 13 .. 17
    {7, 32}, {7, 33}, {7, 35}, {7, 36}, {7, 37},   // 18 .. 22
}};
constexpr RowGeometry kOtherSize{6, 23};

const QColor kBarColor(255, 0, 0);

} // namespace

RowGeometry rowGeometry(int fontSizeNow)
{
    const int i = fontSizeNow - kFirstTabledSize;
    if (i < 0 || i >= static_cast<int>(kRows.size()))
        return kOtherSize;
    return kRows[static_cast<size_t>(i)];
}

std::vector<GutterNumber> gutterNumberRows(int64_t caretLine, int caretPixelY,
                                           RowGeometry g, int bitmapHeight)
{
    std::vector<GutterNumber> rows;
    if (g.height <= 0)
        return rows;
    // The caret may lie above or below the view (the view scrolled without
    // moving it): rows outside the bitmap are skipped, not drawn, so each
    // number stays beside its own line and the work stays one screen's.
    // Upwards from the caret's line; there is no line 0 to number.
    int64_t y = int64_t(caretPixelY) + g.offset;
    int64_t n = caretLine + 1;
    if (y >= bitmapHeight) {
        const int64_t skip = (y - bitmapHeight) / g.height + 1;
        n -= skip;
        y -= skip * g.height;
    }
    for (; y > 0 && n >= 1; --n, y -= g.height)
        rows.push_back({n, int(y)});
    // Downwards to the bitmap's bottom.
    y = int64_t(caretPixelY) + g.offset + g.height;
    n = caretLine + 2;
    if (y < 0) {
        const int64_t skip = (-y + g.height - 1) / g.height;
        n += skip;
        y += skip * g.height;
    }
    for (; y < bitmapHeight; ++n, y += g.height)
        rows.push_back({n, int(y)});
    return rows;
}

GutterWidget::GutterWidget(QWidget* parent) : QWidget(parent)
{
    // As wide as its size hint says, as high as the editor beside it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    resize(DefaultWidth, height());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("行番号"));
}

QSize GutterWidget::sizeHint() const
{
    return {image_.isNull() ? DefaultWidth : size_.width(), image_.isNull() ? 100 : size_.height()};
}

QImage GutterWidget::newBitmap(QSize size) const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Draw at the widget's resolution so points match the editor's text.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(Qt::white);
    return image;
}

void GutterWidget::setFontSize(int points)
{
    fontSize_ = points;
    font_ = QFont(defaultFontFace());
    font_.setPointSize(points > 0 ? points : 1);
    if (image_.isNull()) {
        size_ = QSize(DefaultWidth, height() > 0 ? height() : 1);
        image_ = newBitmap(size_);
        ratio_ = image_.devicePixelRatio();
    }
    forceFullRedraw();
}

void GutterWidget::setBitmapHeight(int h)
{
    if (image_.isNull() || h <= 0 || h == size_.height())
        return;
    QImage next = newBitmap(QSize(size_.width(), h));
    {
        QPainter p(&next);
        p.drawImage(QPointF(0, 0), image_);
    }
    image_ = std::move(next);
    ratio_ = image_.devicePixelRatio();
    size_.setHeight(h);
    updateGeometry();
    QWidget::update();
}

GutterRedraw GutterWidget::updateGutter(int64_t firstVisibleLine, int64_t caretLine,
                                        int caretPixelY)
{
    GutterRedraw r;
    if (image_.isNull())
        return r;
    if (ratio_ != devicePixelRatioF()) { // moved to a screen of another scale
        image_ = newBitmap(size_);
        ratio_ = image_.devicePixelRatio();
        forceFullRedraw();
    }
    const int64_t top = firstVisibleLine + 1;
    if (top != topLine_) {
        topLine_ = top;
        drawNumbers(caretLine, caretPixelY);
        r.numbers = true;
    }
    // Redrawing the numbers whitened the whole bitmap, the bar with it, so
    // the bar is drawn again then too.
    if (caretLine != caretLine_ || r.numbers) {
        caretLine_ = caretLine;
        drawCaretBar(caretPixelY);
        r.caretBar = true;
    }
    drawnCaretLine_ = caretLine;
    drawnCaretY_ = caretPixelY;
    if (r.numbers || r.caretBar) {
        describe(caretLine);
        QWidget::update();
    }
    return r;
}

void GutterWidget::followRatio()
{
    if (image_.isNull() || ratio_ == devicePixelRatioF())
        return;
    image_ = newBitmap(size_);
    ratio_ = image_.devicePixelRatio();
    if (drawnCaretLine_ < 0) { // nothing drawn yet
        forceFullRedraw();
        return;
    }
    drawNumbers(drawnCaretLine_, drawnCaretY_);
    drawCaretBar(drawnCaretY_);
}

void GutterWidget::drawNumbers(int64_t caretLine, int caretPixelY)
{
    const std::vector<GutterNumber> rows = gutterNumberRows(caretLine, caretPixelY, geometry(), size_.height());
    const QFontMetrics fm(font_, &image_);
    int widest = 0;
    for (const GutterNumber& row : rows)
        widest = std::max(widest, fm.horizontalAdvance(QString::number(row.number)));
    setBitmapWidth(std::max<int>(DefaultWidth, NumberLeftMargin + widest + NumberRightMargin));
    image_.fill(Qt::white);
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(Qt::black);
    const int w = size_.width();
    // The baseline as the editor places its text's below the same top
    // offset (rounded up from the font's ascent), so that a number and the
    // text of its line stand on one baseline at any scale.
    const int ascent = static_cast<int>(std::ceil(QFontMetricsF(font_).ascent()));
    for (const GutterNumber& row : rows) {
        const QString s = QString::number(row.number);
        const int x = w - fm.horizontalAdvance(s) - NumberRightMargin;
        p.drawText(x, row.y + ascent, s);
    }
    shownFirst_ = shownLast_ = 0;
    for (const GutterNumber& row : rows) {
        shownFirst_ = shownFirst_ == 0 ? row.number : std::min(shownFirst_, row.number);
        shownLast_ = std::max(shownLast_, row.number);
    }
}

void GutterWidget::describe(int64_t caretLine)
{
    const QString text = shownFirst_ == 0 ? QString()
                                           : QStringLiteral("%1～%2 行を表示、カーソルは %3 行目")
                                                 .arg(shownFirst_)
                                                 .arg(shownLast_)
                                                 .arg(caretLine + 1);
    if (text != accessibleDescription())
        setAccessibleDescription(text);
}

void GutterWidget::setBitmapWidth(int width)
{
    if (width == size_.width())
        return;
    // Everything is drawn anew after this; the layout gives the new width.
    size_.setWidth(width);
    image_ = newBitmap(size_);
    ratio_ = image_.devicePixelRatio();
    updateGeometry();
}

void GutterWidget::drawCaretBar(int caretPixelY)
{
    const int w = size_.width();
    const int h = geometry().height;
    QPainter p(&image_);
    p.fillRect(QRect(w - BarWidth, 0, BarWidth, size_.height()), Qt::white);
    // From y = cy + 2 to cy + h + 2, the bottom edge excluded.
    p.fillRect(QRect(w - BarWidth, caretPixelY + 2, BarWidth, h), kBarColor);
}

void GutterWidget::paintEvent(QPaintEvent* e)
{
    followRatio();
    QPainter p(this);
    p.fillRect(e->rect(), Qt::white);
    if (!image_.isNull())
        p.drawImage(QPointF(0, 0), image_);
}

} // namespace yb
