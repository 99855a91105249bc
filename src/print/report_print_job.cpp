/*
 * Prints a page range once per copy through PrintRun. PrintRun owns the painter on the printer,
 * starts a new sheet before every page but the first, and aborts the job if it is destroyed while
 * still painting. On a printer each copy ends its own job; for a file, one job stays open across
 * all copies.
 */
#include "print/report_print_job.h"

#include "print/print_error.h"
#include "print/report_page_painter.h"
#include "print/report_pages.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace yb {

namespace {

class PrintRun {
public:
    explicit PrintRun(QPrinter& printer) : printer_(printer) {}
    ~PrintRun()
    {
        // Left early by an error: what was started is thrown away.
        if (painter_.isActive()) {
            printer_.abort();
            painter_.end();
        }
    }

    void begin()
    {
        if (!painter_.begin(&printer_))
            throw PrintError(printStartFailure(printer_));
        firstPage_ = true;
    }
    void nextPage()
    {
        // The first page needs no newPage, because begin has already opened a sheet.
        if (!firstPage_ && !printer_.newPage())
            throw PrintError(printEngineFailure(printer_));
        firstPage_ = false;
    }
    void end()
    {
        painter_.end();
        // Ending the painter finishes the output, so engine errors show up here.
        if (printer_.printerState() == QPrinter::Error)
            throw PrintError(printEngineFailure(printer_));
    }
    bool active() const { return painter_.isActive(); }
    QPainter& painter() { return painter_; }

private:
    QPrinter& printer_;
    QPainter painter_;
    bool firstPage_ = true;
};

// The pages of the chosen range that were prepared.
struct PageRange {
    int from, to;
};

PageRange chosenPages(const ReportPages& pages, const PrintChoice& choice)
{
    // Clamps the range to the prepared pages, so pages 3..20 of 15 give 3..15; to is never below
    // from.
    const int from = std::clamp(choice.fromPage, 1, pages.count());
    return {from, std::clamp(choice.toPage, from, pages.count())};
}

int copiesOf(const PrintChoice& choice) { return std::max(1, choice.copies); }

} // namespace

int64_t printedPageCount(const ReportPages& pages, const PrintChoice& choice)
{
    const PageRange range = chosenPages(pages, choice);
    // Uses 64 bits because pages times copies may exceed an int.
    return int64_t(range.to - range.from + 1) * copiesOf(choice);
}

void printReportPages(QPrinter& printer, const Report& report, const ReportText& text, const ReportPages& pages,
                      const PrintChoice& choice, const std::function<void(int64_t printed)>& progress)
{
    const bool intoFile = !printer.outputFileName().isEmpty();
    const PageRange range = chosenPages(pages, choice);
    const ReportPagePainter pagePainter(report, text);
    PrintRun run(printer);
    int64_t printed = 0;
    for (int copy = 0; copy < copiesOf(choice); ++copy) {
        // A copy whose job was ended starts a new one; for a file the job stays open from the
        // first copy on.
        if (!run.active())
            run.begin();
        for (int page = range.from; page <= range.to; ++page) {
            run.nextPage();
            pagePainter.paint(run.painter(), page, pages.start(page));
            if (progress)
                progress(++printed);
        }
        if (!intoFile)
            run.end();
    }
    // Closes the single file job; after printer copies the run has already ended.
    if (run.active())
        run.end();
}

} // namespace yb
