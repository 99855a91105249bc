// The character palettes through the main window: the tool-bar buttons and
// the pop-up sub-menu build them in the strip, list files are read afresh,
// a press inserts or copies, and the strip holds one child at a time.
#include "main_window_fixture.h"

#include "tools/palette_bar.h"
#include "tools/palettes.h"

#include <QClipboard>
#include <QPointer>

#include <set>

using namespace yb;
using namespace yb::testing;

namespace {

// Fixture for the palette tests: a started window with the editor focused, plus helpers that read
// the bar now held by the palette strip.
class PalettesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        ed()->setFocus();
    }

    // The strip's current child as a PaletteBar. qobject_cast yields null when the strip is empty.
    PaletteBar* bar() const { return qobject_cast<PaletteBar*>(win->w.paletteStrip->stripChild()); }

    QStringList captions() const
    {
        QStringList out;
        // Captions are collected in the order of buttons().
        for (const PaletteButton* b : bar()->buttons())
            out << b->text();
        return out;
    }

    // Rows are counted as distinct button tops; 20 buttons laid out at two y values count as 2.
    size_t rows() const
    {
        std::set<int> tops;
        for (const PaletteButton* b : bar()->buttons())
            tops.insert(b->y());
        return tops.size();
    }

    // Lines are numbered from 1 and CRLF-ended: writeLines(name, 3, "face") gives face1, face2 and
    // face3, the first and last captions expected in the cases below.
    void writeLines(const QString& name, int n, const std::string& stem)
    {
        std::string text;
        for (int i = 1; i <= n; ++i)
            text += stem + std::to_string(i) + "\r\n";
        writeBytes(name, text);
    }

    PaletteButton* button(size_t i) const { return bar()->buttons().at(i); }
};

} // namespace

