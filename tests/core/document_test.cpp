// The document on its own: its one edit, undo and redo with the selection
// they restore, the 63-step ring, colours following edits, and what its
// observers are told. No window.
#include "core/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace yb {
namespace {

// Two bytes long, so the deletion cases below pass 2 as the bytes the key removes for it, and undo
// must bring both bytes back together.
const std::string kA = "\x82\xa0"; // a double-byte character

// A document with a selection kept as an editor keeps it: after an edit the
// caret stands behind the new bytes; undo and redo set what they return.
struct Editor {
    // setText loads the initial text as new content, so the fixture starts with an empty journal
    // and the caret at 0.
    explicit Editor(std::string initial = {}) { doc.setText(initial); }

    Document doc;
    // Byte offsets. The anchor is the fixed end of the selection and the caret the moving end; the
    // caret may lie before the anchor.
    int64_t anchor = 0;
    int64_t caret = 0;

    std::string text() const { return doc.buffer().text(); }
    // min and abs make a backward selection behave like a forward one: anchor 11 and caret 6 give
    // start 6 and length 5.
    int64_t selStart() const { return std::min(anchor, caret); }
    int64_t selLength() const { return std::abs(caret - anchor); }
    void select(int64_t a, int64_t c) { anchor = a; caret = c; }
    void setSelStart(int64_t p) { anchor = caret = p; }

