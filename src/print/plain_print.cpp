/*
 * Prints the text over the printer's printable area, converted to device pixels. Each page's draw
 * starts where the previous one stopped, and the run ends when the text is used up or a page makes
 * no progress. Any failure after the painter begins aborts the job and rethrows.
 */
#include "print/plain_print.h"

#include "print/print_error.h"
#include "print/report.h"
#include "print/report_page_painter.h"
#include "print/report_text.h"

#include <QPainter>
#include <QPrinter>

namespace yb {

int printPlain(QPrinter& printer, const ReportText& text, const std::function<void(int64_t reached)>& progress)
{
    // Coordinates from the paper's corner; the text goes exactly where the
    // printer can print, whatever margins the printer's settings hold.
    printer.setFullPage(true);
    const QRectF area = toDevicePixels(printableArea(printer), printer.logicalDpiX(), printer.logicalDpiY());
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(printStartFailure(printer));
    const int64_t length = text.length();
    int64_t from = 0;
    int pages = 0;
    try {
        for (;;) {
            const int64_t next = text.draw(painter, area, from);
            ++pages;
            if (progress)
                progress(next);
            // next <= from ends a run whose page advanced nothing, which would otherwise loop
            // forever. An empty text has length 0, so its single page already ends the loop.
            if (next >= length || next <= from)
                break;
            if (!printer.newPage())
                throw PrintError(printEngineFailure(printer));
            from = next;
        }
    } catch (...) {
        // The job is aborted before the painter ends, so the started job is cancelled.
        printer.abort();
        painter.end();
        throw;
    }
    painter.end();
    // An error the engine reports only once the painter has ended still fails the run.
    if (printer.printerState() == QPrinter::Error)
        throw PrintError(printEngineFailure(printer));
    return pages;
}

} // namespace yb
