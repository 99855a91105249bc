/*
 * Draws the command pictures (cut, copy, paste and the rest) with QPainter at any pixel size, and
 * bundles them into icons. Each draw function paints on a grid of ImageListSize units, and
 * imageListPixmap scales the painter so the grid fills the requested square. kDrawers maps a
 * picture index to its function. imageListIcon renders several sizes so that QIcon can choose a
 * pixmap drawn at the needed resolution rather than a scaled one.
 */
#include "app/image_list.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace yb {

namespace {

// Every picture is drawn on a 16-unit grid; outlines sit on half units so
// that they stay one crisp pixel wide at 16 px (two at 32 px).
const QColor kOutline(0x40, 0x40, 0x40);
// These are the fill for page shapes and the colour of their text lines.
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kText(0x90, 0xa0, 0xb8);

// Draws a white page with a one-unit outline; callers pass half-unit coordinates so the edges land
// on pixel centres.
void page(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
}

// Grey text lines across a page.
void lines(QPainter& p, qreal left, qreal right, qreal top, qreal bottom)
{
    p.setPen(QPen(kText, 1));
    // Draws one line every two units, from top through bottom inclusive: top 4.5 and bottom 8.5
    // give lines at 4.5, 6.5 and 8.5.
    for (qreal y = top; y <= bottom; y += 2)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

void drawCut(QPainter& p)
{
    // Blades: silver, crossing at the pivot.
    p.setPen(QPen(QColor(0x50, 0x50, 0x58), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.6, 9.6), QPointF(11.2, 1.2));
    p.drawLine(QPointF(10.4, 9.6), QPointF(4.8, 1.2));
    // Thinner, lighter strokes over the blades give them a highlight.
    p.setPen(QPen(QColor(0xc8, 0xc8, 0xd0), 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.9, 8.9), QPointF(10.8, 1.6));
    p.drawLine(QPointF(10.1, 8.9), QPointF(5.2, 1.6));
    // Handles.
    p.setPen(QPen(QColor(0xb0, 0x20, 0x20), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.4, 12.4), 2.4, 2.4);
    p.drawEllipse(QPointF(11.6, 12.4), 2.4, 2.4);
    // Pivot.
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(8.0, 5.9), 0.9, 0.9);
}

void drawCopy(QPainter& p)
{
    // Two overlapping pages are drawn; the second is drawn later, so it covers the lower right of
    // the first.
    page(p, QRectF(1.5, 1.5, 8, 10));
    lines(p, 3, 8, 4.5, 8.5);
    page(p, QRectF(6.5, 4.5, 8, 10));
    lines(p, 8, 13, 7.5, 12.5);
}

void drawPaste(QPainter& p)
{
    p.setPen(QPen(QColor(0x6a, 0x44, 0x18), 1));
    p.setBrush(QColor(0xc0, 0x88, 0x3c));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xc8, 0xc8, 0xc8));
    // A small grey rectangle across the board's top edge is drawn after the board, so it sits on
    // top of it.
    p.drawRect(QRectF(4.5, 1.5, 4, 3));
    page(p, QRectF(6.5, 6.5, 8, 9));
    lines(p, 8, 13, 9.5, 13.5);
}

void drawUndo(QPainter& p)
{
    const QColor blue(0x24, 0x5c, 0xb4);
    QPainterPath arc;
    arc.moveTo(12.0, 13.5);
    // One curve runs from the lower right to (6.0, 5.5), where the triangle drawn next attaches
    // with its tip pointing left.
    arc.cubicTo(15.5, 9.0, 12.5, 5.5, 6.0, 5.5);
    p.setPen(QPen(blue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(1.0, 5.5), QPointF(6.5, 1.0), QPointF(6.5, 10.0)}));
}

void drawDelete(QPainter& p)
{
    p.setPen(QPen(QColor(0xd0, 0x20, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void drawNew(QPainter& p)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(2.5, 0.5), QPointF(9.5, 0.5), QPointF(13.5, 4.5), QPointF(13.5, 15.5),
                             QPointF(2.5, 15.5)}));
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    // The folded corner is the triangle cut off by the outline's slanted edge, filled grey.
    p.drawPolygon(QPolygonF({QPointF(9.5, 0.5), QPointF(9.5, 4.5), QPointF(13.5, 4.5)}));
}

