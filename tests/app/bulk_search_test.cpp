// The bulk search through the main window: the input dialog, the colours,
// the result list's items and drawing, the report, the caret, the modified
// marker, and the jump by a double-click on the list.
#include "main_window_fixture.h"

#include "platform/ui_services.h"
#include "search/bulk_search.h"
#include "search/result_list.h"
#include "tools/palette_bar.h"

#include <QClipboard>
#include <QImage>
#include <QPointer>

using namespace yb;
using namespace yb::testing;

namespace {

// The colour the search paints occurrences in; reds() and firstRedX compare against it exactly.
const QColor kRed(255, 0, 0);

class BulkSearchTest : public MainWindowTest {
protected:
    // Every test drives the window through the editor, so it is started and focused before the
    // test body runs.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        ed()->setFocus();
    }

    // qobject_cast yields nullptr when the strip holds a palette or nothing, which several tests
    // check for.
    ResultList* list() const { return qobject_cast<ResultList*>(win->w.paletteStrip->stripChild()); }

    QStringList items() const
    {
        QStringList out;
        // Reads the display text of each row in order.
        const ResultListModel* m = list()->results();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->data(m->index(i)).toString();
        return out;
    }

    // Ctrl+F (letter case ignored) or the other menu item, answering the
    // input dialog with text.
    void search(const QString& text, bool matchCase = false)
    {
        // The answer is queued before the dialog opens; no pending answer afterwards shows the
        // dialog really asked.
        ui.answerInputQuery(text);
        if (matchCase)
            win->w.bulkSearchMatchingCaseItem->trigger();
        else
            QTest::keyClick(ed(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(ui.pendingAnswers(), 0u);
    }

    // Which bytes of the document are red.
    std::string reds() const
    {
        std::string out;
        for (int64_t p = 0; p < ed()->textLength(); ++p)
            out += ed()->textColorAt(p) == kRed ? 'r' : ed()->textColorAt(p) == QColor(Qt::black) ? '.' : '?';
        return out;
    }

    QImage picture() const
    {
        // Pending layout and repaints run first so the rendered picture matches what the list
        // shows.
        QApplication::processEvents();
        QImage img(list()->viewport()->size(), QImage::Format_RGB32);
        list()->viewport()->render(&img);
        return img;
    }

    // Leftmost x of a red pixel in the rows of rect, or -1.
    static int firstRedX(const QImage& img, const QRect& rect)
    {
        // Columns are scanned in the outer loop, so the first hit is the leftmost red x over all
        // rows of the rect.
        for (int x = rect.left(); x <= rect.right() && x < img.width(); ++x)
            for (int y = rect.top(); y <= rect.bottom() && y < img.height(); ++y)
                if (QColor(img.pixel(x, y)) == kRed)
                    return x;
        return -1;
    }

    QRect itemRect(int row) const { return list()->visualRect(list()->results()->index(row)); }

    void lines(int n, int hitLine, const std::string& hit)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += (i == hitLine ? "line " + hit : "line " + std::to_string(i)) + "\r\n";
        ed()->setText(text);
    }
};

} // namespace

