// The pages of a report as the positions where their text starts: page n
// (from 1) shows the text from start(n) up to start(n + 1). Only these
// positions are kept, never drawn pages, so even thousands of pages cost
// a few kilobytes. A text that is empty still makes one page.
#pragma once

#include <QSizeF>

#include <cstdint>
#include <functional>
#include <vector>

class QPaintDevice;

namespace yb {

class ReportText;

class ReportPages {
public:
    ReportPages() = default;

    // Measures page after page on `device` into text areas of `area` device
    // pixels. `progress` (may be empty) hears the position reached after
    // each page.
    static ReportPages prepare(const ReportText& text, const QPaintDevice& device, QSizeF area,
                               const std::function<void(int64_t reached)>& progress = {});

    int count() const { return int(starts_.size()); }
    int64_t start(int page) const { return starts_[size_t(page - 1)]; }

private:
    std::vector<int64_t> starts_;
};

} // namespace yb
