// The editing component as a screen reader reads it through Qt's
// accessibility interfaces: the text in characters (Japanese, line ends,
// bytes that do not decode), caret and selection offsets both ways, lines
// and words around an offset, edits made through the interface, and the
// events: replaying every text event on a copy of the text a reader kept
// must give the text the view has now, whatever edits, undos and grouped
// commands came in between.
#include "editor/editor_view.h"

#include "editor/edit_session.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <random>
#include <string>
#include <vector>

namespace yb {
namespace {

using yb::testing::J;
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Typed as a keyboard with an input method's layout types: key code 0 and
// the character as the key's text.
void type(QWidget* w, const QString& s)
{
    for (const QChar c : s) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The events the view sends, as a reader hears them.
struct Heard {
    QAccessible::Event type;
    int position;
    QString removed;
    QString inserted;
};
std::vector<Heard>* g_heard = nullptr;

void hear(QAccessibleEvent* e)
{
    if (!g_heard)
        return;
    switch (e->type()) {
    case QAccessible::TextInserted: {
        auto* t = static_cast<QAccessibleTextInsertEvent*>(e);
        g_heard->push_back({e->type(), t->changePosition(), {}, t->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        auto* t = static_cast<QAccessibleTextRemoveEvent*>(e);
        g_heard->push_back({e->type(), t->changePosition(), t->textRemoved(), {}});
        break;
    }
    case QAccessible::TextUpdated: {
        auto* t = static_cast<QAccessibleTextUpdateEvent*>(e);
        g_heard->push_back({e->type(), t->changePosition(), t->textRemoved(), t->textInserted()});
        break;
    }
    case QAccessible::TextCaretMoved:
        g_heard->push_back({e->type(), static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition(), {}, {}});
        break;
    case QAccessible::TextSelectionChanged:
        g_heard->push_back({e->type(), 0, {}, {}});
        break;
    default:
        break;
    }
}

class SjisEditAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_heard = &heard;
        previousHandler = QAccessible::installUpdateHandler(hear);
        QAccessible::setActive(true);
        ed.resize(500, 300);
        ed.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
        ed.setFocus();
        iface = QAccessible::queryAccessibleInterface(&ed);
        ASSERT_NE(iface, nullptr);
        text = iface->textInterface();
        ASSERT_NE(text, nullptr);
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(previousHandler);
        g_heard = nullptr;
    }

    QString all() const { return text->text(0, text->characterCount()); }

    // The reader's copy of the text, brought up to date by what it heard.
    void replay(QString& copy)
    {
        for (const Heard& h : heard) {
            if (h.type != QAccessible::TextInserted && h.type != QAccessible::TextRemoved
                && h.type != QAccessible::TextUpdated)
                continue;
            ASSERT_LE(h.position + h.removed.size(), copy.size());
            const QString gone = copy.mid(h.position, h.removed.size());
            // A removed text is told as it was, or as spaces of its length.
            if (h.removed != QString(h.removed.size(), u' ')) {
                EXPECT_EQ(h.removed, gone);
            }
            copy.replace(h.position, h.removed.size(), h.inserted);
        }
        heard.clear();
    }

    std::vector<Heard> heard;
    QAccessible::UpdateHandler previousHandler = nullptr;
    EditorView ed;
    QAccessibleInterface* iface = nullptr;
    QAccessibleTextInterface* text = nullptr;
};

TEST_F(SjisEditAccessibilityTest, ReadsTheTextInCharactersWithLineEndsAndUndecodableBytes)
{
    // 日本 CR LF, "A", an unassigned pair, "B", a lone CR, a NUL, a lone lead byte.
    ed.setText(J("日本") + "\r\nA\x85\x40" "B\rx" + std::string(1, '\0') + "\x81");
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().editable);
    EXPECT_TRUE(iface->state().multiLine);
    EXPECT_EQ(text->characterCount(), 10);
    EXPECT_EQ(all(), U("日本\nA\uFFFDB\nx\uFFFD\uFFFD"));
    EXPECT_EQ(text->text(1, 5), U("本\nA\uFFFD"));
    EXPECT_EQ(text->text(3, -1), U("A\uFFFDB\nx\uFFFD\uFFFD"));
}

TEST_F(SjisEditAccessibilityTest, CaretAndSelectionOffsetsMapBothWays)
{
    ed.setText(J("あい") + "\r\n" + J("うえお"));
    struct Case {
        int64_t byte;
        int offset;
    };
    // Bytes 0 2 4 (the CR) 6 8 10 12 are caret stops; 4 and 5 (CR, LF) read as the one line end.
    for (const Case c : {Case{0, 0}, Case{2, 1}, Case{4, 2}, Case{6, 3}, Case{8, 4}, Case{12, 6}}) {
        ed.setSelStart(c.byte);
        EXPECT_EQ(text->cursorPosition(), c.offset) << "byte " << c.byte;
        text->setCursorPosition(c.offset);
        EXPECT_EQ(ed.caretPosition(), c.byte) << "offset " << c.offset;
    }
    // A position inside a character reads as that character.
    ed.setSelStart(9);
    EXPECT_EQ(text->cursorPosition(), 4);

    ed.setSelection(2, 8); // い CR LF う
    ASSERT_EQ(text->selectionCount(), 1);
    int s = -1, e = -1;
    text->selection(0, &s, &e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 4);
    text->setSelection(0, 3, 5);
    EXPECT_EQ(ed.selStart(), 6);
    EXPECT_EQ(ed.selLength(), 4);
    EXPECT_EQ(ed.caretPosition(), 10);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(ed.caretPosition(), 10);
}

TEST_F(SjisEditAccessibilityTest, LinesWordsAndCharactersAroundAnOffset)
{
    ed.setText(J("一行目") + "\r\nhello world\r\n" + J("三行目"));
    int s = -1, e = -1;
    EXPECT_EQ(text->textAtOffset(5, QAccessible::LineBoundary, &s, &e), U("hello world\n"));
    EXPECT_EQ(s, 4);
    EXPECT_EQ(e, 16);
    EXPECT_EQ(text->textBeforeOffset(5, QAccessible::LineBoundary, &s, &e), U("一行目\n"));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(text->textAfterOffset(5, QAccessible::LineBoundary, &s, &e), U("三行目"));
    EXPECT_EQ(s, 16);
    EXPECT_EQ(e, 19);
    EXPECT_EQ(text->textAtOffset(12, QAccessible::WordBoundary, &s, &e), U("world"));
    EXPECT_EQ(s, 10);
    EXPECT_EQ(text->textAtOffset(1, QAccessible::CharBoundary, &s, &e), U("行"));
    // -2 is the caret, -1 the end of the text.
    ed.setSelStart(ed.lineIndex(2));
    EXPECT_EQ(text->textAtOffset(-2, QAccessible::LineBoundary, &s, &e), U("三行目"));
    EXPECT_EQ(text->textAtOffset(-1, QAccessible::CharBoundary, &s, &e), QString());
    EXPECT_EQ(s, 19);
}

TEST_F(SjisEditAccessibilityTest, WithWordWrapALineIsARowOnTheScreen)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    ed.setText(words + "\r\nnext");
    ed.setWordWrap(true);
    ed.resize(200, 300);
    QApplication::processEvents();
    int s = -1, e = -1;
    const QString first = text->textAtOffset(0, QAccessible::LineBoundary, &s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_GT(e, 5);
    EXPECT_LT(e, 60) << "one row, not the whole line";
    EXPECT_EQ(first, text->text(0, e));
    // The next row starts where this one ends; the last row keeps the line end.
    const QString second = text->textAfterOffset(0, QAccessible::LineBoundary, &s, &e);
    EXPECT_EQ(s, first.size());
    EXPECT_EQ(second, text->text(s, e));
    const int lineEnd = text->text(0, -1).indexOf(u'\n');
    text->textAtOffset(lineEnd - 1, QAccessible::LineBoundary, &s, &e);
    EXPECT_EQ(e, lineEnd + 1);
    // A paragraph is the whole line still.
    text->textAtOffset(3, QAccessible::ParagraphBoundary, &s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, lineEnd + 1);
}

TEST_F(SjisEditAccessibilityTest, AVeryLongLineReadsTheSameWithoutBeingKeptDecoded)
{
    std::string line;
    QString expected;
    for (int i = 0; i < 140000; ++i) { // 280 000 bytes: walked in pieces, not kept decoded
        line += i % 3 == 0 ? J("字") : std::string("ab");
        expected += i % 3 == 0 ? U("字") : U("ab");
    }
    ed.setText("first\r\n" + line + "\r\nlast");
    const int start = 6;
    EXPECT_EQ(text->characterCount(), 6 + expected.size() + 1 + 4);
    EXPECT_EQ(text->text(start + 100000, start + 100010), expected.mid(100000, 10));
    // The caret deep in the line, and back.
    const int64_t byte = 7 + 200001; // inside 字 or on a letter
    ed.setSelStart(byte);
    const int offset = text->cursorPosition();
    text->setCursorPosition(offset);
    EXPECT_LE(ed.caretPosition(), byte);
    EXPECT_GT(ed.caretPosition() + 2, byte);
    EXPECT_EQ(text->text(offset, offset + 1), expected.mid(offset - start, 1));
}

TEST_F(SjisEditAccessibilityTest, EditsThroughTheInterfaceGoInAsTextFromOutside)
{
    auto* editable = static_cast<QAccessibleEditableTextInterface*>(
        iface->interface_cast(QAccessible::EditableTextInterface));
    ASSERT_NE(editable, nullptr);
    ed.setText("ab\r\ncd");
    editable->insertText(1, U("日\n本"));
    EXPECT_EQ(ed.text(), "a" + J("日") + "\r\n" + J("本") + "b\r\ncd");
    editable->deleteText(0, 2);
    EXPECT_EQ(ed.text(), "\r\n" + J("本") + "b\r\ncd");
    editable->replaceText(1, 3, U("X"));
    EXPECT_EQ(ed.text(), "\r\nX\r\ncd");
    ed.setReadOnly(true);
    editable->insertText(0, U("no"));
    EXPECT_EQ(ed.text(), "\r\nX\r\ncd");
    EXPECT_TRUE(iface->state().readOnly);
}

TEST_F(SjisEditAccessibilityTest, TypingJapaneseIsHeardAsInsertedTextAndACaretMove)
{
    ed.setText("ab");
    ed.setSelStart(1);
    heard.clear();
    type(&ed, U("日本"));
    QString copy = U("ab");
    replay(copy);
    EXPECT_EQ(copy, U("a日本b"));
    EXPECT_EQ(text->cursorPosition(), 3);
}

TEST_F(SjisEditAccessibilityTest, EveryChangeReplayedOnAReadersCopyGivesTheText)
{
    std::mt19937 rng(7);
    const std::vector<std::string> pieces = {"a", "\r\n", "\r", "\n", J("日"), J("本語"), "\x81", "\x85\x40", " "};
    std::string start;
    for (int i = 0; i < 30; ++i)
        start += pieces[rng() % pieces.size()];
    ed.setText(start);
    QString copy = all();
    heard.clear();
    for (int step = 0; step < 200; ++step) {
        const int64_t len = ed.textLength();
        const auto pick = [&] { return static_cast<int64_t>(rng() % static_cast<unsigned>(len + 1)); };
        switch (rng() % 6) {
        case 0: // typed
            ed.setSelStart(pick());
            type(&ed, rng() % 2 ? U("x") : U("あ"));
            break;
        case 1: // Backspace or Delete
            ed.setSelStart(pick());
            QTest::keyClick(&ed, rng() % 2 ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        case 2: // a program's replacement of any bytes, split characters included
            ed.setSelection(pick(), pick());
            ed.setSelText(pieces[rng() % pieces.size()]);
            break;
        case 3: // a command's edits grouped into one
        {
            EditSession session(ed);
            for (int n = 0; n < 4; ++n) {
                const int64_t l = ed.textLength();
                ed.setSelection(static_cast<int64_t>(rng() % static_cast<unsigned>(l + 1)),
                                static_cast<int64_t>(rng() % static_cast<unsigned>(l + 1)));
                ed.setSelText(pieces[rng() % pieces.size()]);
            }
            break;
        }
        case 4:
            ed.undo();
            break;
        default:
            QTest::keyClick(&ed, Qt::Key_Return);
            break;
        }
        std::string told;
        for (const Heard& h : heard)
            told += std::to_string(h.type) + "@" + std::to_string(h.position) + " -" + h.removed.toStdString() + " +" + h.inserted.toStdString() + "; ";
        const QString was = copy;
        replay(copy);
        ASSERT_EQ(copy, all()) << "step " << step << " was " << was.toStdString() << " told " << told;
    }
    // New content told as a whole.
    ed.setText(J("新しい") + "\r\n");
    replay(copy);
    EXPECT_EQ(copy, all());
}

TEST_F(SjisEditAccessibilityTest, ACommandsEditsAreHeardOnceWithOneCaretMove)
{
    ed.setText("o1 o2 o3");
    heard.clear();
    {
        EditSession session(ed);
        for (int i = 0; i < 3; ++i) {
            const int64_t at = ed.findText("o", 0, -1);
            ed.setSelection(at, at + 1);
            ed.setSelText("0");
        }
    }
    int changes = 0, carets = 0;
    for (const Heard& h : heard) {
        changes += h.type == QAccessible::TextUpdated || h.type == QAccessible::TextInserted
                   || h.type == QAccessible::TextRemoved;
        carets += h.type == QAccessible::TextCaretMoved;
    }
    EXPECT_EQ(changes, 1);
    EXPECT_LE(carets, 1);
    EXPECT_EQ(all(), U("01 02 03"));
}

} // namespace
} // namespace yb
