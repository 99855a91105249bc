/*
 * Checks fitOnScreen, which turns a saved frame into a window rectangle. A frame on one of the
 * given work areas stays put, one off them is pushed inside, one larger than an area is cut to its
 * size, and a zero or negative size becomes the fallback size. With no work areas the position is
 * kept and only a bad size is replaced.
 */
#include "app/window_geometry.h"

#include <gtest/gtest.h>

#include <climits>

using namespace yb;

TEST(WindowGeometry, SavedFrameIsFittedOntoTheScreensThereAre)
{
    const QSize fallback(692, 470);
    const QRect left(0, 0, 1920, 1040);       // work area above a task bar
    const QRect right(1920, 0, 1280, 1024);
    struct Case {
        const char* what;
        SavedFrame saved;
        QList<QRect> areas;
        QRect expected;
    };
    // In the unplugged case x becomes 1920 - 692 = 1228, so the right edge meets the remaining
    // area's right edge. The INT_MAX and INT_MIN rows expect clamped results, so the arithmetic
    // must not overflow.
    const Case cases[] = {
        {"on the screen: unchanged", {24, 24, 692, 470}, {left}, QRect(24, 24, 692, 470)},
        {"on the second screen: stays there", {2000, 100, 692, 470}, {left, right}, QRect(2000, 100, 692, 470)},
        {"second screen unplugged: moved onto the first", {2000, 100, 692, 470}, {left}, QRect(1228, 100, 692, 470)},
        {"mostly on the second screen: fitted there", {1800, 10, 692, 470}, {left, right}, QRect(1920, 10, 692, 470)},
        {"above and left of everything", {-5000, -300, 692, 470}, {left}, QRect(0, 0, 692, 470)},
        {"wider than the screen: shrunk to it", {24, 24, 0x7fffffff, 470}, {left}, QRect(0, 24, 1920, 470)},
        {"both huge", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {left}, QRect(0, 0, 1920, 1040)},
        {"zero size: the design size", {24, 24, 0, 0}, {left}, QRect(24, 24, 692, 470)},
        {"negative size: the design size", {24, 24, -10, -1}, {left}, QRect(24, 24, 692, 470)},
        {"most negative position", {INT_MIN, INT_MIN, 692, 470}, {left}, QRect(0, 0, 692, 470)},
        {"small screen", {24, 24, 692, 470}, {QRect(0, 0, 640, 400)}, QRect(0, 0, 640, 400)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitOnScreen(c.saved, c.areas, fallback), c.expected) << c.what;
}

TEST(WindowGeometry, WithoutScreensTheFrameStaysWithSaneSizes)
{
    EXPECT_EQ(fitOnScreen({5, 6, 7, 8}, {}, QSize(692, 470)), QRect(5, 6, 7, 8));
    EXPECT_EQ(fitOnScreen({5, 6, 0, -1}, {}, QSize(692, 470)), QRect(5, 6, 692, 470));
}
