// The editing component driven as a user drives it: keys, the host's key
// handlers, the clipboard, the mouse and input-method compositions.
#include "editor_view_test_util.h"

#include "editor/line_layout.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCharFormat>

using namespace yb;
using yb::testing::J;
using yb::test::hex;
using yb::test::sendKey;

namespace {

class SjisEditKeys : public yb::test::EditTest {};

// ---- typing ----------------------------------------------------------------

TEST_F(SjisEditKeys, TypingAsciiAndJapaneseInsertsShiftJisBytes)
{
    int changes = 0;
    QObject::connect(&edit, &EditorView::changed, [&] { ++changes; });
    type(QStringLiteral("ab日本語"));
    EXPECT_EQ(hex(edit.text()), hex("ab" + J("日本語")));
    // The caret is a byte offset: two ASCII bytes plus three double-byte characters of two bytes
    // each gives 2 + 3 × 2 = 8.
    EXPECT_EQ(edit.selStart(), 8);
    EXPECT_TRUE(edit.isModified());
    // Five typed characters must give exactly five changed signals, one per character, so a
    // double-byte character counts once and not once per byte.
    EXPECT_EQ(changes, 5);

    // No Shift-JIS code: never "?". Without a host to ask, the mark.
    type(QStringLiteral("\u2603"));
    // With no onUnmappableText handler set, U+2603 becomes the expected mark bytes, not a question
    // mark.
    EXPECT_EQ(edit.text(), "ab" + J("日本語") + J("〓"));
    // A host that refuses it gets nothing typed.
    QString asked;
    // Returning false refuses the character. The question text is kept so the test can check that
    // it names the code point.
    edit.onUnmappableText = [&](const QString& question) {
        asked = question;
        return false;
    };
    type(QStringLiteral("\u2603"));
    // The text is the same as before the refused character, so nothing was inserted, not even the
    // mark.
    EXPECT_EQ(edit.text(), "ab" + J("日本語") + J("〓"));
    EXPECT_TRUE(asked.contains(QStringLiteral("U+2603"))) << asked.toStdString();
}

TEST_F(SjisEditKeys, EnterInsertsCrLfAndTabTypesATab)
{
    type(QStringLiteral("a"));
    // Return carries "\r" as its text, yet the document gets CR LF. The keypad Enter below, with
    // KeypadModifier, must do the same.
    key(Qt::Key_Return, {}, QStringLiteral("\r"));
    type(QStringLiteral("b"));
    key(Qt::Key_Tab, {}, QStringLiteral("\t"));
    key(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    EXPECT_EQ(hex(edit.text()), hex("a\r\nb\t\r\n"));
    EXPECT_EQ(edit.lineCount(), 3);
    // caretPos is (column, line). After the last CR LF the caret is at column 0 of the third,
    // empty line.
    EXPECT_EQ(edit.caretPos(), QPoint(0, 2));
    // Tab is typed into the text, so the widget must keep the focus instead of passing it to the
    // next widget.
    EXPECT_TRUE(edit.hasFocus()) << "Tab did not move the focus away";
}

// One row of the deletion table: the starting bytes, the selection as handed to setSelection, the
// key, and the bytes and caret offset that must result.
struct DeleteCase {
    const char* name;
    std::string text;
    // The anchor. `to` is the caret, so from > to makes a backwards selection.
    int64_t from; // selection
    int64_t to;
    int key;
    std::string expected;
    // Expected selStart afterwards. Every case also expects an empty selection.
    int64_t caret;
};

TEST_F(SjisEditKeys, BackspaceAndDeleteRemoveWholeCharactersAndLineEnds)
{
    const std::string nichi = J("日");
    const std::string katana = J("刀"); // 93 81: both bytes have lead values
    // Each case starts from its own setText, so the cases do not depend on each other. With a
    // selection, Backspace removes only the selected bytes (1..3 in "a日b") and no character beyond
    // them. The lone 0x81 before CR LF goes alone, without taking the line end.
    const std::vector<DeleteCase> cases = {
        {"BS behind double-byte", "a" + nichi, 3, 3, Qt::Key_Backspace, "a", 1},
        {"BS behind lead-valued pair", "a" + katana, 3, 3, Qt::Key_Backspace, "a", 1},
        {"BS behind CR LF", "a\r\nb", 3, 3, Qt::Key_Backspace, "ab", 1},
        {"BS behind lone LF", "a\nb", 2, 2, Qt::Key_Backspace, "ab", 1},
        {"BS behind lone CR", "a\rb", 2, 2, Qt::Key_Backspace, "ab", 1},
        {"BS at start", "ab", 0, 0, Qt::Key_Backspace, "ab", 0},
        {"BS with selection", "a" + nichi + "b", 1, 3, Qt::Key_Backspace, "ab", 1},
        {"Del before double-byte", nichi + "a", 0, 0, Qt::Key_Delete, "a", 0},
        {"Del before CR LF", "a\r\nb", 1, 1, Qt::Key_Delete, "ab", 1},
        {"Del before lone CR", "a\rb", 1, 1, Qt::Key_Delete, "ab", 1},
        {"Del lone lead byte before a line end", "\x81\r\n", 0, 0, Qt::Key_Delete, "\r\n", 0},
        {"Del at end", "ab", 2, 2, Qt::Key_Delete, "ab", 2},
        {"Del with backwards selection", "ab" + nichi + "c", 4, 1, Qt::Key_Delete, "ac", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit.setText(c.text);
        edit.setSelection(c.from, c.to);
        // Only Backspace gets a text ("\b"). Delete sends none, like the real key.
        key(c.key, {}, c.key == Qt::Key_Backspace ? QStringLiteral("\b") : QString());
        EXPECT_EQ(hex(edit.text()), hex(c.expected));
        // In the backwards case (anchor 4, caret 1, over "b日") the caret lands on 1, the lower
        // end, whatever the selection's direction.
        EXPECT_EQ(edit.selStart(), c.caret);
        EXPECT_EQ(edit.selLength(), 0);
    }
}

TEST_F(SjisEditKeys, ShiftArrowsSelectWholeDoubleByteCharacters)
{
    edit.setText(J("日本語") + "\r\nab");
    edit.setSelStart(0);
    // Each Shift+Right from 0 crosses two bytes, so two presses cover bytes 0..4.
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit.selText(), J("日本"));
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit.selText(), J("日"));
    // The anchor stays 0. End moves the caret to 6, the line end before CR LF.
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(edit.selText(), J("日本語"));
    key(Qt::Key_Right, Qt::ShiftModifier); // over the whole CR LF
    EXPECT_EQ(edit.selText(), J("日本語") + "\r\n");
    // Right without Shift on a non-empty selection does not step one character further. The caret
    // goes to 8, the selection's end, and the selection empties.
    key(Qt::Key_Right); // collapses to the selection's end
    EXPECT_EQ(edit.selStart(), 8);
    EXPECT_EQ(edit.selLength(), 0);
    // From 8 the first Shift+Left crosses the whole CR LF to 6, and the second crosses 語 to 4.
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(edit.selText(), J("語") + "\r\n");
    key(Qt::Key_Left); // collapses to the selection's start
    EXPECT_EQ(edit.selStart(), 4);
    // The anchor stays at 4. Ctrl+Shift+End extends the selection to the end of the text, across
    // the second line.
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.selText(), J("語") + "\r\nab");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(edit.selStart(), 0);
    EXPECT_EQ(edit.selLength(), 0);
}

