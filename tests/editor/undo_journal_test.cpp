// The undo journal on its own, against a small editor built on std::string
// whose selection behaves like the control's.
#include "editor/undo_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace yb {
namespace {

// A byte editor with the control's selection model. Like the control, its
// setSelText is the journalled path: it records the selection as deleted and
// the insertion, unless the journal is locked.
class FakeEditor : public UndoEditor {
public:
    explicit FakeEditor(std::string initial = {}) : text(std::move(initial)) {}

    std::string text;
    int64_t anchor = 0;
    int64_t caret = 0;
    bool readOnly = false;
    int updateDepth = 0;
    int updateCalls = 0;
    bool failSetSelText = false;
    // Set by Fixture. setSelText records only when this is non-null, while type, backspace and del
    // always use it.
    T_Undo* journal = nullptr;

    // The selection runs between anchor and caret in either order. selStart and selLength
    // normalise it, so a backward selection has the same start and length as a forward one.
    int64_t selStart() const { return std::min(anchor, caret); }
    int64_t selLength() const { return std::abs(caret - anchor); }
    std::string selText() const { return text.substr(selStart(), selLength()); }

    bool isReadOnly() const override { return readOnly; }
    void setSelStart(int64_t p) override
    {
        // Any position outside the text, a negative one included, goes to the end of the text, and
        // the selection collapses there.
        if (p < 0 || p > static_cast<int64_t>(text.size()))
            p = static_cast<int64_t>(text.size());
        anchor = caret = p;
    }
    void setSelLength(int64_t n) override
    {
        // Anchors at the current start and moves the caret forward. A negative length counts as 0,
        // and the caret stops at the end of the text.
        const int64_t s = selStart();
        anchor = s;
        caret = std::min<int64_t>(s + std::max<int64_t>(n, 0), text.size());
    }
    void setSelText(std::string_view bytes) override
    {
        if (failSetSelText)
            throw std::runtime_error("replace failed");
        // Records the deleted selection before the insertion, both at the old start. RecordDelete
        // with empty text adds no entry, so replacing an empty selection costs one step and a
        // non-empty one costs two.
        if (journal) {
            journal->RecordDelete(selStart(), selLength(), selText());
            journal->RecordInsert(selStart(), bytes);
        }
        const int64_t s = selStart();
        text.replace(s, selLength(), bytes);
        anchor = caret = s + static_cast<int64_t>(bytes.size());
    }
    // updateDepth must be back at 0 after every replay, and updateCalls counts the brackets, so
    // tests can check both balance and number.
    void beginUpdate() override { ++updateDepth; ++updateCalls; }
    void endUpdate() override { --updateDepth; }

    // The control's key edits: record as the control does, then perform.
    void type(std::string_view ch)
    {
        journal->RecordDelete(selStart(), selLength(), selText());
        journal->RecordInsert(selStart(), ch);
        const int64_t s = selStart();
        text.replace(s, selLength(), ch);
        anchor = caret = s + static_cast<int64_t>(ch.size());
    }
    void backspace(int64_t n)  // n: bytes the key removes when nothing is selected
    {
        // With a selection, the whole selection is recorded as a back-delete at its start.
        // Otherwise the n bytes before the caret are recorded at caret - n with length 0. For
        // example, "abc" with caret 2 and n = 1 records "b" at 1.
        if (selLength() > 0) {
            journal->RecordBackDelete(selStart(), selLength(), selText());
            const int64_t s = selStart();
            text.erase(s, selLength());
            anchor = caret = s;
        } else if (caret > 0) {
            journal->RecordBackDelete(caret - n, 0, text.substr(caret - n, n));
            text.erase(caret - n, n);
            anchor = caret = caret - n;
        }
    }
    void del(int64_t n)
    {
        if (selLength() > 0) {
            journal->RecordDelete(selStart(), selLength(), selText());
            const int64_t s = selStart();
            text.erase(s, selLength());
            anchor = caret = s;
        } else if (caret < static_cast<int64_t>(text.size())) {
            // Without a selection, the Delete key records the n bytes at the caret and leaves the
            // caret where it was.
            journal->RecordDelete(caret, 0, text.substr(caret, n));
            text.erase(caret, n);
        }
    }
    // Sets both ends directly, so from > to makes a backward selection.
    void select(int64_t from, int64_t to) { anchor = from; caret = to; }
};

struct Fixture {
    // ed is declared before undo, so it exists when the journal is built on it; the journal
    // pointer is linked afterwards.
    explicit Fixture(std::string initial = {}) : ed(std::move(initial)), undo(ed)
    {
        ed.journal = &undo;
    }
    FakeEditor ed;
    T_Undo undo;
};

TEST(UndoJournal, NewJournalHasNothingToReplay)
{
    Fixture f("abc");
    f.ed.setSelStart(1);
    // On a fresh journal, Undo and Redo do nothing, and the caret set before stays at 1.
    EXPECT_FALSE(f.undo.CanUndo());
    EXPECT_FALSE(f.undo.CanRedo());
    f.undo.Undo();
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, "abc");
    EXPECT_EQ(f.ed.caret, 1);
    EXPECT_EQ(f.undo.count(), 0);
    EXPECT_EQ(f.undo.redoCount(), 0);
}

