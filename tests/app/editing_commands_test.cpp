// Status panels, gutter and keyboard editing of the main window, driven with
// real key events on the editor.
#include "main_window_fixture.h"

#include "editor/gutter.h"

#include <QClipboard>
#include <QInputMethodEvent>

#include <functional>

using namespace yb;
using namespace yb::testing;

namespace {

// Fixture for the editing tests: the main window is started and the editor holds focus before each
// test, and every key goes straight to the editor as a real key click.
class EditingTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The window must be started before focus is given, and the gutter test relies on focus
        // still being on the editor after a tool bar button is clicked.
        start();
        ed()->setFocus();
    }
    // The click goes to the editor widget itself, so a test does not depend on which widget Qt
    // considers focused.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(ed(), k, mods); }
    // Resets the caret to offset 0 after replacing the text, so each case starts from a known
    // position instead of wherever the last edit left it.
    void setText(const char* utf8)
    {
        ed()->setText(J(utf8));
        ed()->setSelStart(0);
    }
};

} // namespace

TEST_F(EditingTest, PanelsFollowTypingSelectingAndMovingAcrossLines)
{
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:   1"));
    type(QStringLiteral("ab"));
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:   3"));
    EXPECT_EQ(panel(StatusPanel::SelectionLength), QStringLiteral("0"));
    type(QStringLiteral("日本語"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Left, Qt::ShiftModifier);
    // Three Shift+Left presses select three double-byte characters, and the panel counts bytes, so
    // it shows 6 rather than 3.
    EXPECT_EQ(panel(StatusPanel::SelectionLength), QStringLiteral("6"));

    setText("1\r\n2\r\n3333\r\n4\r\n5555\r\n6");
    ed()->setSelection(ed()->lineIndex(4) + 4, ed()->lineIndex(2)); // from the end of line 5 back to line 3
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   5 桁:   5")) << "the selection's end";
    win->w.statusPanels->setPanelText(StatusPanel::Message, QStringLiteral("message"));
    type(QStringLiteral("x"));
    // Typing over the selection is a change, and any change clears a message left in panel 4.
    EXPECT_EQ(panel(StatusPanel::Message), QString()) << "a change empties panel 4";
}

TEST_F(EditingTest, WithTheGutterHiddenOnlyThePanelsFollowTheCaret)
{
    type(QStringLiteral("abc"));
    EXPECT_TRUE(win->w.undoButton->isEnabled());
    win->w.lineNumbersButton->click();
    EXPECT_TRUE(win->w.gutter->isHidden());
    EXPECT_TRUE(ed()->hasFocus());
    // "abc" was typed as three separate steps, so three undos are needed to empty the text.
    ed()->undo();
    ed()->undo();
    ed()->undo();
    EXPECT_TRUE(ed()->text().empty());
    // While the gutter is hidden, undo does not refresh the button, so it stays enabled even
    // though nothing is left to undo.
    EXPECT_TRUE(win->w.undoButton->isEnabled()) << "the undo button keeps its last state";
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:   1"));
    win->w.lineNumbersButton->click();
    type(QStringLiteral("x"));
    ed()->undo();
    // Once the gutter is shown again, the button tracks the journal: after one typed step and one
    // undo it is disabled.
    EXPECT_FALSE(win->w.undoButton->isEnabled());
}

TEST_F(EditingTest, GutterRedrawsNumbersOnlyWhenTheTopLineChanges)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    ed()->setText(text);
    ed()->setSelStart(0);
    GutterWidget* g = win->w.gutter;
    key(Qt::Key_Down);
    // One Down from the top changes the caret line, and the gutter reports it without any
    // scrolling.
    EXPECT_EQ(g->gutterTopLine(), 1);
    EXPECT_EQ(g->gutterCaretLine(), 1);
    ed()->lineScroll(1);
    key(Qt::Key_Down);
    // After a one-line scroll, the next key press is what makes the gutter pick up the new top
    // line.
    EXPECT_EQ(g->gutterTopLine(), 2);
    // The gutter's row height and the editor's line pitch must come from the same font size, or
    // the numbers would drift from the text lines.
    EXPECT_EQ(ed()->linePitch(), rowGeometry(win->fonts().fontSizeNow).height);
}

