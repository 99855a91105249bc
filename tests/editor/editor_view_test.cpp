// The editing component's programmatic surface: content, selection, line
// look-ups, events, find, load and save.
#include "editor_view_test_util.h"

#include "core/file_io.h"
#include "editor/line_layout.h"
#include "core/text_buffer.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTemporaryDir>

#include <fstream>
#include <random>

using namespace yb;
using yb::testing::J;
using yb::test::hex;

namespace {

// Adds nothing to yb::test::EditTest, whose SetUp shows a 480 by 320 component with focus and a
// 12-point font before each test, so every test starts on a fresh edit that can take keys and
// report pixel positions.
class SjisEditApi : public yb::test::EditTest {};

// ---- content ---------------------------------------------------------------

TEST_F(SjisEditApi, LinesSplitAtEveryKindOfLineEnd)
{
    // The 15 bytes end in CR LF, a lone CR, a lone LF and CR LF; because the text ends with a line
    // end, a fifth, empty line follows. Positions are byte offsets, and the two double-byte
    // characters take four of them.
    const std::string text = "ab\r\n" + J("日本") + "\rc\nd\r\n";
    edit.setText(text);
    EXPECT_EQ(edit.text(), text);
    EXPECT_EQ(edit.textLength(), static_cast<int64_t>(text.size()));
    ASSERT_EQ(edit.lineCount(), 5);
    EXPECT_EQ(edit.line(0), "ab");
    EXPECT_EQ(edit.line(1), J("日本"));
    EXPECT_EQ(edit.line(2), "c");
    EXPECT_EQ(edit.line(3), "d");
    EXPECT_EQ(edit.line(4), "");
    // An index past the last line yields an empty string instead of failing.
    EXPECT_EQ(edit.line(5), "") << "no such line";
}

TEST_F(SjisEditApi, SetTextAndClearResetCaretModifiedAndColours)
{
    edit.setText("abc");
    edit.setSelStart(2);
    edit.setModified(true);
    edit.setTextColor(0, 3, Qt::red);
    // setText resets everything except the text itself: the caret goes back to 0, the modified
    // flag clears and the red run set above is gone.
    edit.setText("xyz");
    EXPECT_EQ(edit.selStart(), 0);
    EXPECT_FALSE(edit.isModified());
    EXPECT_EQ(edit.textColorAt(1), QColor(Qt::black));

    // -1 puts the caret at the end, so the "!" is appended, and that edit sets the modified flag.
    edit.setSelStart(-1);
    edit.setSelText("!");
    ASSERT_TRUE(edit.isModified());
    edit.clear();
    EXPECT_EQ(edit.text(), "");
    // An empty text still counts as one empty line.
    EXPECT_EQ(edit.lineCount(), 1);
    EXPECT_FALSE(edit.isModified());
}

TEST_F(SjisEditApi, TextRevisionGrowsWithEveryTextChangeAndNothingElse)
{
    edit.setText("abc");
    uint64_t seen = edit.textRevision();
    // Reports whether the revision rose since the previous call and then remembers the current
    // value, so each check sees only the steps taken since the last one.
    const auto changed = [&] {
        const bool grew = edit.textRevision() > seen;
        seen = edit.textRevision();
        return grew;
    };
    edit.setTextColor(0, 3, Qt::red);
    edit.setSelStart(1);
    edit.setSelLength(1);
    edit.setModified(true);
    EXPECT_FALSE(changed()) << "colours, selection and the modified flag are no text change";
    edit.setSelText("X");
    EXPECT_TRUE(changed());
    edit.setSelLength(0);
    edit.setSelText("");
    // With the selection collapsed, replacing zero bytes by zero bytes must leave the revision as
    // it is.
    EXPECT_FALSE(changed()) << "replacing nothing by nothing changes nothing";
    edit.setText("abc");
    EXPECT_TRUE(changed()) << "new content, even the same bytes";
    edit.clear();
    EXPECT_TRUE(changed());
}

// ---- selection -------------------------------------------------------------

TEST_F(SjisEditApi, SelectionStartLengthAndText)
{
    // "ab" is at 0 and 1, the three double-byte characters at 2 to 7 and "cd" at 8 and 9, ten
    // bytes in all.
    const std::string text = "ab" + J("日本語") + "cd";
    edit.setText(text);
    edit.setSelStart(2);
    EXPECT_EQ(edit.selStart(), 2);
    EXPECT_EQ(edit.selLength(), 0);
    // The selection runs from the anchor at 2 to the caret at 6, four bytes, which are exactly the
    // first two double-byte characters.
    edit.setSelLength(4);
    EXPECT_EQ(edit.selText(), J("日本"));
    EXPECT_EQ(edit.anchorPosition(), 2);
    EXPECT_EQ(edit.caretPosition(), 6);

    edit.setSelStart(-1);
    EXPECT_EQ(edit.selStart(), static_cast<int64_t>(text.size())) << "-1 is the end";
    // Positions beyond the text clamp to its length, 10.
    edit.setSelStart(1000);
    EXPECT_EQ(edit.selStart(), static_cast<int64_t>(text.size()));

    edit.setSelLength(-3); // from the end backwards
    // The negative length counts back from the caret at 10, giving start 10 - 3 = 7 and length 3.
    EXPECT_EQ(edit.selStart(), static_cast<int64_t>(text.size()) - 3);
    EXPECT_EQ(edit.selLength(), 3);

    edit.selectAll();
    EXPECT_EQ(edit.selText(), text);

    // A second argument of -1 means the end, so 4 to 10 covers the last two double-byte characters
    // and "cd".
    edit.setSelection(4, -1);
    EXPECT_EQ(edit.selText(), J("本語") + "cd");
    edit.setSelection(6, 2); // backwards: caret at `to`
    // selStart and selLength report the lower bound and the span, 2 and 4, whatever the direction
    // of the selection.
    EXPECT_EQ(edit.selStart(), 2);
    EXPECT_EQ(edit.selLength(), 4);
    EXPECT_EQ(edit.caretPosition(), 2);
}

TEST_F(SjisEditApi, SetSelTextReplacesSelectionAndPutsCaretBehind)
{
    edit.setText("hello world");
    // 6 to 11 selects "world"; its 4-byte replacement leaves the caret at 6 + 4 = 10.
    edit.setSelection(6, 11);
    edit.setSelText(J("世界"));
    EXPECT_EQ(edit.text(), "hello " + J("世界"));
    EXPECT_EQ(edit.selStart(), 10);
    EXPECT_EQ(edit.selLength(), 0);
    EXPECT_TRUE(edit.isModified());

    edit.setSelStart(0);
    edit.setSelText("");
    EXPECT_EQ(edit.text(), "hello " + J("世界")) << "empty over empty changes nothing";
}

// A position set through the selection API inside a double-byte character or
// between CR and LF is kept as given; the first user move starts from the
// start of that character.
TEST_F(SjisEditApi, ProgrammaticPositionInsideCharacterIsKeptUntilUserMoves)
{
    // The two double-byte characters are at 0 and 2, CR at 4, LF at 5 and "x" at 6.
    const std::string text = J("日本") + "\r\nx";
    edit.setText(text);
    edit.setSelStart(1);
    EXPECT_EQ(edit.selStart(), 1);
    edit.setSelLength(0);
    // Right first snaps the caret from 1 back to 0, the start of the first character, then steps
    // one character to 2.
    yb::test::sendKey(&edit, Qt::Key_Right);
    EXPECT_EQ(edit.selStart(), 2) << "snapped to 0, then one character right";

    edit.setSelStart(5); // between CR and LF
    EXPECT_EQ(edit.selStart(), 5);
    yb::test::sendKey(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.selStart(), 2) << "snapped to the CR, then one character left";
}

// ---- line look-ups ---------------------------------------------------------

struct CaretCase {
    const char* name;
    std::string text;
    // Given to setSelection in this order, so a caret below the anchor makes a selection upwards.
    int64_t anchor;
    int64_t caret;
    QPoint caretPos;       // of the selection's end
    int64_t lineOfCaret;   // lineFromChar(-1)
    int64_t indexOfCaret;  // lineIndex(-1)
};

TEST_F(SjisEditApi, CaretPosLineIndexAndLineFromCharTable)
{
    const std::string jp = J("日本語");
    const std::vector<CaretCase> cases = {
        {"start", "abc\r\ndef", 0, 0, {0, 0}, 0, 0},
        {"end of first line", "abc\r\ndef", 3, 3, {3, 0}, 0, 0},
        {"start of second line", "abc\r\ndef", 5, 5, {0, 1}, 1, 5},
        {"double-byte columns count bytes", "x\r\n" + jp, 7, 7, {4, 1}, 1, 3},
        {"selection upwards reports its end", "l0\r\nl1\r\nl2\r\n", 12, 4, {0, 3}, 1, 4},
        {"selection downwards", "l0\r\nl1\r\nl2\r\n", 4, 9, {1, 2}, 2, 8},
        {"lone LF and lone CR", "a\nb\rc", 4, 4, {0, 2}, 2, 4},
        {"empty last line", "a\r\n", 3, 3, {0, 1}, 1, 3},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE attaches the case name to every failure inside this iteration.
        SCOPED_TRACE(c.name);
        edit.setText(c.text);
        edit.setSelection(c.anchor, c.caret);
        EXPECT_EQ(edit.caretPos(), c.caretPos);
        EXPECT_EQ(edit.lineFromChar(-1), c.lineOfCaret);
        EXPECT_EQ(edit.lineIndex(-1), c.indexOfCaret);
    }
}

TEST_F(SjisEditApi, LineIndexAndLineFromCharForGivenArguments)
{
    // Lines start at 0, 4, 8 (an empty line) and 10; the text is 12 bytes long and has no final
    // line end.
    edit.setText("ab\r\ncd\r\n\r\nef");
    // Lines that do not exist, past the end or negative, give -1.
    const std::vector<std::pair<int64_t, int64_t>> starts = {{0, 0}, {1, 4}, {2, 8}, {3, 10}, {4, -1}, {-2, -1}};
    for (auto [line, start] : starts)
        EXPECT_EQ(edit.lineIndex(line), start) << "line " << line;
    // Position 12 is the end of the text and 99 lies beyond it; both resolve to the last line, 3.
    const std::vector<std::pair<int64_t, int64_t>> lines = {
        {0, 0}, {2, 0}, {3, 0} /* between CR and LF: the CR's line */, {4, 1}, {8, 2}, {10, 3}, {12, 3}, {99, 3}};
    for (auto [pos, line] : lines)
        EXPECT_EQ(edit.lineFromChar(pos), line) << "position " << pos;
}

// ---- events ----------------------------------------------------------------

struct EventCount {
    // Counts the changed and selectionChanged emissions seen since watch connected them.
    int changed = 0;
    int selection = 0;
};

// The lambdas hold c by reference, so c must stay alive for as long as edits on e can emit.
void watch(EditorView& e, EventCount& c)
{
    QObject::connect(&e, &EditorView::changed, [&c] { ++c.changed; });
    QObject::connect(&e, &EditorView::selectionChanged, [&c] { ++c.selection; });
}

TEST_F(SjisEditApi, EditsFireChangeThenSelectionAndSetModified)
{
    edit.setText("abc");
    EventCount n;
    std::vector<std::string> order;
    // Records the order of the two signals and checks, from inside the handler, that isModified is
    // already true when changed is emitted.
    QObject::connect(&edit, &EditorView::changed, [&] {
        order.push_back("change");
        EXPECT_TRUE(edit.isModified()) << "the flag is set before handlers run";
    });
    QObject::connect(&edit, &EditorView::selectionChanged, [&] { order.push_back("selection"); });
    watch(edit, n);

    // Moving the caret from 0 to 1 emits selectionChanged once; setting the same position again
    // emits nothing.
    edit.setSelStart(1);
    EXPECT_EQ(n.selection, 1);
    edit.setSelStart(1);
    EXPECT_EQ(n.selection, 1) << "no move, no event";
    EXPECT_EQ(n.changed, 0);

    order.clear();
    edit.setSelText("X");
    // One text edit emits changed first and selectionChanged after it, once each.
    EXPECT_EQ(order, (std::vector<std::string>{"change", "selection"}));
    EXPECT_EQ(n.changed, 1);
}

TEST_F(SjisEditApi, EventMaskSilencesEventsUntilRestored)
{
    edit.setText("abc");
    EventCount n;
    watch(edit, n);
    // The default mask is EventAll; it is saved so that it can be restored below.
    const unsigned saved = edit.eventMask();
    EXPECT_EQ(saved, unsigned(EventAll));
    edit.setEventMask(0);
    edit.setSelStart(2);
    edit.setSelText("zz");
    // Typed keys are silenced as well. From "abc" with the caret at 2, "zz" makes "abzzc" with the
    // caret at 4, and "q" lands there.
    type(QStringLiteral("q"));
    EXPECT_EQ(n.changed, 0);
    EXPECT_EQ(n.selection, 0);
    EXPECT_EQ(edit.text(), "abzzqc") << "the edits themselves happen";

    // Only selection events pass now: the edit still moves the caret, but changed is not emitted.
    edit.setEventMask(EventSelectionChange);
    edit.setSelText("1");
    EXPECT_EQ(n.changed, 0);
    EXPECT_EQ(n.selection, 1);

    // With all events back, one edit fires one of each, bringing the totals to 1 and 2.
    edit.setEventMask(saved);
    edit.setSelText("2");
    EXPECT_EQ(n.changed, 1);
    EXPECT_EQ(n.selection, 2);
}

TEST_F(SjisEditApi, BeginEndUpdateNestsAndStopsRepaints)
{
    // The calls nest: viewport repaints stay off until as many endUpdate calls have followed.
    edit.beginUpdate();
    edit.beginUpdate();
    EXPECT_FALSE(edit.viewport()->updatesEnabled());
    edit.setText("abc");
    edit.endUpdate();
    EXPECT_FALSE(edit.viewport()->updatesEnabled()) << "still inside the outer bracket";
    edit.endUpdate();
    EXPECT_TRUE(edit.viewport()->updatesEnabled());
    edit.endUpdate(); // unbalanced: harmless
    EXPECT_TRUE(edit.viewport()->updatesEnabled());
}

// ---- find ------------------------------------------------------------------

TEST_F(SjisEditApi, FindTextSearchesOnlyInsideTheRangeAndNeverFromATrailByte)
{
    // 0x83 0x41 is "ア"; "A" (0x41) also appears as its trail byte.
    const std::string text = J("アA") + "xA" + J("ア");
    edit.setText(text); // 83 41 41 78 41 83 41
    // findText takes a needle, a start and a length and returns the byte offset of the first match
    // or -1; a length of -1 searches to the end of the text.
    EXPECT_EQ(edit.findText("A", 0, -1), 2) << "the trail byte at 1 is no match";
    EXPECT_EQ(edit.findText("A", 3, -1), 4);
    EXPECT_EQ(edit.findText("A", 3, 1), -1) << "range [3, 4) holds no A";
    EXPECT_EQ(edit.findText("xA", 0, 4), -1) << "a match must lie wholly inside the range";
    EXPECT_EQ(edit.findText("xA", 0, 5), 3);
    // Searching from 1, a trail byte, the first double-byte match is the one at 5.
    EXPECT_EQ(edit.findText(J("ア"), 1, -1), 5);
    // An empty needle and a start past the end both give -1.
    EXPECT_EQ(edit.findText("", 0, -1), -1);
    EXPECT_EQ(edit.findText("A", 100, -1), -1);
}

// ---- load and save ---------------------------------------------------------

TEST_F(SjisEditApi, RandomBytesLoadAndSaveBackIdentical)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixed seed produces the same 64 KiB of bytes on every run.
    std::mt19937 rng(1234);
    std::string bytes(64 * 1024, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng() & 0xFF);
    bytes += "\x81"; // a lead byte at the very end
    const QString in = dir.filePath(QStringLiteral("in.bin"));
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    {
        std::ofstream f(in.toStdString(), std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Loading counts every byte, including the lone lead byte at the end, and leaves the text
    // unmodified.
    edit.loadFromFile(in);
    EXPECT_EQ(edit.textLength(), static_cast<int64_t>(bytes.size()));
    EXPECT_FALSE(edit.isModified());
    // Draw it (placeholders everywhere), scroll through it, select in it.
    edit.grab();
    // -1 moves the caret to the end, and ensureCaretVisible scrolls there before the next grab
    // draws it.
    edit.setSelStart(-1);
    edit.ensureCaretVisible();
    edit.grab();
    edit.selectAll();
    edit.grab();
    edit.saveToFile(out);
    // Saving must write back every byte that was read, undecodable ones included.
    EXPECT_TRUE(readWholeFile(out.toStdString()) == bytes);
}

TEST_F(SjisEditApi, FailedLoadKeepsTheText)
{
    edit.setText("keep me");
    edit.setModified(true);
    // The missing directory makes loadFromFile throw FileError, and neither the text nor the
    // modified flag changes.
    EXPECT_THROW(edit.loadFromFile(QStringLiteral("/nonexistent/dir/file.txt")), FileError);
    EXPECT_EQ(edit.text(), "keep me");
    EXPECT_TRUE(edit.isModified());
}

TEST_F(SjisEditApi, EditsNextToUndecodableBytesLeaveThemAlone)
{
    // NUL, an unassigned pair (85 40), a lone lead byte before a line end,
    // a lone LF and a control character.
    const std::string odd = std::string("\x00", 1) + "\x85\x40" + "\x81\r\n" + "\n" + "\x07";
    // The eight bytes are drawn first; then "<" goes in front and ">" behind. Comparing in hex
    // makes any changed byte readable in a failure message.
    edit.setText(odd);
    edit.grab();
    edit.setSelStart(0);
    edit.setSelText("<");
    edit.setSelStart(-1);
    edit.setSelText(">");
    EXPECT_EQ(hex(edit.text()), hex("<" + odd + ">"));
}

// ---- appearance ------------------------------------------------------------

TEST_F(SjisEditApi, TextColoursFollowEditsAndAreNeverInTheText)
{
    edit.setText("0123456789");
    // The colour covers [2, 5): positions 2 to 4 are red and 5 is not.
    edit.setTextColor(2, 5, Qt::red);
    EXPECT_EQ(edit.textColorAt(1), QColor(Qt::black));
    EXPECT_EQ(edit.textColorAt(2), QColor(Qt::red));
    EXPECT_EQ(edit.textColorAt(4), QColor(Qt::red));
    EXPECT_EQ(edit.textColorAt(5), QColor(Qt::black));

    edit.setSelStart(0);
    edit.setSelText("ab"); // shifts the run
    // After two bytes go in at 0, the run covers [4, 7).
    EXPECT_EQ(edit.textColorAt(3), QColor(Qt::black));
    EXPECT_EQ(edit.textColorAt(4), QColor(Qt::red));
    EXPECT_EQ(edit.textColorAt(6), QColor(Qt::red));
    EXPECT_EQ(edit.textColorAt(7), QColor(Qt::black));

    edit.setSelStart(7); // typing behind red text continues it
    edit.setSelText("x");
    EXPECT_EQ(edit.textColorAt(7), QColor(Qt::red));
    // The "x" at 7 grew the run to [4, 8).
    EXPECT_EQ(edit.text(), "ab01234x56789");

    edit.setSelection(5, 9); // trims: delete part of the run
    // Selecting 5 to 9 removes "34x5" and leaves "ab0126789"; the run shrinks to [4, 5).
    edit.setSelText("");
    EXPECT_EQ(edit.textColorAt(4), QColor(Qt::red));
    EXPECT_EQ(edit.textColorAt(5), QColor(Qt::black));

    // clearTextColors returns every position to the default black.
    edit.clearTextColors();
    EXPECT_EQ(edit.textColorAt(4), QColor(Qt::black));
}

TEST_F(SjisEditApi, LinePitchSetsRowPositions)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\r\n";
    edit.setText(text);
    edit.setLinePitch(23);
    edit.setSelStart(edit.lineIndex(3));
    EXPECT_EQ(edit.caretPixelPos().y(), 3 * 23);
    edit.lineScroll(2);
    EXPECT_EQ(edit.firstVisibleLine(), 2);
    EXPECT_EQ(edit.caretPixelPos().y(), 1 * 23);
    edit.setLinePitch(0); // the font's own line spacing
    const int natural = QFontMetrics(edit.defaultFont()).lineSpacing();
    EXPECT_NEAR(edit.caretPixelPos().y(), natural, 1);
}

TEST_F(SjisEditApi, LineScrollAndCaretVisibility)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "row " + std::to_string(i) + "\r\n";
    // Every row ends in CR LF, so there are 201 lines and the last one is empty.
    edit.setText(text);
    edit.setLinePitch(20);
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    // lineScroll moves relative to the current first line: 0 + 50, then 50 - 10.
    edit.lineScroll(50);
    EXPECT_EQ(edit.firstVisibleLine(), 50);
    edit.lineScroll(-10);
    EXPECT_EQ(edit.firstVisibleLine(), 40);
    // Scrolling far beyond either end clamps, to 0 and to lineCount() - 1, which is 200.
    edit.lineScroll(-1000);
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    edit.lineScroll(1000);
    EXPECT_EQ(edit.firstVisibleLine(), edit.lineCount() - 1) << "the last line may reach the top";