TEST(UndoJournal, RingHoldsSixtyThreeAndForgetsTheOldest)
{
    Fixture f;
    std::string typed;
    // Each character is typed with an empty selection, so each one records only an insertion.
    for (int i = 0; i < 64; ++i) {
        const std::string ch(1, static_cast<char>('0' + i));
        f.ed.type(ch);
        typed += ch;
    }
    EXPECT_EQ(f.ed.text, typed);
    // The 64th entry pushes the first character's insertion out of the 63-entry ring.
    EXPECT_EQ(f.undo.count(), 63);
    for (int i = 0; i < 63; ++i) {
        ASSERT_TRUE(f.undo.CanUndo()) << "step " << i;
        f.undo.Undo();
    }
    // The first character's entry was forgotten, so it stays.
    EXPECT_EQ(f.ed.text, typed.substr(0, 1));
    EXPECT_FALSE(f.undo.CanUndo());
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, typed.substr(0, 1));
    // All 63 undone steps stay available for redo.
    EXPECT_EQ(f.undo.redoCount(), 63);
}

TEST(UndoJournal, WrapsAroundTheRingManyTimes)
{
    // 200 edits move every index through the ring three times; the last 63
    // must still undo and redo exactly.
    Fixture f;
    for (int i = 0; i < 200; ++i)
        f.ed.type(std::string(1, static_cast<char>('A' + i % 26)));
    const std::string full = f.ed.text;
    for (int i = 0; i < 63; ++i)
        f.undo.Undo();
    // 137 characters remain, because the first 200 - 63 edits are beyond reach.
    EXPECT_EQ(f.ed.text, full.substr(0, 200 - 63));
    EXPECT_FALSE(f.undo.CanUndo());
    for (int i = 0; i < 63; ++i)
        f.undo.Redo();
    EXPECT_EQ(f.ed.text, full);
    EXPECT_FALSE(f.undo.CanRedo());
    EXPECT_EQ(f.undo.count(), 63);
}

TEST(UndoJournal, NewEditAfterUndoDropsTheRedoRange)
{
    Fixture f;
    for (const char* ch : {"a", "b", "c", "d", "e"})
        f.ed.type(ch);
    for (int i = 0; i < 3; ++i)
        f.undo.Undo();
    EXPECT_EQ(f.ed.text, "ab");
    EXPECT_EQ(f.undo.redoCount(), 3);
    // Recording an edit while redo steps exist clears them.
    f.ed.type("X");
    EXPECT_FALSE(f.undo.CanRedo());
    EXPECT_EQ(f.undo.redoCount(), 0);
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, "abX");
    // The entries for a, b and X remain, so three undos empty the text.
    EXPECT_EQ(f.undo.count(), 3);
    f.undo.Undo();
    f.undo.Undo();
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, "");
}