TEST_F(BulkSearchTest, TheDialogProposesTheSelection)
{
    ed()->setText("one two");
    ed()->setSelection(4, 7);
    // Two cancellations are queued: one for Ctrl+F and one for the matching-case menu item.
    ui.answerInputQuery(std::nullopt);
    QTest::keyClick(ed(), Qt::Key_F, Qt::ControlModifier);
    ui.answerInputQuery(std::nullopt);
    win->w.bulkSearchMatchingCaseItem->trigger();
    const auto asked = ui.asked(QStringLiteral("inputQuery"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, QStringLiteral("先頭から最後まで一括検索"));
    EXPECT_EQ(asked[0].text, QStringLiteral("検索する文字列　※大/小文字の区別なし"));
    // The selection 4..7 of "one two" is proposed as the text to search.
    EXPECT_EQ(asked[0].initial, QStringLiteral("two"));
    EXPECT_EQ(asked[1].text, QStringLiteral("検索する文字列　※大/小文字の区別あり"));
    // Cancel changes nothing.
    EXPECT_EQ(win->w.paletteStrip->stripChild(), nullptr);
    EXPECT_EQ(ed()->selStart(), 4);
    EXPECT_EQ(ed()->selLength(), 3);
    EXPECT_EQ(panel(StatusPanel::Message), QString());
}

// The input field holds kInputQueryMaxLength characters: a longer
// selection is proposed up to there, cut after a whole character, and
// never read whole.
TEST_F(BulkSearchTest, ASelectionLongerThanTheFieldIsProposedAsFarAsTheFieldHolds)
{
    // The cases try a selection exactly as long as the field, longer single-byte and double-byte
    // ones, and a double-byte run shifted by a leading 'a'.
    const int most = kInputQueryMaxLength;
    const std::string kana = J("あ");
    std::string halfAndDouble = "a";
    for (int i = 0; i < 40000; ++i)
        halfAndDouble += kana;
    struct Case {
        const char* name;
        std::string text;
        QString proposed;
    };
    const Case cases[] = {
        {"as much as the field holds", std::string(size_t(most), 'a'), QString(most, QLatin1Char('a'))},
        {"longer, single-byte", std::string(100000, 'a'), QString(most, QLatin1Char('a'))},
        {"longer, double-byte", std::string(halfAndDouble, 1), QString(most, QChar(u'あ'))},
        // The bytes the field could take end on the first byte of a character.
        {"cut after a whole character", halfAndDouble, QLatin1Char('a') + QString(most - 1, QChar(u'あ'))},
    };
    for (const Case& c : cases) {
        ed()->setText(c.text);
        ed()->selectAll();
        ui.answerInputQuery(std::nullopt);
        QTest::keyClick(ed(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_FALSE(ui.asked(QStringLiteral("inputQuery")).empty());
        EXPECT_EQ(ui.asked(QStringLiteral("inputQuery")).back().initial, c.proposed) << c.name;
        // Proposing a shortened text leaves the selection itself as long as the whole text.
        EXPECT_EQ(ed()->selLength(), int64_t(c.text.size())) << c.name;
    }
}

TEST_F(BulkSearchTest, AnEmptyTextDoesNothing)
{
    ed()->setText("abc");
    win->w.circledNumbersButton->click();
    // An empty answer leaves the palette in the strip and posts no message.
    search(QString());
    EXPECT_NE(qobject_cast<PaletteBar*>(win->w.paletteStrip->stripChild()), nullptr) << "the palette stays";
    EXPECT_EQ(panel(StatusPanel::Message), QString());
}

TEST_F(BulkSearchTest, EveryOccurrenceIsRedAndListed)
{
    ed()->setText("aab ab");
    // Byte 0 is made blue first; the '.' expected for it shows the search resets every colour to
    // black before painting the hits.
    ed()->setTextColor(0, 1, QColor(0, 0, 255));
    ed()->setSelStart(5);
    search(QStringLiteral("ab"));
    EXPECT_EQ(reds(), ".rr.rr") << "everything else black";
    // The positions 1 and 4 are the byte offsets of the two "ab" in "aab ab".
    EXPECT_EQ(items(), (QStringList{QStringLiteral("1行H%2!0000000001#aab ab"), QStringLiteral("1行H%2!0000000004#aab ab")}));
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ｷｰﾜｰﾄﾞ： ab の検索結果は 2 件"));
    // The caret moves to the first hit at 1 even though it stood at 5 before.
    EXPECT_EQ(ed()->selStart(), 1) << "the caret at the first occurrence";
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_EQ(QApplication::focusWidget(), ed());
    EXPECT_EQ(win->bulkSearch().bulkSearchText(), QStringLiteral("ab"));

    // The red of the previous search is cleared: only the "aa" at 0 is red, and the bytes 4..5 are
    // black again.
    search(QStringLiteral("aa"));
    EXPECT_EQ(reds(), "rr....");
    ed()->setText("aaaa");
    // In "aaaa" the hits are at 0 and 2, because the scan resumes after the end of each hit.
    search(QStringLiteral("aa"));
    EXPECT_EQ(items().size(), 2) << "never overlapping";
    EXPECT_EQ(reds(), "rrrr");
}

TEST_F(BulkSearchTest, ItemsCarryLineNumberKindLengthPositionAndText)
{
    // The second item's position 16 is 8 bytes of 例ですか, 2 of CR LF and 6 of これは; its length 4 is
    // the two double-byte characters of 例で.
    ed()->setText(J("例ですか\r\nこれは例です\r\n"));
    search(QStringLiteral("例で"));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("1行Z%4!0000000000#例ですか"),
                                    QStringLiteral("2行Z%4!0000000016#これは例です")}));
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ｷｰﾜｰﾄﾞ： 例で の検索結果は 2 件"));
}

TEST_F(BulkSearchTest, ATrailAndLeadByteStraddleIsNoOccurrence)
{
    // 亜 is 88 9F; here 88 ends one character and 9F starts the next.
    ed()->setText("\x89\x88\x9F\x40 ");
    search(QStringLiteral("亜"));
    EXPECT_TRUE(items().isEmpty());
    // None of the five bytes is red, because the bytes that spell 亜 belong to two characters.
    EXPECT_EQ(reds(), ".....");
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ｷｰﾜｰﾄﾞ： 亜 の検索結果は 0 件"));
}

