// The texts of the report's page header: the file name at the left, the
// title in the centre, the date at the right and where the page number
// stands. Computed once per report from the print settings and the
// document; the page number itself is filled in per page.
#pragma once

#include "print/print_settings.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace yb {

// What the header needs to know of the document.
struct HeaderDocument {
    QString path;                        // the document's full path; empty while untitled
    std::optional<QDateTime> fileTime;   // its file's last-modified time (local), if it exists
};

struct ReportHeader {
    // Unset: the item is not printed. A set but empty text prints nothing
    // visible (an empty title, a date source the program does not know).
    std::optional<QString> fileName;
    std::optional<QString> title;
    std::optional<QString> date;
    std::optional<PageNumberAlign> pageNumber;
};

// `now` is the current date and time, used for an untitled document, when
// the document's file has gone, and when the settings ask for it.
ReportHeader buildReportHeader(const PrintSettings& s, const HeaderDocument& doc, const QDateTime& now);

// The widths the three items of the header's label line are drawn in (the
// file name at the left, the title in the centre, the date at the right), so
// that none runs into another. 0 stands for an item that is not drawn.
struct HeaderLineWidths {
    double fileName = 0;
    double title = 0;
    double date = 0;

    bool operator==(const HeaderLineWidths&) const = default;
};

// Fits the items' own widths into a band `band` wide, keeping at least `gap`
// between neighbours. The date keeps its width (up to the band's), the
// centred title keeps what leaves room for the date and for some of the file
// name at both sides (a quarter of the band, or all of a shorter name), and
// the file name gets what is left between the left edge and the title (or
// the date): it is the one shortened, in the middle, when the line is full.
HeaderLineWidths fitHeaderLine(double band, double gap, const HeaderLineWidths& natural);

// '07/3/5(月) PM 3:07: two-digit year, month and day without leading zeros,
// the weekday's one-kanji name, AM before noon and PM from noon on, the hour
// on a 12-hour clock (12 for 0 and 12), minutes in two digits.
QString formatHeaderDate(const QDateTime& t);

// "P. 3"
QString pageNumberText(int page);

// The part of a path after its last folder separator.
QString fileNamePart(const QString& path);

} // namespace yb
