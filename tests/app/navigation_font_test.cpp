// Bookmarks, navigation, the line commands, the font command, the size step
// and word wrap, through the main window.
#include "main_window_fixture.h"

#include "app/font_commands.h"
#include "app/navigation.h"
#include "app/wordwrap_notice.h"

#include <QClipboard>

using namespace yb;
using namespace yb::testing;

namespace {

// Fixture for the navigation, line, font, size-step and word-wrap tests: each test starts with a
// started main window whose editor has the keyboard, so key clicks such as F1 and F2 reach it.
class NavigationTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, then start() opens the window, and only then does the editor
        // take focus.
        MainWindowTest::SetUp();
        start();
        ed()->setFocus();
    }
    // Builds n lines numbered from 0, each ended by CRLF, so the text has n+1 lines with an empty
    // last one; setLines(3) gives "line0\r\nline1\r\nline2\r\n".
    void setLines(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "line" + std::to_string(i) + "\r\n";
        ed()->setText(text);
    }
};

} // namespace

TEST_F(NavigationTest, BookmarksAreSetJumpedToAndReset)
{
    setLines(50);
    // An unset bookmark does nothing.
    ed()->setSelStart(7);
    // Bookmark 1 was never set, so the caret stays at offset 7.
    win->w.jumpToBookmark1Item->trigger();
    EXPECT_EQ(ed()->selStart(), 7);

    ed()->setSelStart(0);
    win->w.setBookmark2Item->trigger();
    EXPECT_EQ(win->w.setBookmark2Item->text(), QStringLiteral("1"));
    EXPECT_EQ(win->w.jumpToBookmark2Item->text(), QStringLiteral("1行　line0"));

    // The caret is two characters into line index 30, so the caption becomes "31". The jump lands
    // on the start of that line, not on the saved offset, and scrolls so that one line (29) stays
    // above it.
    ed()->setSelStart(ed()->lineIndex(30) + 2);
    win->w.setBookmark2Item->trigger();
    EXPECT_EQ(win->w.setBookmark2Item->text(), QStringLiteral("31"));
    ed()->setSelStart(0);
    win->w.jumpToBookmark2Item->trigger();
    EXPECT_EQ(ed()->selStart(), ed()->lineIndex(30));
    EXPECT_EQ(ed()->firstVisibleLine(), 29);

    // Shortened below the bookmark: the jump goes to the end of the text.
    setLines(5);
    // Five lines plus the empty one give six lines, fewer than the bookmarked 31, so the jump
    // clamps to textLength().
    win->w.jumpToBookmark2Item->trigger();
    EXPECT_EQ(ed()->selStart(), ed()->textLength());

    // New clears the bookmark: the set item falls back to its unset caption and the jump item to
    // its numbered default "2.".
    win->w.newAction->trigger();
    EXPECT_EQ(win->w.setBookmark2Item->text(), QStringLiteral("なし"));
    EXPECT_EQ(win->w.jumpToBookmark2Item->text(), QStringLiteral("2."));
}

TEST_F(NavigationTest, BookmarkCaptionIsCutAtTwentyBytesWithoutAHalfCharacter)
{
    ed()->setText(J("abcdefghijklmnopqrs日本語"));  // 19 ASCII bytes, then 日 spans bytes 19 and 20
    ed()->setSelStart(0);
    // The jump caption keeps at most 20 bytes of the line. 日 would straddle bytes 19 and 20, so it
    // is dropped whole, which leaves the 19 ASCII characters.
    win->w.setBookmark3Item->trigger();
    EXPECT_EQ(win->w.jumpToBookmark3Item->text(), QStringLiteral("1行　abcdefghijklmnopqrs"));
    ed()->setText(J("a&b"));
    // The line's & is doubled in the caption, as Qt menus require for a literal ampersand.
    win->w.setBookmark3Item->trigger();
    EXPECT_EQ(win->w.jumpToBookmark3Item->text(), QStringLiteral("1行　a&&b")) << "no access key from the text";
}

TEST_F(NavigationTest, FirstAndLastLine)
{
    setLines(100);
    QTest::keyClick(ed(), Qt::Key_F2);
    EXPECT_EQ(ed()->selStart(), ed()->textLength());
    // After the jump to the end, one line of context is kept above the caret line.
    EXPECT_EQ(ed()->firstVisibleLine(), ed()->caretPos().y() - 1);
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行: 101 桁:   1"));
    QTest::keyClick(ed(), Qt::Key_F1);
    EXPECT_EQ(ed()->selStart(), 0);
    EXPECT_EQ(ed()->firstVisibleLine(), 0);
}

TEST_F(NavigationTest, LineCommandsAndCopyEverything)
{
    ed()->setText(J("一\r\n二行目\r\n\r\n四"));
    ed()->setSelection(1, ed()->lineIndex(1) + 2);  // from line 0 into line 1
    win->w.selectLineItem->trigger();
    EXPECT_EQ(ed()->selText(), J("二行目"));

    ed()->setSelStart(ed()->lineIndex(2));
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    win->w.copyLineItem->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_EQ(ed()->selLength(), 0);

    ed()->setSelection(3, 5);
    // Copy all puts the full text, CRLFs included, on the clipboard. It then collapses the
    // selection to its start, offset 3.
    win->w.copyAllItem->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("一\r\n二行目\r\n\r\n四"));
    EXPECT_EQ(ed()->selStart(), 3);
    EXPECT_EQ(ed()->selLength(), 0);
}

