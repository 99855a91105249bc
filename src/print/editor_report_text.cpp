#include "print/editor_report_text.h"

#include "core/text_buffer.h"
#include "editor/sjis_edit.h"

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

uint64_t EditorReportText::fingerprint() const
{
    // In pieces, so a large text is never copied whole.
    constexpr int64_t kPiece = 1 << 20;
    const TextBuffer& buffer = editor_.buffer();
    uint64_t h = uint64_t(buffer.length());
    for (int64_t pos = 0; pos < buffer.length(); pos += kPiece) {
        const std::string piece = buffer.substr(pos, std::min(kPiece, buffer.length() - pos));
        h = h * 1099511628211ULL ^ std::hash<std::string_view>{}(piece);
    }
    return h;
}

} // namespace yb
