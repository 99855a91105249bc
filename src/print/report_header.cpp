/*
 * Turns the print settings and the document into the header's texts. It also fits the label line's
 * three items into the band's width. The painter builds the header once per report and calls
 * fitHeaderLine for each page it draws.
 */
#include "print/report_header.h"

#include "common/document_state.h"
#include "common/qt_sjis.h"

#include <QDir>

#include <algorithm>

namespace yb {

QString formatHeaderDate(const QDateTime& t)
{
    // Indexed by QDate::dayOfWeek() minus one, which runs from 1 for Monday to 7 for Sunday.
    static const char16_t* const kWeekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    const QDate d = t.date();
    const QTime tm = t.time();
    // 0:05 gives AM 12:05, 12:30 gives PM 12:30 and 13:07 gives PM 1:07.
    const int hour12 = tm.hour() % 12 == 0 ? 12 : tm.hour() % 12;
    // The year is kept to two padded digits: 2007 % 100 is 7, shown as 07.
    return QStringLiteral("'%1/%2/%3(%4) %5 %6:%7")
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(d.month())
        .arg(d.day())
        .arg(QString::fromUtf16(kWeekdays[d.dayOfWeek() - 1]))
        .arg(tm.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
        .arg(hour12)
        .arg(tm.minute(), 2, 10, QLatin1Char('0'));
}

HeaderLineWidths fitHeaderLine(double band, double gap, const HeaderLineWidths& natural)
{
    HeaderLineWidths fit;
    band = std::max(0.0, band);
    fit.date = std::clamp(natural.date, 0.0, band);
    const double dateSide = fit.date > 0 ? fit.date + gap : 0;
    // The file name is promised at most a quarter of the band, so a long path cannot squeeze the
    // title to nothing.
    const double fileReserve = std::min(std::max(0.0, natural.fileName), band / 4);
    const double fileSide = fileReserve > 0 ? fileReserve + gap : 0;
    // The title is centred: each half must clear its side's neighbour.
    const double titleHalf = std::max(0.0, band / 2 - std::max(dateSide, fileSide));
    fit.title = std::clamp(natural.title, 0.0, 2 * titleHalf);
    // With no title drawn, the file name may run up to the date's side of the band.
    const double fileRoom = fit.title > 0 ? band / 2 - fit.title / 2 - gap : band - dateSide;
    fit.fileName = std::clamp(natural.fileName, 0.0, std::max(0.0, fileRoom));
    return fit;
}

QString pageNumberText(int page) { return QStringLiteral("P. %1").arg(page); }

QString fileNamePart(const QString& path)
{
    // Qt's separator everywhere, and the native one where it differs.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator()));
    // With no separator, lastIndexOf gives -1 and the whole path is kept.
    return path.mid(cut + 1);
}

namespace {

std::optional<QString> dateText(const PrintSettings& s, const HeaderDocument& doc, const QDateTime& now)
{
    if (!s.showDate)
        return std::nullopt;
    switch (s.dateSource) {
    case DateOfFile:
        // Untitled, or its file has gone: the moment of printing.
        return formatHeaderDate(doc.path.isEmpty() || !doc.fileTime ? now : *doc.fileTime);
    case DateNow:
        return formatHeaderDate(now);
    default:
        // An unknown source still sets the date, to an empty text, so the item counts as present
        // but prints nothing.
        return QString();
    }
}

} // namespace

ReportHeader buildReportHeader(const PrintSettings& s, const HeaderDocument& doc, const QDateTime& now)
{
    ReportHeader h;
    if (s.showTitle)
        h.title = toQString(s.title);
    if (s.showFileName) {
        if (doc.path.isEmpty())
            h.fileName = QString::fromUtf16(DocumentState::Untitled);
        else
            h.fileName = s.fileNameOnly ? fileNamePart(doc.path) : doc.path;
    }
    h.date = dateText(s, doc, now);
    if (s.showPageNumber) {
        // A page number alignment outside the known range falls back to centred.
        const bool known = s.pageNumberAlign >= PageAlignLeft && s.pageNumberAlign <= PageAlignRight;
        h.pageNumber = known ? PageNumberAlign(s.pageNumberAlign) : PageAlignCenter;
    }
    return h;
}

} // namespace yb