TEST_F(PalettesTest, EveryControlBuildsItsPalette)
{
    // These four list files feed the file-based palettes; the first four cases need no file.
    writeLines(QStringLiteral("ymbkkao.txt"), 3, "face");
    writeLines(QStringLiteral("ymbktang.txt"), 4, "word");
    writeLines(QStringLiteral("ymbktomo1.txt"), 5, "A");
    writeLines(QStringLiteral("ymbktomo2.txt"), 6, "B");
    struct Case {
        QAbstractButton* button;
        QAction* item;
        int count;
        QString first;
        QString last;
    };
    const MainWindowUi& w = win->w;
    // Each case holds a tool-bar button, the matching sub-menu item, the expected button count and
    // the first and last captions.
    const Case cases[] = {
        {w.circledNumbersButton, w.circledNumbersItem, 20, QStringLiteral("①"), QStringLiteral("⑳")},
        {w.boxDrawingButton, w.boxDrawingItem, 32, QStringLiteral("─"), QStringLiteral("╂")},
        {w.symbols1Button, w.symbols1Item, 45, QStringLiteral("ヽ"), QStringLiteral("×")},
        {w.symbols2Button, w.symbols2Item, 44, QStringLiteral("÷"), QStringLiteral("↓")},
        {w.faceMarksButton, w.faceMarksItem, 3, QStringLiteral("face1"), QStringLiteral("face3")},
        {w.wordsButton, w.wordsItem, 4, QStringLiteral("word1"), QStringLiteral("word4")},
        {w.registered1Button, w.registered1Item, 5, QStringLiteral("A1"), QStringLiteral("A5")},
        {w.registered2Button, w.registered2Item, 6, QStringLiteral("B1"), QStringLiteral("B6")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        for (int way = 0; way < 2; ++way) {
            // The strip is emptied before each way, so a bar left by the previous build cannot
            // pass the checks.
            win->w.paletteStrip->removeStripChild();
            if (way == 0)
                QTest::mouseClick(c.button, Qt::LeftButton);
            else
                c.item->trigger();
            ASSERT_NE(bar(), nullptr);
            ASSERT_EQ(int(bar()->buttons().size()), c.count);
            EXPECT_EQ(captions().first(), c.first);
            EXPECT_EQ(captions().last(), c.last);
            // Pressing a tool-bar button must not take the keyboard from the editor.
            EXPECT_EQ(QApplication::focusWidget(), ed()) << "the editor has the keyboard";
        }
    }
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(PalettesTest, FontsFollowThePalette)
{
    win->w.wordsButton->click();
    // Word palettes use a 10-point face; face marks and circled numbers use 12 points.
    EXPECT_EQ(bar()->font().pointSize(), 10);
    EXPECT_EQ(bar()->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    win->w.faceMarksButton->click();
    EXPECT_EQ(bar()->font().pointSize(), 12);
    win->w.circledNumbersButton->click();
    EXPECT_EQ(bar()->font().pointSize(), 12);
}

TEST_F(PalettesTest, OtherNumbersLeaveAnEmptyBar)
{
    for (int number : {0, 5, 10}) {
        SCOPED_TRACE(number);
        // Circled numbers are built first, so an empty bar afterwards shows a fresh rebuild rather
        // than a leftover.
        win->w.circledNumbersButton->click();
        win->palettes().showPalette(static_cast<PaletteKind>(number));
        ASSERT_NE(bar(), nullptr);
        EXPECT_TRUE(bar()->buttons().empty());
    }
    // An unknown kind raises no dialog or other UI request.
    EXPECT_TRUE(ui.asked().empty());
}

TEST_F(PalettesTest, TheStripHoldsOneChild)
{
    win->w.circledNumbersButton->click();
    QPointer<PaletteBar> first = bar();
    win->w.circledNumbersButton->click();  // the same palette again is rebuilt, not added to
    // QPointer turns null once its object is deleted, so the old bar has been destroyed.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(bar()->buttons().size(), 20u);
    QPointer<PaletteBar> second = bar();
    win->w.symbols1Button->click();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(bar()->buttons().size(), 45u);
    // After several builds the strip still has exactly one PaletteBar among its children.
    EXPECT_EQ(win->w.paletteStrip->findChildren<PaletteBar*>().size(), 1);

    // New and Open empty the strip.
    win->w.newAction->trigger();
    EXPECT_EQ(win->w.paletteStrip->stripChild(), nullptr);
    // A bar is built first, so the Open below has something to clear.
    win->w.faceMarksButton->click();
    writeBytes(QStringLiteral("doc.txt"), "text");
    ui.answerOpenFile(path(QStringLiteral("doc.txt")));
    win->w.openAction->trigger();
    EXPECT_EQ(win->w.paletteStrip->stripChild(), nullptr);
}

TEST_F(PalettesTest, ListFilesAreReadEachTime)
{
    writeLines(QStringLiteral("ymbkkao.txt"), 2, "x");
    win->w.faceMarksButton->click();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("x1"), QStringLiteral("x2")}));
    // The file is rewritten between the two builds, and the menu item reads the new lines. No copy
    // is kept from the button press.
    writeLines(QStringLiteral("ymbkkao.txt"), 3, "y");
    win->w.faceMarksItem->trigger();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("y1"), QStringLiteral("y2"), QStringLiteral("y3")}));
}

TEST_F(PalettesTest, AnUnreadableListIsReportedAndLeavesAnEmptyBar)
{
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("ymbktomo2.txt"))));
    // A full bar exists before the failing build, so an empty bar afterwards shows a replacement.
    win->w.circledNumbersButton->click();
    win->w.registered2Button->click();
    ASSERT_EQ(ui.asked(QStringLiteral("error")).size(), 1u);
    const QString text = ui.asked(QStringLiteral("error"))[0].text;
    // The message names the missing file with native separators.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ファイル \"") + QDir::toNativeSeparators(path(QStringLiteral("ymbktomo2.txt")))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" は開けません"))) << text.toStdString();
    EXPECT_EQ(ui.asked(QStringLiteral("error"))[0].title, QStringLiteral("Yamabuki"));
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->buttons().empty());
}

TEST_F(PalettesTest, FaceMarksBreakAfterTheTenthOfMore)
{
    writeLines(QStringLiteral("ymbkkao.txt"), 25, "f");
    // Only the first 20 of 25 lines become buttons, 10 to a row: button 10 starts the second row
    // under button 0.
    win->w.faceMarksButton->click();
    ASSERT_EQ(bar()->buttons().size(), 20u);
    EXPECT_EQ(rows(), 2u);
    EXPECT_EQ(button(9)->y(), button(0)->y());
    EXPECT_GT(button(10)->y(), button(9)->y());
    EXPECT_EQ(button(10)->x(), button(0)->x());

    writeLines(QStringLiteral("ymbkkao.txt"), 7, "f");
    // Seven face marks fit in one row.
    win->w.faceMarksButton->click();
    EXPECT_EQ(bar()->buttons().size(), 7u);
    EXPECT_EQ(rows(), 1u);
}

