/*
 * Builds a Report from the settings and the document, and fits it to a QPrinter. The printer first
 * gets A4 paper in the report's orientation. The report's geometry is then laid out on that
 * printer's printable area.
 */
#include "print/report.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace yb {

Report buildReport(const PrintSettings& s, const ReportDocument& doc, const QDateTime& now)
{
    Report r;
    r.settings = s;
    r.title = doc.caption;
    HeaderDocument hd;
    hd.path = doc.path;
    if (!doc.path.isEmpty()) {
        const QFileInfo file(doc.path);
        // A path whose file no longer exists leaves fileTime unset, and the header then uses the
        // current time for the file date.
        if (file.exists())
            hd.fileTime = file.lastModified();
    }
    r.header = buildReportHeader(s, hd, now);
    return r;
}

MmRect printableArea(const QPrinter& printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);  // converts the margins too
    const QRectF paper = layout.fullRect();
    const QMarginsF m = layout.minimumMargins();
    // Example: A4 portrait, 210 by 297, with 5 mm minimum margins all round gives {5, 5, 200,
    // 287}.
    return {m.left(), m.top(), paper.width() - m.left() - m.right(), paper.height() - m.top() - m.bottom()};
}

void applyReportToPrinter(Report& report, QPrinter& printer)
{
    printer.setDocName(report.title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(reportOrientation(report.settings) == ReportOrientation::Portrait
                                   ? QPageLayout::Portrait
                                   : QPageLayout::Landscape);
    printer.setFullPage(true);
    // Laid out only after paper, orientation and full-page mode are set, since the printable area
    // depends on all three.
    report.geometry = layoutReport(report.settings, printableArea(printer));
}

} // namespace yb
