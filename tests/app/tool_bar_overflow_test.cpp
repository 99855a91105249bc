// Every tool-bar control stays within reach at any window width: a control
// is either shown whole in the tool bar or, through the overflow button,
// shown whole in the overflow pop-up, and it works from there.
#include "main_window_fixture.h"

#include <QToolButton>

using namespace yb;
using namespace yb::testing;

namespace {

class ToolBarOverflowTest : public MainWindowTest {
protected:
    QList<QWidget*> controls() const
    {
        const MainWindowUi& w = win->w;
        return {w.newButton, w.openButton, w.saveButton, w.printButton, w.printSettingsButton, w.previewButton,
                w.copyButton, w.pasteButton, w.cutButton, w.undoButton, w.searchField, w.searchDownButton,
                w.searchUpButton, w.faceMarksButton, w.circledNumbersButton, w.boxDrawingButton, w.symbols1Button, w.symbols2Button, w.wordsButton,
                w.registered1Button, w.registered2Button, w.sizeStep, w.lineNumbersButton};
    }

    // Shown inside `area` from its left edge to its right edge, as far as
    // every widget on the way up can show it.
    static bool wholeIn(QWidget* control, QWidget* area)
    {
        if (!control->isVisible() || !area->isAncestorOf(control))
            return false;
        for (QWidget* w = control; w != area; w = w->parentWidget()) {
            const QRect r(control->mapTo(w->parentWidget(), QPoint(0, 0)), control->size());
            if (r.left() < 0 || r.right() >= w->parentWidget()->width())
                return false;
        }
        return true;
    }

    void resizeClient(int width)
    {
        win->resize(width, 470);
        QApplication::processEvents();
    }

    QToolButton* overflowButton() const { return win->w.toolBar->findChild<QToolButton*>(QStringLiteral("ToolBar2More")); }

    // Clicks the overflow button; the pop-up that opens, or null.
    QWidget* openOverflow()
    {
        QToolButton* more = overflowButton();
        if (!more || !wholeIn(more, win->w.toolBar))
            return nullptr;
        QTest::mouseClick(more, Qt::LeftButton);
        return QApplication::activePopupWidget();
    }
};

} // namespace

TEST_F(ToolBarOverflowTest, EveryControlIsReachableAtAnyWidth)
{
    start();
    QToolBar* bar = win->w.toolBar;
    for (int width : {692, 160, 300, 450, 600, 700, 760, 1000}) {
        SCOPED_TRACE(width);
        resizeClient(width);
        QList<QWidget*> notInBar;
        for (QWidget* c : controls())
            if (!wholeIn(c, bar))
                notInBar.push_back(c);
        if (notInBar.isEmpty()) {
            EXPECT_FALSE(overflowButton() && overflowButton()->isVisible()) << "nothing to show in a pop-up";
            continue;
        }
        QWidget* popup = openOverflow();
        ASSERT_TRUE(popup) << notInBar.size() << " controls out of reach, the first " << notInBar.front()->objectName().toStdString();
        for (QWidget* c : notInBar)
            EXPECT_TRUE(wholeIn(c, popup)) << c->objectName().toStdString();
        popup->close();
        QApplication::processEvents();
        EXPECT_FALSE(QApplication::activePopupWidget());
        for (QWidget* c : notInBar)
            EXPECT_TRUE(bar->isAncestorOf(c)) << "back in the tool bar: " << c->objectName().toStdString();
    }
}

TEST_F(ToolBarOverflowTest, ControlsInThePopupWork)
{
    start();
    resizeClient(692);   // the first-start size
    ASSERT_TRUE(win->w.gutter->isVisible());
    QWidget* popup = openOverflow();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->isAncestorOf(win->w.lineNumbersButton));
    QTest::mouseClick(win->w.lineNumbersButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(win->w.gutter->isVisible()) << "桁表示 switched the gutter off";
    EXPECT_FALSE(QApplication::activePopupWidget()) << "the pop-up closes after a button's command, as a menu does";

    // The size step stays there for several clicks in a row.
    resizeClient(400);
    popup = openOverflow();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->isAncestorOf(win->w.sizeStep));
    const int before = win->w.sizeStep->position();
    QTest::mouseClick(win->w.sizeStep->upArrow(), Qt::LeftButton);
    QTest::mouseClick(win->w.sizeStep->upArrow(), Qt::LeftButton);
    EXPECT_EQ(win->w.sizeStep->position(), before + 2);
    EXPECT_EQ(QApplication::activePopupWidget(), popup);
    popup->close();
}