TEST_F(EditingTest, TabTypesSpaces)
{
    win->settings().tabKeyChoice = 0;
    win->settings().tabWidth = 4;
    type(QStringLiteral("word"));
    ed()->selectAll();
    // With choice 0 and width 4, Tab replaces the selected "word" with four spaces instead of
    // inserting beside it.
    key(Qt::Key_Tab);
    EXPECT_EQ(ed()->text(), "    ");
    // Choice 1 makes the same key insert a literal tab after the spaces.
    win->settings().tabKeyChoice = 1;
    key(Qt::Key_Tab);
    EXPECT_EQ(ed()->text(), "    \t");
}

TEST_F(EditingTest, AutoIndentCopiesThePreviousLinesIndent)
{
    struct Case {
        const char* line;
        int enterCol;     // -1: the end of the line
        bool byteMode;
        // Copied into settings().indentSpaces for each case; only the byte-mode case shows it, by
        // adding three half-width spaces under an unindented line.
        int byteIns;
        const char* expected;
    };
    const Case cases[] = {
        {"  abc", -1, false, 1, "  abc\r\n  "},
        {"  abc", 1, false, 1, " \r\n  abc"},
        {"　　本文", -1, false, 1, "　　本文\r\n　　"},
        {"\t xyz", -1, false, 1, "\t xyz\r\n\t "},
        {"abc", -1, true, 3, "abc\r\n   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        win->w.byteSpaces->setChecked(c.byteMode);
        win->settings().indentSpaces = c.byteIns;
        setText(c.line);
        // The second case splits "  abc" between its two leading spaces. The first line keeps one
        // space, and the moved " abc" gets that one-space indent prepended, which gives "  abc".
        ed()->setSelStart(c.enterCol < 0 ? ed()->textLength() : c.enterCol);
        key(Qt::Key_Return);
        EXPECT_EQ(ed()->text(), J(c.expected));
    }
    win->w.autoIndent->setChecked(false);
    win->w.byteSpaces->setChecked(false);
    setText("  abc");
    // The expected result shows that -1 leaves the caret at the end, so the plain line break comes
    // after "abc" with nothing copied.
    ed()->setSelStart(-1);
    key(Qt::Key_Return);
    EXPECT_EQ(ed()->text(), "  abc\r\n");
}

TEST_F(EditingTest, BlockIndentAndUnindentWorkOnTheSelectedLines)
{
    setText("l0\r\nl1\r\nl2\r\nline3\r\nl4\r\nl5\r\nl6");
    ed()->setSelStart(ed()->lineIndex(3) + 2);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Home, Qt::ShiftModifier);
    win->w.indentItem->trigger();
    EXPECT_EQ(ed()->text(), "l0\r\nl1\r\nl2\r\n  line3\r\n  l4\r\n  l5\r\nl6");
    EXPECT_EQ(ed()->selStart(), ed()->lineIndex(3));
    EXPECT_EQ(ed()->selText(), "  line3\r\n  l4\r\n  l5");
    win->w.indentItem->trigger();
    EXPECT_EQ(ed()->selText(), "    line3\r\n    l4\r\n    l5");

    setText("   a\r\n b\r\nc\r\n\t d");
    ed()->selectAll();
    win->w.unindentItem->trigger();
    // Unindent removes at most two leading spaces: "   a" keeps one, " b" loses its only space,
    // and lines starting with a letter or a tab are left alone.
    EXPECT_EQ(ed()->text(), " a\r\nb\r\nc\r\n\t d");

    ed()->setSelStart(0);
    // With an empty selection no line is indented; the message panel asks for a line selection
    // instead.
    win->w.indentItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("行選択をして下さい"));
}

TEST_F(EditingTest, BlockIndentOfAnUpwardSelectionTakesTheSameLines)
{
    setText("a\r\nb\r\nc\r\nd");
    ed()->setSelStart(ed()->lineIndex(3));
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    win->w.indentItem->trigger();
    EXPECT_EQ(ed()->text(), "a\r\n  b\r\n  c\r\nd");
}

TEST_F(EditingTest, CtrlArrowsDrawBoxLinesWithoutMovingTheCaret)
{
    setText("");
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), J("│"));
    // The drawn character is two bytes, so the caret ends just after it at offset 2.
    EXPECT_EQ(ed()->selStart(), 2);

    setText("　│\r\n─\r\n　│");
    ed()->setSelStart(ed()->lineIndex(1) + 2);
    // The caret is just after "─" on the middle line. The stroke writes "┼", joining that
    // horizontal line with the vertical lines above and below.
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), J("　│\r\n─┼\r\n　│"));
    EXPECT_EQ(ed()->selStart(), ed()->lineIndex(1) + 4);

    key(Qt::Key_Left, Qt::ControlModifier);
    // The second stroke writes at the new caret, after "┼", and leaves the first character in
    // place.
    EXPECT_EQ(ed()->line(1), J("─┼┤"));
}

