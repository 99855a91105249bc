/*
 * Adapts EditorView to ReportText by forwarding each call to the editor: the length, drawing and
 * measuring from a position, and the fingerprint as the text revision. It holds only a reference,
 * so the editor must outlive it.
 */
#include "print/editor_report_text.h"

#include "core/text_buffer.h"
#include "editor/editor_view.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace yb {

int64_t EditorReportText::length() const { return editor_.textLength(); }

int64_t EditorReportText::draw(QPainter& painter, const QRectF& rect, int64_t from) const
{
    return editor_.drawText(painter, rect, from);
}

int64_t EditorReportText::measure(const QPaintDevice& device, QSizeF size, int64_t from) const
{
    return editor_.measureText(device, size, from);
}

uint64_t EditorReportText::fingerprint() const { return editor_.textRevision(); }

} // namespace yb
