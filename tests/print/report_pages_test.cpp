/*
 * Checks ReportPages::prepare, which splits a ReportText into pages. It asks measure where each
 * page stops and starts the next page at that stop, recording each start under a 1-based page
 * number. An empty text still gives one page without any call to measure. A text that ends exactly
 * at a page's stop adds no empty page. A measure that returns its own start ends the split, and
 * the callback runs once for each page.
 */
#include "print/report_pages.h"

#include "lines_text.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using yb::ReportPages;
using yb::testing::LinesText;

QStringList numbered(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

TEST(ReportPages, EveryPageStartsWhereThePreviousStopped)
{
    const QImage device(10, 10, QImage::Format_RGB32);
    const LinesText text(numbered(25));
    // The pitch LinesText uses, so the heights below are counted in whole rows.
    const double pitch = QFontMetricsF(QFont(QStringLiteral("IPAGothic"), 10), &device).lineSpacing();
    // Room for 10 rows (and a bit).
    const ReportPages pages = ReportPages::prepare(text, device, QSizeF(100, pitch * 10.5));
    // 25 rows at 10 a page start pages at 0, 10 and 20.
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.start(1), 0);
    EXPECT_EQ(pages.start(2), 10);
    EXPECT_EQ(pages.start(3), 20);
}

TEST(ReportPages, EmptyTextMakesOnePageAndExactFitNoEmptyLastPage)
{
    const QImage device(10, 10, QImage::Format_RGB32);
    const double pitch = QFontMetricsF(QFont(QStringLiteral("IPAGothic"), 10), &device).lineSpacing();
    const LinesText empty;
    const ReportPages one = ReportPages::prepare(empty, device, QSizeF(100, 100));
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.start(1), 0);
    EXPECT_EQ(empty.measured, 0);

    const LinesText twenty(numbered(20));
    // 20 rows end exactly at the second page's stop, so there is no third page.
    EXPECT_EQ(ReportPages::prepare(twenty, device, QSizeF(100, pitch * 10.5)).count(), 2);
}

TEST(ReportPages, AnAreaLowerThanARowStillMovesOn)
{
    const QImage device(10, 10, QImage::Format_RGB32);
    const LinesText text(numbered(4));
    int calls = 0;
    // A height of 1 holds less than a row, but LinesText still gives one row a page: 4 rows make 4
    // pages and 4 callbacks.
    const ReportPages pages = ReportPages::prepare(text, device, QSizeF(100, 1), [&](int64_t) { ++calls; });
    EXPECT_EQ(pages.count(), 4);
    EXPECT_EQ(calls, 4);
}

// A text whose layout gets stuck must not hang the preparation.
class StuckText : public LinesText {
public:
    using LinesText::LinesText;
    int64_t measure(const QPaintDevice&, QSizeF, int64_t from) const override { return from; }
};

TEST(ReportPages, AStopThatDoesNotMoveEndsThePreparation)
{
    const QImage device(10, 10, QImage::Format_RGB32);
    const StuckText text(numbered(4));
    // measure never moves past the start, so prepare stops after the first page instead of
    // looping.
    EXPECT_EQ(ReportPages::prepare(text, device, QSizeF(100, 100)).count(), 1);
}

} // namespace
