#include "platform/real_ui_services.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace yb;

TEST(RealUiServices, ChosenFontSizeIsBroughtIntoTheAllowedRange)
{
    const struct { qreal in; qreal out; } cases[] = {
        {6, 8}, {8, 8}, {10.5, 10.5}, {22, 22}, {36, 22},
    };
    for (const auto& c : cases) {
        QFont font(QStringLiteral("IPAGothic"));
        font.setPointSizeF(c.in);
        const QFont clamped = clampFontSize(font, 8, 22);
        EXPECT_EQ(clamped.pointSizeF(), c.out) << c.in;
        EXPECT_EQ(clamped.family(), QStringLiteral("IPAGothic"));
    }
    QFont pixels(QStringLiteral("IPAGothic"));
    pixels.setPixelSize(40);
    EXPECT_EQ(clampFontSize(pixels, 8, 22).pixelSize(), 40) << "a pixel-sized font is left alone";
}

TEST(RealUiServices, OpenExternallyReportsAMissingFile)
{
    QTemporaryDir dir;
    RealUiServices ui;
    QString error;
    EXPECT_FALSE(ui.openExternally(dir.filePath(QStringLiteral("readme09.txt")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("readme09.txt")));
    EXPECT_TRUE(error.endsWith(QStringLiteral(" は開けません")));
}
