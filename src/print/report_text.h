// What the report asks of the text it prints: lay it out from a position
// into a rectangle and draw it, or find where that would stop without
// drawing. The editing component does both for the document on screen
// (EditorReportText); tests may give a text of their own.
//
// Rectangles and sizes are in device pixels of the device drawn on or
// measured for; measuring and drawing from the same position into the same
// size on devices of the same resolution stop at the same position. Each
// call takes at least one row; a stop at length() means the text is done.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <cstdint>

class QPainter;
class QPaintDevice;

namespace yb {

class ReportText {
public:
    virtual ~ReportText() = default;
    virtual int64_t length() const = 0;
    virtual int64_t draw(QPainter& painter, const QRectF& rect, int64_t from) const = 0;
    virtual int64_t measure(const QPaintDevice& device, QSizeF size, int64_t from) const = 0;
    // Changes whenever the text changes (not its colours), so that pages
    // prepared for an older text are known to be out of date.
    virtual uint64_t fingerprint() const = 0;
};

} // namespace yb