TEST_F(SjisEditKeys, UpDownKeepTheColumnAcrossShortAndDoubleByteLines)
{
    // IPAGothic is monospaced: one full-width character is two half-width cells.
    edit.setText("abcdef\r\nab\r\n" + J("日本語") + "\r\nabcdef");
    // Byte 4 of the first line is column 4, the column that Up and Down then try to keep.
    edit.setSelStart(4); // after "abcd"
    key(Qt::Key_Down);
    // "ab" has only two columns, so the caret goes to its end, but column 4 is still remembered.
    EXPECT_EQ(edit.caretPos(), QPoint(2, 1)) << "short line: its end";
    key(Qt::Key_Down);
    // On the double-byte line, column 4 falls after two full-width characters, at byte 4 of that
    // line.
    EXPECT_EQ(edit.caretPos(), QPoint(4, 2)) << "back to the remembered column, after 本";
    key(Qt::Key_Down);
    EXPECT_EQ(edit.caretPos(), QPoint(4, 3));
    key(Qt::Key_Down);
    // Down on the last line leaves the caret where it is; it does not jump to the line's end.
    EXPECT_EQ(edit.caretPos(), QPoint(4, 3)) << "no line below";
    key(Qt::Key_Up, Qt::ShiftModifier);
    // Shift+Up from (4,3) keeps the anchor there and moves the caret to (4,2). The selection
    // therefore runs from after 本 over 語, the CR LF and "abcd".
    EXPECT_EQ(edit.selText(), J("語") + "\r\nabcd");
    key(Qt::Key_Home);
    EXPECT_EQ(edit.caretPos(), QPoint(0, 2));
    key(Qt::Key_End);
    // Three full-width characters end at x 6.
    EXPECT_EQ(edit.caretPos(), QPoint(6, 2));
}

TEST_F(SjisEditKeys, PageKeysMoveCaretAndViewByAScreen)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    edit.setText(text);
    // A fixed pitch makes the number of rows on a screen depend only on the viewport height, as
    // computed next.
    edit.setLinePitch(20);
    // Only whole rows count. For example, a 190-pixel viewport gives 9 rows, and a page step is
    // rows - 1 = 8 lines, so one line of the old screen stays in view.
    const int rows = edit.viewport()->height() / 20;
    edit.setSelStart(2);
    key(Qt::Key_PageDown);
    // Column 2 is kept across the page. Line rows - 1 becomes both the caret's line and the first
    // visible line.
    EXPECT_EQ(edit.caretPos(), QPoint(2, rows - 1));
    EXPECT_EQ(edit.firstVisibleLine(), rows - 1);
    key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(edit.caretPos(), QPoint(2, 2 * (rows - 1)));
    // The anchor is where the caret stood before Shift+PageDown: column 2 of line rows - 1, with
    // lineIndex giving that line's first byte.
    EXPECT_EQ(edit.selStart(), edit.lineIndex(rows - 1) + 2) << "Shift extends from where the caret was";
    key(Qt::Key_PageUp);
    key(Qt::Key_PageUp);
    EXPECT_EQ(edit.caretPos(), QPoint(2, 0));
    EXPECT_EQ(edit.firstVisibleLine(), 0);
}

TEST_F(SjisEditKeys, CaretAtTheEndOfALongLineScrollsSideways)
{
    // A 400-character first line ends far beyond the viewport's right edge, so End has to scroll
    // sideways.
    edit.setText(std::string(400, 'w') + "\r\nshort");
    key(Qt::Key_End);
    QScrollBar* hs = edit.horizontalScrollBar();
    EXPECT_GT(hs->value(), 0);
    // caretPixelPos is relative to the viewport, so after the scroll it must lie inside 0..width.
    const int x = edit.caretPixelPos().x();
    EXPECT_GE(x, 0);
    EXPECT_LT(x, edit.viewport()->width());
    key(Qt::Key_Home);
    // Home returns the horizontal scroll to 0.
    EXPECT_EQ(hs->value(), 0);
}

TEST_F(SjisEditKeys, CtrlLeftRightMoveByWords)
{
    // words: "abc_1" | " " | "日本" | "ひらがな" | "カタカナ" | "、" ; next line "x"
    const std::string line = "abc_1 " + J("日本ひらがなカタカナ、");
    // "abc_1 " is 6 bytes, 日本 4, ひらがな 8, カタカナ 8 and 、 2, so the line is 28 bytes. Its CR LF ends
    // at 30 and "x" ends the text at 31.
    edit.setText(line + "\r\nx");
    edit.setSelStart(0);
    std::vector<int64_t> stops;
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Right, Qt::ControlModifier);
        stops.push_back(edit.selStart());
    }
    const int64_t end = static_cast<int64_t>(line.size());
    // Ctrl+Right stops at 6 (after the word and its trailing space), then at 10, 18 and 26 where
    // the character class changes. Next come 28 at the line end, 30 at the next line's start and
    // 31 at the end of the text.
    EXPECT_EQ(stops, (std::vector<int64_t>{6, 10, 18, 26, 28, end + 2, end + 3}));
    std::vector<int64_t> back;
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Left, Qt::ControlModifier);
        back.push_back(edit.selStart());
    }
    // Backwards the stops are 30, then 28: the line end is a stop in both directions. Then come
    // 26, 18, 10, 6 and 0, never 5 inside "abc_1 ".
    EXPECT_EQ(back, (std::vector<int64_t>{end + 2, end, 26, 18, 10, 6, 0}));
}