TEST_F(PalettesTest, WordsAndRegisteredCharactersBreakAtTheirLimits)
{
    writeLines(QStringLiteral("ymbktang.txt"), 30, "w");
    writeLines(QStringLiteral("ymbktomo1.txt"), 60, "c");
    win->w.wordsButton->click();
    // Words stop at 24 buttons, 12 to a row.
    ASSERT_EQ(bar()->buttons().size(), 24u);
    EXPECT_EQ(rows(), 2u);
    EXPECT_GT(button(12)->y(), button(11)->y());
    win->w.registered1Button->click();
    // Registered characters stop at 50 buttons, 25 to a row; 24 of them fit in one row.
    ASSERT_EQ(bar()->buttons().size(), 50u);
    EXPECT_EQ(rows(), 2u);
    EXPECT_GT(button(25)->y(), button(24)->y());
    writeLines(QStringLiteral("ymbktomo1.txt"), 24, "c");
    win->w.registered1Button->click();
    EXPECT_EQ(rows(), 1u);
}

TEST_F(PalettesTest, TheCodePalettesFitTheStripsHeight)
{
    win->w.symbols1Button->click();
    QApplication::processEvents();  // the strip follows the bar's wrapped size
    const QRect strip = win->w.paletteStrip->rect();
    // No button may reach below the strip.
    for (const PaletteButton* b : bar()->buttons())
        EXPECT_LE(b->geometry().bottom(), strip.bottom()) << b->text().toStdString();
    EXPECT_GE(rows(), 2u) << "45 buttons wrap in a 53-pixel strip";
    // A bar wider than the window is scrolled sideways by the strip's arrows.
    const bool wider = bar()->sizeHint().width() > strip.width();
    EXPECT_EQ(win->w.paletteStrip->rightArrow()->isVisible(), wider);
    EXPECT_GE(bar()->width(), bar()->sizeHint().width());
}

