/*
 * Paints one report page: the header band with its page number and its label line of file name,
 * title and date, then the text in the text area. Millimetre geometry is turned into device pixels
 * with the device's logical DPI, so the same Report draws on a printer or a preview surface. paint
 * returns whatever the text's draw returns for that area and start position.
 */
#include "print/report_page_painter.h"

#include "common/font_names.h"
#include "print/report_text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace yb {

namespace {

constexpr double kMmPerInch = 25.4;
// The least room between the file name, the title and the date.
constexpr double kHeaderItemGapMm = 3.0;

// One header item: its text on one line, aligned in the band, shortened in
// the middle where it is wider than `width`.
void drawHeaderItem(QPainter& p, const QRectF& band, double offset, Qt::Alignment align, const QString& text,
                    double width)
{
    // Nothing is drawn for an empty text or for a width that fitHeaderLine set to 0.
    if (text.isEmpty() || width <= 0)
        return;
    // The box spans the whole band width, with the alignment placing the text in it; `width` only
    // limits how long the text may be, and `offset` moves it down from the band's top.
    const QRectF box(band.left(), band.top() + offset, band.width(), band.height() - offset);
    const QFontMetricsF fm(p.font(), p.device());
    // Only text wider than its width is elided. The result is checked again and skipped if it is
    // still too wide or empty, so an item never runs into its neighbour.
    const QString shown = fm.horizontalAdvance(text) > width ? fm.elidedText(text, Qt::ElideMiddle, width) : text;
    if (shown.isEmpty() || fm.horizontalAdvance(shown) > width)
        return;
    p.drawText(box, int(align | Qt::AlignTop | Qt::TextSingleLine), shown);
}

double textWidth(const QFontMetricsF& fm, const std::optional<QString>& text)
{
    return text ? fm.horizontalAdvance(*text) : 0;
}

Qt::Alignment horizontal(PageNumberAlign a)
{
    switch (a) {
    case PageAlignLeft:
        return Qt::AlignLeft;
    case PageAlignRight:
        return Qt::AlignRight;
    default:
        return Qt::AlignHCenter;
    }
}

} // namespace

QRectF toDevicePixels(const MmRect& r, double dpiX, double dpiY)
{
    // At 600 dpi one millimetre is 600 / 25.4, about 23.6 pixels, so a 15 mm margin starts near
    // pixel 354.
    const double sx = dpiX / kMmPerInch, sy = dpiY / kMmPerInch;
    return QRectF(r.x * sx, r.y * sy, r.width * sx, r.height * sy);
}

QRectF textAreaOn(const Report& report, const QPaintDevice& device)
{
    return toDevicePixels(report.geometry.text, device.logicalDpiX(), device.logicalDpiY());
}

ReportPagePainter::ReportPagePainter(const Report& report, const ReportText& text)
    : report_(report), text_(text), headerFont_(defaultFontFace())
{
    headerFont_.setPointSizeF(kHeaderFontPoints);
}

int64_t ReportPagePainter::paint(QPainter& painter, int page, int64_t from) const
{
    // save and restore keep the header's font and pen from reaching the text's drawing.
    painter.save();
    paintHeader(painter, page);
    painter.restore();
    const QPaintDevice& device = *painter.device();
    return text_.draw(painter, textAreaOn(report_, device), from);
}

void ReportPagePainter::paintHeader(QPainter& p, int page) const
{
    const QPaintDevice& device = *p.device();
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    const QRectF band = toDevicePixels(report_.geometry.header, dpiX, dpiY);
    // The label offset is converted with the vertical DPI and the gap with the horizontal one,
    // since each is measured along that axis.
    const double labelOffset = kHeaderLabelOffset * dpiY / kMmPerInch;
    const ReportHeader& h = report_.header;

    p.setFont(headerFont_);
    p.setPen(Qt::black);
    if (h.pageNumber)
        drawHeaderItem(p, band, 0, horizontal(*h.pageNumber), pageNumberText(page), band.width());
    // File name, title and date share one line: a long path gives way in the
    // middle, so the three never overlap.
    const QFontMetricsF fm(headerFont_, &device);
    const double gap = kHeaderItemGapMm * dpiX / kMmPerInch;
    const HeaderLineWidths widths = fitHeaderLine(
        band.width(), gap, {textWidth(fm, h.fileName), textWidth(fm, h.title), textWidth(fm, h.date)});
    if (h.fileName)
        drawHeaderItem(p, band, labelOffset, Qt::AlignLeft, *h.fileName, widths.fileName);
    if (h.title)
        drawHeaderItem(p, band, labelOffset, Qt::AlignHCenter, *h.title, widths.title);
    if (h.date)
        drawHeaderItem(p, band, labelOffset, Qt::AlignRight, *h.date, widths.date);
}

} // namespace yb