TEST_F(SjisEditKeys, OverwriteModeReplacesOneCharacterButNeverALineEnd)
{
    edit.setText(J("日本") + "\r\nab");
    edit.setSelStart(0);
    EXPECT_TRUE(edit.insertMode());
    // Insert toggles overwrite mode; insertMode starts true.
    key(Qt::Key_Insert);
    EXPECT_FALSE(edit.insertMode());
    // "x" overwrites both bytes of 日, so the text shrinks by one byte.
    type(QStringLiteral("x"));
    EXPECT_EQ(hex(edit.text()), hex("x" + J("本") + "\r\nab")) << "a double-byte character goes whole";
    // The caret is now at 1. The double-byte 語 replaces the double-byte 本.
    type(QStringLiteral("語"));
    EXPECT_EQ(hex(edit.text()), hex("x" + J("語") + "\r\nab"));
    // The caret at 3 stands before CR LF, so "!" is inserted and the line end survives.
    type(QStringLiteral("!"));
    EXPECT_EQ(hex(edit.text()), hex("x" + J("語") + "!\r\nab")) << "at the line end it inserts";
    // The text is now x (0), 語 (1-2), ! (3), CR LF (4-5) and "ab" (6-7), so 6..8 selects "ab".
    edit.setSelection(6, 8);
    type(QStringLiteral("Z"));
    EXPECT_EQ(hex(edit.text()), hex("x" + J("語") + "!\r\nZ")) << "a selection is replaced, nothing more";
    key(Qt::Key_Insert);
    EXPECT_TRUE(edit.insertMode());
    edit.setSelStart(0);
    // Back in insert mode, "y" at 0 pushes the rest right.
    type(QStringLiteral("y"));
    EXPECT_EQ(edit.text().substr(0, 2), "yx");
}

// ---- host handlers ---------------------------------------------------------

TEST_F(SjisEditKeys, HostHandlersSeeKeysInOrderAndMaySwallowOrReplace)
{
    std::vector<std::string> log;
    // Logs the order in which the three handlers see every key, and changes some keys on the way.
    edit.onKeyDown = [&](KeyDownEvent& e) {
        log.push_back("down " + std::to_string(e.key));
        // Setting key to 0 cancels the key. For F no onKeyPress follows; for Insert the mode is
        // not toggled.
        if (e.key == Qt::Key_F)
            e.key = 0; // swallowed: no character follows
        if (e.key == Qt::Key_Insert)
            e.key = 0; // the mode stays
        // A rewritten key is acted on as the new key.
        if (e.key == Qt::Key_Left)
            e.key = Qt::Key_Right;
    };
    // The handler gets the character as its encoded bytes and may change them in place. A
    // replacement is inserted instead, and an empty string inserts nothing.
    edit.onKeyPress = [&](std::string& ch) {
        log.push_back("press " + hex(ch));
        if (ch == "\t")
            ch = "    ";
        if (ch == "q")
            ch.clear();
    };
    edit.onKeyUp = [&](KeyDownEvent& e) { log.push_back("up " + std::to_string(e.key)); };

    type(QStringLiteral("a"));
    // Qt::Key_A is 65 and 'a' is byte 0x61, so one letter yields down, press, up in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"down 65", "press 61", "up 65"}));
    log.clear();
    type(QStringLiteral("日"));
    // log[1] is the press entry. A double-byte character arrives as one press holding both bytes,
    // not two presses.
    EXPECT_EQ(log[1], "press " + hex(J("日"))) << "one character, both bytes";
    // f is swallowed at key-down and q is cleared at press, so neither reaches the text. Tab then
    // becomes four spaces.
    type(QStringLiteral("fq"));
    key(Qt::Key_Tab, {}, QStringLiteral("\t"));
    EXPECT_EQ(hex(edit.text()), hex("a" + J("日") + "    "));

    key(Qt::Key_Insert);
    EXPECT_TRUE(edit.insertMode());
    edit.setSelStart(0);
    // The handler turned Left into Right, so from 0 the caret goes to 1.
    key(Qt::Key_Left); // turned into Right
    EXPECT_EQ(edit.selStart(), 1);

    log.clear();
    key(Qt::Key_Escape, {}, QStringLiteral("\x1b"));
    // Escape passes through all three handlers, with press bytes 1B, and still changes no text.
    EXPECT_EQ(log, (std::vector<std::string>{"down " + std::to_string(Qt::Key_Escape), "press 1B",
                                              "up " + std::to_string(Qt::Key_Escape)}));
    EXPECT_EQ(hex(edit.text()), hex("a" + J("日") + "    ")) << "Esc inserts nothing";
}