TEST(UndoJournal, EmptyTextRecordsNothing)
{
    Fixture f("abc");
    // Empty text records nothing, whatever the kind or position.
    f.undo.RecordInsert(1, "");
    f.undo.RecordDelete(1, 0, "");
    f.undo.RecordBackDelete(1, 0, "");
    EXPECT_FALSE(f.undo.CanUndo());
    // Typing with no selection records the insertion only.
    f.ed.setSelStart(3);
    f.ed.type("d");
    EXPECT_EQ(f.undo.count(), 1);
    // entryBeforeCursor(1) is the newest entry; larger arguments count further back.
    EXPECT_EQ(f.undo.entryBeforeCursor(1).Kind, ukInsert);
}

TEST(UndoJournal, RecordsKindPositionLengthAndText)
{
    Fixture f;
    f.undo.RecordInsert(4, "xy");
    f.undo.RecordDelete(2, 3, "abc");
    f.undo.RecordBackDelete(7, 0, "\x82\xa0");
    ASSERT_EQ(f.undo.count(), 3);
    // The entries were recorded as insert, delete, back-delete, so the insertion is 3 back from
    // the cursor and the back-delete is 1 back.
    const TUndoEntry& ins = f.undo.entryBeforeCursor(3);
    EXPECT_EQ(ins.Kind, ukInsert);
    EXPECT_EQ(ins.StartPos, 4);
    EXPECT_EQ(ins.SelLen, 0);
    EXPECT_EQ(ins.Text, "xy");
    const TUndoEntry& del = f.undo.entryBeforeCursor(2);
    EXPECT_EQ(del.Kind, ukDelete);
    EXPECT_EQ(del.StartPos, 2);
    EXPECT_EQ(del.SelLen, 3);
    EXPECT_EQ(del.Text, "abc");
    const TUndoEntry& back = f.undo.entryBeforeCursor(1);
    EXPECT_EQ(back.Kind, ukBackDelete);
    EXPECT_EQ(back.StartPos, 7);
    EXPECT_EQ(back.Text, "\x82\xa0");
}

TEST(UndoJournal, ReadOnlyEditorReplaysNothing)
{
    Fixture f;
    f.ed.type("a");
    f.ed.type("b");
    f.undo.Undo();
    // Read-only hides both directions and turns Undo and Redo into no-ops while the counts stay.
    // Clearing the flag brings both back.
    f.ed.readOnly = true;
    EXPECT_FALSE(f.undo.CanUndo());
    EXPECT_FALSE(f.undo.CanRedo());
    f.undo.Undo();
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, "a");
    EXPECT_EQ(f.undo.count(), 1);
    EXPECT_EQ(f.undo.redoCount(), 1);
    f.ed.readOnly = false;
    EXPECT_TRUE(f.undo.CanUndo());
    EXPECT_TRUE(f.undo.CanRedo());
}

// One deletion, then undo and redo: text, caret and selection after each.
struct DeleteCase {
    const char* name;
    std::string text;
    int64_t anchor, caret;   // selection (or caret) before the key
    bool backspace;          // else the Delete key
    int64_t keyBytes;        // bytes the key removes without a selection
    std::string afterEdit;
    // Expected after undo: the restored selection's start and length, and the caret. After redo
    // only the caret is checked, with nothing selected.
    int64_t undoStart, undoLength, undoCaret;
    int64_t redoCaret;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class UndoDeletion : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(UndoDeletion, RestoresTextAndPlacesCaret)
{
    const DeleteCase& c = GetParam();
    Fixture f(c.text);
    f.ed.select(c.anchor, c.caret);
    if (c.backspace)
        f.ed.backspace(c.keyBytes);
    else
        f.ed.del(c.keyBytes);
    ASSERT_EQ(f.ed.text, c.afterEdit);
    ASSERT_EQ(f.undo.count(), 1);

    f.undo.Undo();
    EXPECT_EQ(f.ed.text, c.text);
    // Undo puts the caret behind the restored bytes for Backspace and for any selection. For the
    // Delete key without a selection it puts the caret in front. For example, "abc" with Backspace
    // at 2 restores "b" with the caret at 2, while Delete at 1 restores it with the caret at 1.
    EXPECT_EQ(f.ed.selStart(), c.undoStart);
    EXPECT_EQ(f.ed.selLength(), c.undoLength);
    EXPECT_EQ(f.ed.caret, c.undoCaret);
    EXPECT_EQ(f.undo.count(), 0) << "the replay was journalled";

    // Redo repeats the deletion and leaves an empty selection at the start of the removed bytes.
    // For example, in BackspaceLineEnd the CR LF at byte 2 goes again and the caret ends at 2.
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, c.afterEdit);
    EXPECT_EQ(f.ed.caret, c.redoCaret);
    EXPECT_EQ(f.ed.selLength(), 0);
    EXPECT_EQ(f.undo.count(), 1);
    EXPECT_EQ(f.undo.redoCount(), 0);
}

