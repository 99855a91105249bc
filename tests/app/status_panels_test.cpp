// Status panels grow to fit their text instead of cutting it.
#include "app/status_panels.h"
#include "common/font_names.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

using yb::StatusPanel;

namespace {

// First and last column of dark pixels inside r, or -1.
std::pair<int, int> inkSpan(const QImage& img, const QRect& r)
{
    int first = -1, last = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 90) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

TEST(StatusPanels, APanelGrowsToShowALongFigureWhole)
{
    yb::StatusPanels bar;
    bar.resize(600, 21);
    const QString longFigure = QStringLiteral("行: 5200002 桁: 5200002");
    const struct { StatusPanel which; QString text; } cases[] = {
        {StatusPanel::CaretPosition, longFigure},
        {StatusPanel::CaretPosition, QStringLiteral("行: 1 桁: 5200002")},
        {StatusPanel::SelectionLength, QStringLiteral("123456789")},
        {StatusPanel::Modified, QStringLiteral("変更中変更中変更中")},
    };
    for (const auto& c : cases) {
        const int panel = static_cast<int>(c.which);
        bar.setPanelText(c.which, c.text);
        const int needed = bar.fontMetrics().horizontalAdvance(c.text);
        const QRect r = bar.panelRect(panel);
        EXPECT_GE(r.width() - 2, needed) << c.text.toStdString();  // inside the frame
        // The panels after it move along; the last one still ends at the edge.
        EXPECT_EQ(bar.panelRect(panel + 1).left(), r.left() + bar.panelWidth(panel));
        EXPECT_EQ(bar.panelRect(4).right(), 599);

        // Drawn whole: the ink starts inside the panel, clear of its left edge.
        QImage img(bar.size(), QImage::Format_RGB32);
        bar.render(&img);
        const auto [first, last] = inkSpan(img, r.adjusted(1, 2, -1, -2));
        ASSERT_GE(first, 0) << c.text.toStdString();
        EXPECT_GT(first, r.left() + 2) << c.text.toStdString();
        bar.setPanelText(c.which, QString());
    }
}

TEST(StatusPanels, ShortTextsKeepTheDesignWidths)
{
    yb::StatusPanels bar;
    bar.resize(600, 21);
    bar.setPanelText(StatusPanel::CaretPosition, QStringLiteral("行: 5200002 桁: 5200002"));
    bar.setPanelText(StatusPanel::CaretPosition, QStringLiteral("行:   1 桁:   1"));
    bar.setPanelText(StatusPanel::SelectionLength, QStringLiteral("0"));
    const int widths[] = {60, 41, 41, 110};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.panelWidth(i), widths[i]) << i;
    EXPECT_EQ(bar.panelWidth(4), 600 - 252);
}

// The width of the ink of `text` drawn alone, unclipped, in `font`.
static int inkWidthAlone(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    QImage img(fm.horizontalAdvance(text) + 40, fm.height() + 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(20, 5 + fm.ascent(), text);
    }
    const auto [first, last] = inkSpan(img, img.rect());
    return first < 0 ? 0 : last - first + 1;
}

// The caret's line and column in every length, in the program's face at
// several sizes: always drawn whole, "行" included.
TEST(StatusPanels, TheLineAndColumnAreNeverCut)
{
    yb::installFontSubstitutions();
    for (int pixels = 10; pixels <= 16; ++pixels) {
        yb::StatusPanels bar;
        QFont font(yb::defaultFontFace());
        font.setPixelSize(pixels);
        bar.setFont(font);
        bar.resize(800, 21);
        for (const int column : {1, 12, 1234}) {
            int line = 1;
            for (int digits = 1; digits <= 8; ++digits, line = line * 10 + digits) {
                const QString text = QString::asprintf("行: %3d 桁: %3d", line, column);
                SCOPED_TRACE(text.toStdString() + " at " + std::to_string(pixels) + " px");
                bar.setPanelText(StatusPanel::CaretPosition, text);
                QImage img(bar.size(), QImage::Format_RGB32);
                bar.render(&img);
                const auto [first, last] = inkSpan(img, bar.panelRect(3).adjusted(1, 2, -1, -2));
                ASSERT_GE(first, 0);
                EXPECT_NEAR(last - first + 1, inkWidthAlone(text, bar.font()), 1);
            }
        }
    }
}