TEST_F(SjisEditKeys, CharactersWithCtrlReachTheHostButAreNotTyped)
{
    std::vector<std::string> seen;
    edit.onKeyPress = [&](std::string& ch) { seen.push_back(ch); };
    // Ctrl+Space and Ctrl+2 carry printable text. onKeyPress still receives it, but the view does
    // not insert it.
    key(Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    key(Qt::Key_2, Qt::ControlModifier, QStringLiteral("2"));
    EXPECT_EQ(seen, (std::vector<std::string>{" ", "2"}));
    EXPECT_EQ(edit.text(), "");
    // Ctrl together with Alt is treated as AltGr: "@" is typed and reported. Alt alone is left to
    // menu accelerators and reaches neither the text nor onKeyPress, hence three entries.
    key(Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@")); // AltGr
    key(Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));                         // a menu accelerator
    EXPECT_EQ(edit.text(), "@");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SjisEditKeys, HeldKeyRepeatsPressesAndReleasesOnce)
{
    int downs = 0, ups = 0;
    edit.onKeyDown = [&](KeyDownEvent&) { ++downs; };
    edit.onKeyUp = [&](KeyDownEvent&) { ++ups; };
    for (int i = 0; i < 3; ++i) {
        // The last argument is the autorepeat flag: the first press is real and the two after it
        // are repeats.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, {}, QStringLiteral("x"), i > 0);
        QApplication::sendEvent(&edit, &press);
        // Each repeat is preceded by an autorepeat release.
        if (i < 2) { // the window system sends release+press pairs while held
            QKeyEvent rel(QEvent::KeyRelease, Qt::Key_X, {}, QStringLiteral("x"), true);
            QApplication::sendEvent(&edit, &rel);
        }
    }
    // The only release without the autorepeat flag; only this one should reach onKeyUp.
    QKeyEvent rel(QEvent::KeyRelease, Qt::Key_X, {}, QStringLiteral("x"), false);
    QApplication::sendEvent(&edit, &rel);
    EXPECT_EQ(edit.text(), "xxx");
    // Every press, repeat or not, reaches onKeyDown and types an x. The two autorepeat releases
    // are not reported, so ups is 1.
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(ups, 1);
}

TEST_F(SjisEditKeys, ReadOnlyFiresHandlersButEditsNothing)
{
    edit.setText(J("日本"));
    edit.setReadOnly(true);
    int presses = 0;
    edit.onKeyPress = [&](std::string&) { ++presses; };
    edit.setSelStart(2);
    type(QStringLiteral("x"));
    key(Qt::Key_Backspace, {}, QStringLiteral("\b"));
    key(Qt::Key_Delete);
    key(Qt::Key_Return, {}, QStringLiteral("\r"));
    QGuiApplication::clipboard()->setText(QStringLiteral("p"));
    key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    edit.paste();
    edit.selectAll();
    edit.cut();
    edit.clearSelection();
    EXPECT_EQ(edit.text(), J("日本"));
    // Four of the keys carry text (x, \b, \r and \x16), so onKeyPress fires four times; Delete
    // carries none. The paste, cut and clearSelection calls above edit nothing either.
    EXPECT_EQ(presses, 4);
    EXPECT_FALSE(edit.isModified());
    // ImEnabled is false, so input methods do not compose into a read-only view.
    EXPECT_FALSE(static_cast<QWidget&>(edit).inputMethodQuery(Qt::ImEnabled).toBool());
    key(Qt::Key_Right);
    EXPECT_EQ(edit.selLength(), 0) << "moving still works";
    edit.selectAll();
    // setSelText is a program's call, not a user edit, and read-only does not block it.
    edit.setSelText("ok"); // a program may still replace text
    EXPECT_EQ(edit.text(), "ok");
}

TEST_F(SjisEditKeys, PlainKeysWinOverShortcutsButCtrlKeysDoNot)
{
    // Accepting a ShortcutOverride keeps the key from firing an application shortcut. The event is
    // ignored first, so isAccepted reports only the view's own answer.
    auto overridden = [&](int k, Qt::KeyboardModifiers mods, const QString& text) {
        QKeyEvent ev(QEvent::ShortcutOverride, k, mods, text);
        ev.ignore();
        QApplication::sendEvent(&edit, &ev);
        return ev.isAccepted();
    };
    // Typing keys, Delete and Shift+Left are claimed by the editor. Ctrl+V, Ctrl+Left, F3 and
    // Shift+Insert are left to shortcuts, yet the clipboard tests show they still act when no
    // shortcut takes them.
    EXPECT_TRUE(overridden(Qt::Key_A, {}, QStringLiteral("a")));
    EXPECT_TRUE(overridden(Qt::Key_Delete, {}, {}));
    EXPECT_TRUE(overridden(Qt::Key_Left, Qt::ShiftModifier, {}));
    EXPECT_FALSE(overridden(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")));
    EXPECT_FALSE(overridden(Qt::Key_Left, Qt::ControlModifier, {}));
    EXPECT_FALSE(overridden(Qt::Key_F3, {}, {}));
    EXPECT_FALSE(overridden(Qt::Key_Insert, Qt::ShiftModifier, {}));
}

// ---- clipboard -------------------------------------------------------------

TEST_F(SjisEditKeys, CopyCutAndPasteConvertAtTheBoundary)
{
    QClipboard* cb = QGuiApplication::clipboard();
    edit.setText("x" + J("日本") + "\r\ny");
    // Bytes 1..8 are 日 (1-2), 本 (3-4), CR LF (5-6) and y (7).
    edit.setSelection(1, 8);
    edit.copy();
    // copy converts the selected bytes to Unicode for the clipboard and keeps CR LF as it is.
    EXPECT_EQ(cb->text(), QStringLiteral("日本\r\ny")) << "line ends stay as in the text";
    edit.cut();
    EXPECT_EQ(edit.text(), "x");

    // The clipboard holds an LF, a CR LF and a lone CR. On paste each of them becomes CR LF.
    cb->setText(QStringLiteral("語\nで\r\nす\r"));
    edit.paste();
    EXPECT_EQ(hex(edit.text()), hex("x" + J("語") + "\r\n" + J("で") + "\r\n" + J("す") + "\r\n"));
    // The caret ends after the pasted text, here at the end of the text.
    EXPECT_EQ(edit.selStart(), edit.textLength());

    int changes = 0;
    QObject::connect(&edit, &EditorView::changed, [&] { ++changes; });
    // Qt's setMimeData takes ownership of md. It holds only binary data and no text, so paste must
    // do nothing and emit no changed signal.
    auto* md = new QMimeData;
    md->setData(QStringLiteral("application/octet-stream"), "bin");
    cb->setMimeData(md);
    edit.paste();
    EXPECT_EQ(changes, 0) << "no text on the clipboard: nothing happens";
}

TEST_F(SjisEditKeys, ClipboardKeys)
{
    QClipboard* cb = QGuiApplication::clipboard();
    edit.setText("abc");
    // Ctrl+A selects all. The control characters these keys carry are never typed.
    key(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_EQ(edit.selText(), "abc");
    key(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(cb->text(), QStringLiteral("abc"));
    EXPECT_EQ(edit.text(), "abc") << "control characters are not typed";
    edit.setSelection(0, 1);
    key(Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    EXPECT_EQ(edit.text(), "bc");
    EXPECT_EQ(cb->text(), QStringLiteral("a"));
    key(Qt::Key_End);
    key(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(edit.text(), "bca");
    edit.setSelection(0, 1);
    // Ctrl+Insert copies like Ctrl+C; Shift+Delete cuts and Shift+Insert pastes.
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), QStringLiteral("b"));
    key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "ca");
    // Shift+Delete cut "b" from "bca" and put it on the clipboard.
    EXPECT_EQ(cb->text(), QStringLiteral("b"));
    key(Qt::Key_Insert, Qt::ShiftModifier);
    // Pasting "b" at 0, where the cut left the caret, restores "bca".
    EXPECT_EQ(edit.text(), "bca");
    EXPECT_TRUE(edit.insertMode()) << "Shift+Insert pastes, it does not toggle";
}

// ---- what the document is told, as a journal sees it -------------------------

// The view's edits as its document's observers hear them: kind, position,
// the bytes taken out and the bytes put in.
class Recorder : public EditorView, DocumentObserver {
public:
    // Registers with its own document, so every edit made through the view, by key or by call, is
    // recorded.
    Recorder() { document().addObserver(this); }
    // Unregisters in the destructor body, while the view's document still exists.
    ~Recorder() override { document().removeObserver(this); }

    // One reported edit: its origin, its byte position, and the removed and inserted bytes stored
    // as strings rather than lengths.
    struct Edit {
        EditKind kind;
        int64_t position;
        std::string removed;
        std::string inserted;
    };
    std::vector<Edit> edits;

private:
    void documentEdited(const DocumentChange& c) override
    {
        // The change carries only lengths. The removed bytes are cut from the snapshot taken
        // before the edit, and the inserted bytes from the text now.
        const std::string now = document().buffer().text();
        edits.push_back({c.kind, c.position, before_.substr(c.position, c.removed), now.substr(c.position, c.inserted)});
        // The snapshot must move on after every edit, or the next edit's removed bytes would be
        // read from stale text.
        before_ = now;
    }
    // A reset reports no bytes, so only the snapshot is retaken. The counts in the tests leave
    // setText out of edits, yet edits[0].removed is "a", so setText must arrive here.
    void documentReset() override { before_ = document().buffer().text(); }

    std::string before_;
};

class SjisEditOrigins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shown and focused, so key and input-method events sent to it are handled as a user's.
        edit.resize(400, 200);
        edit.show();
        edit.setFocus();
    }
    Recorder edit;
};

TEST_F(SjisEditOrigins, EveryEditReportsWhereItCameFrom)
{
    edit.setText("abc");
    edit.setSelection(0, 1);
    // Replaces the "a" at 0 with "X": a program edit, recorded as Program.
    edit.setSelText("X");
    sendKey(&edit, Qt::Key_Y, {}, QStringLiteral("y"));
    // Return inserts the two bytes CR LF as one Enter edit.
    sendKey(&edit, Qt::Key_Return, {}, QStringLiteral("\r"));
    QGuiApplication::clipboard()->setText(QStringLiteral("P"));
    // paste() and the Ctrl+V after it are both recorded as Paste, giving "Xy\r\nPPbc".
    edit.paste();
    sendKey(&edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    ASSERT_EQ(edit.edits.size(), 5u);
    EXPECT_EQ(edit.edits[0].kind, EditKind::Program);
    EXPECT_EQ(edit.edits[0].removed, "a");
    EXPECT_EQ(edit.edits[1].kind, EditKind::Typing);
    EXPECT_EQ(edit.edits[2].kind, EditKind::Enter);
    EXPECT_EQ(edit.edits[2].inserted, "\r\n");
    EXPECT_EQ(edit.edits[3].kind, EditKind::Paste);
    EXPECT_EQ(edit.edits[4].kind, EditKind::Paste);
    EXPECT_EQ(edit.text(), "Xy\r\nPPbc");

    // The caret is after the second P, at 5. Backspace removes that P, and Delete then removes the
    // b that follows.
    sendKey(&edit, Qt::Key_Backspace, {}, QStringLiteral("\b"));
    sendKey(&edit, Qt::Key_Delete);
    edit.setSelection(0, 1);
    edit.cut();
    edit.selectAll();
    // selectAll then clearSelection deletes "y\r\nPc" as one DeleteSelection edit.
    edit.clearSelection();
    ASSERT_EQ(edit.edits.size(), 9u);
    EXPECT_EQ(edit.edits[5].kind, EditKind::BackDelete);
    EXPECT_EQ(edit.edits[5].removed, "P");
    EXPECT_EQ(edit.edits[6].kind, EditKind::Delete);
    EXPECT_EQ(edit.edits[6].removed, "b");
    EXPECT_EQ(edit.edits[7].kind, EditKind::Cut);
    EXPECT_EQ(edit.edits[7].removed, "X");
    EXPECT_EQ(edit.edits[8].kind, EditKind::DeleteSelection);
    EXPECT_EQ(edit.text(), "");
}

TEST_F(SjisEditOrigins, OverwriteAndKeyDeletionsTakeWholeCharactersAndLineEnds)
{
    // 日 is bytes 0-1, a is 2 and CR LF is 3-4.
    edit.setText(J("日") + "a\r\n");
    edit.setSelStart(0);
    sendKey(&edit, Qt::Key_Insert);
    // In overwrite mode z replaces all of 日: one Overtype edit removing both bytes.
    sendKey(&edit, Qt::Key_Z, {}, QStringLiteral("z"));
    ASSERT_EQ(edit.edits.size(), 1u);
    EXPECT_EQ(edit.edits[0].kind, EditKind::Overtype);
    EXPECT_EQ(edit.edits[0].removed, J("日")) << "the overwritten character";
    EXPECT_EQ(edit.text(), "za\r\n");

    // The caret goes from 1 to 2, before the CR LF, where typing inserts instead of overwriting.
    sendKey(&edit, Qt::Key_End); // before the CR LF
    sendKey(&edit, Qt::Key_Z, {}, QStringLiteral("z"));
    ASSERT_EQ(edit.edits.size(), 2u);
    EXPECT_EQ(edit.edits[1].kind, EditKind::Typing) << "a line end is never overwritten";
    EXPECT_EQ(edit.text(), "zaz\r\n");
    // The caret at 3 is before CR LF, and Delete removes the pair in one edit.
    sendKey(&edit, Qt::Key_Delete);
    ASSERT_EQ(edit.edits.size(), 3u);
    EXPECT_EQ(edit.edits[2].position, 3);
    EXPECT_EQ(edit.edits[2].removed, "\r\n");
    // Backspace at 3 removes the z at 2.
    sendKey(&edit, Qt::Key_Backspace, {}, QStringLiteral("\b"));
    ASSERT_EQ(edit.edits.size(), 4u);
    EXPECT_EQ(edit.edits[3].position, 2);
    EXPECT_EQ(edit.edits[3].removed, "z");
}

// ---- input methods ---------------------------------------------------------

std::unique_ptr<QInputMethodEvent> preeditEvent(const QString& text, int cursor,
                                                const std::vector<std::pair<int, int>>& targets = {})
{
    QList<QInputMethodEvent::Attribute> attrs;
    // The Cursor attribute puts the composition caret at `cursor` inside the preedit; length 1
    // makes it visible.
    attrs.append({QInputMethodEvent::Cursor, cursor, 1, QVariant()});
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    // The whole preedit is underlined. Each target range below also gets a dark blue background,
    // marking the clause being converted.
    attrs.append({QInputMethodEvent::TextFormat, 0, static_cast<int>(text.size()), underline});
    for (auto [start, len] : targets) {
        QTextCharFormat target;
        target.setBackground(Qt::darkBlue);
        attrs.append({QInputMethodEvent::TextFormat, start, len, target});
    }
    return std::make_unique<QInputMethodEvent>(text, attrs);
}

std::unique_ptr<QInputMethodEvent> commitEvent(const QString& commit, const QString& preedit = {})
{
    // No attributes. The preedit holds the text still being composed after this commit, and it is
    // empty when the composition ends.
    auto ev = std::make_unique<QInputMethodEvent>(preedit, QList<QInputMethodEvent::Attribute>{});
    ev->setCommitString(commit);
    return ev;
}

void send(QWidget& w, const std::unique_ptr<QInputMethodEvent>& ev)
{
    // sendEvent delivers synchronously, so the effects are visible as soon as it returns.
    QApplication::sendEvent(&w, ev.get());
}

TEST_F(SjisEditOrigins, CompositionOverASelectionCommitsAtItsStart)
{
    edit.setText("abc def");
    // 4..7 selects "def".
    edit.setSelection(4, 7);
    int changes = 0;
    QObject::connect(&edit, &EditorView::changed, [&] { ++changes; });

    auto pre = preeditEvent(QStringLiteral("にほん"), 3);
    // Starting a composition removes the selection at once, as its own DeleteSelection edit. The
    // preedit itself stays out of the document text.
    send(edit, pre);
    EXPECT_TRUE(edit.isComposing());
    EXPECT_EQ(edit.preeditText(), QStringLiteral("にほん"));
    EXPECT_EQ(edit.text(), "abc ") << "the selection went when the composition started";
    ASSERT_EQ(edit.edits.size(), 1u);
    EXPECT_EQ(edit.edits[0].kind, EditKind::DeleteSelection);
    EXPECT_EQ(edit.edits[0].removed, "def");
    // Forces a paint while the preedit is shown inline.
    edit.grab(); // draws the preedit inline

    // A conversion step of the same composition, now with its whole text as the target clause.
    auto conv = preeditEvent(QStringLiteral("日本"), 2, {{0, 2}});
    send(edit, conv);
    auto done = commitEvent(QStringLiteral("日本"));
    // A commit with empty preedit ends the composition. It inserts at 4, where the selection
    // began, and 4 + two 2-byte characters puts the caret at 8.
    send(edit, done);
    EXPECT_FALSE(edit.isComposing());
    EXPECT_EQ(edit.text(), "abc " + J("日本"));
    EXPECT_EQ(edit.selStart(), 8);
    ASSERT_EQ(edit.edits.size(), 2u);
    EXPECT_EQ(edit.edits[1].kind, EditKind::InputMethod);
    EXPECT_EQ(edit.edits[1].position, 4);
    EXPECT_EQ(edit.edits[1].inserted, J("日本"));
    // -1: no composition is open.
    EXPECT_EQ(edit.compositionPosition(), -1);
    EXPECT_TRUE(edit.isModified());
    EXPECT_EQ(changes, 2) << "deleting the selection, then the commit";
}

TEST_F(SjisEditOrigins, CompositionAfterEndOnAPartRowIsDrawnBesideTheCaret)
{
    // A very long line is shown in rows of parts; End leaves the caret at
    // the end of the first part's row, and the composition shows there.
    std::string line;
    // More than three parts' worth of bytes on one line, so the line is shown in several part
    // rows.
    while (line.size() < 3 * yb::kPartMaxBytes)
        line += "words and more words ";
    edit.setText(line);
    ImeColors colors = edit.imeColors();
    // Composing text gets a background in one exact color, so the screenshot's pixels of it can be
    // counted.
    colors.input = {Qt::black, QColor(0, 200, 0), false};
    edit.setImeColors(colors);
    edit.setSelStart(5);
    // From 5, End goes to the end of the first part's row.
    sendKey(&edit, Qt::Key_End);
    const QPoint caret = edit.caretPixelPos();
    auto pre = preeditEvent(QStringLiteral("日本語"), 3);
    send(edit, pre);
    const QImage shot = edit.viewport()->grab().toImage();
    int green = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            green += shot.pixelColor(x, y) == QColor(0, 200, 0);
    // More than 50 pixels of exactly that green mean the preedit was drawn inside the viewport.
    EXPECT_GT(green, 50) << "the composition is in view";
    EXPECT_EQ(edit.caretPixelPos().y(), caret.y()) << "on the caret's row";
}

TEST_F(SjisEditOrigins, CommitsInPiecesFollowEachOtherAndDirectCommitsStartAndEnd)
{
    edit.setText("[]");
    // The caret is between the brackets, at 1.
    edit.setSelStart(1);
    auto pre = preeditEvent(QStringLiteral("にほんご"), 4);
    send(edit, pre);
    // Commits 日本 while ご stays in the preedit, so the composition goes on.
    auto part = commitEvent(QStringLiteral("日本"), QStringLiteral("ご"));
    send(edit, part);
    EXPECT_TRUE(edit.isComposing());
    auto rest = commitEvent(QStringLiteral("語"));
    send(edit, rest);
    EXPECT_EQ(edit.text(), "[" + J("日本語") + "]");
    ASSERT_EQ(edit.edits.size(), 2u) << "an empty selection removes nothing";
    EXPECT_EQ(edit.edits[0].position, 1);
    // The first piece went in at 1; the second follows it at 1 + 4 = 5.
    EXPECT_EQ(edit.edits[1].position, 5);
    EXPECT_FALSE(edit.isComposing());

    edit.edits.clear();
    // A commit with no preedit and no open composition.
    auto direct = commitEvent(QStringLiteral("!"));
    send(edit, direct);
    ASSERT_EQ(edit.edits.size(), 1u);
    EXPECT_EQ(edit.edits[0].kind, EditKind::InputMethod);
    EXPECT_FALSE(edit.isComposing()) << "a commit without preedit starts and ends at once";
    EXPECT_EQ(edit.text(), "[" + J("日本語") + "!]");

    edit.edits.clear();
    auto cancelStart = preeditEvent(QStringLiteral("x"), 1);
    send(edit, cancelStart);
    EXPECT_TRUE(edit.isComposing());
    // An empty commit with an empty preedit cancels. The "x" preedit never reached the text, so no
    // edit is reported.
    auto cancel = commitEvent(QString());
    send(edit, cancel);
    EXPECT_FALSE(edit.isComposing());
    EXPECT_TRUE(edit.edits.empty());
    EXPECT_EQ(edit.text(), "[" + J("日本語") + "!]") << "a cancelled composition leaves nothing";
}

// ---- mouse -----------------------------------------------------------------

TEST_F(SjisEditKeys, ClickShiftClickDragAndDoubleClick)
{
    edit.setText("first line\r\n" + J("漢字かなカナ") + "abc\r\nlast");
    edit.setLinePitch(24);
    // Gives the point for a byte offset from the caret's pixel position: half a pixel right and 12
    // down, the middle of a 24-pixel row. It moves the caret as a side effect.
    auto pointAt = [&](int64_t pos) {
        edit.setSelStart(pos);
        const QPoint p = edit.caretPixelPos();
        return QPointF(p.x() + 0.5, p.y() + 12);
    };
    // "first line" plus CR LF is 12 bytes, so 漢字 is 12..16, かな 16..20, カナ 20..24 and abc 24..27.
    const QPointF p3 = pointAt(3);
    const QPointF p16 = pointAt(16); // after 漢字
    // pointAt moved the caret, so it is put back before the clicks.
    edit.setSelStart(0);

    std::vector<int64_t> caretAtMouseDown;
    edit.onMouseDown = [&](Qt::MouseButton, QPoint) { caretAtMouseDown.push_back(edit.selStart()); };
    yb::test::click(edit.viewport(), p3);
    EXPECT_EQ(edit.selStart(), 3);
    EXPECT_EQ(caretAtMouseDown, (std::vector<int64_t>{3})) << "the caret moved before the handler";
    // Shift-click extends from 3 to 16, a length of 13 bytes.
    yb::test::click(edit.viewport(), p16, Qt::ShiftModifier);
    EXPECT_EQ(edit.selStart(), 3);
    EXPECT_EQ(edit.selLength(), 13);

    // Press at 16 and drag to 3: the anchor stays where the drag began and the caret follows the
    // mouse.
    yb::test::sendMouse(edit.viewport(), QEvent::MouseButtonPress, p16);
    yb::test::sendMouse(edit.viewport(), QEvent::MouseMove, p3);
    yb::test::sendMouse(edit.viewport(), QEvent::MouseButtonRelease, p3);
    EXPECT_EQ(edit.anchorPosition(), 16);
    EXPECT_EQ(edit.caretPosition(), 3);

    // Double-click on a character selects the run of its class.
    const QPointF onKa = pointAt(16) + QPointF(3, 0);
    // 3 pixels right of offset 16 is inside か, so the hiragana run かな is selected, not the 漢字 to
    // its left.
    yb::test::sendMouse(edit.viewport(), QEvent::MouseButtonDblClick, onKa);
    EXPECT_EQ(edit.selText(), J("かな"));
    const QPointF onKan = pointAt(12) + QPointF(3, 0);
    yb::test::sendMouse(edit.viewport(), QEvent::MouseButtonDblClick, onKan);
    EXPECT_EQ(edit.selText(), J("漢字"));
    const QPointF onB = pointAt(25) + QPointF(2, 0);
    // 2 pixels into b selects the ASCII run abc.
    yb::test::sendMouse(edit.viewport(), QEvent::MouseButtonDblClick, onB);
    EXPECT_EQ(edit.selText(), "abc");

    // Below the last line: the end of the text.
    yb::test::click(edit.viewport(), QPointF(300, edit.viewport()->height() - 2));
    EXPECT_EQ(edit.selStart(), edit.textLength());
}

TEST_F(SjisEditKeys, ClickPastAWrappedRowsEndPutsTheCaretAtItsEnd)
{
    edit.setLinePitch(24);
    edit.setWordWrap(true);
    for (const std::string& unit : {J("日"), std::string("a")}) {
        SCOPED_TRACE(unit);
        std::string text;
        // The comma operator sets the text before each test of the condition. Units are added
        // until the end of the text reaches the third row (y ≥ 48 with 24-pixel rows), so the
        // first row is surely full.
        while (edit.setText(text), edit.lineIndex(0) == 0 && edit.pixelPosOf(int64_t(text.size())).y() < 48)
            text += unit;
        edit.setSelStart(0);
        // End from 0 stops at the end of the first row, not of the whole line.
        sendKey(&edit, Qt::Key_End);
        const int64_t rowEnd = edit.selStart();
        const QPoint end = edit.caretPixelPos();
        // A wrapped row's end has the same offset as the next row's start; the caret must still be
        // drawn on the first row.
        ASSERT_EQ(end.y(), 0) << "End stays on the first row";
        for (const int dx : {0, 1, 20}) {
            // Clicks at the row's end and 1 and 20 pixels past it, capped inside the viewport, in
            // the middle of the first row.
            yb::test::click(edit.viewport(), QPointF(std::min(end.x() + dx, edit.viewport()->width() - 1), 12));
            EXPECT_EQ(edit.selStart(), rowEnd) << dx;
            EXPECT_EQ(edit.caretPixelPos(), end) << "on the first row's end side";
        }
        // Down from there and back up keeps to the rows' ends.
        sendKey(&edit, Qt::Key_Down);
        // Down then Up must come back to the same offset on the first row's end.
        sendKey(&edit, Qt::Key_Up);
        EXPECT_EQ(edit.selStart(), rowEnd);
    }
}

} // namespace

namespace {

// ---- a selection set by a program inside a character -----------------------

// What the user does with a selection a program left inside a double-byte
// character or between CR and LF acts on whole characters: first both ends
// go to the start of their character (or to the CR).
TEST_F(SjisEditKeys, UserEditsOnAProgramSelectionInsideACharacterTakeWholeCharacters)
{
    // In hyou + ji, 表 is bytes 0-1 and 示 is bytes 2-3.
    const std::string hyou = J("表"); // 95 5C: its trail byte is a backslash
    const std::string ji = J("示");   // 8E A6
    struct Case {
        const char* name;
        std::string text;
        int64_t anchor;
        int64_t caret;
        std::function<void(EditorView&)> act;
        std::string expected;
        QString clipboardAfter; // empty: not checked
    };
    auto pasteX = [](EditorView& e) { e.paste(); };
    auto keyPress = [](int k, Qt::KeyboardModifiers m, QString t = {}) {
        return [=](EditorView& e) { sendKey(&e, k, m, t); };
    };
    // Both ends move to their character's start first. paste() at 1 pastes at 0, before 表. Ctrl+V
    // at 3, 示's trail byte, pastes at 2. Shift+Insert at 2, between CR and LF, pastes at 1. cut()
    // over 0..4 in a表示 ends on 示's trail byte, moves to 3, and cuts "a表". clearSelection from 2 in
    // "a\r\nb" starts at the CR and leaves "a".
    const std::vector<Case> cases = {
        {"paste() at a trail byte", hyou + ji, 1, 1, pasteX, "x" + hyou + ji, {}},
        {"paste() over a selection from a trail byte", hyou + ji + "a", 1, 3, pasteX, "x" + ji + "a", {}},
        {"Ctrl+V at a trail byte", hyou + ji, 3, 3, keyPress(Qt::Key_V, Qt::ControlModifier, "\x16"),
         hyou + "x" + ji, {}},
        {"Shift+Insert between CR and LF", "a\r\nb", 2, 2, keyPress(Qt::Key_Insert, Qt::ShiftModifier),
         "ax\r\nb", {}},
        {"cut() from a trail byte", hyou + ji + "a", 1, 3, [](EditorView& e) { e.cut(); }, ji + "a",
         QStringLiteral("表")},
        {"cut() ending on a trail byte", "a" + hyou + ji, 0, 4, [](EditorView& e) { e.cut(); }, ji,
         QStringLiteral("a表")},
        {"Ctrl+X backwards from a trail byte", hyou + ji, 3, 0,
         keyPress(Qt::Key_X, Qt::ControlModifier, "\x18"), ji, QStringLiteral("表")},
        {"clearSelection() from between CR and LF", "a\r\nb", 2, 4, [](EditorView& e) { e.clearSelection(); },
         "a", {}},
        {"clearSelection() from a trail byte", hyou + ji, 1, 2, [](EditorView& e) { e.clearSelection(); }, ji,
         {}},
        {"Shift+Delete from a trail byte", hyou + ji, 1, 2, keyPress(Qt::Key_Delete, Qt::ShiftModifier), ji,
         QStringLiteral("表")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh "x" on the clipboard for each case, since the cut cases overwrite it.
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        edit.setText(c.text);
        edit.setSelection(c.anchor, c.caret);
        // ASSERT ends the test if setSelection had already moved an end, because the case would
        // then test nothing.
        ASSERT_EQ(edit.anchorPosition(), c.anchor) << "a program's selection is kept as given";
        ASSERT_EQ(edit.caretPosition(), c.caret);
        c.act(edit);
        EXPECT_EQ(hex(edit.text()), hex(c.expected));
        if (!c.clipboardAfter.isEmpty()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter);
        }
    }
}

// The host's key-down handler sees the selection the key will act on.
TEST_F(SjisEditKeys, KeyDownHandlerSeesTheSelectionTheKeyActsOn)
{
    // 表 is bytes 0-1, 示 2-3, CR 4, LF 5 and b 6.
    const std::string text = J("表示") + "\r\nb";
    int64_t seenStart = -1;
    int64_t seenLength = -1;
    edit.onKeyDown = [&](KeyDownEvent&) {
        // Read at key-down time, before the key does anything.
        seenStart = edit.selStart();
        seenLength = edit.selLength();
    };
    struct Case {
        int64_t anchor, caret;
        int key;
        Qt::KeyboardModifiers mods;
        int64_t start, length;
    };
    // Ctrl+X over 1..3 moves both ends, to 0 and 2, giving length 2. Delete over 3..5 becomes
    // 2..4. Backspace at 5, between CR and LF, sees 4 with an empty selection.
    for (const Case& c : {Case{1, 3, Qt::Key_X, Qt::ControlModifier, 0, 2},
                          Case{3, 5, Qt::Key_Delete, {}, 2, 2},   // from a trail byte to between CR and LF
                          Case{5, 5, Qt::Key_Backspace, {}, 4, 0}}) {
        edit.setText(text);
        edit.setSelection(c.anchor, c.caret);
        sendKey(&edit, c.key, c.mods);
        EXPECT_EQ(seenStart, c.start) << "key " << c.key;
        EXPECT_EQ(seenLength, c.length) << "key " << c.key;
    }
}

// ---- where the caret stands after an edit ------------------------------------

// An edit by the user may join what was left and right of it into one
// character or into a CR LF; the caret then stands at its start.
TEST_F(SjisEditKeys, CaretNeverStaysInsideACharacterAnEditJoined)
{
    struct Case {
        const char* name;
        std::string text;
        int64_t caret;
        std::function<void(EditorView&)> act;
        std::string expected;
        int64_t caretAfter;
    };
    // Builds an action that sends one key without modifiers, with optional text.
    auto press = [](int k, QString t = {}) { return [=](EditorView& e) { sendKey(&e, k, {}, t); }; };
    // Removing X from "a\rX\nb" joins CR and LF at 1..3, and the caret goes to 1, the CR, not 2.
    // Removing CR LF from 95 CR LF 5C brings 95 next to 5C, one character (表 in the comment
    // above), so the caret is 0. In "ab\r\ncd" nothing joins and the caret stays at 2.
    const std::vector<Case> cases = {
        {"Delete joins CR and LF", "a\rX\nb", 2, press(Qt::Key_Delete), "a\r\nb", 1},
        {"Backspace joins CR and LF", "a\rX\nb", 3, press(Qt::Key_Backspace, "\b"), "a\r\nb", 1},
        {"Delete joins a lead and a trail byte", "\x95\r\n\x5C" "B", 1, press(Qt::Key_Delete), "\x95\x5C" "B", 0},
        {"Backspace joins a lead and a trail byte", "\x95\r\n\x5C" "B", 3, press(Qt::Key_Backspace, "\b"),
         "\x95\x5C" "B", 0},
        {"cut() joins", "\x95\r\n\x5C", 1,
         [](EditorView& e) { e.setSelection(1, 3); e.cut(); }, "\x95\x5C", 0},
        {"nothing joined", "ab\r\ncd", 2, press(Qt::Key_Delete), "abcd", 2},
        {"typing a byte the host made a lone lead byte", "xA", 1,
         [](EditorView& e) {
             // The host turns q into the single byte 95, typed at 1 before A. The expected caret
             // is 1, not 2: the byte just typed starts the character the edit formed.
             e.onKeyPress = [](std::string& ch) { ch = "\x95"; };
             sendKey(&e, Qt::Key_Q, {}, QStringLiteral("q"));
             // Cleared so later cases type normally.
             e.onKeyPress = nullptr;
         },
         "x\x95" "A", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.setText(c.text);
        edit.setSelStart(c.caret);
        c.act(edit);
        EXPECT_EQ(hex(edit.text()), hex(c.expected));
        EXPECT_EQ(edit.caretPosition(), c.caretAfter);
        // The anchor matches the caret, so the selection is empty.
        EXPECT_EQ(edit.anchorPosition(), c.caretAfter);
    }

    // A program's replacement leaves the caret exactly behind the new text,
    // even inside a character it joined.
    edit.setText("\x95\r\n\x5C" "B");
    // The program deletes the CR LF between 95 and 5C. The caret stays at 1, inside the joined
    // pair, unlike after the user edits above.
    edit.setSelection(1, 3);
    edit.setSelText({});
    EXPECT_EQ(hex(edit.text()), hex("\x95\x5C" "B"));
    EXPECT_EQ(edit.selStart(), 1);
}

} // namespace
