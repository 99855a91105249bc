// Draws one page of a report: the header band with the page number, file
// name, title and date in 9-point "ＭＳ Ｐゴシック", black, and the text from
// the page's start position in its text area. The painter's coordinates are
// device pixels from the paper's top-left corner; the device's resolution
// turns the report's millimetres into pixels, so the same code draws on a
// printer and, through a scaled painter, on a preview image of the
// printer's resolution.
#pragma once

#include "print/report.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>

#include <cstdint>

class QPainter;
class QPaintDevice;

namespace yb {

class ReportText;

inline constexpr double kHeaderFontPoints = 9.0;

// Millimetres to device pixels of a device of that resolution.
QRectF toDevicePixels(const MmRect& r, double dpiX, double dpiY);
// The text area of the report in device pixels of `device`.
QRectF textAreaOn(const Report& report, const QPaintDevice& device);

class ReportPagePainter {
public:
    ReportPagePainter(const Report& report, const ReportText& text);

    // Draws page `page` (from 1) whose text starts at `from`; returns the
    // position where its text stopped.
    int64_t paint(QPainter& painter, int page, int64_t from) const;

private:
    void paintHeader(QPainter& painter, int page) const;

    const Report& report_;
    const ReportText& text_;
    QFont headerFont_;
};

} // namespace yb
