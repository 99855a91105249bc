// The palette bar's rows and buttons, and what a press on a button does.
#include "tools/palette_bar.h"

#include "sjis/sjis.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

using namespace yb;

namespace {

// Makes n items with captions "b0", "b1", … and texts "text0", "text1", …, leaving the third field
// empty.
std::vector<PaletteItem> items(int n)
{
    std::vector<PaletteItem> out;
    for (int i = 0; i < n; ++i)
        out.push_back({"b" + std::to_string(i), "text" + std::to_string(i), {}});
    return out;
}

// The distinct tops of the buttons, one per row.
std::set<int> rowTops(const PaletteBar& bar)
{
    // Buttons on one row share a top, so the set's size is the number of rows.
    std::set<int> tops;
    for (const PaletteButton* b : bar.buttons())
        tops.insert(b->y());
    return tops;
}

} // namespace

TEST(PalettePress, OnlyALoneRightButtonWithoutModifiersCopies)
{
    struct Case {
        Qt::MouseButtons held;
        Qt::KeyboardModifiers mods;
        PalettePress action;
    };
    // Copy comes only from the right button alone, with no modifier or with just the keypad
    // modifier. Any other modifier, another button, or the right button together with another
    // gives Insert.
    const Case cases[] = {
        {Qt::RightButton, Qt::NoModifier, PalettePress::Copy},
        {Qt::RightButton, Qt::KeypadModifier, PalettePress::Copy},
        {Qt::RightButton, Qt::ControlModifier, PalettePress::Insert},
        {Qt::RightButton, Qt::ShiftModifier, PalettePress::Insert},
        {Qt::RightButton, Qt::AltModifier, PalettePress::Insert},
        {Qt::LeftButton, Qt::NoModifier, PalettePress::Insert},
        {Qt::MiddleButton, Qt::NoModifier, PalettePress::Insert},
        {Qt::LeftButton | Qt::RightButton, Qt::NoModifier, PalettePress::Insert},
    };
    for (const Case& c : cases) {
        // Both traces print as integers on failure, so a failing case shows which buttons and
        // modifiers it had.
        SCOPED_TRACE(int(c.held));
        SCOPED_TRACE(int(c.mods));
        EXPECT_EQ(palettePressAction(c.held, c.mods), c.action);
    }
}

TEST(PaletteBar, APressActsAtOnceWithTheButtonsText)
{
    PaletteBar bar;
    bar.addButtons(items(3));
    bar.show();
    // Each signal records the action and the button's text, as arguments 0 and 1.
    QSignalSpy spy(&bar, &PaletteBar::pressedFor);
    PaletteButton* b = bar.buttons()[1];
    QTest::mousePress(b, Qt::RightButton);
    ASSERT_EQ(spy.count(), 1) << "on the press, before any release";
    EXPECT_EQ(spy[0][0].value<PalettePress>(), PalettePress::Copy);
    EXPECT_EQ(spy[0][1].value<std::string>(), "text1");
    // The button is released before the next press, so each press starts fresh.
    QTest::mouseRelease(b, Qt::RightButton);
    QTest::mousePress(b, Qt::RightButton, Qt::ControlModifier);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[1][0].value<PalettePress>(), PalettePress::Insert);
    QTest::mouseRelease(b, Qt::RightButton, Qt::ControlModifier);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
    // Three signals from three presses: the releases added none.
    EXPECT_EQ(spy.count(), 3) << "the release does not act again";
    EXPECT_EQ(spy[2][0].value<PalettePress>(), PalettePress::Insert);
}

