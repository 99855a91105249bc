/*
 * Checks the parts of the report's header line. formatHeaderDate writes the year as two digits
 * after an apostrophe, month and day unpadded, the weekday in brackets and a 12-hour clock with AM
 * or PM. buildReportHeader chooses file name, title, date and page-number alignment from the
 * settings and the document. An item switched off is absent, while one switched on with nothing to
 * show holds an empty string. fitHeaderLine shares a band among file name, centred title and
 * right-aligned date so that none of them overlap.
 */
#include "print/report_header.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

namespace {

using yb::testing::J;
using yb::HeaderDocument;
using yb::PrintSettings;
using yb::ReportHeader;

QDateTime at(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

TEST(ReportHeader, DateFormat)
{
    struct Case {
        QDateTime time;
        const char* text;
    };
    // Hour 0 reads as AM 12 and hour 12 as PM 12; hours are not padded, minutes always take two
    // digits.
    const Case cases[] = {
        {at(2007, 3, 5, 15, 7), "'07/3/5(月) PM 3:07"},
        {at(2007, 3, 5, 0, 5), "'07/3/5(月) AM 12:05"},
        {at(2007, 3, 6, 12, 0), "'07/3/6(火) PM 12:00"},
        {at(2010, 12, 31, 11, 59), "'10/12/31(金) AM 11:59"},
        {at(2000, 1, 1, 23, 30), "'00/1/1(土) PM 11:30"},
        {at(2024, 11, 10, 9, 9), "'24/11/10(日) AM 9:09"},
        {at(2024, 11, 13, 13, 45), "'24/11/13(水) PM 1:45"},
        {at(2024, 11, 14, 1, 0), "'24/11/14(木) AM 1:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yb::formatHeaderDate(c.time), QString::fromUtf8(c.text)) << c.text;
}

TEST(ReportHeader, PageNumberAndFileNamePart)
{
    // The number follows 'P. ' unpadded; fileNamePart keeps what follows the last slash, or the
    // whole string when there is none.
    EXPECT_EQ(yb::pageNumberText(3), QStringLiteral("P. 3"));
    EXPECT_EQ(yb::pageNumberText(120), QStringLiteral("P. 120"));
    EXPECT_EQ(yb::fileNamePart(QStringLiteral("/home/u/文書/メモ.txt")), QStringLiteral("メモ.txt"));
    EXPECT_EQ(yb::fileNamePart(QStringLiteral("plain.txt")), QStringLiteral("plain.txt"));
}

TEST(ReportHeader, AnUntitledDocumentShowsUntitledAndTheCurrentTime)
{
    const QDateTime now = at(2007, 3, 5, 15, 7);
    // An empty HeaderDocument has no path and no file time, so the name is the untitled marker,
    // the date is now, and the page number defaults to centred.
    const ReportHeader h = yb::buildReportHeader(PrintSettings{}, HeaderDocument{}, now);
    EXPECT_EQ(h.fileName, QStringLiteral("(無題)"));
    EXPECT_EQ(h.date, QString::fromUtf8("'07/3/5(月) PM 3:07"));
    EXPECT_EQ(h.title, QString());   // on, but empty: nothing visible
    EXPECT_EQ(h.pageNumber, yb::PageAlignCenter);
}

TEST(ReportHeader, FileNameWholeOrNameOnlyAndTheFileDate)
{
    const QDateTime now = at(2020, 1, 1, 0, 0);
    // Default settings show the whole path and the file's own time.
    HeaderDocument doc{QStringLiteral("/data/docs/a.txt"), at(2019, 6, 2, 8, 3)};
    PrintSettings s;
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).fileName, QStringLiteral("/data/docs/a.txt"));
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).date, QString::fromUtf8("'19/6/2(日) AM 8:03"));
    s.fileNameOnly = true;
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).fileName, QStringLiteral("a.txt"));
    s.dateSource = yb::DateNow;
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).date, QString::fromUtf8("'20/1/1(水) AM 12:00"));
    // The file has gone since it was opened: the time of printing.
    s.dateSource = yb::DateOfFile;
    doc.fileTime.reset();
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).date, QString::fromUtf8("'20/1/1(水) AM 12:00"));
}