TEST_F(EditingTest, InsertKeyTogglesTheTypingMode)
{
    type(QStringLiteral("abc"));
    ed()->setSelStart(0);
    key(Qt::Key_Insert);
    EXPECT_EQ(panel(StatusPanel::TypingMode), QStringLiteral("上書"));
    EXPECT_FALSE(win->keyboardState().insertMode);
    type(QStringLiteral("X"));
    // In overwrite mode, "X" replaces "a" instead of pushing it right.
    EXPECT_EQ(ed()->text(), "Xbc");
    key(Qt::Key_Insert);
    EXPECT_EQ(panel(StatusPanel::TypingMode), QStringLiteral("挿入≫"));
    type(QStringLiteral("Y"));
    EXPECT_EQ(ed()->text(), "XYbc");

    // Shift+Insert pastes and Ctrl+Insert copies: the mode and panel 2 stay.
    ed()->setSelection(0, 1);
    // The selection holds "X", so Ctrl+Insert copies it; Shift+Insert then pastes it at offset 4,
    // the end of "XYbc".
    key(Qt::Key_Insert, Qt::ControlModifier);
    ed()->setSelStart(4);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(ed()->text(), "XYbcX");
    EXPECT_EQ(panel(StatusPanel::TypingMode), QStringLiteral("挿入≫"));
    EXPECT_TRUE(win->keyboardState().insertMode);
    EXPECT_TRUE(ed()->insertMode());
}

TEST_F(EditingTest, AnEnterReleaseWithoutItsPressDoesNotIndent)
{
    // A dialog that took Enter's press hands the release to the editor.
    win->w.byteSpaces->setChecked(true);
    win->settings().indentSpaces = 2;
    setText("  abc\r\n");
    // Enter's press and release go through here, with auto-indent and two byte spaces in effect.
    key(Qt::Key_Return);
    ed()->setText(J("x\r\n"));
    ed()->setSelStart(3);
    ed()->setModified(false);
    // Only a release arrives. If it indented, spaces would follow "x\r\n" and the modified flag
    // would be set again.
    QTest::keyRelease(ed(), Qt::Key_Return);
    EXPECT_EQ(ed()->text(), "x\r\n");
    EXPECT_FALSE(ed()->isModified());
}

TEST_F(EditingTest, PanelsFollowTheCaretWhenAKeyFirstMovesItToACharactersStart)
{
    // A program left the caret on a trail byte; the key moves it to the
    // character's start before acting, and panel 3 shows where it is.
    ed()->setText(J("表示"));
    // Offset 1 is inside the two-byte "表". Shift+Right first moves to offset 0 and then selects
    // that one character, giving length 2.
    ed()->setSelStart(1);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(ed()->selStart(), 0);
    EXPECT_EQ(ed()->selLength(), 2);
    EXPECT_EQ(panel(StatusPanel::SelectionLength), QStringLiteral("2"));
    ed()->setSelStart(1);
    // A bare Shift press is enough for the caret panel to report the corrected position, column 1.
    key(Qt::Key_Shift);
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:   1"));
}

TEST_F(EditingTest, EscIsRemembered)
{
    EXPECT_FALSE(win->keyboardState().escPressed);
    key(Qt::Key_Escape);
    EXPECT_TRUE(win->keyboardState().escPressed);
}

TEST_F(EditingTest, PasteUndoAndRedoCommands)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("貼り付け"));
    win->w.pasteItem->trigger();
    EXPECT_EQ(ed()->text(), J("貼り付け"));
    win->w.undoAction->trigger();
    EXPECT_TRUE(ed()->text().empty());
    EXPECT_FALSE(win->w.undoButton->isEnabled()) << "nothing left to undo";
    win->w.redoAction->trigger();
    EXPECT_EQ(ed()->text(), J("貼り付け"));
    EXPECT_TRUE(win->w.undoButton->isEnabled()) << "the redone step can be undone";
    // With the clipboard empty, paste must leave the text unchanged rather than insert anything.
    QGuiApplication::clipboard()->clear();
    win->w.pasteItem->trigger();
    EXPECT_EQ(ed()->text(), J("貼り付け"));
}