    // Every edit goes through one replace. Afterwards the selection collapses behind the new
    // bytes: replacing 3 bytes at 4 with "Z" leaves the caret at 5, and a pure deletion at 2
    // leaves it at 2.
    void edit(int64_t pos, int64_t len, std::string_view bytes, EditKind kind)
    {
        doc.replace(pos, len, bytes, kind);
        anchor = caret = pos + static_cast<int64_t>(bytes.size());
    }
    // With nothing selected the length is 0, so this inserts at the caret and removes nothing.
    void replaceSelection(std::string_view bytes, EditKind kind) { edit(selStart(), selLength(), bytes, kind); }
    void type(std::string_view ch) { replaceSelection(ch, EditKind::Typing); }
    // n: bytes the key removes when nothing is selected.
    void backspace(int64_t n)
    {
        if (selLength() > 0)
            replaceSelection({}, EditKind::DeleteSelection);
        else if (caret > 0)
            edit(caret - n, n, {}, EditKind::BackDelete);
    }
    // Mirrors backspace. It removes n bytes in front of the caret, so the caret does not move, and
    // at the end of the text the key does nothing.
    void del(int64_t n)
    {
        if (selLength() > 0)
            replaceSelection({}, EditKind::DeleteSelection);
        else if (caret < doc.length())
            edit(caret, n, {}, EditKind::Delete);
    }
    void undo()
    {
        TextSelection s;
        // The selection is taken only when undo reports success. If undo returns false or throws,
        // anchor and caret keep their values.
        if (doc.undo(s))
            select(s.anchor, s.caret);
    }
    void redo()
    {
        TextSelection s;
        if (doc.redo(s))
            select(s.anchor, s.caret);
    }
    // Steps that undo can still replay. redoCount counts the steps that redo can still replay.
    int count() const { return doc.undoJournal().undoCount(); }
    int redoCount() const { return doc.undoJournal().redoCount(); }
};

// With an empty journal, undo and redo return false, so both the text and the caret at 1 stay as
// they were.
TEST(DocumentUndo, NewDocumentHasNothingToReplay)
{
    Editor f("abc");
    f.setSelStart(1);
    EXPECT_FALSE(f.doc.canUndo());
    EXPECT_FALSE(f.doc.canRedo());
    f.undo();
    f.redo();
    EXPECT_EQ(f.text(), "abc");
    EXPECT_EQ(f.caret, 1);
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(f.redoCount(), 0);
}

TEST(DocumentUndo, RingHoldsSixtyThreeAndForgetsTheOldest)
{
    Editor f;
    std::string typed;
    // '0' + i runs past '9' into other single-byte ASCII characters. Each typing stays a step of
    // its own: 64 typings leave 63 steps, so the 64th push pushed the oldest step out.
    for (int i = 0; i < 64; ++i) {
        const std::string ch(1, static_cast<char>('0' + i));
        f.type(ch);
        typed += ch;
    }
    EXPECT_EQ(f.text(), typed);
    EXPECT_EQ(f.count(), 63);
    for (int i = 0; i < 63; ++i) {
        ASSERT_TRUE(f.doc.canUndo()) << "step " << i;
        f.undo();
    }
    // The first character's step was forgotten, so it stays.
    EXPECT_EQ(f.text(), typed.substr(0, 1));
    EXPECT_FALSE(f.doc.canUndo());
    f.undo();
    EXPECT_EQ(f.text(), typed.substr(0, 1));
    // All 63 undone steps stay redoable even though the journal could not go further back.
    EXPECT_EQ(f.redoCount(), 63);
}

TEST(DocumentUndo, WrapsAroundTheRingManyTimes)
{
    // 200 edits move every index through the ring three times; the last 63
    // must still undo and redo exactly.
    Editor f;
    for (int i = 0; i < 200; ++i)
        f.type(std::string(1, static_cast<char>('A' + i % 26)));
    const std::string full = f.text();
    // After 63 undos, 200 - 63 = 137 characters remain. No more steps exist to undo, because the
    // first 137 steps were pushed out.
    for (int i = 0; i < 63; ++i)
        f.undo();
    EXPECT_EQ(f.text(), full.substr(0, 200 - 63));
    EXPECT_FALSE(f.doc.canUndo());
    for (int i = 0; i < 63; ++i)
        f.redo();
    EXPECT_EQ(f.text(), full);
    EXPECT_FALSE(f.doc.canRedo());
    EXPECT_EQ(f.count(), 63);
}

TEST(DocumentUndo, NewEditAfterUndoDropsTheRedoRange)
{
    Editor f;
    for (const char* ch : {"a", "b", "c", "d", "e"})
        f.type(ch);
    for (int i = 0; i < 3; ++i)
        f.undo();
    EXPECT_EQ(f.text(), "ab");
    EXPECT_EQ(f.redoCount(), 3);
    // A new edit after undoing throws away the three redo steps. The journal then holds a, b and
    // X, so count is 3 and three undos empty the text.
    f.type("X");
    EXPECT_FALSE(f.doc.canRedo());
    EXPECT_EQ(f.redoCount(), 0);
    f.redo();
    EXPECT_EQ(f.text(), "abX");
    EXPECT_EQ(f.count(), 3);
    f.undo();
    f.undo();
    f.undo();
    EXPECT_EQ(f.text(), "");
}

TEST(DocumentUndo, AnEmptyEditRecordsNothing)
{
    Editor f("abc");
    // An edit that neither removes nor inserts a byte records no step and leaves the document
    // unmodified.
    f.doc.replace(1, 0, "", EditKind::Program);
    f.doc.replace(5, 3, "", EditKind::Delete); // past the end: clamped to nothing
    EXPECT_FALSE(f.doc.canUndo());
    EXPECT_FALSE(f.doc.isModified());
    // Typing with no selection records the insertion only.
    f.setSelStart(3);
    f.type("d");
    EXPECT_EQ(f.count(), 1);
    // stepBeforeCursor(1) is the newest step, and higher numbers reach older ones, as the
    // three-step test below shows.
    EXPECT_EQ(f.doc.undoJournal().stepBeforeCursor(1).inserted, "d");
    EXPECT_TRUE(f.doc.undoJournal().stepBeforeCursor(1).removed.empty());
}

TEST(DocumentUndo, AReplacementWithColoursOfItsOwnUndoesAndRedoesThemToo)
{
    constexpr ColorRuns::Color red = 0xFFFF0000;
    constexpr ColorRuns::Color pink = 0xFFFF00FF;
    Document doc;
    doc.setText("xx ab yy ab zz");
    doc.setColor(6, 8, red); // "yy"
    // Both "ab" become "ABC" in pink, "yy" between them keeps red: one step.
    doc.replace(3, 8, TextSnapshot(std::string_view("ABC yy ABC")), EditKind::Program,
                {{3, 6, pink}, {7, 9, red}, {10, 13, pink}});
    ASSERT_EQ(doc.buffer().text(), "xx ABC yy ABC zz");
    const auto colorsAfter = doc.colors().runsIn(0, doc.length());
    EXPECT_EQ(doc.colors().colorAt(3), pink);
    EXPECT_EQ(doc.colors().colorAt(6), ColorRuns::Default);
    EXPECT_EQ(doc.colors().colorAt(7), red);
    EXPECT_EQ(doc.colors().colorAt(12), pink);
    EXPECT_EQ(doc.colors().colorAt(13), ColorRuns::Default);
    // The text and its colours form a single step.
    EXPECT_EQ(doc.undoJournal().undoCount(), 1);

    TextSelection s;
    ASSERT_TRUE(doc.undo(s));
    EXPECT_EQ(doc.buffer().text(), "xx ab yy ab zz");
    // Undo selects the bytes it put back: from 3 to 3 + 8 removed bytes = 11.
    EXPECT_EQ(s, (TextSelection{3, 11}));
    EXPECT_EQ(doc.colors().colorAt(3), ColorRuns::Default) << "the old bytes in their old colours";
    EXPECT_EQ(doc.colors().colorAt(6), red);
    EXPECT_EQ(doc.colors().colorAt(9), ColorRuns::Default);
    ASSERT_TRUE(doc.redo(s));
    EXPECT_EQ(doc.buffer().text(), "xx ABC yy ABC zz");
    const auto colorsRedone = doc.colors().runsIn(0, doc.length());
    // Redo must rebuild the same run boundaries and colours that the edit made, not only the same
    // text.
    ASSERT_EQ(colorsRedone.size(), colorsAfter.size());
    for (size_t i = 0; i < colorsAfter.size(); ++i) {
        EXPECT_EQ(colorsRedone[i].from, colorsAfter[i].from);
        EXPECT_EQ(colorsRedone[i].color, colorsAfter[i].color);
    }
}

TEST(DocumentUndo, RecordsPositionBytesAndSelection)
{
    Editor f("0123456789");
    f.doc.replace(4, 0, "xy", EditKind::Program);
    // The text is now "0123xy456789", so 3 bytes from 2 are "23x". A DeleteSelection records the
    // selection as running from the position over the removed bytes, {2, 5}.
    f.doc.replace(2, 3, "", EditKind::DeleteSelection);
    // The text is "01y456789", and 2 bytes from 7 are "89". A BackDelete records the caret behind
    // them at 7 + 2 = 9, where the key was pressed.
    f.doc.replace(7, 2, "", EditKind::BackDelete);
    ASSERT_EQ(f.count(), 3);
    const UndoStep& ins = f.doc.undoJournal().stepBeforeCursor(3);
    EXPECT_EQ(ins.position, 4);
    EXPECT_EQ(ins.inserted, "xy");
    EXPECT_TRUE(ins.removed.empty());
    EXPECT_EQ(ins.selectionBefore, (TextSelection{4, 4}));
    const UndoStep& del = f.doc.undoJournal().stepBeforeCursor(2);
    EXPECT_EQ(del.position, 2);
    EXPECT_EQ(del.removed, "23x");
    EXPECT_EQ(del.selectionBefore, (TextSelection{2, 5}));
    const UndoStep& back = f.doc.undoJournal().stepBeforeCursor(1);
    EXPECT_EQ(back.position, 7);
    EXPECT_EQ(back.removed, "89");
    EXPECT_EQ(back.selectionBefore, (TextSelection{9, 9})) << "Backspace: the caret behind";
}

// One deletion, then undo and redo: text, caret and selection after each.
struct DeleteCase {
    const char* name;
    std::string text;
    // Equal anchor and caret mean a bare caret with no selection.
    int64_t anchor, caret;   // selection (or caret) before the key
    bool backspace;          // else the Delete key
    int64_t keyBytes;        // bytes the key removes without a selection
    std::string afterEdit;
    // The selection that undo must restore, given as start, length and caret. redoCaret is where
    // redo must leave the caret, with nothing selected.
    int64_t undoStart, undoLength, undoCaret;
    int64_t redoCaret;
};

// Lets the test framework print a failing case by its name rather than dumping its fields.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DocumentUndoDeletion : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DocumentUndoDeletion, RestoresTextAndPlacesCaret)
{
    const DeleteCase& c = GetParam();
    Editor f(c.text);
    f.select(c.anchor, c.caret);
    if (c.backspace)
        f.backspace(c.keyBytes);
    else
        f.del(c.keyBytes);
    ASSERT_EQ(f.text(), c.afterEdit);
    ASSERT_EQ(f.count(), 1);

    f.undo();
    EXPECT_EQ(f.text(), c.text);
    EXPECT_EQ(f.selStart(), c.undoStart);
    EXPECT_EQ(f.selLength(), c.undoLength);
    EXPECT_EQ(f.caret, c.undoCaret);
    // Replaying the step through the document's own edit must not add a step of its own.
    EXPECT_EQ(f.count(), 0) << "the replay was journalled";

    f.redo();
    EXPECT_EQ(f.text(), c.afterEdit);
    EXPECT_EQ(f.caret, c.redoCaret);
    EXPECT_EQ(f.selLength(), 0);
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.redoCount(), 0);
}

