#include "editor/gutter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetrics>
#include <QImage>

namespace yb {
namespace {

TEST(RowGeometry, TableBySize)
{
    struct Case { int size; RowGeometry g; };
    const Case cases[] = {
        {8, {5, 15}},  {9, {5, 16}},  {10, {5, 17}}, {11, {5, 19}}, {12, {5, 20}},
        {13, {6, 23}}, {14, {6, 25}}, {15, {6, 26}}, {16, {6, 27}}, {17, {6, 29}},
        {18, {7, 32}}, {19, {7, 33}}, {20, {7, 35}}, {21, {7, 36}}, {22, {7, 37}},
        // any other size
        {7, {6, 23}},  {30, {6, 23}}, {0, {6, 23}},  {-1, {6, 23}}, {23, {6, 23}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowGeometry(c.size), c.g) << "size " << c.size;
}

TEST(GutterNumberRows, UpwardsThenDownwardsFromTheCaret)
{
    // Size 12: offset 5, pitch 20. Caret on line 4 (number 5) at y 80.
    const std::vector<GutterNumber> want{
        {5, 85}, {4, 65}, {3, 45}, {2, 25}, {1, 5},
        {6, 105}, {7, 125}, {8, 145}, {9, 165}, {10, 185}};
    EXPECT_EQ(gutterNumberRows(4, 80, {5, 20}, 200), want);
}

TEST(GutterNumberRows, Edges)
{
    // Caret far down the document: numbers above stop when y is no longer
    // above 0.
    EXPECT_EQ(gutterNumberRows(99, 30, {6, 23}, 60),
              (std::vector<GutterNumber>{{100, 36}, {99, 13}, {101, 59}}));
    // A row whose top is exactly 0 is not drawn upwards.
    // and none at the bitmap's height downwards.
    EXPECT_EQ(gutterNumberRows(9, 15, {5, 20}, 40), (std::vector<GutterNumber>{{10, 20}}));
    EXPECT_EQ(gutterNumberRows(9, -5, {5, 20}, 30),
              (std::vector<GutterNumber>{{11, 20}}));
    // No number below 1, however low the caret is drawn.
    EXPECT_EQ(gutterNumberRows(0, 100, {5, 20}, 130),
              (std::vector<GutterNumber>{{1, 105}, {2, 125}}));
    // The view scrolled away from the caret. Caret above the bitmap: the
    // first row shown holds the line its own number names.
    EXPECT_EQ(gutterNumberRows(5, -100, {5, 20}, 30),
              (std::vector<GutterNumber>{{11, 5}, {12, 25}}));
    // Caret one row above: the next line's row starts at the top.
    EXPECT_EQ(gutterNumberRows(5, -20, {5, 20}, 30), (std::vector<GutterNumber>{{7, 5}, {8, 25}}));
    // Caret far below the bitmap: only the rows inside it are listed.
    EXPECT_EQ(gutterNumberRows(99, 1000, {6, 23}, 60),
              (std::vector<GutterNumber>{{58, 40}, {57, 17}}));
    EXPECT_EQ(gutterNumberRows(2'000'000, 46'000'000, {6, 23}, 60).size(), 3u)
        << "no work for rows far outside the bitmap";
}

bool isRed(QRgb c) { return c == qRgb(255, 0, 0); }
bool isWhite(QRgb c) { return c == qRgb(255, 255, 255); }
bool isInk(QRgb c) { return qGray(c) < 128; }

class GutterWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g.resize(GutterWidget::DefaultWidth, 200);
        g.setFontSize(12);  // offset 5, pitch 20
    }
    // Red pixels in the bar strip, as [first, last] rows; {-1, -1} if none.
    std::pair<int, int> barRows() const
    {
        const QImage& img = g.image();
        int first = -1, last = -1;
        for (int y = 0; y < img.height(); ++y) {
            bool red = true;
            for (int x = img.width() - 5; x < img.width(); ++x)
                red = red && isRed(img.pixel(x, y));
            if (red) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }
    bool inkInRows(int y0, int y1) const
    {
        const QImage& img = g.image();
        for (int y = std::max(0, y0); y < std::min(y1, img.height()); ++y)
            for (int x = 0; x < img.width() - 5; ++x)
                if (isInk(img.pixel(x, y)))
                    return true;
        return false;
    }
    GutterWidget g;
};

TEST_F(GutterWidgetTest, CreatesAWhiteBitmapOfTheGutterSize)
{
    ASSERT_TRUE(g.hasBitmap());
    EXPECT_EQ(g.image().width(), 31);
    EXPECT_EQ(g.image().height(), 200);
    EXPECT_TRUE(isWhite(g.image().pixel(15, 100)));
    EXPECT_EQ(g.drawingFont().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(g.drawingFont().pointSize(), 12);
    EXPECT_EQ(g.gutterTopLine(), -1);
    EXPECT_EQ(g.gutterCaretLine(), -1);
}

TEST_F(GutterWidgetTest, RedrawsOnlyWhatChanged)
{
    struct Step {
        const char* what;
        int64_t firstVisible, caretLine;
        int cy;
        bool numbers, bar;
    };
    const Step steps[] = {
        {"first update", 0, 4, 80, true, true},
        {"same place", 0, 4, 80, false, false},
        {"move within the line", 0, 4, 80, false, false},
        {"caret line down, view still", 0, 5, 100, false, true},
        {"scroll by one line, caret line kept", 1, 5, 80, true, true},
        {"caret line up", 1, 4, 60, false, true},
    };
    for (const Step& s : steps) {
        const GutterRedraw r = g.updateGutter(s.firstVisible, s.caretLine, s.cy);
        EXPECT_EQ(r.numbers, s.numbers) << s.what;
        EXPECT_EQ(r.caretBar, s.bar) << s.what;
        EXPECT_EQ(g.gutterTopLine(), s.firstVisible + 1) << s.what;
        EXPECT_EQ(g.gutterCaretLine(), s.caretLine) << s.what;
    }
}

TEST_F(GutterWidgetTest, MinusOneForcesTheRedraw)
{
    g.updateGutter(3, 7, 60);
    g.forceCaretRedraw();
    GutterRedraw r = g.updateGutter(3, 7, 60);
    EXPECT_FALSE(r.numbers);
    EXPECT_TRUE(r.caretBar);
    g.forceFullRedraw();
    r = g.updateGutter(3, 7, 60);
    EXPECT_TRUE(r.numbers);
    EXPECT_TRUE(r.caretBar);
    g.setGutterTopLine(-1);
    EXPECT_TRUE(g.updateGutter(3, 7, 60).numbers);
}

TEST_F(GutterWidgetTest, RedBarBesideTheCaretLine)
{
    g.updateGutter(0, 4, 80);
    // x = W-5 .. W, y = cy+2 .. cy+h+2 (pitch 20).
    EXPECT_EQ(barRows(), std::make_pair(82, 101));
    EXPECT_TRUE(isWhite(g.image().pixel(25, 90)));  // left of the strip
    // Moving the caret line moves the bar and leaves no trace of the old one.
    g.updateGutter(0, 6, 120);
    EXPECT_EQ(barRows(), std::make_pair(122, 141));
    for (int y = 0; y < 122; ++y)
        ASSERT_TRUE(isWhite(g.image().pixel(28, y))) << y;
}

TEST_F(GutterWidgetTest, NumbersSitInTheirRowsRightAligned)
{
    g.updateGutter(0, 4, 80);
    // Rows of numbers 1..10 start at y = 5, 25, ... 185; each has ink.
    for (int y = 5; y < 200; y += 20)
        EXPECT_TRUE(inkInRows(y, y + 20)) << "row at " << y;
    // Nothing above the first row.
    EXPECT_FALSE(inkInRows(0, 5));
    // Right edges 6 pixels left of W: no ink in the 6 columns before the bar
    // strip's right end, except the bar itself.
    const QImage& img = g.image();
    int rightmostInk = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width() - 5; ++x)
            if (isInk(img.pixel(x, y)))
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_LE(rightmostInk, 31 - 6);
    EXPECT_GE(rightmostInk, 31 - 6 - 3);
}

TEST_F(GutterWidgetTest, NumbersNotRedrawnWhenOnlyTheCaretLineChanges)
{
    g.updateGutter(0, 4, 80);
    const QImage before = g.image().copy(0, 0, 26, 200);
    // The caret moves to another line with a pixel position that would lay
    // the numbers out differently; they stay as they were.
    g.updateGutter(0, 5, 93);
    EXPECT_EQ(g.image().copy(0, 0, 26, 200), before);
    // Scrolling redraws them from the new caret position.
    g.updateGutter(1, 5, 93);
    EXPECT_NE(g.image().copy(0, 0, 26, 200), before);
}

TEST_F(GutterWidgetTest, BitmapHeightFollowsTheEditor)
{
    g.updateGutter(0, 4, 80);
    g.setBitmapHeight(300);
    EXPECT_EQ(g.image().height(), 300);
    EXPECT_EQ(barRows(), std::make_pair(82, 101));  // old content kept
    EXPECT_TRUE(isWhite(g.image().pixel(10, 250)));
    g.forceFullRedraw();
    g.updateGutter(0, 4, 80);
    EXPECT_TRUE(inkInRows(285, 300));  // the new area gets numbers
}

// Every number drawn is whole: the gutter widens to the widest number it
// draws (never below its usual 31 pixels), the numbers keep their right edge
// 6 pixels left of the gutter's edge and the bar stays at the edge.
TEST(GutterWidth, WidensToTheWidestNumberDrawn)
{
    struct Case {
        int size;
        int64_t caretLine; // zero-based
    };
    for (const Case c : {Case{22, 9}, Case{11, 10000}, Case{11, 99998}, Case{8, 0}, Case{11, 5}}) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " line " + std::to_string(c.caretLine + 1));
        GutterWidget g;
        g.resize(GutterWidget::DefaultWidth, 300);
        g.setFontSize(c.size);
        const RowGeometry geo = rowGeometry(c.size);
        g.updateGutter(c.caretLine, c.caretLine, 0);
        const QImage& img = g.image();
        const QFontMetrics fm(g.drawingFont(), &img);
        int widest = 0;
        for (const GutterNumber& n : gutterNumberRows(c.caretLine, 0, geo, img.height()))
            widest = std::max(widest, fm.horizontalAdvance(QString::number(n.number)));
        EXPECT_GE(img.width(), GutterWidget::DefaultWidth);
        EXPECT_GE(img.width(), widest + GutterWidget::NumberRightMargin);
        EXPECT_EQ(g.sizeHint().width(), img.width()) << "the width it asks of the layout";
        // No ink in the first column: nothing runs off the left edge.
        for (int y = 0; y < img.height(); ++y)
            ASSERT_FALSE(isInk(img.pixel(0, y))) << "y " << y;
        EXPECT_TRUE(isRed(img.pixel(img.width() - 1, geo.height / 2 + 2))) << "the bar at the edge";
        if (c.size == 8) {
            EXPECT_EQ(img.width(), GutterWidget::DefaultWidth) << "no wider than needed";
        }
    }
}

TEST(GutterWidth, NarrowsAgainWhenTheWideNumbersGo)
{
    GutterWidget g;
    g.resize(GutterWidget::DefaultWidth, 300);
    g.setFontSize(11);
    g.updateGutter(10000, 10000, 0);
    EXPECT_GT(g.image().width(), GutterWidget::DefaultWidth);
    g.updateGutter(0, 0, 0);
    EXPECT_EQ(g.image().width(), GutterWidget::DefaultWidth);
    EXPECT_EQ(g.sizeHint().width(), GutterWidget::DefaultWidth);
}

TEST(GutterWidget, NothingToDrawWithoutABitmap)
{
    GutterWidget g;
    EXPECT_FALSE(g.hasBitmap());
    const GutterRedraw r = g.updateGutter(0, 0, 0);
    EXPECT_FALSE(r.numbers);
    EXPECT_FALSE(r.caretBar);
    EXPECT_EQ(g.gutterTopLine(), -1);
}

} // namespace
} // namespace yb