    // Scrolling the caret into view from below puts its row at the bottom.
    edit.lineScroll(-1000);
    edit.setSelStart(edit.lineIndex(150));
    EXPECT_EQ(edit.firstVisibleLine(), 0) << "setSelStart does not scroll";
    edit.setSelLength(0);
    const int rows = edit.viewport()->height() / 20;
    EXPECT_EQ(edit.firstVisibleLine(), 150 - rows + 1);
    const QPoint p = edit.caretPixelPos();
    EXPECT_GE(p.y(), 0);
    EXPECT_LE(p.y() + 20, edit.viewport()->height());
    // ... and from above, at the top.
    edit.setSelStart(edit.lineIndex(10));
    edit.ensureCaretVisible();
    EXPECT_EQ(edit.firstVisibleLine(), 10);
}

TEST_F(SjisEditApi, WordWrapOnAndOffKeepsTheTextAndLines)
{
    std::string longLine;
    // Forty repeats make one line far wider than the 480-pixel widget.
    for (int i = 0; i < 40; ++i)
        longLine += J("日本語の文章") + " ";
    const std::string text = longLine + "\r\nshort\r\n" + longLine;
    edit.setText(text);
    edit.setLinePitch(20);
    edit.setSelStart(edit.lineIndex(1));
    const int yNoWrap = edit.caretPixelPos().y();
    EXPECT_EQ(yNoWrap, 20);
    // The horizontal range grows only after a line has been drawn, so the component is drawn and
    // the event loop run before the range is read.
    edit.grab();
    QApplication::processEvents();
    EXPECT_GT(edit.horizontalScrollBar()->maximum(), 0) << "grows to the widest line drawn";

    edit.setWordWrap(true);
    EXPECT_TRUE(edit.wordWrap());
    edit.grab();
    EXPECT_GT(edit.caretPixelPos().y(), 2 * 20) << "line 0 takes several rows";
    EXPECT_EQ(edit.lineCount(), 3) << "a wrap is no line end";
    EXPECT_EQ(edit.lineFromChar(-1), 1);
    // With wrap there is nothing to scroll sideways.
    EXPECT_EQ(edit.horizontalScrollBar()->maximum(), 0);

    edit.setSelStart(10);
    yb::test::sendKey(&edit, Qt::Key_Down); // moves one row, staying on line 0
    EXPECT_EQ(edit.lineFromChar(-1), 0);
    EXPECT_GT(edit.selStart(), 10);

    edit.setWordWrap(false);
    // Turning wrap off again leaves the bytes untouched.
    EXPECT_EQ(edit.text(), text);
}