// Every control that pastes or undoes runs the command once: a control wired
// twice would paste twice, one left unwired would do nothing.
TEST_F(EditingTest, EachPasteAndUndoControlRunsTheCommandOnce)
{
    const struct {
        const char* name;
        std::function<void()> paste;
        std::function<void()> undo;
    } controls[] = {
        {"menu items", [&] { win->w.pasteItem->trigger(); }, [&] { win->w.undoItem->trigger(); }},
        {"pop-up items", [&] { win->w.popupPasteItem->trigger(); }, [&] { win->w.popupUndoItem->trigger(); }},
        {"tool bar buttons", [&] { win->w.pasteButton->click(); }, [&] { win->w.undoButton->click(); }},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        setText("ab");
        ed()->setSelStart(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        c.paste();
        EXPECT_EQ(ed()->text(), "axyb");
        // A disabled button ignores click(), so it is enabled here; otherwise the tool bar case
        // could not tell an unwired button from a disabled one.
        win->w.undoButton->setEnabled(true);  // the button follows the journal
        c.undo();
        EXPECT_EQ(ed()->text(), "ab");
    }
}

TEST_F(EditingTest, CtrlZUndoesATypedOverSelectionInOneStepAndCtrlYRedoesIt)
{
    setText("one two three");
    ed()->setSelection(4, 7);
    // Typing over the selection "two" deletes it and inserts "Z", and Ctrl+Z must undo both as one
    // step.
    type(QStringLiteral("Z"));
    ASSERT_EQ(ed()->text(), "one Z three");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), "one two three") << "the word is back at once";
    EXPECT_EQ(ed()->selStart(), 4);
    // Undo also restores the old three-character selection, not just the text.
    EXPECT_EQ(ed()->selLength(), 3);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), "one Z three");
    // Redo leaves the caret right after the inserted "Z", at offset 4 + 1.
    EXPECT_EQ(ed()->selStart(), 5);
}

// Text Shift-JIS cannot hold never goes in as "?": pasted from another
// program or committed by an input method, it is asked about first; the
// default inserts nothing, "Yes" inserts it with "〓" for each such character.
TEST_F(EditingTest, TextShiftJisCannotHoldIsAskedAboutAndNeverBecomesAQuestionMark)
{
    const QString foreign = QString::fromUtf8("A한😀Bé€");
    const std::string marked = std::string("A\x81\xac\x81\xac" "B\x81\xac\x81\xac");
    struct Case {
        const char* name;
        MsgAnswer answer;
        std::string inserted;
    };
    const Case cases[] = {
        {"no (the default): nothing", MsgAnswer::No, ""},
        {"yes: marked", MsgAnswer::Yes, marked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each answer is checked on both routes: clipboard paste and input-method commit.
        for (const bool viaInputMethod : {false, true}) {
            setText("[]");
            ed()->setSelStart(1);
            const size_t boxesBefore = ui.asked("message").size();
            // The answer is queued before the action, because the confirmation is asked during the
            // paste or commit itself.
            ui.answerMessage(c.answer);
            if (viaInputMethod) {
                QInputMethodEvent commit(QString(), {});
                commit.setCommitString(foreign);
                QApplication::sendEvent(ed(), &commit);
            } else {
                QApplication::clipboard()->setText(foreign);
                key(Qt::Key_V, Qt::ControlModifier);
            }
            ASSERT_EQ(ui.asked("message").size(), boxesBefore + 1);
            const auto box = ui.asked("message").back();
            EXPECT_EQ(box.message.kind, MsgKind::Confirmation);
            EXPECT_EQ(box.message.buttons, MsgButtons::YesNo);
            EXPECT_EQ(box.message.focus, MsgAnswer::No) << "the default inserts nothing";
            // The box names the first character that cannot be held, with its code point, and
            // counts all four: 한, 😀, é and €.
            EXPECT_TRUE(box.message.text.contains(QString::fromUtf8("「한」(U+D55C)")));
            EXPECT_TRUE(box.message.text.contains(QStringLiteral("4文字")));
            EXPECT_EQ(ed()->text(), "[" + c.inserted + "]");
            // No '?' may appear in either outcome; a substituted character would show up here.
            EXPECT_EQ(ed()->text().find('?'), std::string::npos);
        }
    }
    // Text it can hold goes in without a word.
    setText("");
    const size_t boxes = ui.asked("message").size();
    // Half-width katakana and a literal '?' can both be held, so they go in without a box, and
    // this '?' is real text.
    QApplication::clipboard()->setText(QString::fromUtf8("日本ｱ?"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ui.asked("message").size(), boxes);
    EXPECT_EQ(ed()->text(), J("日本ｱ?"));
}
