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

class NavigationTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        ed()->setFocus();
    }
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
    win->w.POP_SHIORI1->trigger();
    EXPECT_EQ(ed()->selStart(), 7);

    ed()->setSelStart(0);
    win->w.POP_SHIORI2_MAKE->trigger();
    EXPECT_EQ(win->w.POP_SHIORI2_MAKE->text(), QStringLiteral("1"));
    EXPECT_EQ(win->w.POP_SHIORI2->text(), QStringLiteral("1行　line0"));

    ed()->setSelStart(ed()->lineIndex(30) + 2);
    win->w.POP_SHIORI2_MAKE->trigger();
    EXPECT_EQ(win->w.POP_SHIORI2_MAKE->text(), QStringLiteral("31"));
    ed()->setSelStart(0);
    win->w.POP_SHIORI2->trigger();
    EXPECT_EQ(ed()->selStart(), ed()->lineIndex(30));
    EXPECT_EQ(ed()->firstVisibleLine(), 29);

    // Shortened below the bookmark: the jump goes to the end of the text.
    setLines(5);
    win->w.POP_SHIORI2->trigger();
    EXPECT_EQ(ed()->selStart(), ed()->textLength());

    win->w.ACT_NEW->trigger();
    EXPECT_EQ(win->w.POP_SHIORI2_MAKE->text(), QStringLiteral("なし"));
    EXPECT_EQ(win->w.POP_SHIORI2->text(), QStringLiteral("2."));
}

TEST_F(NavigationTest, BookmarkCaptionIsCutAtTwentyBytesWithoutAHalfCharacter)
{
    ed()->setText(u8sj("abcdefghijklmnopqrs日本語"));  // 19 ASCII bytes, then 日 spans bytes 19 and 20
    ed()->setSelStart(0);
    win->w.POP_SHIORI3_MAKE->trigger();
    EXPECT_EQ(win->w.POP_SHIORI3->text(), QStringLiteral("1行　abcdefghijklmnopqrs"));
    ed()->setText(u8sj("a&b"));
    win->w.POP_SHIORI3_MAKE->trigger();
    EXPECT_EQ(win->w.POP_SHIORI3->text(), QStringLiteral("1行　a&&b")) << "no access key from the text";
}

TEST_F(NavigationTest, FirstAndLastLine)
{
    setLines(100);
    QTest::keyClick(ed(), Qt::Key_F2);
    EXPECT_EQ(ed()->selStart(), ed()->textLength());
    EXPECT_EQ(ed()->firstVisibleLine(), ed()->caretPos().y() - 1);
    EXPECT_EQ(panel(3), QStringLiteral("行: 101 桁:   1"));
    QTest::keyClick(ed(), Qt::Key_F1);
    EXPECT_EQ(ed()->selStart(), 0);
    EXPECT_EQ(ed()->firstVisibleLine(), 0);
}

TEST_F(NavigationTest, LineCommandsAndCopyEverything)
{
    ed()->setText(u8sj("一\r\n二行目\r\n\r\n四"));
    ed()->setSelection(1, ed()->lineIndex(1) + 2);  // from line 0 into line 1
    win->w.POP_LINE_SEL->trigger();
    EXPECT_EQ(ed()->selText(), u8sj("二行目"));

    ed()->setSelStart(ed()->lineIndex(2));
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    win->w.POP_LINE_COPY->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_EQ(ed()->selLength(), 0);

    ed()->setSelection(3, 5);
    win->w.POP_ALL_COPY->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("一\r\n二行目\r\n\r\n四"));
    EXPECT_EQ(ed()->selStart(), 3);
    EXPECT_EQ(ed()->selLength(), 0);
}