TEST(ReportHeader, ItemsSwitchedOffAndValuesOnlyAHandEditedFileHolds)
{
    PrintSettings s;
    s.showFileName = false;
    s.showTitle = false;
    s.showDate = false;
    s.showPageNumber = false;
    const HeaderDocument doc{QStringLiteral("/a.txt"), at(2019, 6, 2, 8, 3)};
    const ReportHeader off = yb::buildReportHeader(s, doc, at(2020, 1, 1, 0, 0));
    EXPECT_FALSE(off.fileName);
    EXPECT_FALSE(off.title);
    EXPECT_FALSE(off.date);
    EXPECT_FALSE(off.pageNumber);

    PrintSettings odd;
    odd.title = J("月報");
    // Date source 2 keeps the date item with no date in it, and alignment 5 falls back to centre;
    // 0 and 2 give left and right.
    odd.dateSource = 2;
    odd.pageNumberAlign = 5;
    const ReportHeader h = yb::buildReportHeader(odd, doc, at(2020, 1, 1, 0, 0));
    EXPECT_EQ(h.title, QStringLiteral("月報"));
    EXPECT_EQ(h.date, QString());   // the date item stays, with no date
    EXPECT_EQ(h.pageNumber, yb::PageAlignCenter);
    odd.pageNumberAlign = 0;
    EXPECT_EQ(yb::buildReportHeader(odd, doc, {}).pageNumber, yb::PageAlignLeft);
    odd.pageNumberAlign = 2;
    EXPECT_EQ(yb::buildReportHeader(odd, doc, {}).pageNumber, yb::PageAlignRight);
}

// A band 100 wide with a gap of 2: what each of file name, title and date
// is given, and that the three never overlap.
TEST(ReportHeader, TheLineGivesEachItemItsRoom)
{
    using W = yb::HeaderLineWidths;
    // Band 100, gap 2. A 20-wide title spans 40..60, so a long path stops at 38, or at 100 - 15 -
    // 2 = 83 against the date. Against a date at 85 a centred title may reach 83, which gives a
    // half-width of 33 and 66 in all. Two long items give the path a quarter, 25, which leaves the
    // title from 27 to 73, so 46 wide. When all three are too long, the date takes the band and
    // the others get nothing.
    const struct {
        const char* what;
        W natural;
        W fit;
    } cases[] = {
        {"all short", {20, 10, 15}, {20, 10, 15}},
        {"a long path gives way to the title", {90, 20, 15}, {38, 20, 15}},
        {"a long path without a title runs to the date", {90, 0, 15}, {83, 0, 15}},
        {"a long path alone takes the band", {150, 0, 0}, {100, 0, 0}},
        {"a long title keeps clear of the date", {0, 90, 15}, {0, 66, 15}},
        {"a long title leaves a quarter for a long path", {90, 90, 15}, {25, 46, 15}},
        {"a long title leaves a short path whole", {10, 90, 15}, {10, 66, 15}},
        {"everything long", {200, 200, 200}, {0, 0, 100}},
        {"nothing", {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const W fit = yb::fitHeaderLine(100, 2, c.natural);
        EXPECT_NEAR(fit.fileName, c.fit.fileName, 1e-9);
        EXPECT_NEAR(fit.title, c.fit.title, 1e-9);
        EXPECT_NEAR(fit.date, c.fit.date, 1e-9);
        // Left to right: the file name from 0, the title centred, the date
        // against the right edge.
        const double titleLeft = 50 - fit.title / 2, titleRight = 50 + fit.title / 2;
        if (fit.title > 0 && fit.fileName > 0) {
            EXPECT_LE(fit.fileName + 2, titleLeft + 1e-9);
        }
        if (fit.title > 0 && fit.date > 0) {
            EXPECT_LE(titleRight + 2, 100 - fit.date + 1e-9);
        }
        if (fit.fileName > 0 && fit.date > 0) {
            EXPECT_LE(fit.fileName + 2, 100 - fit.date + 1e-9);
        }
    }
}

} // namespace