TEST_F(NavigationTest, UndoItemsAreEnabledByTheJournalWhenTheMenusOpen)
{
    // Nothing has been typed yet, so the journal offers no undo.
    emit win->w.editMenu->aboutToShow();
    EXPECT_FALSE(win->w.undoItem->isEnabled());
    emit win->w.editMenu->aboutToHide();
    type(QStringLiteral("a"));
    emit win->w.editMenu->aboutToShow();
    EXPECT_TRUE(win->w.undoItem->isEnabled());
    emit win->w.editorPopup->aboutToShow();
    EXPECT_TRUE(win->w.popupUndoItem->isEnabled());
    // Ctrl+Z undoes the one edit. The popup item is checked again on its next show, so it turns
    // disabled.
    QTest::keyClick(ed(), Qt::Key_Z, Qt::ControlModifier);
    emit win->w.editorPopup->aboutToShow();
    EXPECT_FALSE(win->w.popupUndoItem->isEnabled());
}

TEST_F(NavigationTest, FontCommandAppliesFaceAndSizeAndKeepsColoursAndTheFlag)
{
    ed()->setText("abc hit def");
    ed()->setTextColor(4, 7, QColor(255, 0, 0));
    ed()->setSelStart(5);
    ed()->setModified(false);

    // nullopt stands for a cancelled dialog: the default 11-point font and the caret stay as they
    // were.
    ui.answerFont(std::nullopt);
    win->w.fontItem->trigger();
    EXPECT_EQ(ed()->defaultFont().pointSize(), 11);
    EXPECT_EQ(ed()->selStart(), 5);
    // The dialog is asked exactly once and limited to 8 to 22 points, the same top that the size
    // step reaches below.
    ASSERT_EQ(ui.asked("chooseFont").size(), 1u);
    EXPECT_EQ(ui.asked("chooseFont")[0].minSize, 8);
    EXPECT_EQ(ui.asked("chooseFont")[0].maxSize, 22);

    QFont chosen(QStringLiteral("ＭＳ ゴシック"));
    chosen.setPointSize(18);
    ui.answerFont(chosen);
    // An accepted font reaches the editor, the fonts() state, the size step and the gutter
    // together. Red hits, the text and the clean flag all survive.
    win->w.fontItem->trigger();
    EXPECT_EQ(ed()->defaultFont().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(ed()->defaultFont().pointSize(), 18);
    EXPECT_EQ(win->fonts().fontSizeNow, 18);
    EXPECT_EQ(win->w.sizeStep->position(), 18);
    EXPECT_EQ(win->w.gutter->fontSize(), 18);
    EXPECT_EQ(ed()->textColorAt(5), QColor(255, 0, 0)) << "the font command keeps hits red";
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(ed()->text(), "abc hit def");

    // A file with no history entry opens in the chosen face and size.
    writeBytes(QStringLiteral("other.txt"), "other");
    // other.txt has no history entry, so it opens in the face and size chosen above.
    ui.answerOpenFile(path(QStringLiteral("other.txt")));
    win->w.openAction->trigger();
    EXPECT_EQ(ed()->text(), "other");
    EXPECT_EQ(ed()->defaultFont().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(ed()->defaultFont().pointSize(), 18);
}

TEST_F(NavigationTest, SizeStepTurnsTextBlackAndKeepsCaretAndFlag)
{
    ed()->setText("abc hit def");
    ed()->setTextColor(4, 7, QColor(255, 0, 0));
    ed()->setSelection(2, 6);
    ed()->setModified(true);
    // Moving the size step to 22 and clicking it applies 22 points. It then resets every colour to
    // black and collapses the selection to its start, offset 2, while the modified flag stays set.
    win->w.sizeStep->setPosition(22);
    emit win->w.sizeStep->clicked();
    EXPECT_EQ(ed()->defaultFont().pointSize(), 22);
    EXPECT_EQ(win->w.sizeStep->toolTip(), QStringLiteral("文字ｻｲｽﾞ 22"));
    EXPECT_EQ(ed()->textColorAt(5), QColor(Qt::black));
    EXPECT_EQ(ed()->selStart(), 2);
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_TRUE(ed()->isModified());
    // At 22 the up arrow applies 22 again.
    win->w.sizeStep->upArrow()->click();
    EXPECT_EQ(win->w.sizeStep->position(), 22);
    EXPECT_EQ(ed()->defaultFont().pointSize(), 22);
    // Re-applying 22 points gives a line pitch of 37.
    EXPECT_EQ(ed()->linePitch(), 37);
    // The down arrow steps one point, from 22 to 21.
    win->w.sizeStep->downArrow()->click();
    EXPECT_EQ(ed()->defaultFont().pointSize(), 21);
}

TEST_F(NavigationTest, WordWrapShowsTheNoticeEveryTimeItIsSwitchedOn)
{
    // Each notice is checked to be a WordWrapNotice with its title and is accepted.
    ui.answerExec([](QDialog* d) {
        EXPECT_NE(qobject_cast<WordWrapNotice*>(d), nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ご注意"));
        return int(QDialog::Accepted);
    });
    win->w.wordWrap->trigger();
    EXPECT_TRUE(win->w.wordWrap->isChecked());
    EXPECT_TRUE(ed()->wordWrap());
    win->w.wordWrap->trigger();
    EXPECT_FALSE(ed()->wordWrap());
    // Switching wrap off shows no notice, so two triggers asked for one exec. Switching it on
    // again asks a second time.
    EXPECT_EQ(ui.asked("exec").size(), 1u);
    ui.answerExec(int(QDialog::Accepted));
    win->w.wordWrap->trigger();
    EXPECT_EQ(ui.asked("exec").size(), 2u);
    // Every UI request in this test was answered as expected.
    EXPECT_TRUE(ui.unexpected().empty());
}
