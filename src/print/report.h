// One report print or preview: the settings it was built from, its header
// texts, its job title and its page geometry on the printer it is for.
// Built anew for every command, from the settings file as it is then.
#pragma once

#include "print/print_settings.h"
#include "print/report_geometry.h"
#include "print/report_header.h"

#include <QDateTime>
#include <QString>

class QPrinter;

namespace yb {

struct Report {
    PrintSettings settings;
    ReportHeader header;
    QString title;           // the print job's name: the main window's caption
    ReportGeometry geometry;
};

// What the report needs of the document: the window caption (its full path,
// or "(無題)") and its file (empty while untitled).
struct ReportDocument {
    QString caption;
    QString path;
};

// The header from the settings and the document; the date of the file is
// read from the file system now.
Report buildReport(const PrintSettings& s, const ReportDocument& doc, const QDateTime& now);

// Sets the printer up for the report: A4 in the report's orientation, the
// whole paper as the painter's coordinates, the job title. Then lays the
// report out on the part of the paper that printer can print on; called
// again for a printer chosen since, it lays the report out anew.
void applyReportToPrinter(Report& report, QPrinter& printer);

// The part of the paper the printer can print on, in millimetres from the
// paper's corner, in the printer's current orientation.
MmRect printableArea(const QPrinter& printer);

} // namespace yb
