// The document's text as the report prints it: the editing component lays
// it out and draws it as the view shows it (font, colours, tab stops).
#pragma once

#include "print/report_text.h"

namespace yb {

class EditorView;

class EditorReportText : public ReportText {
public:
    explicit EditorReportText(const EditorView& editor) : editor_(editor) {}

    int64_t length() const override;
    int64_t draw(QPainter& painter, const QRectF& rect, int64_t from) const override;
    int64_t measure(const QPaintDevice& device, QSizeF size, int64_t from) const override;
    // The editor's text revision: no pass over the text.
    uint64_t fingerprint() const override;

private:
    const EditorView& editor_;
};

} // namespace yb
