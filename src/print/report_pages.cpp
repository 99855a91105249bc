/*
 * Finds where each page starts by measuring page after page on the given device, and keeps only
 * those start positions.
 */
#include "print/report_pages.h"

#include "print/report_text.h"

namespace yb {

ReportPages ReportPages::prepare(const ReportText& text, const QPaintDevice& device, QSizeF area,
                                 const std::function<void(int64_t)>& progress)
{
    ReportPages pages;
    const int64_t length = text.length();
    int64_t from = 0;
    // Page 1 starts at 0 even when the loop never runs, so an empty text still counts as one page.
    pages.starts_.push_back(0);
    while (from < length) {
        const int64_t next = text.measure(device, area, from);
        if (progress)
            progress(next);
        // A stop that does not move on would repeat forever.
        if (next <= from || next >= length)
            break;
        pages.starts_.push_back(next);
        from = next;
    }
    return pages;
}

} // namespace yb