const std::string kA = "\x82\xa0";  // a double-byte character

// Fields in order: name, text, anchor, caret, Backspace or not, key bytes, and text after the key.
// Then come the undo start, length and caret, and finally the redo caret.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoDeletion,
    ::testing::Values(
        DeleteCase{"BackspaceCaretBehind", "abc", 2, 2, true, 1, "ac", 2, 0, 2, 1},
        DeleteCase{"BackspaceDoubleByte", "x" + kA + "y", 3, 3, true, 2, "xy", 3, 0, 3, 1},
        DeleteCase{"BackspaceLineEnd", "ab\r\ncd", 4, 4, true, 2, "abcd", 4, 0, 4, 2},
        DeleteCase{"DeleteKeyCaretInFront", "abc", 1, 1, false, 1, "ac", 1, 0, 1, 1},
        DeleteCase{"DeleteKeyDoubleByte", "x" + kA + "y", 1, 1, false, 2, "xy", 1, 0, 1, 1},
        DeleteCase{"DeleteKeyLineEnd", "ab\r\ncd", 2, 2, false, 2, "abcd", 2, 0, 2, 2},
        DeleteCase{"DeleteKeySelection", "hello world", 6, 11, false, 0, "hello ", 6, 5, 11, 6},
        DeleteCase{"DeleteKeyBackwardSelection", "hello world", 11, 6, false, 0, "hello ", 6, 5, 11, 6},
        DeleteCase{"BackspaceSelection", "hello world", 0, 6, true, 0, "world", 0, 6, 6, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UndoJournal, TypedOverSelectionTakesTwoSteps)
{
    Fixture f("one two three");
    f.ed.select(4, 7);
    // Replacing the selected "two" with "Z" records a deletion and an insertion.
    f.ed.type("Z");
    EXPECT_EQ(f.ed.text, "one Z three");
    EXPECT_EQ(f.undo.count(), 2);
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, "one  three");
    // The first undo removes only "Z" and leaves the caret where it began.
    EXPECT_EQ(f.ed.caret, 4);
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, "one two three");
    EXPECT_EQ(f.ed.selStart(), 4);
    EXPECT_EQ(f.ed.selLength(), 3);
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, "one  three");
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, "one Z three");
    EXPECT_EQ(f.ed.caret, 5);
}

TEST(UndoJournal, EnterLineBreakUndoesTwoPositions)
{
    Fixture f("abcdef");
    f.ed.setSelStart(3);
    f.ed.type("\r\n");
    EXPECT_EQ(f.ed.text, "abc\r\ndef");
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, "abcdef");
    // The line break is one two-byte insertion. Undo brings the caret back to 3, and redo puts it
    // after both bytes at 5.
    EXPECT_EQ(f.ed.caret, 3);
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, "abc\r\ndef");
    EXPECT_EQ(f.ed.caret, 5);
}

TEST(UndoJournal, InsertionUndoUsesRecordedPositionsOnly)
{
    // The text found at the recorded place is not compared.
    Fixture f("0123456789");
    f.undo.RecordInsert(2, "abc");
    // Trace: undo removes the three bytes at 2, "234", even though "abc" was recorded, giving
    // "0156789".
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, "0156789");
    // The replay runs inside exactly one bracket, and the bracket is closed again.
    EXPECT_EQ(f.ed.updateDepth, 0);
    EXPECT_EQ(f.ed.updateCalls, 1);
}