TEST_F(BulkSearchTest, LetterCaseIgnoredWithCtrlFOnly)
{
    ed()->setText("ABC x Abc x abc");
    // Ctrl+F finds ABC, Abc and abc; the matching-case item finds only the abc at byte 12.
    search(QStringLiteral("abc"));
    EXPECT_EQ(items().size(), 3);
    EXPECT_EQ(reds(), "rrr...rrr...rrr");
    search(QStringLiteral("abc"), true);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("1行H%3!0000000012#ABC x Abc x abc")}));
    EXPECT_EQ(reds(), "............rrr");
}

TEST_F(BulkSearchTest, NoOccurrenceLeavesAnEmptyListAndTheCaretAtTheSelection)
{
    ed()->setText("one two three");
    ed()->setSelection(4, 7);
    search(QStringLiteral("zz"));
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->results()->rowCount(), 0);
    EXPECT_EQ(ed()->selStart(), 4);
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ｷｰﾜｰﾄﾞ： zz の検索結果は 0 件"));
    // A double-click on the empty list does nothing.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_EQ(ed()->selStart(), 4);
    EXPECT_EQ(ed()->selLength(), 0);
}

TEST_F(BulkSearchTest, ATextShiftJisCannotHoldIsNotSearchedAsQuestionMarks)
{
    ed()->setText("ab? ab?");
    // ☃ has no Shift JIS form; were it searched as '?', "ab?" would be found twice, and zero items
    // show it was not.
    search(QStringLiteral("ab☃"));
    EXPECT_EQ(list()->results()->rowCount(), 0);
    EXPECT_EQ(reds(), ".......");
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ｷｰﾜｰﾄﾞ： ab☃ の検索結果は 0 件"));
    search(QStringLiteral("b?"));
    EXPECT_EQ(list()->results()->rowCount(), 2) << "a question mark typed is one";
}

TEST_F(BulkSearchTest, TheModifiedMarkerIsKept)
{
    ed()->setText("abc abc");
    search(QStringLiteral("b"));
    // Recolouring the hits does not mark the document modified, and a search after typing keeps
    // the marker.
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QString());
    type(QStringLiteral("x"));
    ASSERT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    search(QStringLiteral("b"));
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ｷｰﾜｰﾄﾞ： b の検索結果は 2 件"));
}

TEST_F(BulkSearchTest, WorkingIsShownBeforeTheSearchRuns)
{
    // The filter records the message panel's text at every paint of the status bar and returns
    // false so painting goes on; finding "処理中" shows it was painted, not only set, before the
    // search ran.
    struct Recorder : QObject {
        StatusPanels* bar;
        QStringList painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted << bar->panelText(StatusPanel::Message);
            return false;
        }
    } rec;
    rec.bar = win->w.statusPanels;
    win->w.statusPanels->installEventFilter(&rec);
    ed()->setText("abc");
    search(QStringLiteral("b"));
    win->w.statusPanels->removeEventFilter(&rec);
    EXPECT_TRUE(rec.painted.contains(QStringLiteral("処理中")));
}

TEST_F(BulkSearchTest, ASecondSearchReplacesTheListAndItsRed)
{
    ed()->setText("a b a b");
    search(QStringLiteral("a"));
    // The QPointer turns null when the first list is deleted, which shows the second search builds
    // a new list instead of refilling the old one.
    QPointer<ResultList> first = list();
    ASSERT_EQ(reds(), "r...r..");
    search(QStringLiteral("b"));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(reds(), "..r...r");
    EXPECT_EQ(items().size(), 2);
    // Exactly one result list is left in the strip.
    EXPECT_EQ(win->w.paletteStrip->findChildren<ResultList*>().size(), 1);
    // A palette replaces the list.
    win->w.faceMarksButton->click();
    EXPECT_EQ(list(), nullptr);
    EXPECT_EQ(reds(), "..r...r") << "the colours stay";
}

TEST_F(BulkSearchTest, TheFirstHitsLineBecomesTheSecondVisible)
{
    lines(300, 150, "needle");
    ed()->setSelStart(0);
    search(QStringLiteral("needle"));
    EXPECT_EQ(ed()->selStart(), ed()->lineIndex(150) + 5);
    EXPECT_EQ(ed()->firstVisibleLine(), 149);
}