// Where any position is drawn, as caretPixelPos tells it for the caret: the
// host draws line numbers from the selection's end, which is not the caret
// when the selection was made upwards.
TEST_F(SjisEditApi, PixelPosOfTellsWhereAnyPositionIsDrawn)
{
    std::string wrapped;
    for (int i = 0; i < 40; ++i)
        wrapped += J("日本語の文章") + " ";
    std::string longLine;
    // The line is made at least three times kPartMaxBytes long so that splitIntoParts cuts it into
    // several parts; at least four cut positions are asserted below.
    while (longLine.size() < 3 * kPartMaxBytes)
        longLine += J("長い行の言葉、") + "and words ";
    const std::string text = "ab" + J("表示") + "\r\n" + wrapped + "\r\n\tx\r\n" + longLine + "\r\nend";
    const std::vector<size_t> cuts = splitIntoParts(longLine);
    ASSERT_GE(cuts.size(), 4u);
    edit.setLinePitch(20);
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "no wrap");
        edit.setWordWrap(wrap);
        edit.setText(text);
        // setText leaves the caret at 0, so pixelPosOf(0) and caretPixelPos must agree, in the top
        // row.
        const QPoint origin = edit.pixelPosOf(0);
        EXPECT_EQ(origin, edit.caretPixelPos());
        EXPECT_EQ(origin.y(), 0);

        // Inside a character or a CR LF: drawn at its start.
        EXPECT_EQ(edit.pixelPosOf(3), edit.pixelPosOf(2));
        EXPECT_GT(edit.pixelPosOf(4).x(), edit.pixelPosOf(2).x());
        EXPECT_EQ(edit.pixelPosOf(7), edit.pixelPosOf(6));
        EXPECT_EQ(edit.pixelPosOf(edit.lineIndex(1)), QPoint(origin.x(), 20));

        // Along the wrapped line: rows go down, each starting at the left.
        const int64_t l1 = edit.lineIndex(1);
        const int64_t l2 = edit.lineIndex(2);
        int rowsSeen = 1;
        QPoint prev = edit.pixelPosOf(l1);
        for (int64_t p = l1 + 2; p < l2 - 2; p += 2) { // every character
            const QPoint pt = edit.pixelPosOf(p);
            // A change of y marks a new row, which must be exactly one pitch lower and start at
            // the left; within a row, x must grow.
            if (pt.y() != prev.y()) {
                EXPECT_EQ(pt.y(), prev.y() + 20) << p;
                EXPECT_EQ(pt.x(), origin.x()) << p;
                ++rowsSeen;
            } else {
                EXPECT_GT(pt.x(), prev.x()) << p;
            }
            prev = pt;
        }
        EXPECT_EQ(rowsSeen > 1, wrap);
        EXPECT_EQ(edit.pixelPosOf(l2).y(), prev.y() + 20);
        EXPECT_GT(edit.pixelPosOf(l2 + 1).x(), origin.x()) << "behind the tab";

        // The parts of a very long line start rows of their own with word
        // wrap; without it they stand side by side in the line's one row.
        const int64_t l3 = edit.lineIndex(3);
        int lastY = edit.pixelPosOf(l3).y();
        int lastX = edit.pixelPosOf(l3).x();
        EXPECT_EQ(lastY, edit.pixelPosOf(l2).y() + 20);
        // The loop skips the first and last entries of cuts and checks the start of every other
        // part.
        for (size_t k = 1; k + 1 < cuts.size(); ++k) {
            const QPoint pt = edit.pixelPosOf(l3 + static_cast<int64_t>(cuts[k]));
            if (wrap) {
                EXPECT_EQ(pt.x(), origin.x()) << "part " << k;
                EXPECT_GT(pt.y(), lastY) << "part " << k;
            } else {
                EXPECT_GT(pt.x(), lastX) << "part " << k;
                EXPECT_EQ(pt.y(), edit.pixelPosOf(l3).y()) << "part " << k;
            }
            lastY = pt.y();
            lastX = pt.x();
        }
        if (!wrap) {
            EXPECT_EQ(edit.pixelPosOf(edit.lineIndex(4)).y(), edit.pixelPosOf(l3).y() + 20) << "the next line";
        }

        // The caret's own answer, at a sample of places and with a selection
        // made upwards.
        for (const int64_t p : {int64_t(2), int64_t(6), l1 + 10, l2 + 1, l3 + static_cast<int64_t>(cuts[1]),
                                l3 + static_cast<int64_t>(cuts[2]) + 6}) {
            // setSelStart puts the caret at p, so pixelPosOf(p) must give the caret's own drawn
            // point.
            edit.setSelStart(p);
            EXPECT_EQ(edit.pixelPosOf(p), edit.caretPixelPos()) << p;
        }
        const int64_t up = l1 + 30;
        edit.setSelStart(up);
        const QPoint upPoint = edit.caretPixelPos();
        // The anchor is at up and the caret at 4: caretPixelPos follows the caret, while
        // pixelPosOf(up) still gives the point the caret had there on its own.
        edit.setSelection(up, 4);
        EXPECT_EQ(edit.caretPixelPos(), edit.pixelPosOf(4));
        EXPECT_EQ(edit.pixelPosOf(up), upPoint) << "the selection's end";
    }

    // At a wrap point the caret may stand at the end of the upper row; the
    // caret's position answers that way, like the caret.
    edit.setText(text);
    edit.setSelStart(edit.lineIndex(1));
    yb::test::sendKey(&edit, Qt::Key_End);
    const int64_t rowEnd = edit.caretPosition();
    ASSERT_LT(rowEnd, edit.lineIndex(2) - 2) << "the end of the first row only";
    EXPECT_EQ(edit.pixelPosOf(rowEnd), edit.caretPixelPos());
    // That row is the second on screen, at y = 20, and the caret is drawn to the right of the left
    // edge.
    EXPECT_EQ(edit.caretPixelPos().y(), 20);
    EXPECT_GT(edit.caretPixelPos().x(), edit.pixelPosOf(0).x());
    edit.setSelStart(0);
    EXPECT_EQ(edit.pixelPosOf(rowEnd), QPoint(edit.pixelPosOf(0).x(), 40)) << "elsewhere: the next row's start";

    // Scrolled sideways, the points move with the text.
    edit.setWordWrap(false);
    edit.setText(text);
    // Drawing first lets the horizontal range grow, so setValue(30) is not clamped to 0.
    edit.grab();
    QApplication::processEvents();
    const QPoint before = edit.pixelPosOf(edit.lineIndex(2) - 4);
    edit.horizontalScrollBar()->setValue(30);
    EXPECT_EQ(edit.pixelPosOf(edit.lineIndex(2) - 4), before - QPoint(30, 0));
}

TEST_F(SjisEditApi, PixelPosOfALineAboveTheViewStaysAboveIt)
{
    // Wrapped lines far above the top are only estimated; none of their
    // rows may land inside the view.
    edit.setLinePitch(20);
    edit.setWordWrap(true);
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += std::string(3000, 'w') + "\r\n";
    edit.setText(text);
    edit.lineScroll(25);
    ASSERT_EQ(edit.firstVisibleLine(), 25);
    for (int64_t line : {int64_t(0), int64_t(10), int64_t(24)})
        for (int64_t off = 0; off < 3000; off += 50)
            EXPECT_LT(edit.pixelPosOf(edit.lineIndex(line) + off).y(), 0) << line << " " << off;
    EXPECT_EQ(edit.pixelPosOf(edit.lineIndex(25)).y(), 0);
}

} // namespace
