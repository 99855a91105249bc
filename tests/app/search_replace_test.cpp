// The replace command in the real window: Ctrl+R with a selection, the
// dialog's buttons, the texts kept between openings, and keys pressed during
// a long replace-all.
#include "main_window_fixture.h"

#include "search/replace_commands.h"
#include "search/replace_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace yb;
using namespace yb::testing;

namespace {

// Fuchsia marks replaced text and red a found hit, as the button test checks.
const QColor kFuchsia(255, 0, 255);
const QColor kRed(255, 0, 0);

class ReplaceWindowTest : public MainWindowTest {
protected:
    // Every test starts the window and makes it active, so the Ctrl+R shortcut and the focus
    // checks work on it.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        QApplication::setActiveWindow(win.get());
    }
    // The dialog is held by the window's replace commands and outlives a close, which is how its
    // texts carry over between openings.
    ReplaceDialog* dialog() const { return win->replace().replaceDialog; }
    void openWithSelection(const std::string& text, int64_t from, int64_t length)
    {
        ed()->setText(text);
        ed()->setSelStart(from);
        ed()->setSelLength(length);
        ed()->setFocus();
        // Ctrl+R in the editor fills the find field from the selection and, unless the selection
        // is too long, shows the dialog.
        QTest::keyClick(ed(), Qt::Key_R, Qt::ControlModifier);
    }
    void TearDown() override
    {
        // Hides the dialog while the window still exists; when the window is gone there is nothing
        // to hide.
        if (win)
            dialog()->hide();
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(ReplaceWindowTest, CtrlRWithASelectionOpensTheDialogWithItsText)
{
    // 検索 covers positions 6 to 10, two per character.
    openWithSelection(J("山吹の検索と検索"), 6, 4);
    ASSERT_TRUE(dialog()->isVisible());
    ASSERT_EQ(ui.asked("showModeless").size(), 1u);
    EXPECT_EQ(ui.asked("showModeless")[0].widget, dialog());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("置換"));
    EXPECT_EQ(dialog()->parentWidget(), win.get());
    EXPECT_EQ(dialog()->findEdit->text(), QStringLiteral("検索"));
    EXPECT_FALSE(dialog()->isModal());

    // 300 positions: the find text is replaced, the dialog does not open.
    dialog()->hide();
    // A selection of 300 positions fills the find field with its first 255 characters and leaves
    // the dialog hidden.
    openWithSelection(std::string(300, 'q'), 0, 300);
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_EQ(dialog()->findEdit->text(), QString(255, QChar(u'q')));
}

TEST_F(ReplaceWindowTest, TheButtonsFindReplaceAndReplaceAll)
{
    openWithSelection("ab ab ab ab", 0, 2);
    // The selection has filled the find field with "ab"; the caret goes back to 0 and the document
    // counts as unchanged.
    ed()->setSelStart(0);
    ed()->setModified(false);
    dialog()->replaceEdit->setText(QStringLiteral("XY"));

    // The first hit, 0 to 2, is coloured red and the caret moves behind it, without changing the
    // document.
    QTest::mouseClick(dialog()->findNextButton, Qt::LeftButton);
    EXPECT_EQ(ed()->selStart(), 2);
    EXPECT_EQ(ed()->textColorAt(0), kRed);
    EXPECT_EQ(panel(StatusPanel::Modified), QString());

    // With the caret behind the shown hit, the replace takes the "ab" at 3 to 5; XY is coloured
    // fuchsia and the caret lands at 5, column 6.
    QTest::mouseClick(dialog()->replaceButton, Qt::LeftButton);
    EXPECT_EQ(ed()->text(), "ab XY ab ab") << "the occurrence after the one shown";
    EXPECT_EQ(ed()->textColorAt(3), kFuchsia);
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:   6"));

    // From 5 only the two later "ab"s are replaced; the caret ends at 11, column 12, and the focus
    // returns to the editor.
    QTest::mouseClick(dialog()->replaceAllButton, Qt::LeftButton);
    EXPECT_EQ(ed()->text(), "ab XY XY XY");
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral(" 2 件の置換が終了"));
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:  12"));
    EXPECT_EQ(QApplication::focusWidget(), ed());

    // The replace-all is one undo step; the replacement before it another.
    QTest::keyClick(ed(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), "ab XY ab ab");
    QTest::keyClick(ed(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), "ab ab ab ab");
}

TEST_F(ReplaceWindowTest, CloseKeepsTheTextsForTheNextOpening)
{
    openWithSelection("abc", 0, 0);
    dialog()->findEdit->setText(QStringLiteral("b"));
    dialog()->replaceEdit->setText(QStringLiteral("c"));
    QTest::mouseClick(dialog()->closeButton, Qt::LeftButton);
    EXPECT_FALSE(dialog()->isVisible());
    // The menu item reopens the dialog that Close only hid.
    win->w.replaceItem->trigger();
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->findEdit->text(), QStringLiteral("b"));
    EXPECT_EQ(dialog()->replaceEdit->text(), QStringLiteral("c"));
}

TEST_F(ReplaceWindowTest, KeysDuringALongReplaceAllWaitForNothingButEscStopsIt)
{
    // Long enough that the run lets events through many times on any machine.
    std::string text;
    // Two million lines of "a.\r\n", eight million positions.
    for (int i = 0; i < 2000000; ++i)
        text += "a.\r\n";
    ed()->setText(text);
    ed()->setSelStart(0);
    dialog()->setFindBytes("a");
    dialog()->replaceEdit->setText(QStringLiteral("b"));
    // As soon as the run first lets events through.
    QTimer::singleShot(0, ed(), [this] {
        QTest::keyClick(ed(), Qt::Key_N, Qt::ControlModifier);   // New
        QTest::keyClick(ed(), Qt::Key_X);
        QTest::keyClick(ed(), Qt::Key_F3);
        QTest::keyClick(ed(), Qt::Key_Escape);
    });
    // The queued keys arrive while this click's replace-all is still running: Ctrl+N, X and F3
    // must leave the document alone, and Escape stops the run.
    QTest::mouseClick(dialog()->replaceAllButton, Qt::LeftButton);

    ASSERT_TRUE(win->replace().lastStopped());
    const int64_t n = win->replace().lastCount();
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral(" %1 件の置換が終了").arg(n));
    EXPECT_EQ(ed()->textLength(), int64_t(text.size())) << "the document is still there, untouched by the keys";
    EXPECT_EQ(ed()->line(n - 1), "b.");
    EXPECT_EQ(ed()->line(n), "a.");
    EXPECT_TRUE(ui.unexpected().empty());
}