TEST_F(BulkSearchTest, ADoubleClickSelectsTheOccurrenceAndShowsItsLineSecond)
{
    lines(300, 200, "needle");
    std::string text = ed()->text();
    text.replace(text.find("line 7\r\n"), 6, "needle");  // a first hit on line 8
    ed()->setText(text);
    search(QStringLiteral("needle"));
    ASSERT_EQ(list()->results()->rowCount(), 2);
    ed()->setSelStart(0);
    const QRect r = itemRect(1);
    // A single click makes row 1 current before the double-click asks for the jump.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    const int64_t pos = ed()->lineIndex(200) + 5;
    EXPECT_EQ(ed()->selStart(), pos);
    EXPECT_EQ(ed()->selLength(), 6);
    EXPECT_EQ(ed()->firstVisibleLine(), 199);
    EXPECT_EQ(QApplication::focusWidget(), ed());
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行: 201 桁:  12")) << "the status follows the selection";
}

TEST_F(BulkSearchTest, TheListIsDrawnWithRedOverTheOccurrenceAndATriangleForTheSelection)
{
    ed()->setText("ABC x\r\nxx Abc");
    search(QStringLiteral("abc"));
    ASSERT_EQ(list()->results()->rowCount(), 2);
    const QFontMetrics fm(list()->font());
    const QString prefix1 = QStringLiteral("2行H%3!0000000010#");
    QImage img = picture();
    const QRect r1 = itemRect(1);
    // The hit in row 1 starts after the prefix and "xx "; its stored position 10 is the 7 bytes of
    // "ABC x\r\n" plus those 3.
    const int expected = r1.left() + ResultList::TextLeft + fm.horizontalAdvance(prefix1 + QStringLiteral("xx "));
    EXPECT_NEAR(firstRedX(img, r1), expected, 1) << "abc in red over Abc";
    const int start0 = itemRect(0).left() + ResultList::TextLeft + fm.horizontalAdvance(QStringLiteral("1行H%3!0000000000#"));
    EXPECT_NEAR(firstRedX(img, itemRect(0)), start0, 1);
    // Near the right edge the item stays white, so no selection highlight is drawn.
    EXPECT_EQ(QColor(img.pixel(r1.right() - 2, r1.center().y())), QColor(Qt::white));
    // No triangle until an item is selected.
    EXPECT_NE(QColor(img.pixel(r1.left() + 4, r1.top() + 6)), QColor(Qt::yellow));

    // Making row 1 current draws the yellow triangle at its top-left corner only.
    list()->setCurrentIndex(list()->results()->index(1));
    img = picture();
    EXPECT_EQ(QColor(img.pixel(r1.left() + 4, r1.top() + 6)), QColor(Qt::yellow));
    EXPECT_NE(QColor(img.pixel(itemRect(0).left() + 4, itemRect(0).top() + 6)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(img.pixel(r1.right() - 2, r1.center().y())), QColor(Qt::white)) << "no other highlight";

    // The column is read when drawn: a line inserted above pushes line 2's
    // start past the stored position, and the red goes to the text's start.
    ed()->setSelStart(0);
    ed()->setSelText("1234567890\r\n");
    img = picture();
    EXPECT_NEAR(firstRedX(img, r1), r1.left() + ResultList::TextLeft + fm.horizontalAdvance(prefix1), 1);
}

TEST_F(BulkSearchTest, TheListHasItsHintAndNoRightClickCopy)
{
    ed()->setText("abc");
    search(QStringLiteral("b"));
    EXPECT_EQ(list()->toolTip(), QStringLiteral("ダブルクリックでジャンプします"));
    // The list uses an 11-point font.
    EXPECT_EQ(list()->font().pointSize(), 11);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // A right-click on an item leaves both the clipboard and the document as they were.
    QTest::mouseClick(list()->viewport(), Qt::RightButton, Qt::NoModifier, itemRect(0).center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(ed()->text(), "abc");
}

TEST_F(BulkSearchTest, NewEmptiesTheStrip)
{
    ed()->setText("abc");
    search(QStringLiteral("b"));
    ASSERT_NE(list(), nullptr);
    // New clears the strip, taking the result list with it.
    win->w.newAction->trigger();
    EXPECT_EQ(win->w.paletteStrip->stripChild(), nullptr);
}

TEST_F(BulkSearchTest, ItemsShowTheLinesAsTheyWereWhenSearched)
{
    ed()->setText("one ab\r\ntwo ab");
    search(QStringLiteral("ab"));
    const QStringList before = items();
    ASSERT_EQ(before, (QStringList{QStringLiteral("1行H%2!0000000004#one ab"), QStringLiteral("2行H%2!0000000012#two ab")}));
    ed()->setSelection(0, 3);
    ed()->setSelText("ONE MORE");
    ed()->setSelStart(ed()->textLength());
    ed()->setSelText("\r\nthree");
    EXPECT_EQ(items(), before);
}
