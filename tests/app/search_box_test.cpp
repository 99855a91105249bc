// The search box in the real window: typing and Enter, F3, ▼ and ▲, the
// history rule and its file, clearing the history.
#include "main_window_fixture.h"

#include "search/search_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

using namespace yb;
using namespace yb::testing;

namespace {

// The colour a search paints on its hit; red() compares every position of a range against it.
const QColor kRed(255, 0, 0);

class SearchBoxTest : public MainWindowTest {
protected:
    // Writes the history file before start() so the window reads it as it opens, then loads the
    // text with the caret at the top and the document marked unchanged, which the checks on the
    // Modified panel and isModified rely on.
    MainWindow& startWith(const std::string& text, const std::string& history = {})
    {
        writeBytes("ymbkseek.txt", history);
        MainWindow& w = start();
        // Makes this window the active one, so setFocus gives keyboard focus and keys sent to
        // QApplication::focusWidget reach this window's widgets.
        QApplication::setActiveWindow(&w);
        ed()->setText(text);
        ed()->setSelStart(0);
        ed()->setModified(false);
        return w;
    }
    QComboBox* box() const { return win->w.searchField; }
    // Typed into the box key by key, as a user does.
    void typeInBox(const QString& text)
    {
        box()->setFocus();
        // Clearing first makes the typed text replace whatever the box shows.
        box()->clearEditText();
        // Each character goes to whatever holds the focus: ASCII as the Qt::Key of its upper-case
        // code, which is that key's code for letters and digits, anything else as Key_unknown
        // carrying the character as text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    // The box's entries in list order, top first.
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < box()->count(); ++i)
            out << box()->itemText(i);
        return out;
    }
    // Checks the half-open range [from, to); an empty range counts as red.
    bool red(int64_t from, int64_t to) const
    {
        for (int64_t p = from; p < to; ++p)
            if (ed()->textColorAt(p) != kRed)
                return false;
        return true;
    }
};

} // namespace

TEST_F(SearchBoxTest, EnterInTheBoxSearchesDownAndNeverReachesTheBox)
{
    // Each of these characters takes two positions, so the first 検索 spans 6 to 10 and the second
    // 12 to 16; the caret starts at 0.
    MainWindow& w = startWith(J("山吹の検索と検索"));
    typeInBox(QStringLiteral("検索"));
    // Counts Enter reaching the line edit; the search consumes the key before it.
    QSignalSpy boxGotEnter(box()->lineEdit(), &QLineEdit::returnPressed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(boxGotEnter.count(), 0);
    EXPECT_EQ(ed()->selStart(), 10) << "the caret right behind the hit";
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_TRUE(red(6, 10));
    EXPECT_EQ(box()->currentText(), QStringLiteral("検索"));
    EXPECT_EQ(items(), QStringList{QStringLiteral("検索")});
    EXPECT_TRUE(w.searchBox().searchHistoryDirty);
    EXPECT_EQ(panel(StatusPanel::Modified), QString()) << "a document without changes stays so";
    EXPECT_FALSE(ed()->isModified());
    // The caret at position 10 shows as column 11, the panel counting from 1.
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:  11"));
    EXPECT_EQ(QApplication::focusWidget(), ed());

    // With the caret at 10, the keypad Enter finds the second 検索 and leaves the caret at 16.
    box()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(ed()->selStart(), 16);
    EXPECT_EQ(box()->currentText(), QStringLiteral("検索"));
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(SearchBoxTest, F3WalksDownThroughTheHitsFromTheEditorAndFromTheBox)
{
    startWith("ab ab ab x");
    box()->setEditText(QStringLiteral("ab"));
    // The hits of "ab" end at 2, 5 and 8; each F3 from the editor moves the caret to the end of
    // the next one and colours it.
    for (int64_t end : {2, 5, 8}) {
        QTest::keyClick(ed(), Qt::Key_F3);
        EXPECT_EQ(ed()->selStart(), end);
        EXPECT_TRUE(red(end - 2, end));
    }
    // From the box a fourth F3 finds nothing below 8 and reports it with the text framed by two
    // spaces on each side.
    box()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("これより下に  ab  はありません"));
    EXPECT_EQ(ed()->selStart(), 8) << "the caret returns to the end of the last hit";
    // The message stays until the document changes.
    type(QStringLiteral("z"));
    EXPECT_EQ(panel(StatusPanel::Message), QString());
}

TEST_F(SearchBoxTest, UpRightAfterDownFindsTheSameHitThenTheOneBefore)
{
    startWith("abc abc abc");
    // From 5 the search down skips the hit at 4 and finds the one at 8 to 11.
    ed()->setSelStart(5);
    box()->setEditText(QStringLiteral("abc"));
    QTest::mouseClick(win->w.searchDownButton, Qt::LeftButton);
    EXPECT_EQ(ed()->selStart(), 11);
    // Searching up from 11 finds that same hit again and selects it, rather than jumping to the
    // one at 4.
    QTest::mouseClick(win->w.searchUpButton, Qt::LeftButton);
    EXPECT_EQ(ed()->selStart(), 8);
    EXPECT_EQ(ed()->selLength(), 3) << "the hit stays selected";
    EXPECT_EQ(panel(StatusPanel::SelectionLength), QStringLiteral("3"));
    QTest::mouseClick(win->w.searchUpButton, Qt::LeftButton);
    EXPECT_EQ(ed()->selStart(), 4);
    // The third up finds the hit at 0; the fourth finds nothing above, and the caret stays at 0
    // with nothing selected.
    QTest::mouseClick(win->w.searchUpButton, Qt::LeftButton);
    QTest::mouseClick(win->w.searchUpButton, Qt::LeftButton);
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("これより上に  abc  はありません"));
    EXPECT_EQ(ed()->selStart(), 0);
    EXPECT_EQ(ed()->selLength(), 0);
}