void drawOpen(QPainter& p)
{
    const QColor edge(0x8a, 0x60, 0x10);
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(0xe0, 0xa8, 0x30));
    p.drawPolygon(QPolygonF({QPointF(0.5, 2.5), QPointF(5.5, 2.5), QPointF(6.5, 3.5), QPointF(12.5, 3.5),
                             QPointF(12.5, 13.5), QPointF(0.5, 13.5)}));
    p.setBrush(QColor(0xf8, 0xd8, 0x68));
    // A lighter parallelogram is drawn over the lower part of the folder body.
    p.drawPolygon(QPolygonF({QPointF(0.5, 13.5), QPointF(3.5, 6.5), QPointF(15.5, 6.5), QPointF(12.5, 13.5)}));
}

void drawSave(QPainter& p)
{
    p.setPen(QPen(QColor(0x1a, 0x38, 0x70), 1));
    p.setBrush(QColor(0x30, 0x64, 0xb8));
    p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(13.5, 1.5), QPointF(14.5, 2.5), QPointF(14.5, 14.5),
                             QPointF(1.5, 14.5)}));
    // Metal shutter with its window.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xd0, 0xd0, 0xd8));
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.drawRect(QRectF(9, 2.5, 1.5, 3));
    // Label.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
    lines(p, 5, 11, 11.5, 13.5);
}

void drawPrintPreview(QPainter& p)
{
    page(p, QRectF(1.5, 0.5, 9, 13));
    lines(p, 3, 9, 3.5, 11.5);
    // Magnifying glass.
    p.setPen(QPen(kOutline, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.3, 12.3), QPointF(14.8, 14.8));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.4));
    // The lens fill has alpha 0xd0, so the page lines show through it.
    p.setBrush(QColor(0xb8, 0xdc, 0xf8, 0xd0));
    p.drawEllipse(QPointF(9.8, 9.8), 3.4, 3.4);
}

void drawPrint(QPainter& p)
{
    page(p, QRectF(4.5, 0.5, 7, 6));
    lines(p, 6, 10, 2.5, 4.5);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.setBrush(QColor(0xc4, 0xc4, 0xcc));
    p.drawRoundedRect(QRectF(0.5, 6.5, 15, 6), 1, 1);
    p.setBrush(QColor(0x80, 0x80, 0x88));
    p.drawRect(QRectF(3.5, 10.5, 9, 2));
    page(p, QRectF(4.5, 11.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0xb0, 0x40));
    p.drawRect(QRectF(12, 8, 2, 1.5));
}

using DrawFn = void (*)(QPainter&);
// Index i passed to imageListPixmap selects entry i, so this order must match the indices callers
// use.
const DrawFn kDrawers[ImageListCount] = {
    drawCut, drawCopy, drawPaste, drawUndo, drawDelete, drawNew, drawOpen, drawSave, drawPrintPreview, drawPrint,
};

} // namespace

QPixmap imageListPixmap(int index, int size)
{
    // Out-of-range indices and non-positive sizes return a null pixmap.
    if (index < 0 || index >= ImageListCount || size <= 0)
        return {};
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // The premultiplied ARGB image is cleared to transparent, so only the drawn shapes are opaque.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps grid units to pixels: at a size twice ImageListSize each unit is two pixels, so
    // one-unit outlines become two pixels wide.
    p.scale(size / qreal(ImageListSize), size / qreal(ImageListSize));
    kDrawers[index](p);
    // The painter must finish with the image before it is converted.
    p.end();
    return QPixmap::fromImage(img);
}

QIcon imageListIcon(int index)
{
    if (index < 0 || index >= ImageListCount)
        return {};
    // Drawn for screens of scale 1, 1.5, 2 and 3, so none is an enlargement.
    QIcon icon;
    // ImageListSize * 3 / 2 uses integer division, so an odd ImageListSize rounds the 1.5x size
    // down.
    for (const int size : {ImageListSize, ImageListSize * 3 / 2, ImageListSize * 2, ImageListSize * 3})
        icon.addPixmap(imageListPixmap(index, size));
    return icon;
}

} // namespace yb
