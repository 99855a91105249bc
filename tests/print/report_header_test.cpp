#include "print/report_header.h"

#include "sjis/sjis.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(yb::pageNumberText(3), QStringLiteral("P. 3"));
    EXPECT_EQ(yb::pageNumberText(120), QStringLiteral("P. 120"));
    EXPECT_EQ(yb::fileNamePart(QStringLiteral("/home/u/文書/メモ.txt")), QStringLiteral("メモ.txt"));
    EXPECT_EQ(yb::fileNamePart(QStringLiteral("plain.txt")), QStringLiteral("plain.txt"));
}

TEST(ReportHeader, AnUntitledDocumentShowsUntitledAndTheCurrentTime)
{
    const QDateTime now = at(2007, 3, 5, 15, 7);
    const ReportHeader h = yb::buildReportHeader(PrintSettings{}, HeaderDocument{}, now);
    EXPECT_EQ(h.fileName, QStringLiteral("(無題)"));
    EXPECT_EQ(h.date, QString::fromUtf8("'07/3/5(月) PM 3:07"));
    EXPECT_EQ(h.title, QString());   // on, but empty: nothing visible
    EXPECT_EQ(h.pageNumber, yb::PageAlignCenter);
}

TEST(ReportHeader, FileNameWholeOrNameOnlyAndTheFileDate)
{
    const QDateTime now = at(2020, 1, 1, 0, 0);
    HeaderDocument doc{QStringLiteral("/data/docs/a.txt"), at(2019, 6, 2, 8, 3)};
    PrintSettings s;
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).fileName, QStringLiteral("/data/docs/a.txt"));
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).date, QString::fromUtf8("'19/6/2(日) AM 8:03"));
    s.FLNM_ONLY = true;
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).fileName, QStringLiteral("a.txt"));
    s.DATE_SEL = yb::DateNow;
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).date, QString::fromUtf8("'20/1/1(水) AM 12:00"));
    // The file has gone since it was opened: the time of printing.
    s.DATE_SEL = yb::DateOfFile;
    doc.fileTime.reset();
    EXPECT_EQ(yb::buildReportHeader(s, doc, now).date, QString::fromUtf8("'20/1/1(水) AM 12:00"));
}

TEST(ReportHeader, ItemsSwitchedOffAndValuesOnlyAHandEditedFileHolds)
{
    PrintSettings s;
    s.FLNM = false;
    s.TTL = false;
    s.DATE = false;
    s.PAGE = false;
    const HeaderDocument doc{QStringLiteral("/a.txt"), at(2019, 6, 2, 8, 3)};
    const ReportHeader off = yb::buildReportHeader(s, doc, at(2020, 1, 1, 0, 0));
    EXPECT_FALSE(off.fileName);
    EXPECT_FALSE(off.title);
    EXPECT_FALSE(off.date);
    EXPECT_FALSE(off.pageNumber);

    PrintSettings odd;
    odd.TTLNM = sjis::fromUtf8("月報");
    odd.DATE_SEL = 2;
    odd.RDO_PAGE_AL = 5;
    const ReportHeader h = yb::buildReportHeader(odd, doc, at(2020, 1, 1, 0, 0));
    EXPECT_EQ(h.title, QStringLiteral("月報"));
    EXPECT_EQ(h.date, QString());   // the date item stays, with no date
    EXPECT_EQ(h.pageNumber, yb::PageAlignCenter);
    odd.RDO_PAGE_AL = 0;
    EXPECT_EQ(yb::buildReportHeader(odd, doc, {}).pageNumber, yb::PageAlignLeft);
    odd.RDO_PAGE_AL = 2;
    EXPECT_EQ(yb::buildReportHeader(odd, doc, {}).pageNumber, yb::PageAlignRight);
}

} // namespace
