// Replace, replace-all and find-next of the replace dialog on a real editor:
// where replacing starts and stops, the count, the caret, fuchsia, the
// journal (one undo step per replacement and per replace-all), the opening
// rule of the dialog, and Esc stopping a long run while other input waits
// for nothing.
#include "search/replace_commands.h"
#include "search/replace_dialog.h"
#include "search_fixture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace yb::testing {
namespace {

const QColor kFuchsia(255, 0, 255);
const QColor kRed(255, 0, 0);

// Fixture that adds a ReplaceCommands to SearchTest's editor, document, keyboard state, status
// recorder and command UI; being a derived-class member, it is built after all of those exist.
class ReplaceTest : public SearchTest {
protected:
    // Every test in this file and in LongReplaceTest drives this one object, and reads its results
    // through lastCount() and lastStopped().
    ReplaceCommands rep{ed->document(), ed, keys, status, ui};

    // Sets the find text as raw bytes and the replace text through the field as the Unicode
    // reading of `by`, so the find bytes are kept exactly while the replace text is converted back
    // when the command runs.
    void texts(const std::string& find, const std::string& by)
    {
        rep.replaceDialog->setFindBytes(find);
        rep.replaceDialog->replaceEdit->setText(QString::fromStdU16String(sjis::toUnicode(by)));
    }
};

// One row of the ReplaceAll table: the text and selection loaded, the find and replace bytes, and
// the expected text, count shown and caret.
struct AllCase {
    const char* name;
    std::string text;
    int64_t selFrom, selLength;
    std::string find, by;
    std::string result;
    int count;
    int64_t caret;
};

TEST_F(ReplaceTest, ReplaceAll)
{
    const std::string a = J("ア"); // 83 41: its trail byte is 'A'
    // Traced: "aaa" with "a" by "aa" makes 3 replacements and a 6-byte text with the caret at 6;
    // "xaxa" with the caret at 2 replaces only the a at 3, leaving the caret at 4; in "abab" the
    // selection 2..4 equals "ab", so it becomes "abc" with the caret at 3; two 4-byte words give a
    // 10-byte result.
    const AllCase cases[] = {
        {"inserted text is never searched again", "aaa", 0, 0, "a", "aa", "aaaaaa", 3, 6},
        {"occurrences before the caret stay", "xaxa", 2, 0, "a", "b", "xaxb", 1, 4},
        {"none after the selection: the caret at its end", "aXbc", 2, 2, "X", "Y", "aXbc", 0, 4},
        {"a selection equal to the find text is replaced first", "abab", 2, 2, "ab", "c", "abc", 1, 3},
        {"letter case counts", "ABC abc", 0, 0, "abc", "x", "ABC x", 1, 5},
        {"double-byte text", J("検索と検索"), 0, 0, J("検索"), J("置換"), J("置換と置換"), 2, 10},
        {"never from a trail byte", a + "A", 0, 0, "A", "B", a + "B", 1, 3},
        {"replacing by nothing", "a-b-c", 0, 0, "-", "", "abc", 2, 2},
    };
    for (const AllCase& c : cases) {
        // Reloading resets text, selection and the modified flag, so the rows do not affect each
        // other.
        load(c.text, c.selFrom, c.selLength);
        // A fresh recorder for each row, so the counters start at zero and panel0 starts as after
        // a save.
        status = RecordingStatus(ed);
        texts(c.find, c.by);
        rep.replaceFound(true);
        EXPECT_EQ(ed->text(), c.result) << c.name;
        // The count message appears even for zero replacements.
        EXPECT_EQ(status.panel4, QStringLiteral(" %1 件の置換が終了").arg(c.count)) << c.name;
        EXPECT_EQ(ed->selStart(), c.caret) << c.name;
        EXPECT_EQ(ed->selLength(), 0) << c.name;
        EXPECT_EQ(ed->isModified(), c.count > 0) << c.name;
        // showModifiedMark always overwrites panel0, so with no replacement the saved text must
        // survive, meaning the mark was never set.
        EXPECT_EQ(status.panel0, c.count > 0 ? QStringLiteral("変更中") : QStringLiteral("保存完了")) << c.name;
        EXPECT_EQ(ed->eventMask(), unsigned(EventAll)) << c.name << ": notifications are on again";
        // Counts followSelection calls: the run reports the selection once, not once per
        // replacement.
        EXPECT_EQ(status.selectionUpdates, 1) << c.name << ": one selection update, at the end";
        EXPECT_EQ(QApplication::focusWidget(), ed) << c.name;
    }
}

TEST_F(ReplaceTest, ReplacedTextIsFuchsiaAndAReplaceAllIsOneUndoStep)
{
    load("ab ab ab");
    texts("ab", "XYZ");
    rep.replaceFound(true);
    ASSERT_EQ(ed->text(), "XYZ XYZ XYZ");
    // Only the inserted bytes turn fuchsia; the spaces between them keep black.
    EXPECT_TRUE(coloured(0, 3, kFuchsia) && coloured(4, 7, kFuchsia) && coloured(8, 11, kFuchsia));
    EXPECT_TRUE(coloured(3, 4, Qt::black) && coloured(7, 8, Qt::black));
    // The three replacements form a single journal step, so one undo restores the text and leaves
    // nothing to undo.
    EXPECT_EQ(ed->document().undoJournal().undoCount(), 1);
    ed->undo();
    EXPECT_EQ(ed->text(), "ab ab ab");
    EXPECT_FALSE(ed->canUndo());
}

TEST_F(ReplaceTest, AHundredReplacementsUndoAtOnceAndKeepTheColoursBetween)
{
    // More occurrences than the journal holds steps: all of them are undone
    // and redone together, never leaving some lines replaced.
    std::string text = "head\r\n";
    // Built line by line next to `text`, so it is the exact expected result.
    std::string replaced = text;
    for (int i = 0; i < 100; ++i) {
        text += "line " + std::to_string(i) + " word\r\n";
        replaced += "line " + std::to_string(i) + " " + J("単語") + "\r\n";
    }
    load(text);
    ed->setTextColor(0, 4, kRed); // "head", before the first occurrence
    // "head\r\n" is 6 bytes and "line " is 5, so byte 11 is the "0".
    ed->setTextColor(11, 12, kRed); // the "0" of "line 0", between two of them
    texts("word", J("単語"));
    rep.replaceFound(true);
    ASSERT_EQ(ed->text(), replaced);
    EXPECT_EQ(rep.lastCount(), 100);
    EXPECT_EQ(ed->document().undoJournal().undoCount(), 1);
    EXPECT_TRUE(coloured(0, 4, kRed));
    const int64_t zero = int64_t(replaced.find("line 0")) + 5;
    EXPECT_TRUE(coloured(zero, zero + 1, kRed)) << "kept bytes keep their colours";
    EXPECT_TRUE(coloured(zero + 2, zero + 6, kFuchsia));
    ed->undo();
    EXPECT_EQ(ed->text(), text);
    EXPECT_TRUE(coloured(11, 12, kRed));
    EXPECT_TRUE(coloured(13, 17, Qt::black)) << "the old words in their old colour";
    ed->redo();
    EXPECT_EQ(ed->text(), replaced);
    EXPECT_TRUE(coloured(zero + 2, zero + 6, kFuchsia));
}

TEST_F(ReplaceTest, ReplaceActsOnOneOccurrence)
{
    struct Case {
        const char* name;
        int64_t selFrom, selLength;
        std::string find;
        std::string result;
        int64_t caret;
        QString panel4;
    };
    // On "ab ab ab": a selection 3..5 equal to "ab" is replaced, caret 4; a bare caret at 1
    // replaces the hit at 3 at once; the selection 0..4 differs, so the search runs from 4 and
    // replaces at 6, caret 7; from 7 nothing is found, so the message shows and the caret goes to
    // 7.
    const Case cases[] = {
        {"the selection equal to the find text", 3, 2, "ab", "ab X ab", 4, {}},
        {"without one, the next occurrence at once", 1, 0, "ab", "ab X ab", 4, {}},
        {"a selection that differs: from its end", 0, 4, "ab", "ab ab X", 7, {}},
        {"nothing below: the message, the caret at the selection's end", 6, 1, "ab", "ab ab ab", 7,
         QStringLiteral("これより下に  ab  はありません")},
    };
    for (const Case& c : cases) {
        load("ab ab ab", c.selFrom, c.selLength);
        status = RecordingStatus(ed);
        texts(c.find, "X");
        // false makes it a single replacement.
        rep.replaceFound(false);
        EXPECT_EQ(ed->text(), c.result) << c.name;
        EXPECT_EQ(ed->selStart(), c.caret) << c.name;
        EXPECT_EQ(ed->selLength(), 0) << c.name;
        EXPECT_EQ(status.panel4, c.panel4) << c.name;
    }
}

// Find-next colours the hit red instead of selecting it, and places the caret after it at 2.
TEST_F(ReplaceTest, FindNextShowsInRedAndReplaceTakesTheOneAfterIt)
{
    load("ab ab ab");
    texts("ab", "X");
    rep.findNext();
    EXPECT_EQ(ed->selStart(), 2);
    EXPECT_EQ(ed->selLength(), 0);
    EXPECT_TRUE(coloured(0, 2, kRed));
    EXPECT_FALSE(ed->isModified());
    // The status was not renewed after load, and the empty panel0 shows that
    // showModifiedMark(false) ran rather than the changed mark.
    EXPECT_EQ(status.panel0, QString());
    // The caret sits after the found hit, so this replace takes the next one at 3 and leaves the
    // red one untouched.
    rep.replaceFound(false);
    EXPECT_EQ(ed->text(), "ab X ab");
    EXPECT_TRUE(coloured(0, 2, kRed));
    EXPECT_TRUE(coloured(3, 4, kFuchsia));
    EXPECT_TRUE(ed->isModified());
    EXPECT_EQ(status.panel0, QStringLiteral("変更中"));
}

// Unlike replace-all, which hands the focus to the editor, a missed find-next leaves it in the
// dialog's find field.
TEST_F(ReplaceTest, FindNextWithoutAHitKeepsTheFocusInTheDialog)
{
    load("ab", 0, 0);
    texts("zz", "X");
    rep.showReplaceDialog();
    // The dialog must be the active window for the find field to hold the focus.
    QApplication::setActiveWindow(rep.replaceDialog);
    rep.replaceDialog->findEdit->setFocus();
    rep.findNext();
    EXPECT_EQ(status.panel4, QStringLiteral("これより下に  zz  はありません"));
    EXPECT_EQ(QApplication::focusWidget(), rep.replaceDialog->findEdit);
    // Hidden again, so the dialog does not stay open after the test.
    rep.replaceDialog->hide();
}

// Both the single and the all form run on the same state, and neither touches the text, the
// selection, the message or the journal.
TEST_F(ReplaceTest, EqualFindAndReplaceTextsChangeNothing)
{
    load("ab ab", 3, 2);
    texts("ab", "ab");
    for (bool all : {false, true}) {
        rep.replaceFound(all);
        EXPECT_EQ(ed->text(), "ab ab");
        EXPECT_EQ(ed->selStart(), 3);
        EXPECT_EQ(ed->selLength(), 2);
        EXPECT_EQ(status.panel4, QString());
        EXPECT_FALSE(ed->isModified());
        EXPECT_FALSE(ed->canUndo());
    }
}

TEST_F(ReplaceTest, AReplaceTextShiftJisCannotHoldIsRefusedWithAMessage)
{
    load("ab ab");
    rep.replaceDialog->setFindBytes("ab");
    rep.replaceDialog->replaceEdit->setText(QStringLiteral("😀"));
    // Scripted before the run, because the warning goes through the modal seam and needs an answer
    // ready.
    services.answerMessage(MsgAnswer::Ok);
    rep.replaceFound(true);
    EXPECT_EQ(ed->text(), "ab ab");
    ASSERT_EQ(services.asked("message").size(), 1u);
    // The emoji has no Shift-JIS form, so the command is refused with a single warning and the
    // text stays.
    EXPECT_EQ(services.asked("message")[0].message.kind, MsgKind::Warning);
}

TEST_F(ReplaceTest, OpeningTakesTheSelectionAsFindTextAndOpensBelow256Positions)
{
    struct Case {
        int64_t length;
        bool opens;
    };
    // Length 0 keeps the previous find text "old"; any selection becomes the find text cut to 255
    // bytes, so 300 gives 255 x's, but the dialog opens only at 255 or below.
    for (const Case c : {Case{0, true}, Case{255, true}, Case{256, false}, Case{300, false}}) {
        rep.replaceDialog->hide();
        rep.replaceDialog->setFindBytes("old");
        // The selection never reaches the final y, so the find text is all x's.
        load(std::string(400, 'x') + "y", 0, c.length);
        // Cleared so that showModeless is counted for this case alone.
        services.clearRecords();
        rep.showReplaceDialog();
        EXPECT_EQ(rep.replaceDialog->isVisible(), c.opens) << c.length;
        EXPECT_EQ(services.asked("showModeless").size(), c.opens ? 1u : 0u) << c.length;
        const std::string wanted = c.length == 0 ? "old" : std::string(std::min<int64_t>(c.length, 255), 'x');
        EXPECT_EQ(*rep.replaceDialog->findText().bytes, wanted) << c.length;
    }
    rep.replaceDialog->hide();
}

// ---- a long run and the input that arrives meanwhile --------------------------

// Long enough that the run pumps events many times on any machine.
class LongReplaceTest : public ReplaceTest {
protected:
    // Each line "a;\r\n" is 4 bytes and becomes "bb;\r\n" of 5, one occurrence per line.
    static constexpr int kLines = 2000000;
    void SetUp() override
    {
        std::string text;
        for (int i = 0; i < kLines; ++i)
            text += "a;\r\n";
        load(text);
        texts("a", "bb");
    }
    // Posted rather than sent, so the key reaches the editor only when the run lets queued events
    // through.
    void postKey(int key, const QString& text)
    {
        QCoreApplication::postEvent(ed, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(ed, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
};

TEST_F(LongReplaceTest, EscTypedIntoTheEditorStopsTheRunAfterTheCurrentReplacement)
{
    // Posted as soon as the run first lets events through.
    QTimer::singleShot(0, ed, [this] { postKey(Qt::Key_Escape, QStringLiteral("\x1b")); });
    rep.replaceFound(true);
    ASSERT_TRUE(rep.lastStopped());
    const int64_t n = rep.lastCount();
    // Stopped strictly inside the run: some replacements made, not all.
    ASSERT_GT(n, 0);
    ASSERT_LT(n, kLines);
    EXPECT_EQ(status.panel4, QStringLiteral(" %1 件の置換が終了").arg(n));
    // Exactly the first n occurrences are replaced, the caret behind the last.
    std::string expected;
    for (int i = 0; i < kLines; ++i)
        expected += i < n ? "bb;\r\n" : "a;\r\n";
    EXPECT_EQ(ed->text(), expected);
    // n-1 replaced lines of 5 bytes, then "bb": for n = 3 the caret is at 12.
    EXPECT_EQ(ed->selStart(), (n - 1) * 5 + 2);
    EXPECT_TRUE(keys.escPressed);
    // The replacements made are one undo step.
    ed->undo();
    EXPECT_EQ(ed->line(0), "a;");
    // After one undo, both the first and the last replaced line read "a;" again.
    EXPECT_EQ(ed->line(n - 1), "a;");
    EXPECT_FALSE(ed->canUndo());
}

TEST_F(LongReplaceTest, OtherInputDuringTheRunIsDroppedAndTheWindowStaysOpen)
{
    // Starts true, so only a false returned by close() passes.
    bool closed = true;
    QTimer::singleShot(0, ed, [this, &closed] {
        postKey(Qt::Key_X, QStringLiteral("x"));
        closed = window.close();
        postKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    });
    rep.replaceFound(true);
    // Flushes anything still queued, so a dropped "x" cannot simply be waiting to arrive.
    QApplication::processEvents();
    ASSERT_TRUE(rep.lastStopped());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ed->text().find('x'), std::string::npos) << "a key typed during the run reached the text";
    // Input is handled again once the run is over.
    QTest::keyClick(ed, Qt::Key_X);
    EXPECT_NE(ed->text().find('x'), std::string::npos);
}

TEST_F(LongReplaceTest, EscBeforeTheRunDoesNotStopIt)
{
    // An Esc recorded before the run must not count, and the short text finishes all four
    // replacements.
    keys.escPressed = true;
    load("aaaa");
    rep.replaceFound(true);
    EXPECT_FALSE(rep.lastStopped());
    EXPECT_EQ(ed->text(), "bbbbbbbb");
}

} // namespace
} // namespace yb::testing
