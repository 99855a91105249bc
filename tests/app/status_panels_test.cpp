// Status panels grow to fit their text instead of cutting it.
#include "app/status_panels.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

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
    const struct { int panel; QString text; } cases[] = {
        {3, longFigure},
        {3, QStringLiteral("行: 1 桁: 5200002")},
        {1, QStringLiteral("123456789")},
        {0, QStringLiteral("変更中変更中変更中")},
    };
    for (const auto& c : cases) {
        bar.setPanelText(c.panel, c.text);
        const int needed = bar.fontMetrics().horizontalAdvance(c.text);
        const QRect r = bar.panelRect(c.panel);
        EXPECT_GE(r.width() - 2, needed) << c.text.toStdString();  // inside the frame
        // The panels after it move along; the last one still ends at the edge.
        EXPECT_EQ(bar.panelRect(c.panel + 1).left(), r.left() + bar.panelWidth(c.panel));
        EXPECT_EQ(bar.panelRect(4).right(), 599);

        // Drawn whole: the ink starts inside the panel, clear of its left edge.
        QImage img(bar.size(), QImage::Format_RGB32);
        bar.render(&img);
        const auto [first, last] = inkSpan(img, r.adjusted(1, 2, -1, -2));
        ASSERT_GE(first, 0) << c.text.toStdString();
        EXPECT_GT(first, r.left() + 2) << c.text.toStdString();
        bar.setPanelText(c.panel, QString());
    }
}

TEST(StatusPanels, ShortTextsKeepTheDesignWidths)
{
    yb::StatusPanels bar;
    bar.resize(600, 21);
    bar.setPanelText(3, QStringLiteral("行: 5200002 桁: 5200002"));
    bar.setPanelText(3, QStringLiteral("行:   1 桁:   1"));
    bar.setPanelText(1, QStringLiteral("0"));
    const int widths[] = {60, 41, 41, 110};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.panelWidth(i), widths[i]) << i;
    EXPECT_EQ(bar.panelWidth(4), 600 - 252);
}
