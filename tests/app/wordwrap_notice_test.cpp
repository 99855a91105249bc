/*
 * Checks the word-wrap notice dialog: its caption, fixed size, font and single default OK button;
 * that clicking OK, Enter and Escape all close it accepted; and that it opens centred on the
 * screen rather than over its owner. It also checks that its six text lines land at fixed pixel
 * positions on each paint. The paint check renders the dialog into an image and looks for dark
 * pixels in bands around each line origin. A screenshot test writes a picture only when
 * YB_SHOT_DIR is set.
 */
#include "app/wordwrap_notice.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using yb::WordWrapNotice;

// Where the notice's six lines begin (left, top).
const QPoint kLineOrigins[] = {{20, 20}, {20, 40}, {50, 70}, {50, 90}, {50, 110}, {50, 130}};
constexpr int kBand = 14;  // a 12 px line's ink lies within this many rows

// A pixel counts as text ink when its grey level is below 110 of 255, so lighter antialiased edge
// pixels are ignored.
bool ink(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 110; }

// Bounding box of the dark pixels inside `area`.
QRect inkBox(const QImage& img, const QRect& area)
{
    // Starts null, and uniting with each 1×1 pixel rectangle grows it, so an area with no ink
    // returns a null rectangle, which the tests read as empty.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ink(img, x, y))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

QImage rendered(WordWrapNotice& dlg)
{
    // Filled with the palette's window colour first, so pixels the dialog leaves unpainted read as
    // background rather than as dark ink.
    QImage img(dlg.size(), QImage::Format_RGB32);
    img.fill(dlg.palette().color(QPalette::Window));
    dlg.render(&img);
    return img;
}

TEST(WordWrapNotice, CaptionSizeFontAndButton)
{
    WordWrapNotice dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ご注意"));
    EXPECT_EQ(dlg.size(), QSize(373, 194));
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());  // fixed border
    EXPECT_EQ(dlg.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(dlg.font().pixelSize(), 12);
    ASSERT_NE(dlg.okButton, nullptr);
    EXPECT_EQ(dlg.okButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.okButton->geometry(), QRect(151, 164, 75, 25));
    EXPECT_TRUE(dlg.okButton->isDefault());
}

TEST(WordWrapNotice, OkEnterAndEscapeAllCloseWithOk)
{
    struct Way {
        const char* name;
        void (*close)(WordWrapNotice&);
    };
    const Way ways[] = {
        {"click", [](WordWrapNotice& d) { QTest::mouseClick(d.okButton, Qt::LeftButton); }},
        {"enter", [](WordWrapNotice& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"escape", [](WordWrapNotice& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        WordWrapNotice dlg;
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // Set to -1 first, so the Accepted check below proves that the close path set the result
        // and that it is not a leftover value.
        dlg.setResult(-1);
        way.close(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
}

TEST(WordWrapNotice, CentredOnTheScreen)
{
    QWidget owner;
    owner.setGeometry(0, 0, 200, 100);  // far from the centre: the notice must not follow it
    owner.show();
    WordWrapNotice dlg(&owner);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QPoint centre = dlg.screen()->geometry().center();
    EXPECT_LE((dlg.frameGeometry().center() - centre).manhattanLength(), 2);
}

TEST(WordWrapNotice, SixLinesArePaintedAtTheirPositionsOnEveryPaint)
{
    yb::installFontSubstitutions();
    WordWrapNotice dlg;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const QImage img = rendered(dlg);
        for (const QPoint& o : kLineOrigins) {
            SCOPED_TRACE(o.y());
            // The band starts 4 rows above the origin so that text drawn too high is still caught
            // and fails the top check; origin y 40 scans rows 36 to 53.
            const QRect box = inkBox(img, QRect(0, o.y() - 4, img.width(), kBand + 4));
            ASSERT_FALSE(box.isNull());
            // The text starts at the left position (allowing the first
            // glyph's side bearing) and hangs from the top position.
            EXPECT_GE(box.left(), o.x());
            EXPECT_LE(box.left(), o.x() + 6);
            EXPECT_GE(box.top(), o.y());
            EXPECT_LE(box.top(), o.y() + 4);
            EXPECT_LT(box.bottom(), o.y() + kBand);
            EXPECT_GT(box.width(), 150);  // a whole line, not a stray mark
        }
        // Nothing else above the button: the gaps between the lines are empty.
        for (const QRect& gap : {QRect(0, 0, 373, 20), QRect(0, 56, 373, 14), QRect(0, 144, 373, 18)})
            EXPECT_TRUE(inkBox(img, gap).isNull()) << gap.y();
        // Marks the dialog for repainting before the second pass, which then checks that the lines
        // come out the same again.
        dlg.update();
    }
}

TEST(WordWrapNotice, SavesScreenshotWhenAsked)
{
    const QString dir = qEnvironmentVariable("YB_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "YB_SHOT_DIR not set";
    yb::installFontSubstitutions();
    WordWrapNotice dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QDir().mkpath(dir);
    EXPECT_TRUE(dlg.grab().save(dir + QStringLiteral("/wordwrap_notice.png")));
}

} // namespace