// Reading one row: "abc" with the caret at 2 and Backspace removing 1 byte gives "ac". Undo
// restores the caret at 2 with nothing selected, and redo leaves it at 1. When a selection is
// deleted, undo reselects the removed bytes with the caret at their end, even when the selection
// was made backwards (anchor 11, caret 6).
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentUndoDeletion,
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

TEST(DocumentUndo, TypingOverASelectionIsOneStep)
{
    // Undo never stops where the word is gone and nothing is typed yet.
    Editor f("one two three");
    f.select(4, 7);
    // A single replace removes "two" and inserts "Z", so undo restores and selects 4..7 in one
    // step, and redo leaves the caret at 4 + 1 = 5.
    f.type("Z");
    EXPECT_EQ(f.text(), "one Z three");
    EXPECT_EQ(f.count(), 1);
    f.undo();
    EXPECT_EQ(f.text(), "one two three");
    EXPECT_EQ(f.selStart(), 4);
    EXPECT_EQ(f.selLength(), 3);
    EXPECT_FALSE(f.doc.canUndo());
    f.redo();
    EXPECT_EQ(f.text(), "one Z three");
    EXPECT_EQ(f.caret, 5);
    EXPECT_FALSE(f.doc.canRedo());
}

TEST(DocumentUndo, OvertypedCharacterComesBackWithTheCaretInFront)
{
    Editor f("ab" + kA + "c");
    // Replaces the two-byte character at 2 with one byte. Unlike an undone selection deletion,
    // undo here selects nothing and sets the caret in front of the restored character.
    f.edit(2, 2, "x", EditKind::Overtype);
    EXPECT_EQ(f.text(), "abxc");
    f.undo();
    EXPECT_EQ(f.text(), "ab" + kA + "c");
    EXPECT_EQ(f.caret, 2);
    EXPECT_EQ(f.selLength(), 0);
}