TEST_F(PalettesTest, WordButtonsShowEightBytesAndInsertTheWholeWord)
{
    writeBytes(QStringLiteral("ymbktang.txt"), J("abcdefghijkl\r\nabcdefg日本\r\n"));
    win->w.wordsButton->click();
    ASSERT_EQ(bar()->buttons().size(), 2u);
    // Captions keep 8 bytes, and the tooltip holds the full word. The second line has 7 ASCII
    // bytes, then 日 would straddle bytes 8 and 9, so the caption stops at 7.
    EXPECT_EQ(button(0)->text(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(button(0)->toolTip(), QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(button(1)->text(), QStringLiteral("abcdefg")) << "half a character is left out";
    EXPECT_EQ(button(1)->toolTip(), QStringLiteral("abcdefg日本"));
    ed()->setText("[]");
    ed()->setSelStart(1);
    QTest::mousePress(button(1), Qt::LeftButton);
    QTest::mouseRelease(button(1), Qt::LeftButton);
    EXPECT_EQ(ed()->text(), J("[abcdefg日本]"));
    // The whole word is inserted. Offsets count bytes: 7 ASCII bytes plus two 2-byte characters
    // make 11, so the caret ends at 1 + 11 = 12.
    EXPECT_EQ(ed()->selStart(), 1 + 11);
}

TEST_F(PalettesTest, OnlyWordButtonsHaveHintsOfTheirOwn)
{
    for (QAbstractButton* b : {win->w.circledNumbersButton, win->w.faceMarksButton, win->w.registered1Button}) {
        b->click();
        for (const PaletteButton* p : bar()->buttons())
            EXPECT_TRUE(p->toolTip().isEmpty()) << p->text().toStdString();
    }
    // The right-click hint is carried once by the strip, not by each button.
    EXPECT_EQ(win->w.paletteStrip->toolTip(), QStringLiteral("右クリックでクリップボードへコピー"));
}

TEST_F(PalettesTest, APressReplacesTheSelectionAndOneUndoGivesItBack)
{
    ed()->setText("one two three");
    ed()->setSelection(4, 7);  // "two"
    win->w.circledNumbersButton->click();
    ASSERT_EQ(QApplication::focusWidget(), ed());
    // Insertion happens on the press and replaces the selected "two" (offsets 4 to 7). ① takes 2
    // bytes, so the caret lands at 4 + 2 = 6.
    QTest::mousePress(button(0), Qt::LeftButton);
    EXPECT_EQ(ed()->text(), J("one ① three"));
    EXPECT_EQ(ed()->selStart(), 6) << "the caret stands after the inserted text";
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_EQ(QApplication::focusWidget(), ed()) << "the editor keeps the keyboard";
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    QTest::mouseRelease(button(0), Qt::LeftButton);
    EXPECT_EQ(ed()->text(), J("one ① three")) << "the release adds nothing";

    win->w.undoItem->trigger();
    EXPECT_EQ(ed()->text(), "one two three") << "one undo gives the word back";
}

TEST_F(PalettesTest, RightButtonCopiesAndModifiersOrOtherButtonsInsert)
{
    ed()->setText("ab");
    ed()->setSelStart(1);
    ed()->setModified(false);
    win->w.boxDrawingButton->click();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // A plain right press copies the button's character and leaves the document, its flag and the
    // focus alone.
    QTest::mousePress(button(1), Qt::RightButton);
    QTest::mouseRelease(button(1), Qt::RightButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("│"));
    EXPECT_EQ(ed()->text(), "ab") << "the document is untouched";
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(QApplication::focusWidget(), ed());

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // With Ctrl held, the right button inserts instead of copying. Each insert moves the caret
    // past the new character, so the next one follows it.
    QTest::mousePress(button(0), Qt::RightButton, Qt::ControlModifier);
    QTest::mouseRelease(button(0), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), J("a─b"));
    QTest::mousePress(button(2), Qt::MiddleButton);
    QTest::mouseRelease(button(2), Qt::MiddleButton);
    EXPECT_EQ(ed()->text(), J("a─┌b"));
    QTest::mousePress(button(3), Qt::RightButton, Qt::ShiftModifier);
    QTest::mouseRelease(button(3), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(ed()->text(), J("a─┌┐b"));
    // None of the modified or non-right presses touched the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(QApplication::focusWidget(), ed());
}

TEST_F(PalettesTest, ARegisteredCharacterLineInsertsItsFirstTwoBytes)
{
    writeBytes(QStringLiteral("ymbktomo1.txt"), J("★と説明\r\n"));
    // A longer line gives a button that shows and inserts only its first two bytes.
    win->w.registered1Button->click();
    ASSERT_EQ(bar()->buttons().size(), 1u);
    EXPECT_EQ(button(0)->text(), QStringLiteral("★"));
    ed()->setText("");
    QTest::mousePress(button(0), Qt::LeftButton);
    EXPECT_EQ(ed()->text(), J("★"));
}

TEST_F(PalettesTest, LinesThatAreNoWholeCharactersInsertNothing)
{
    // As an import of any file leaves it: a lone lead byte, a code with no
    // character, then a good line.
    writeBytes(QStringLiteral("ymbktomo1.txt"), std::string("\x81\r\n\x85\x40\r\n") + J("★\r\n"));
    win->w.registered1Button->click();
    // Every line gets a button, bad ones included.
    ASSERT_EQ(bar()->buttons().size(), 3u);
    ed()->setText("a");
    ed()->setSelStart(0);
    ed()->setModified(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (size_t i : {0u, 1u}) {
        SCOPED_TRACE(i);
        // Buttons for lines that are not whole characters are disabled, and neither mouse button
        // inserts or copies anything with them.
        EXPECT_FALSE(button(i)->isEnabled());
        EXPECT_FALSE(button(i)->text().contains(QChar(0xFFFD))) << "no broken glyph on the button";
        for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mousePress(button(i), mouse);
            QTest::mouseRelease(button(i), mouse);
        }
    }
    EXPECT_EQ(ed()->text(), "a") << "a lone lead byte would have joined the a into ∥";
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    EXPECT_TRUE(button(2)->isEnabled());
    QTest::mousePress(button(2), Qt::LeftButton);
    // The good line works, inserting before the "a" at caret 0.
    EXPECT_EQ(ed()->text(), J("★a"));
}