TEST(UndoJournal, ResetForgetsEverythingButKeepsWorking)
{
    Fixture f;
    f.ed.type("a");
    f.ed.type("b");
    f.undo.Undo();
    // Reset drops both the redo step for "b" and the undo step for "a", so "a" can no longer be
    // undone.
    f.undo.Reset();
    EXPECT_FALSE(f.undo.CanUndo());
    EXPECT_FALSE(f.undo.CanRedo());
    f.undo.Undo();
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, "a");
    f.ed.type("c");
    f.undo.Undo();
    // Only "c" was recorded after the reset.
    EXPECT_EQ(f.ed.text, "a");
    EXPECT_FALSE(f.undo.CanUndo());
}

TEST(UndoJournal, ReplaysAreNotJournalledAndLockNests)
{
    Fixture f("abc");
    f.undo.Lock();
    f.undo.Lock();
    f.ed.type("x");
    // Two Locks need two Unlocks: "y" is typed after the first Unlock and still goes unrecorded.
    f.undo.Unlock();
    f.ed.type("y");
    EXPECT_EQ(f.undo.count(), 0);
    f.undo.Unlock();
    f.ed.type("z");
    EXPECT_EQ(f.undo.count(), 1);
}

TEST(UndoJournal, FailedReplayKeepsLockAndUpdateBalanced)
{
    Fixture f;
    f.ed.type("a");
    f.ed.type("b");
    // From here on, every setSelText throws before changing text or recording.
    f.ed.failSetSelText = true;
    // Undo of an insertion fails inside the update bracket.
    EXPECT_THROW(f.undo.Undo(), std::runtime_error);
    EXPECT_EQ(f.ed.updateDepth, 0);
    // A failed undo has already stepped back.
    EXPECT_EQ(f.undo.count(), 1);
    EXPECT_EQ(f.undo.redoCount(), 1);
    // A failed redo has not stepped forward.
    EXPECT_THROW(f.undo.Redo(), std::runtime_error);
    EXPECT_EQ(f.undo.redoCount(), 1);
    f.ed.failSetSelText = false;
    // The lock was released: ordinary edits are journalled again.
    f.undo.RecordInsert(0, "q");
    EXPECT_EQ(f.undo.count(), 2);
}

TEST(UndoJournal, MixedHistoryUndoesAndRedoesStepByStep)
{
    Fixture f;
    std::vector<std::string> states{f.ed.text};
    f.ed.type("a"); states.push_back(f.ed.text);
    f.ed.type(kA); states.push_back(f.ed.text);
    f.ed.type("\r\n"); states.push_back(f.ed.text);
    f.ed.type("b"); states.push_back(f.ed.text);
    f.ed.backspace(1); states.push_back(f.ed.text);
    f.ed.setSelStart(1);
    // After Backspace removes "b", the text is "a", kA, CR LF. Delete at 1 then removes kA's two
    // bytes, leaving "a\r\n".
    f.ed.del(2); states.push_back(f.ed.text);
    // The selection 0 to 3 covers all of "a\r\n", so undoing the ZZ insertion first leaves the
    // empty text checked below.
    f.ed.select(0, 3);
    f.ed.setSelText("ZZ");  // deletion + insertion
    states.push_back(f.ed.text);
    // Six single-step edits plus the two steps of the replacement.
    ASSERT_EQ(f.undo.count(), 8);
    // The selection replacement is two steps: walk back through both.
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, "");
    f.undo.Undo();
    EXPECT_EQ(f.ed.text, states[6]);
    for (int i = 5; i >= 0; --i) {
        f.undo.Undo();
        EXPECT_EQ(f.ed.text, states[i]) << "undo to state " << i;
    }
    EXPECT_FALSE(f.undo.CanUndo());
    for (int i = 1; i <= 6; ++i) {
        f.undo.Redo();
        EXPECT_EQ(f.ed.text, states[i]) << "redo to state " << i;
    }
    // Two redos replay the deletion and then the ZZ insertion.
    f.undo.Redo();
    f.undo.Redo();
    EXPECT_EQ(f.ed.text, states[7]);
    EXPECT_FALSE(f.undo.CanRedo());
}

} // namespace
} // namespace yb