TEST(DocumentUndo, EnterLineBreakUndoesTwoPositions)
{
    Editor f("abcdef");
    f.setSelStart(3);
    // Enter inserts two bytes, so redo leaves the caret at 3 + 2 = 5.
    f.replaceSelection("\r\n", EditKind::Enter);
    EXPECT_EQ(f.text(), "abc\r\ndef");
    f.undo();
    EXPECT_EQ(f.text(), "abcdef");
    EXPECT_EQ(f.caret, 3);
    f.redo();
    EXPECT_EQ(f.text(), "abc\r\ndef");
    EXPECT_EQ(f.caret, 5);
}

TEST(DocumentUndo, NewContentForgetsEverythingButKeepsWorking)
{
    Editor f;
    f.type("a");
    f.type("b");
    f.undo();
    // Clears both directions at once. "b" was undone before the clear and is no longer redoable,
    // so the text stays "a".
    f.doc.clearUndo();
    EXPECT_FALSE(f.doc.canUndo());
    EXPECT_FALSE(f.doc.canRedo());
    f.undo();
    f.redo();
    EXPECT_EQ(f.text(), "a");
    // The cleared journal still records new steps: "c" is undone, but nothing before it can be.
    f.type("c");
    f.undo();
    EXPECT_EQ(f.text(), "a");
    EXPECT_FALSE(f.doc.canUndo());

    f.type("d");
    f.doc.setText("new");
    EXPECT_FALSE(f.doc.canUndo()) << "new content empties the journal";
    f.undo();
    EXPECT_EQ(f.text(), "new");
}

