// Undo and redo through the editing component, driven like a user drives
// it: keys, input-method events, the clipboard and the editing commands,
// with bytes, caret and selection checked after each undo and redo, and the
// steps its document's journal records.
#include "editor/editor_view.h"

#include "core/file_io.h"
#include "core/text_buffer.h"
#include "editor/view_positions.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>

#include <functional>
#include <string>
#include <vector>

namespace yb {
namespace {

// The raw bytes of single double-byte characters, used to build expected texts; each one moves
// later positions by 2.
const std::string kA = "\x82\xa0";      // あ
const std::string kNichi = "\x93\xfa";  // 日
const std::string kHon = "\x96\x7b";    // 本

using yb::testing::J;

// An expected outcome: the text bytes, the lower end of the selection and its length.
struct State {
    std::string text;
    int64_t selStart;
    int64_t selLength;
};

class SjisEditUndoTest : public ::testing::Test {
protected:
    // The component must be shown, focused and exposed before key and input-method events reach
    // it; if the window never appears, the ASSERT stops the test here.
    void SetUp() override
    {
        ed.resize(400, 300);
        ed.show();
        ed.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    }

    // setText comes first because it empties the journal and resets the caret; setSelection then
    // places anchor and caret, so a caret below the anchor selects upwards.
    void load(const std::string& text, int64_t anchor, int64_t caret)
    {
        ed.setText(text);
        ed.setSelection(anchor, caret);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // QTest::keyClick sends a press and a release for k with the given modifiers.
        QTest::keyClick(&ed, k, mods);
    }
    // A printable character as a keyboard delivers it (key code and text).
    void typeChar(const QString& ch)
    {
        // The key code is 0 and the character travels as text, so the component must act on the
        // text alone.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(&ed, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(&ed, &release);
    }
    // Ctrl+letter as a keyboard delivers it: the text is the control
    // character, not the letter.
    void ctrlKey(Qt::Key k)
    {
        // Key_A maps to 1, so Key_V gives 22, Key_X 24 and Key_Z 26.
        const QString text(QChar(static_cast<char16_t>(k - Qt::Key_A + 1)));
        QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier, text);
        QApplication::sendEvent(&ed, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::ControlModifier, text);
        QApplication::sendEvent(&ed, &release);
    }
    // keyClicks sends one key click for each Latin-1 character.
    void type(const char* ascii) { QTest::keyClicks(&ed, QString::fromLatin1(ascii)); }
    void preedit(const QString& s)
    {
        // The Cursor attribute puts the input method's cursor at the end of the preedit, after
        // s.size() characters.
        QInputMethodEvent e(s, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, s.size(), 1)});
        QApplication::sendEvent(&ed, &e);
    }
    // Commits `s`; with `more` the composition goes on with that preedit.
    void commit(const QString& s, const QString& more = {})
    {
        // The event's preedit is `more`; when it is empty, the composition ends with this commit.
        QInputMethodEvent e(more, {});
        e.setCommitString(s);
        QApplication::sendEvent(&ed, &e);
    }

    void expectState(const State& s, const char* where)
    {
        EXPECT_EQ(ed.text(), s.text) << where;
        EXPECT_EQ(ed.selStart(), s.selStart) << where;
        EXPECT_EQ(ed.selLength(), s.selLength) << where;
    }
    // A journal step in the terms of what it undoes: an insertion, a
    // deletion that comes back selected (selLength), with the caret in front
    // (DeleteStep, selLength 0) or behind (BackDeleteStep), or a replacement of the
    // bytes Removed by the bytes Inserted. text: what was inserted, else
    // what was removed.
    enum StepKind { InsertStep, DeleteStep, BackDeleteStep, ukReplace };
    struct Entry {
        StepKind kind;
        int64_t selLength;
        int64_t startPos;
        std::string text;
        std::string Removed;
        std::string Inserted;
    };
    Entry entry(int back)
    {
        // back 1 is the newest step and back 2 the one before it, which is how the tests below
        // read them.
        const UndoStep& s = ed.document().undoJournal().stepBeforeCursor(back);
        const int64_t behind = s.position + s.removed.size();
        // A deletion whose earlier selection was collapsed just behind the removed bytes was made
        // with the caret behind them, as Backspace leaves it.
        const bool caretBehind = s.selectionBefore == TextSelection{behind, behind} && !s.removed.empty();
        // An empty removal counts as an insertion, a removal together with an insertion as a
        // replacement, and a removal alone as a deletion.
        const StepKind kind = s.removed.empty() ? InsertStep
                              : !s.inserted.empty() ? ukReplace
                              : caretBehind ? BackDeleteStep
                                            : DeleteStep;
        // selLength is caret minus anchor before the step, so a selection made upwards gives a
        // negative number; 4 to 7 gives 3.
        return {kind, s.selectionBefore.caret - s.selectionBefore.anchor, s.position,
                (s.inserted.empty() ? s.removed : s.inserted).toString(), s.removed.toString(),
                s.inserted.toString()};
    }
    int count() const { return ed.document().undoJournal().undoCount(); }
    int redoCount() const { return ed.document().undoJournal().redoCount(); }

    EditorView ed;
};

