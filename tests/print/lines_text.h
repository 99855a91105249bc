// A ReportText for tests of the report's own parts: each line is one
// position and one row, drawn in 10-point IPAGothic; as many rows as the
// rectangle's height holds (at least one) fit on a page.
#pragma once

#include "print/report_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace yb::testing {

class LinesText : public ReportText {
public:
    explicit LinesText(QStringList lines = {}) : lines_(std::move(lines)) { font_.setPointSize(10); }

    QStringList& lines() { return lines_; }
    int64_t length() const override { return lines_.size(); }

    int64_t measure(const QPaintDevice& device, QSizeF size, int64_t from) const override
    {
        ++measured;
        return std::min<int64_t>(length(), from + rowsIn(device, size.height()));
    }

    int64_t draw(QPainter& p, const QRectF& rect, int64_t from) const override
    {
        const QPaintDevice& device = *p.device();
        const double pitch = rowPitch(device);
        const int64_t to = std::min<int64_t>(length(), from + rowsIn(device, rect.height()));
        p.save();
        p.setFont(font_);
        for (int64_t i = from; i < to; ++i)
            p.drawText(QRectF(rect.left(), rect.top() + (i - from) * pitch, rect.width(), pitch),
                       Qt::AlignLeft | Qt::AlignTop, lines_[i]);
        p.restore();
        return to;
    }

    uint64_t fingerprint() const override { return qHash(lines_.join(QLatin1Char('\n'))); }

    mutable int measured = 0;

private:
    double rowPitch(const QPaintDevice& device) const { return QFontMetricsF(font_, &device).lineSpacing(); }
    int64_t rowsIn(const QPaintDevice& device, double height) const
    {
        return std::max<int64_t>(1, int64_t(height / rowPitch(device)));
    }

    QStringList lines_;
    QFont font_{QStringLiteral("IPAGothic")};
};

} // namespace yb::testing