TEST(PaletteBar, ButtonsNeverTakeTheFocusAndShowAmpersands)
{
    PaletteBar bar;
    // The first item has an "&" in its caption and an empty third field. The second has "word" in
    // both of its last two fields.
    bar.addButtons({{"a&b", "a&b", {}}, {"w", "word", "word"}});
    // The caption's "&" is doubled in the button text, so Qt shows a literal ampersand instead of
    // making a shortcut mnemonic.
    EXPECT_EQ(bar.buttons()[0]->text(), QStringLiteral("a&&b"));
    EXPECT_EQ(bar.buttons()[0]->toolTip(), QString()) << "no hint of its own: the strip's shows";
    EXPECT_EQ(bar.buttons()[1]->toolTip(), QStringLiteral("word"));
    for (const PaletteButton* b : bar.buttons())
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
}

TEST(PaletteBar, ForcedBreakMakesRowsOfThatManyButtons)
{
    struct Case {
        int buttons;
        int rowBreak;
        size_t rows;
    };
    // Each case lists buttons, break and expected rows. With a break of 10, 11 buttons make 2
    // rows, and exactly 10 buttons make just 1.
    const Case cases[] = {{20, 10, 2}, {11, 10, 2}, {10, 10, 1}, {7, 10, 1}, {24, 12, 2}, {50, 25, 2}, {25, 25, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        PaletteBar bar;
        bar.setRowBreakAfter(c.rowBreak);
        bar.addButtons(items(c.buttons));
        bar.resize(bar.sizeHint().width(), 53);
        EXPECT_EQ(rowTops(bar).size(), c.rows);
        // Row one holds exactly the buttons up to the break.
        for (int i = 0; i < c.buttons; ++i)
            EXPECT_EQ(bar.buttons()[size_t(i)]->y() == 0, i < c.rowBreak) << i;
        // Buttons run left to right in their order within a row.
        for (int i = 1; i < std::min(c.buttons, c.rowBreak); ++i)
            EXPECT_GT(bar.buttons()[size_t(i)]->x(), bar.buttons()[size_t(i - 1)]->x());
    }
}

TEST(PaletteBar, WithoutABreakTheBarWrapsIntoTheHeightItHas)
{
    PaletteBar bar;
    bar.addButtons(items(45));
    bar.show();  // a hidden widget hears of its new size only when shown
    const int cellH = bar.buttons()[0]->height();
    ASSERT_GT(cellH, 0);
    // The width is narrower than the buttons need and the height fits one cell, so all 45 buttons
    // must lie in one row. The preferred width is then 45 buttons wide.
    bar.resize(100, cellH);  // one row fits
    EXPECT_EQ(rowTops(bar).size(), 1u);
    EXPECT_EQ(bar.sizeHint().width(), 45 * bar.buttons()[0]->width());
    // Two and a half cells fit two rows. 45 buttons in two rows need ceil(45 / 2) = 23 columns, so
    // the preferred width is 23 buttons wide.
    bar.resize(100, 2 * cellH + cellH / 2);  // two rows fit
    EXPECT_EQ(rowTops(bar).size(), 2u);
    EXPECT_EQ(bar.sizeHint().width(), 23 * bar.buttons()[0]->width());
    // Every button is inside the bar's preferred size.
    const QRect hint(QPoint(0, 0), bar.sizeHint());
    // The preferred size must hold the whole wrapped layout, not just the first row.
    for (const PaletteButton* b : bar.buttons())
        EXPECT_TRUE(hint.contains(b->geometry())) << b->text().toStdString();
}

TEST(PaletteBar, ButtonsShareOneSizeInThePalettesFont)
{
    PaletteBar bar;
    bar.setPointSize(10);
    bar.addButtons({{"a", "a", {}}, {"a much longer caption", "x", {}}});
    EXPECT_EQ(bar.font().pointSize(), 10);
    EXPECT_EQ(bar.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    // Both buttons take one shared size, even though their captions differ greatly in length.
    EXPECT_EQ(bar.buttons()[0]->size(), bar.buttons()[1]->size());
    // The buttons use the bar's point size as well as the bar itself.
    EXPECT_EQ(bar.buttons()[0]->font().pointSize(), 10);
}