TEST_F(SjisEditUndoTest, ThreeTypedLettersAreThreeSteps)
{
    type("abc");
    EXPECT_EQ(ed.text(), "abc");
    ASSERT_EQ(count(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(entry(i).kind, InsertStep);
        // entry(1) is the newest step, "c" inserted at 2; entry(3) is "a" at 0.
        EXPECT_EQ(entry(i).startPos, 3 - i);
        EXPECT_EQ(entry(i).text, std::string(1, static_cast<char>('a' + 3 - i)));
    }
    ed.undo();
    expectState({"ab", 2, 0}, "undo c");
    ed.undo();
    expectState({"a", 1, 0}, "undo b");
    ed.undo();
    expectState({"", 0, 0}, "undo a");
    EXPECT_FALSE(ed.canUndo());
    // Undo with nothing left to undo changes nothing.
    ed.undo();
    expectState({"", 0, 0}, "nothing more to undo");
    ed.redo();
    expectState({"a", 1, 0}, "redo a");
    ed.redo();
    ed.redo();
    expectState({"abc", 3, 0}, "redo c");
    EXPECT_FALSE(ed.canRedo());
}

TEST_F(SjisEditUndoTest, DoubleByteCharacterIsOneEntryOfItsBytes)
{
    // One press carrying あ inserts its two bytes as one step, so "x" then goes in at 2.
    typeChar(QStringLiteral("あ"));
    typeChar(QStringLiteral("x"));
    EXPECT_EQ(ed.text(), kA + "x");
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(entry(2).text, kA);
    EXPECT_EQ(entry(1).startPos, 2);
    ed.undo();
    expectState({kA, 2, 0}, "undo x");
    ed.undo();
    expectState({"", 0, 0}, "undo あ");
}

TEST_F(SjisEditUndoTest, TypingOverASelectedWordIsOneUndo)
{
    // Selecting 4 to 7 marks "two"; one typed key replaces it in a single step whose earlier
    // selection has length 3.
    load("one two three", 4, 7);
    typeChar("Z");
    EXPECT_EQ(ed.text(), "one Z three");
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(entry(1).kind, ukReplace);
    EXPECT_EQ(entry(1).Removed, "two");
    EXPECT_EQ(entry(1).Inserted, "Z");
    EXPECT_EQ(entry(1).selLength, 3);
    ed.undo();
    expectState({"one two three", 4, 3}, "one undo restores the word selected");
    EXPECT_FALSE(ed.canUndo());
    ed.redo();
    // Redo leaves the caret behind "Z", at 5.
    expectState({"one Z three", 5, 0}, "one redo types it again");
    EXPECT_FALSE(ed.canRedo());
}

// A key on a caret or selection; then undo and redo.
struct KeyCase {
    const char* name;
    std::string text;
    // The anchor, then the caret, as given to setSelection.
    int64_t anchor, caret;
    Qt::Key key;
    std::string afterKey;
    int entries;          // journal entries the key made
    State afterUndo;      // after undoing all of them
};

// Lets gtest print a case by its name.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class UndoKeyTest : public SjisEditUndoTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(UndoKeyTest, UndoRestoresAndRedoRepeats)
{
    const KeyCase& c = GetParam();
    load(c.text, c.anchor, c.caret);
    key(c.key);
    ASSERT_EQ(ed.text(), c.afterKey);
    // Kept so the check after redo can confirm the caret returns to where the key left it.
    const int64_t caretAfterKey = ed.selStart();
    ASSERT_EQ(count(), c.entries);
    for (int i = 0; i < c.entries; ++i)
        ed.undo();
    expectState(c.afterUndo, "after undo");
    EXPECT_FALSE(ed.canUndo());
    for (int i = 0; i < c.entries; ++i)
        ed.redo();
    EXPECT_EQ(ed.text(), c.afterKey);
    EXPECT_EQ(ed.selStart(), caretAfterKey);
}

// The generator names each instantiation after its case. BackspaceSelection, with anchor 4 and
// caret 1, removes "bcd", and its undo gives back a selection from 1 with length 3;
// BackspaceAtStart removes nothing and records no step.
INSTANTIATE_TEST_SUITE_P(
    Keys, UndoKeyTest,
    ::testing::Values(
        KeyCase{"BackspaceBehindDoubleByte", "x" + kA, 3, 3, Qt::Key_Backspace, "x", 1, {"x" + kA, 3, 0}},
        KeyCase{"BackspaceBehindLineEnd", "ab\r\ncd", 4, 4, Qt::Key_Backspace, "abcd", 1, {"ab\r\ncd", 4, 0}},
        KeyCase{"BackspaceAtStart", "abc", 0, 0, Qt::Key_Backspace, "abc", 0, {"abc", 0, 0}},
        KeyCase{"BackspaceSelection", "abcdef", 4, 1, Qt::Key_Backspace, "aef", 1, {"abcdef", 1, 3}},
        KeyCase{"DeleteBeforeDoubleByte", kA + "x", 0, 0, Qt::Key_Delete, "x", 1, {kA + "x", 0, 0}},
        KeyCase{"DeleteBeforeLineEnd", "ab\r\ncd", 2, 2, Qt::Key_Delete, "abcd", 1, {"ab\r\ncd", 2, 0}},
        KeyCase{"DeleteAtEnd", "abc", 3, 3, Qt::Key_Delete, "abc", 0, {"abc", 3, 0}},
        KeyCase{"DeleteSelection", "abcdef", 1, 4, Qt::Key_Delete, "aef", 1, {"abcdef", 1, 3}},
        KeyCase{"Enter", "abcd", 2, 2, Qt::Key_Return, "ab\r\ncd", 1, {"abcd", 2, 0}},
        KeyCase{"EnterOverSelection", "abcd", 1, 3, Qt::Key_Return, "a\r\nd", 1, {"abcd", 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SjisEditUndoTest, BackspaceAndDeleteRecordTheBytesTheyRemove)
{
    // "x" is at 0, あ at 1 and 2, CR LF at 3 and 4 and "y" at 5; the caret starts at 5.
    load("x" + kA + "\r\ny", 5, 5);
    // Backspace behind CR LF removes both bytes as one step from 3, with the caret behind them.
    key(Qt::Key_Backspace);
    EXPECT_EQ(entry(1).kind, BackDeleteStep);
    EXPECT_EQ(entry(1).startPos, 3);
    EXPECT_EQ(entry(1).selLength, 0);
    EXPECT_EQ(entry(1).text, "\r\n");
    // The next Backspace removes the two bytes of the double-byte character from 1.
    key(Qt::Key_Backspace);
    EXPECT_EQ(entry(1).startPos, 1);
    EXPECT_EQ(entry(1).text, kA);
    ed.setSelStart(0);
    // Delete at 0 removes "x" with the caret in front, leaving only "y".
    key(Qt::Key_Delete);
    EXPECT_EQ(entry(1).kind, DeleteStep);
    EXPECT_EQ(entry(1).startPos, 0);
    EXPECT_EQ(entry(1).text, "x");
    EXPECT_EQ(ed.text(), "y");
}

// Whatever the component removes at odd line ends or broken double-byte
// text, the journal gives back exactly the bytes that were there.
struct OddCase {
    const char* name;
    std::string text;
    int64_t pos;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class OddBytesTest : public SjisEditUndoTest, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddBytesTest, BackspaceAndDeleteUndoToTheSameBytes)
{
    const OddCase& c = GetParam();
    // Each key runs on a freshly loaded copy of the case.
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete}) {
        SCOPED_TRACE(k == Qt::Key_Backspace ? "Backspace" : "Delete");
        load(c.text, c.pos, c.pos);
        key(k);
        const std::string after = ed.text();
        const int64_t caretAfter = ed.selStart();
        EXPECT_EQ(snapToCharacter(ed.buffer(), caretAfter), caretAfter) << "the caret stands at a character";
        // Undoing everything must restore the exact bytes, with the caret at pos and nothing
        // selected.
        while (ed.canUndo())
            ed.undo();
        EXPECT_EQ(ed.text(), c.text);
        EXPECT_EQ(ed.selLength(), 0);
        EXPECT_EQ(ed.selStart(), c.pos);
        while (ed.canRedo())
            ed.redo();
        EXPECT_EQ(ed.text(), after);
        // The replay sets the caret as a program does, behind the replaced
        // bytes; where the deletion joined bytes that is inside the new
        // character, shown (and next moved from) where the key left it.
        EXPECT_EQ(snapToCharacter(ed.buffer(), ed.selStart()), caretAfter);
    }
}

// Each case puts the caret next to a lone line end, a lead byte without its trail or another odd
// byte; CrCrLf, for example, has it at 2, between the first CR and the CR LF.
INSTANTIATE_TEST_SUITE_P(
    Bytes, OddBytesTest,
    ::testing::Values(
        OddCase{"LoneLf", "a\nb", 2},
        OddCase{"BeforeLoneLf", "a\nb", 1},
        OddCase{"LoneCr", "a\rb", 2},
        OddCase{"BeforeLoneCr", "a\rb", 1},
        OddCase{"LfCr", "a\n\rb", 3},
        OddCase{"CrCrLf", "a\r\r\nb", 2},
        OddCase{"AfterCrCrLf", "a\r\r\nb", 4},
        OddCase{"DoubleByteThenLf", "\x82\xa0\nb", 3},
        OddCase{"LeadByteAtEnd", "ab\x82", 3},
        OddCase{"LeadByteBeforeLf", "a\x82\nb", 2},
        OddCase{"NulByte", std::string("a\0b", 3), 2},
        OddCase{"LeadByteRun", "\x82\x82\x82\xa0", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SjisEditUndoTest, SetSelTextAndPasteGiveTheSameStep)
{
    // Selecting 1 to 3 marks "bc".
    load("abcd", 1, 3);
    ed.setSelText("XYZ");
    ASSERT_EQ(count(), 1);
    const Entry step = entry(1);
    EXPECT_EQ(step.kind, ukReplace);
    EXPECT_EQ(step.startPos, 1);
    EXPECT_EQ(step.selLength, 2);
    EXPECT_EQ(step.Removed, "bc");
    EXPECT_EQ(step.Inserted, "XYZ");
    // The caret ends behind the three inserted bytes, at 1 + 3 = 4.
    expectState({"aXYZd", 4, 0}, "after setSelText");

    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    load("abcd", 1, 3);
    EXPECT_FALSE(ed.canUndo()) << "loading empties the journal";
    // With "XYZ" on the clipboard, paste must record the same step fields that setSelText did.
    ed.paste();
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(entry(1).Removed, step.Removed);
    EXPECT_EQ(entry(1).selLength, step.selLength);
    EXPECT_EQ(entry(1).Inserted, step.Inserted);
    EXPECT_EQ(entry(1).startPos, step.startPos);
    ed.undo();
    expectState({"abcd", 1, 2}, "one undo: the selection back, selected");
}

TEST_F(SjisEditUndoTest, PasteOfDoubleByteText)
{
    // On paste, the clipboard text becomes the document's double-byte bytes.
    QApplication::clipboard()->setText(QStringLiteral("日本"));
    load("ab", 1, 1);
    ed.paste();
    EXPECT_EQ(ed.text(), "a" + kNichi + kHon + "b");
    ASSERT_EQ(count(), 1);
    ed.undo();
    expectState({"ab", 1, 0}, "undo paste");
}

TEST_F(SjisEditUndoTest, CutAndClearSelectionRestoreSelected)
{
    load("hello world", 0, 6);
    // cut removes "hello " and puts it on the clipboard.
    ed.cut();
    EXPECT_EQ(ed.text(), "world");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello "));
    // This selection runs upwards, from anchor 11 to caret 6, over "world".
    load("hello world", 11, 6);
    ed.clearSelection();
    EXPECT_EQ(ed.text(), "hello ");
    ASSERT_EQ(count(), 1);
    ed.undo();
    // The removed text comes back selected from 6 with length 5, even though it was selected
    // upwards.
    expectState({"hello world", 6, 5}, "undo clear");
    ed.redo();
    expectState({"hello ", 6, 0}, "redo clear");
}

TEST_F(SjisEditUndoTest, CtrlKeysJournalOnce)
{
    type("ab");
    ctrlKey(Qt::Key_Z);
    EXPECT_EQ(ed.text(), "a") << "Ctrl+Z undoes one step, not two";
    EXPECT_TRUE(ed.canRedo());

    QApplication::clipboard()->setText(QStringLiteral("xy"));
    load("ab", 1, 1);
    // Ctrl+V inserts "xy" at 1 as a single step, and the next Ctrl+Z restores both the text and
    // the caret.
    ctrlKey(Qt::Key_V);
    EXPECT_EQ(ed.text(), "axyb");
    EXPECT_EQ(count(), 1);
    ctrlKey(Qt::Key_Z);
    expectState({"ab", 1, 0}, "Ctrl+Z after Ctrl+V");

    load("abcd", 1, 3);
    // Ctrl+X on 1 to 3 removes "bc" in one step, and undo brings it back selected.
    ctrlKey(Qt::Key_X);
    EXPECT_EQ(ed.text(), "ad");
    EXPECT_EQ(count(), 1);
    ctrlKey(Qt::Key_Z);
    expectState({"abcd", 1, 2}, "Ctrl+Z after Ctrl+X");
}

TEST_F(SjisEditUndoTest, ClearingOrLoadingEmptiesTheJournal)
{
    type("abc");
    // After one undo there is something both to undo and to redo.
    ed.undo();
    ASSERT_TRUE(ed.canUndo());
    ASSERT_TRUE(ed.canRedo());
    ed.clear();
    EXPECT_FALSE(ed.canUndo());
    EXPECT_FALSE(ed.canRedo());
    EXPECT_EQ(ed.text(), "");
    // After clear, undo and redo must find nothing in either direction.
    ed.undo();
    ed.redo();
    EXPECT_EQ(ed.text(), "") << "old slot texts must not come back";

    type("xyz");
    // setText empties the journal too.
    ed.setText("new");
    EXPECT_FALSE(ed.canUndo());
    ed.undo();
    EXPECT_EQ(ed.text(), "new");

    type("q");
    // emptyUndoBuffer drops the steps but keeps the text; "q" was typed at 0, where setText had
    // left the caret.
    ed.emptyUndoBuffer();
    EXPECT_FALSE(ed.canUndo());
    EXPECT_EQ(ed.text(), "qnew");
}

TEST_F(SjisEditUndoTest, LoadingEmptiesTheJournalBeforeTheHostHearsOfIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("line1\r\nline2");
    }
    std::vector<bool> canUndoSeen;
    // Each signal during the load records whether undo was possible at that moment; every entry
    // must be false, so the journal is emptied before any handler runs.
    QObject::connect(&ed, &EditorView::changed, [&] { canUndoSeen.push_back(ed.canUndo()); });
    QObject::connect(&ed, &EditorView::selectionChanged, [&] { canUndoSeen.push_back(ed.canUndo()); });

    type("abc");
    // Discards what typing "abc" recorded, so only the load's signals count.
    canUndoSeen.clear();
    ed.loadFromFile(path);
    EXPECT_EQ(ed.text(), "line1\r\nline2");
    ASSERT_FALSE(canUndoSeen.empty());
    for (bool seen : canUndoSeen)
        EXPECT_FALSE(seen);

    // A file that cannot be read changes neither the text nor the journal.
    type("x");
    EXPECT_THROW(ed.loadFromFile(dir.filePath(QStringLiteral("missing.txt"))), FileError);
    // "x" was typed at 0 after loading; the failed load keeps both that text and its step.
    EXPECT_EQ(ed.text(), "xline1\r\nline2");
    EXPECT_TRUE(ed.canUndo());
    ed.undo();
    EXPECT_EQ(ed.text(), "line1\r\nline2");
}

TEST_F(SjisEditUndoTest, CompositionCommittedOverASelection)
{
    load("hello world", 6, 11);
    // The preedit begins composing at 6, the start of the replaced selection.
    preedit(QStringLiteral("せかい"));
    EXPECT_EQ(ed.compositionPosition(), 6);
    commit(QStringLiteral("世界"));
    EXPECT_EQ(ed.compositionPosition(), -1);
    const std::string sekai = J("世界");
    EXPECT_EQ(ed.text(), "hello " + sekai);
    ASSERT_EQ(count(), 2);
    // Starting the composition removed "world" as a step of its own; the commit then inserted the
    // converted bytes at 6.
    EXPECT_EQ(entry(2).kind, DeleteStep);
    EXPECT_EQ(entry(2).text, "world");
    EXPECT_EQ(entry(1).kind, InsertStep);
    EXPECT_EQ(entry(1).startPos, 6);
    EXPECT_EQ(entry(1).text, sekai);
    ed.undo();
    expectState({"hello ", 6, 0}, "undo the commit");
    ed.undo();
    expectState({"hello world", 6, 5}, "undo the replaced selection");
    ed.redo();
    ed.redo();
    // Redo ends with the caret behind the four inserted bytes, at 6 + 4 = 10.
    expectState({"hello " + sekai, 10, 0}, "redo both");
}

TEST_F(SjisEditUndoTest, CompositionCommittedInPiecesGivesOneEntryEach)
{
    load("[]", 1, 1);
    preedit(QStringLiteral("にほんご"));
    // "日本" is committed at 1 while "ご" stays in composition, which now starts at 1 + 4 = 5.
    commit(QStringLiteral("日本"), QStringLiteral("ご"));
    EXPECT_EQ(ed.compositionPosition(), 5);
    commit(QStringLiteral("語"));
    const std::string go = J("語");
    EXPECT_EQ(ed.text(), "[" + kNichi + kHon + go + "]");
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(entry(2).startPos, 1);
    // Each committed piece is its own insertion step, the first at 1 and the second at 5.
    EXPECT_EQ(entry(1).startPos, 5);
    EXPECT_EQ(entry(1).text, go);
    ed.undo();
    expectState({"[" + kNichi + kHon + "]", 5, 0}, "undo the second piece");
    ed.undo();
    expectState({"[]", 1, 0}, "undo the first piece");
}

TEST_F(SjisEditUndoTest, CancelledCompositionRecordsNothing)
{
    load("ab", 1, 1);
    preedit(QStringLiteral("か"));
    // An empty commit with no preedit ends the composition without inserting anything.
    commit(QString());
    EXPECT_EQ(ed.compositionPosition(), -1);
    EXPECT_EQ(ed.text(), "ab");
    EXPECT_FALSE(ed.canUndo());
}

TEST_F(SjisEditUndoTest, CommitWithoutPreeditIsOneEntry)
{
    load("ab", 1, 1);
    // A commit with no preedit before it inserts at the caret as one step.
    commit(QStringLiteral("日"));
    EXPECT_EQ(ed.text(), "a" + kNichi + "b");
    EXPECT_EQ(count(), 1);
    ed.undo();
    expectState({"ab", 1, 0}, "undo direct commit");
}

TEST_F(SjisEditUndoTest, OverwriteTypingUndoesToTheTextBefore)
{
    // With insert mode off, typed characters overwrite.
    ed.setInsertMode(false);
    load("abc" + kA + "\r\nz", 0, 0);
    type("XY");
    const std::string typed = ed.text();
    while (ed.canUndo())
        ed.undo();
    EXPECT_EQ(ed.text(), "abc" + kA + "\r\nz");
    EXPECT_EQ(ed.selStart(), 0);
    EXPECT_EQ(ed.selLength(), 0) << "an overwritten character comes back unselected";
    while (ed.canRedo())
        ed.redo();
    EXPECT_EQ(ed.text(), typed);
    // Over a double-byte character and at a line end.
    load("abc" + kA + "\r\nz", 3, 3);
    typeChar("1");
    typeChar("2");
    typeChar("3");
    const std::string over = ed.text();
    while (ed.canUndo())
        ed.undo();
    EXPECT_EQ(ed.text(), "abc" + kA + "\r\nz");
    while (ed.canRedo())
        ed.redo();
    EXPECT_EQ(ed.text(), over);
}

TEST_F(SjisEditUndoTest, HostReplacingTheTypedCharacterIsJournalledAsDone)
{
    // A host that turns Tab into four spaces the way the main window does:
    // three through setSelText, then the key itself becomes a space.
    ed.onKeyPress = [this](std::string& ch) {
        if (ch == "\t") {
            ed.setSelText("   ");
            ch = " ";
        }
    };
    load("ab", 1, 1);
    key(Qt::Key_Tab);
    EXPECT_EQ(ed.text(), "a    b");
    while (ed.canUndo())
        ed.undo();
    expectState({"ab", 1, 0}, "all undone");
    while (ed.canRedo())
        ed.redo();
    EXPECT_EQ(ed.text(), "a    b");

    // With a selection the first entry removes it, and nothing else.
    load("axyb", 1, 3);
    key(Qt::Key_Tab);
    EXPECT_EQ(ed.text(), "a    b");
    while (ed.canUndo())
        ed.undo();
    expectState({"axyb", 1, 2}, "selection back");
}

TEST_F(SjisEditUndoTest, SwallowedKeysRecordNothing)
{
    // Setting the key to 0 swallows Backspace before it acts.
    ed.onKeyDown = [](KeyDownEvent& e) {
        if (e.key == Qt::Key_Backspace)
            e.key = 0;
    };
    // Clearing the text swallows the typed "q".
    ed.onKeyPress = [](std::string& ch) {
        if (ch == "q")
            ch.clear();
    };
    load("abc", 2, 2);
    key(Qt::Key_Backspace);
    type("q");
    EXPECT_EQ(ed.text(), "abc");
    EXPECT_FALSE(ed.canUndo());
}

TEST_F(SjisEditUndoTest, ReadOnlyRecordsAndReplaysNothing)
{
    type("ab");
    ed.setReadOnly(true);
    // While read-only, canUndo is false even though two steps exist.
    EXPECT_FALSE(ed.canUndo());
    type("c");
    key(Qt::Key_Backspace);
    ed.undo();
    EXPECT_EQ(ed.text(), "ab");
    ed.setReadOnly(false);
    // Leaving read-only brings back the two steps untouched.
    EXPECT_EQ(count(), 2);
    ed.undo();
    EXPECT_EQ(ed.text(), "a");
}

TEST_F(SjisEditUndoTest, ReplaysAreOrdinaryEditsButNotJournalled)
{
    type("abc");
    ed.setModified(false);
    // QSignalSpy counts changed emissions from this point on.
    QSignalSpy changes(&ed, &EditorView::changed);
    ed.undo();
    EXPECT_TRUE(ed.isModified());
    EXPECT_GE(changes.count(), 1);
    // The undo moved one step from the undo side to the redo side and added none.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(redoCount(), 1);
}

TEST_F(SjisEditUndoTest, SixtyFourEditsKeepSixtyThreeSteps)
{
    // i % 26 gives "a" first; the 64 presses make 64 steps.
    for (int i = 0; i < 64; ++i)
        typeChar(QString(QChar('a' + i % 26)));
    // The journal keeps 63 steps; the oldest one, typing the first "a", is dropped.
    EXPECT_EQ(count(), 63);
    int undos = 0;
    while (ed.canUndo()) {
        ed.undo();
        ++undos;
    }
    EXPECT_EQ(undos, 63);
    // Undoing all 63 steps leaves the first "a", whose step was dropped.
    EXPECT_EQ(ed.text(), "a");
}

// A selection a program left inside a character: the journal records what
// the command then removes (whole characters), so undo and redo give back
// exactly the bytes before and after.
TEST_F(SjisEditUndoTest, CommandsOnASelectionInsideACharacterJournalWhatTheyRemove)
{
    const std::string text = kNichi + kHon + "a\r\nb"; // 93 FA 96 7B 61 0D 0A 62
    struct Case {
        const char* name;
        int64_t anchor, caret;
        std::function<void()> act;
        std::string after;
        std::string removed;
    };
    // Ranges inside a character widen to whole characters. cut on 1 to 4 removes [0, 4);
    // clearSelection on 3 to 6 moves 3 back to 2 and 6, the LF, back to the CR at 5, removing [2,
    // 5); Ctrl+V at 3 inserts at 2.
    const std::vector<Case> cases = {
        {"cut()", 1, 4, [&] { ed.cut(); }, "a\r\nb", kNichi + kHon},
        {"clearSelection()", 3, 6, [&] { ed.clearSelection(); }, kNichi + "\r\nb", kHon + "a"},
        {"Ctrl+X", 6, 1, [&] { ctrlKey(Qt::Key_X); }, "\r\nb", kNichi + kHon + "a"},
        {"paste()", 1, 6, [&] { ed.paste(); }, "x\r\nb", kNichi + kHon + "a"},
        {"Ctrl+V", 3, 3, [&] { ctrlKey(Qt::Key_V); }, kNichi + "x" + kHon + "a\r\nb", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every round because cut and Ctrl+X replace the clipboard text.
        QApplication::clipboard()->setText(QStringLiteral("x"));
        load(text, c.anchor, c.caret);
        c.act();
        EXPECT_EQ(ed.text(), c.after);
        // Ctrl+V removes nothing, so its step has no removed bytes to compare.
        if (!c.removed.empty())
            EXPECT_EQ(entry(1).Removed, c.removed);
        while (ed.canUndo())
            ed.undo();
        EXPECT_EQ(ed.text(), text);
        while (ed.canRedo())
            ed.redo();
        EXPECT_EQ(ed.text(), c.after);
    }
}

} // namespace
} // namespace yb