// Steps that can no longer be replayed let go of their bytes: an old
// document's huge text (or the file it reads lazily) must not stay held.
TEST(DocumentUndo, StepsThatCannotBeReplayedLetGoOfTheirBytes)
{
    const std::string big(20000, 'x');
    // A snapshot of the whole buffer shares the buffer's block. The weak_ptr watches that block
    // without keeping it alive, so expired() shows whether anything still holds it.
    const auto firstBlock = [](const Document& doc) {
        const TextSnapshot s = doc.buffer().snapshot(0, doc.length());
        EXPECT_TRUE(s.isShared());
        return std::weak_ptr<const TextBlock>(s.pieces().front().block);
    };

    Editor cleared(big);
    const auto deleted = firstBlock(cleared.doc);
    cleared.select(0, cleared.doc.length());
    // With the whole text selected, the key deletes the selection, and the step keeps the removed
    // bytes for undo.
    cleared.backspace(1);
    EXPECT_FALSE(deleted.expired()) << "the deletion's undo step holds the bytes";
    // New content empties the journal, and the only remaining holder of the old block goes with
    // it.
    cleared.doc.setText("new");
    EXPECT_TRUE(deleted.expired()) << "new content";

    Editor redone("old");
    // Typing "b" at 0 gives "bold", which the paste then replaces entirely (0 to 4).
    redone.type("b");
    std::weak_ptr<const TextBlock> pasted;
    {
        TextBuffer clipboard;
        clipboard.assign(big);
        const TextSnapshot copied = clipboard.snapshot(0, clipboard.length());
        pasted = copied.pieces().front().block;
        redone.doc.replace(0, 4, copied, EditKind::Paste);
    }
    redone.undo();
    // Two undos, one for the paste and one for the typing, lead back to "old". The paste now lives
    // only in the redo range.
    redone.undo();
    EXPECT_EQ(redone.redoCount(), 2);
    EXPECT_FALSE(pasted.expired()) << "the paste can be redone";
    redone.type("a");
    EXPECT_TRUE(pasted.expired()) << "a new edit drops the redo";
    redone.undo();
    EXPECT_EQ(redone.text(), "old");
}

// An observer that fails on demand, as a view could run out of memory.
struct FailingObserver : DocumentObserver {
    bool fail = false;
    void documentEdited(const DocumentChange&) override
    {
        if (fail)
            throw std::runtime_error("observer failed");
    }
};

