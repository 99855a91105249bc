// The component's text laid out for printing (see PageFlow), apart from the
// view's own layouts.
#include "editor/editor_view_impl.h"

#include <QPaintDevice>
#include <QPainter>

namespace yb {

// Built on first use and rebuilt whenever the view's font differs from the one the flow was made
// with; otherwise the cached flow is reused.
PageFlow& EditorView::Impl::flowForPrinting()
{
    if (!pageFlow || pageFlow->font() != font)
        pageFlow = std::make_unique<PageFlow>(buf, colors(), font);
    return *pageFlow;
}

int64_t EditorView::drawText(QPainter& painter, const QRectF& rect, int64_t from) const
{
    const QPaintDevice* device = painter.device();
    // A painter with no device flows at 96 dpi in both directions.
    const QSizeF dpi = device ? QSizeF(device->logicalDpiX(), device->logicalDpiY()) : QSizeF(96, 96);
    return d->flowForPrinting().flow(&painter, rect, dpi, from);
}

int64_t EditorView::measureText(QSizeF dpi, QSizeF size, int64_t from) const
{
    // The same flow, run with a null painter and a rectangle of `size` at the origin.
    return d->flowForPrinting().flow(nullptr, QRectF(QPointF(0, 0), size), dpi, from);
}

int64_t EditorView::measureText(const QPaintDevice& device, QSizeF size, int64_t from) const
{
    return measureText(QSizeF(device.logicalDpiX(), device.logicalDpiY()), size, from);
}

} // namespace yb