TEST_F(NavigationTest, UndoItemsAreEnabledByTheJournalWhenTheMenusOpen)
{
    emit win->w.MN_EDIT->aboutToShow();
    EXPECT_FALSE(win->w.MN_UNDO->isEnabled());
    emit win->w.MN_EDIT->aboutToHide();
    type(QStringLiteral("a"));
    emit win->w.MN_EDIT->aboutToShow();
    EXPECT_TRUE(win->w.MN_UNDO->isEnabled());
    emit win->w.POP_EDIT->aboutToShow();
    EXPECT_TRUE(win->w.Undo1->isEnabled());
    QTest::keyClick(ed(), Qt::Key_Z, Qt::ControlModifier);
    emit win->w.POP_EDIT->aboutToShow();
    EXPECT_FALSE(win->w.Undo1->isEnabled());
}

TEST_F(NavigationTest, FontCommandAppliesFaceAndSizeAndKeepsColoursAndTheFlag)
{
    ed()->setText("abc hit def");
    ed()->setTextColor(4, 7, QColor(255, 0, 0));
    ed()->setSelStart(5);
    ed()->setModified(false);

    ui.answerFont(std::nullopt);
    win->w.MN_FONT->trigger();
    EXPECT_EQ(ed()->defaultFont().pointSize(), 11);
    EXPECT_EQ(ed()->selStart(), 5);
    ASSERT_EQ(ui.asked("chooseFont").size(), 1u);
    EXPECT_EQ(ui.asked("chooseFont")[0].minSize, 8);
    EXPECT_EQ(ui.asked("chooseFont")[0].maxSize, 22);

    QFont chosen(QStringLiteral("ＭＳ ゴシック"));
    chosen.setPointSize(18);
    ui.answerFont(chosen);
    win->w.MN_FONT->trigger();
    EXPECT_EQ(ed()->defaultFont().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(ed()->defaultFont().pointSize(), 18);
    EXPECT_EQ(win->fonts().FontSizeNow, 18);
    EXPECT_EQ(win->w.UD_FS->position(), 18);
    EXPECT_EQ(win->w.Image1->fontSize(), 18);
    EXPECT_EQ(ed()->textColorAt(5), QColor(255, 0, 0)) << "the font command keeps hits red";
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(ed()->text(), "abc hit def");

    // A file with no history entry opens in the chosen face and size.
    writeBytes(QStringLiteral("other.txt"), "other");
    ui.answerOpenFile(path(QStringLiteral("other.txt")));
    win->w.ACT_OPEN->trigger();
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
    win->w.UD_FS->setPosition(22);
    emit win->w.UD_FS->clicked();
    EXPECT_EQ(ed()->defaultFont().pointSize(), 22);
    EXPECT_EQ(win->w.UD_FS->toolTip(), QStringLiteral("文字ｻｲｽﾞ 22"));
    EXPECT_EQ(ed()->textColorAt(5), QColor(Qt::black));
    EXPECT_EQ(ed()->selStart(), 2);
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_TRUE(ed()->isModified());
    // At 22 the up arrow applies 22 again.
    win->w.UD_FS->upArrow()->click();
    EXPECT_EQ(win->w.UD_FS->position(), 22);
    EXPECT_EQ(ed()->defaultFont().pointSize(), 22);
    EXPECT_EQ(ed()->linePitch(), 37);
    win->w.UD_FS->downArrow()->click();
    EXPECT_EQ(ed()->defaultFont().pointSize(), 21);
}

TEST_F(NavigationTest, WordWrapShowsTheNoticeEveryTimeItIsSwitchedOn)
{
    ui.answerExec([](QDialog* d) {
        EXPECT_NE(qobject_cast<TF_WORDWRAP*>(d), nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("ご注意"));
        return int(QDialog::Accepted);
    });
    win->w.MN_WORDWRAP->trigger();
    EXPECT_TRUE(win->w.MN_WORDWRAP->isChecked());
    EXPECT_TRUE(ed()->wordWrap());
    win->w.MN_WORDWRAP->trigger();
    EXPECT_FALSE(ed()->wordWrap());
    EXPECT_EQ(ui.asked("exec").size(), 1u);
    ui.answerExec(int(QDialog::Accepted));
    win->w.MN_WORDWRAP->trigger();
    EXPECT_EQ(ui.asked("exec").size(), 2u);
    EXPECT_TRUE(ui.unexpected().empty());
}