// The observer throws during the notification sent by the replay, so the exception leaves undo and
// redo after the journal has been touched.
TEST(DocumentUndo, FailedReplayLeavesTheCursorWhereItCanBeTriedAgain)
{
    Editor f;
    FailingObserver o;
    f.doc.addObserver(&o);
    f.type("a");
    f.type("b");
    o.fail = true;
    EXPECT_THROW(f.undo(), std::runtime_error);
    // A failed undo has already stepped back.
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(f.redoCount(), 1);
    // A failed redo has not stepped forward.
    EXPECT_THROW(f.redo(), std::runtime_error);
    EXPECT_EQ(f.redoCount(), 1);
    o.fail = false;
    // Once the observer succeeds, the same redo goes through, and the step that failed before is
    // counted again.
    f.redo();
    EXPECT_EQ(f.count(), 2);
    f.doc.removeObserver(&o);
}

TEST(DocumentUndo, MixedHistoryUndoesAndRedoesStepByStep)
{
    Editor f;
    std::vector<std::string> states{f.text()};
    f.type("a"); states.push_back(f.text());
    f.type(kA); states.push_back(f.text());
    // Enter goes behind the double-byte character.
    f.replaceSelection("\r\n", EditKind::Enter); states.push_back(f.text());
    f.type("b"); states.push_back(f.text());
    // Removes "b", leaving "a", the two-byte character and the line end: 5 bytes.
    f.backspace(1); states.push_back(f.text());
    f.setSelStart(1);
    // Removes the two-byte character in front of the caret at 1, leaving "a\r\n".
    f.del(2); states.push_back(f.text());
    f.select(0, 3);
    // The three remaining bytes are selected and replaced, so all seven edits are one step each.
    f.replaceSelection("ZZ", EditKind::Program); // removal + insertion: one step
    states.push_back(f.text());
    ASSERT_EQ(f.count(), 7);
    for (int i = 6; i >= 0; --i) {
        f.undo();
        EXPECT_EQ(f.text(), states[i]) << "undo to state " << i;
    }
    EXPECT_FALSE(f.doc.canUndo());
    for (int i = 1; i <= 7; ++i) {
        f.redo();
        EXPECT_EQ(f.text(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(f.doc.canRedo());
}

// ---- what observers hear ------------------------------------------------------

struct Recorder : DocumentObserver {
    std::vector<std::string> events;
    const Document* doc = nullptr;
    // The line fields, the flags and the removed bytes are all printed. The buffer's text is read
    // at the moment of the call, so the expected strings show whether observers hear an edit
    // before or after the buffer changed.
    void documentEdited(const DocumentChange& c) override
    {
        events.push_back("edit " + std::to_string(c.position) + " -" + std::to_string(c.removed) + " +"
                         + std::to_string(c.inserted) + " lines " + std::to_string(c.firstLine) + ".."
                         + std::to_string(c.lastLine) + (c.lineDelta ? " delta " + std::to_string(c.lineDelta) : "")
                         + (c.lineEndsTouched ? " ends" : "") + (isUserEdit(c.kind) ? " user" : "")
                         + (c.removed > 0 ? " took [" + c.removedBytes.toString() + "]" : "")
                         + " text " + doc->buffer().text());
    }
    void documentReset() override { events.push_back("reset"); }
    void documentColorsChanged(int64_t from, int64_t to) override
    {
        events.push_back("colors " + std::to_string(from) + ".." + std::to_string(to));
    }
    void documentBatchBegan() override { events.push_back("batch"); }
    void documentBatchEnded() override { events.push_back("end"); }
};

TEST(DocumentObservers, HearEachEditAfterTheBufferChangedWithTheLinesBefore)
{
    Document doc;
    Recorder r;
    r.doc = &doc;
    doc.addObserver(&r);
    doc.setText("ab\r\ncd\r\nef");
    doc.replace(1, 0, "x", EditKind::Typing);
    doc.replace(2, 7, "", EditKind::DeleteSelection);   // "b\r\ncd\r\n": lines 0..2
    TextSelection s;
    // The undo reinserts the 7 bytes. Its notification is expected without "user", so a replay is
    // not reported as a user edit.
    ASSERT_TRUE(doc.undo(s));
    {
        // Nested batches produce a single "batch" and a single "end", for the outermost one only.
        // A colour change inside the batch is reported with its range 0..2.
        Document::Batch outer(doc);
        Document::Batch inner(doc);
        doc.setColor(0, 2, 0xFFFF0000);
        doc.replace(0, 1, "\r\n", EditKind::Enter);
    }
    doc.removeObserver(&r);
    // After removeObserver, the recorder is told nothing, so the expected list ends at the batch's
    // end.
    doc.replace(0, 0, "unheard", EditKind::Program);
    const std::vector<std::string> expected{
        "reset",
        "edit 1 -0 +1 lines 0..0 user text axb\r\ncd\r\nef",
        "edit 2 -7 +0 lines 0..2 delta -2 ends user took [b\r\ncd\r\n] text axef",
        "edit 2 -0 +7 lines 0..0 delta 2 ends text axb\r\ncd\r\nef",
        "batch",
        "colors 0..2",
        "edit 0 -1 +2 lines 0..0 delta 1 ends user took [a] text \r\nxb\r\ncd\r\nef",
        "end",
    };
    EXPECT_EQ(r.events, expected);
}

TEST(Document, EditsSetModifiedAndBumpTheRevisionNewContentClearsIt)
{
    Document doc;
    const uint64_t r0 = doc.revision();
    doc.setText("abc");
    EXPECT_FALSE(doc.isModified());
    EXPECT_GT(doc.revision(), r0);
    const uint64_t r1 = doc.revision();
    doc.setColor(0, 1, 0xFFFF0000);
    // setColor changes neither the revision nor the modified flag. Edits bump the revision and set
    // the flag.
    EXPECT_EQ(doc.revision(), r1) << "colours are not the text";
    EXPECT_FALSE(doc.isModified()) << "colours are not the text";
    doc.replace(3, 0, "d", EditKind::Typing);
    EXPECT_TRUE(doc.isModified());
    EXPECT_GT(doc.revision(), r1);
    doc.setModified(false);
    TextSelection s;
    doc.undo(s);
    // setModified(false) is overridden by the next replay, which sets the flag again just as an
    // edit does.
    EXPECT_TRUE(doc.isModified()) << "a replay is an edit";
}

TEST(Document, InsertedTextTakesTheColourOfWhatItReplacesElseOfTheByteInFront)
{
    constexpr ColorRuns::Color red = 0xFFFF0000;
    constexpr ColorRuns::Color blue = 0xFF0000FF;
    Document doc;
    doc.setText("aaaabbbb");
    doc.setColor(0, 4, red);
    doc.setColor(4, 8, blue);
    // Inserting at 4 replaces nothing. The byte in front, at 3, is red, so "x" becomes red even
    // though a blue byte follows.
    doc.replace(4, 0, "x", EditKind::Typing);     // behind the red run
    EXPECT_EQ(doc.colors().colorAt(4), red);
    // These two bytes replace blue bytes at 5..7, so they take blue.
    doc.replace(5, 2, "yy", EditKind::Program);   // over blue bytes
    EXPECT_EQ(doc.colors().colorAt(5), blue);
    EXPECT_EQ(doc.colors().colorAt(6), blue);
    // With no byte in front, the insertion takes the colour of the byte it lands before, which is
    // red.
    doc.replace(0, 0, "z", EditKind::Typing);     // at the start: the first byte's
    EXPECT_EQ(doc.colors().colorAt(0), red);
    EXPECT_EQ(doc.colors().length(), doc.length());
    // New content drops the old colours and resizes the runs to the new 3-byte length.
    doc.setText("new");
    EXPECT_EQ(doc.colors().colorAt(0), ColorRuns::Default);
    EXPECT_EQ(doc.colors().length(), 3);
}

} // namespace
} // namespace yb