TEST_F(SearchBoxTest, AnEntryDifferingInCaseMovesUpAndOnlyTheTypedCaseIsFound)
{
    // The history holds "x" then "ABC"; the caret starts at 0.
    startWith("ABC abc", "x\r\nABC\r\n");
    typeInBox(QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Searching for "abc" moves the existing "ABC" entry to the top instead of adding "abc" beside
    // it, while the box keeps the typed case.
    EXPECT_EQ(items(), (QStringList{QStringLiteral("ABC"), QStringLiteral("x")}));
    EXPECT_EQ(box()->currentText(), QStringLiteral("abc"));
    // The "ABC" at 0 is passed over; the hit is "abc" at 4 to 7.
    EXPECT_EQ(ed()->selStart(), 7);
}

TEST_F(SearchBoxTest, ALongerHistoryFileKeepsItsLengthAndANotFoundTextEntersIt)
{
    std::string history;
    // Ten entries, "1" to "10", each ending in CR LF.
    for (int i = 1; i <= 10; ++i)
        history += std::to_string(i) + "\r\n";
    MainWindow& w = startWith("text", history);
    box()->setEditText(QStringLiteral("missing"));
    QTest::keyClick(ed(), Qt::Key_F3);
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("これより下に  missing  はありません"));
    // The list stays at ten entries with the new text on top, in the order shown.
    EXPECT_EQ(items(), (QStringList{"missing", "1", "2", "3", "4", "5", "6", "7", "9", "10"}));
    EXPECT_TRUE(w.searchBox().searchHistoryDirty);
    // Closing the window writes the dirty history back in the list's order.
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(readBytes("ymbkseek.txt"), "missing\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n9\r\n10\r\n");
}

TEST_F(SearchBoxTest, EntriesTheUserDidNotTouchAreWrittenBackByteForByte)
{
    // 85 40 decodes to nothing; ED 40 is one of two codes of its character
    // (FA 5C is the other).
    const std::string odd = "x\x85\x40y";
    const std::string secondCode = "\xED\x40";
    // "text " is five positions, so the second code sits at 5 to 7 and a search from 0 ends there.
    startWith("text " + secondCode + " \xFA\x5C", odd + "\r\n" + secondCode + "\r\n");
    // Chosen from the list, the entry searches for its own bytes.
    box()->setCurrentIndex(1);
    // Index 1 is the file's second line, the second code; its hit ends at 7.
    QTest::mouseClick(win->w.searchDownButton, Qt::LeftButton);
    EXPECT_EQ(ed()->selStart(), 7);
    box()->setEditText(QStringLiteral("text"));
    // The search for "text" goes in on top; the entry used before follows it, and the untouched
    // odd entry comes last.
    QTest::mouseClick(win->w.searchUpButton, Qt::LeftButton);
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(readBytes("ymbkseek.txt"), "text\r\n" + secondCode + "\r\n" + odd + "\r\n");
}

TEST_F(SearchBoxTest, ATextShiftJisCannotHoldFindsNothingAndStaysOutOfTheHistory)
{
    // The document holds "a?b", so a search that put a question mark in place of the emoji would
    // hit it; the caret staying at 0 shows it does not.
    MainWindow& w = startWith("a?b");
    box()->setEditText(QStringLiteral("a😀b"));
    QTest::mouseClick(win->w.searchDownButton, Qt::LeftButton);
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("これより下に  a😀b  はありません"));
    EXPECT_EQ(ed()->selStart(), 0);
    // The text is kept out of the list, yet the history is marked dirty.
    EXPECT_EQ(box()->count(), 0);
    EXPECT_TRUE(w.searchBox().searchHistoryDirty);
}

TEST_F(SearchBoxTest, AnEmptyTextDoesNothing)
{
    MainWindow& w = startWith("abc");
    // With an empty box neither button moves the caret from 1, shows a message or marks the
    // history dirty.
    ed()->setSelStart(1);
    QTest::mouseClick(win->w.searchDownButton, Qt::LeftButton);
    QTest::mouseClick(win->w.searchUpButton, Qt::LeftButton);
    EXPECT_EQ(ed()->selStart(), 1);
    EXPECT_EQ(panel(StatusPanel::Message), QString());
    EXPECT_FALSE(w.searchBox().searchHistoryDirty);
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(readBytes("ymbkseek.txt"), "") << "no search ran: the file is not written";
}

TEST_F(SearchBoxTest, ClearingTheHistoryAsksAndWritesTheEmptyListAtOnce)
{
    MainWindow& w = startWith("abc", "one\r\ntwo\r\n");
    box()->setEditText(QStringLiteral("one"));

    // The first answer is No: the question is asked once, and both the list and the file keep
    // "one" and "two".
    ui.answerMessage(MsgAnswer::No);
    w.w.clearSearchHistoryItem->trigger();
    ASSERT_EQ(ui.asked("message").size(), 1u);
    const ScriptedUi::Asked q = ui.asked("message")[0];
    EXPECT_EQ(q.message.text, QStringLiteral("検索窓の履歴を消去しますか？"));
    EXPECT_EQ(q.message.kind, MsgKind::Confirmation);
    EXPECT_EQ(q.message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(items(), (QStringList{"one", "two"}));
    EXPECT_EQ(readBytes("ymbkseek.txt"), "one\r\ntwo\r\n");

    // On Yes the list and the box's text are emptied and the empty file is written straight away,
    // leaving the history clean.
    ui.answerMessage(MsgAnswer::Yes);
    w.w.clearSearchHistoryItem->trigger();
    EXPECT_EQ(box()->count(), 0);
    EXPECT_EQ(box()->currentText(), QString());
    EXPECT_EQ(readBytes("ymbkseek.txt"), "");
    EXPECT_FALSE(w.searchBox().searchHistoryDirty);
    // Written after the clearing; finding it intact after closing shows the close wrote nothing.
    writeBytes("ymbkseek.txt", "marker\r\n");
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(readBytes("ymbkseek.txt"), "marker\r\n") << "clearing alone does not make the history dirty";
}
