// Lines far longer than the view: without word wrap one row however long,
// with word wrap rows counted only where they are looked at.
#include "editor_view_test_util.h"

#include "editor/gutter.h"
#include "editor/line_layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QScrollBar>

#include <cmath>

using namespace yb;
using yb::testing::J;
using yb::test::longText;

namespace {

constexpr int kMargin = 2; // the view's text starts this far right of its left edge

class LongLineTest : public yb::test::EditTest {
protected:
    // x of a position in the line, from the line's start (not the view's).
    int lineX(int64_t pos) { return edit.pixelPosOf(pos).x() + edit.horizontalScrollBar()->value() - kMargin; }
    // x of the bytes `at` of `line` when the whole line is laid out in one
    // piece (and its end as the last).
    static std::vector<int> wholeLineX(const std::string& line, const QFont& font, std::vector<size_t> at)
    {
        LineStyle st;
        st.font = font;
        st.tabStop = tabStopFor(font);
        const LineLayout lay(line, st);
        const QTextLine row = lay.layout().lineAt(0);
        at.push_back(line.size());
        std::vector<int> xs;
        for (const size_t b : at)
            xs.push_back(static_cast<int>(std::floor(row.cursorToX(lay.u16Of(static_cast<int>(b))))));
        return xs;
    }
    QImage shot() { return edit.viewport()->grab().toImage(); }
};

// Without word wrap a long line is one row: the next line is on the next
// row (so the gutter's numbers, drawn a row a line from the caret, stand
// beside their lines), Up and Down step over it as one row, Home and End go
// to its ends, and every place along it stands where it would if the line
// were laid out in one piece.
TEST_F(LongLineTest, WithoutWrapALongLineIsOneRow)
{
    const std::string longLine = longText(12 * kPartMaxBytes, 41);
    const int64_t ls = 5;
    const int64_t le = ls + static_cast<int64_t>(longLine.size());
    edit.setLinePitch(20);
    edit.setText("top\r\n" + longLine + "\r\nbottom");
    EXPECT_EQ(edit.pixelPosOf(edit.lineIndex(2)).y(), 40);
    EXPECT_EQ(edit.pixelPosOf(le).y(), 20);

    edit.setSelStart(edit.lineIndex(2));
    const RowGeometry g{5, 20};
    for (const GutterNumber& n : gutterNumberRows(2, edit.caretPixelPos().y(), g, edit.viewport()->height())) {
        if (n.number <= edit.lineCount()) {
            EXPECT_EQ(n.y, edit.pixelPosOf(edit.lineIndex(n.number - 1)).y() + g.offset) << "number " << n.number;
        }
    }
    key(Qt::Key_Up);
    EXPECT_EQ(edit.caretPos().y(), 1);
    key(Qt::Key_Up);
    EXPECT_EQ(edit.caretPos().y(), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(edit.caretPos().y(), 1);
    key(Qt::Key_End);
    EXPECT_EQ(edit.selStart(), le);
    key(Qt::Key_Down);
    EXPECT_EQ(edit.caretPos().y(), 2);
    key(Qt::Key_Up);
    key(Qt::Key_Home);
    EXPECT_EQ(edit.selStart(), ls);

    // Along the line, at the cuts between its pieces and around them.
    std::vector<size_t> at;
    for (const size_t cut : splitIntoParts(longLine))
        for (const size_t b : {cut, cut + 1, cut + 7})
            if (b <= longLine.size() && !sjis::isTrailByte(longLine, b))
                at.push_back(b);
    const std::vector<int> whole = wholeLineX(longLine, edit.defaultFont(), at);
    for (size_t i = 0; i < at.size(); ++i) {
        const int64_t p = ls + static_cast<int64_t>(at[i]);
        EXPECT_EQ(edit.pixelPosOf(p).y(), 20) << "byte " << at[i];
        EXPECT_EQ(lineX(p), whole[i]) << "byte " << at[i];
    }
    edit.setSelStart(le);
    edit.setSelLength(0); // scrolled into view
    EXPECT_EQ(lineX(le), whole.back());
    const QPoint caret = edit.caretPixelPos();
    EXPECT_GE(caret.x(), 0);
    EXPECT_LT(caret.x(), edit.viewport()->width());
    EXPECT_EQ(caret.y(), 20);
}

// A click anywhere along the line finds the character under it, a
// selection far along the line is drawn where it is, and scrolling shows
// the text there.
TEST_F(LongLineTest, ClickSelectAndScrollFarAlongTheLine)
{
    const std::string longLine = longText(10 * kPartMaxBytes, 42);
    const int64_t ls = 5;
    edit.setLinePitch(20);
    edit.setText("top\r\n" + longLine + "\r\nbottom");
    const std::vector<size_t> places = {3000, 4 * kPartMaxBytes + 17, 9 * kPartMaxBytes + 1};
    std::vector<size_t> at;
    for (const size_t b : places) // where the caret can stand
        at.push_back(sjis::isTrailByte(longLine, b) ? b - 1 : b);
    const std::vector<int> whole = wholeLineX(longLine, edit.defaultFont(), at);
    for (size_t i = 0; i < places.size(); ++i) {
        const size_t b = places[i];
        SCOPED_TRACE("byte " + std::to_string(b));
        edit.setSelStart(ls + static_cast<int64_t>(b));
        edit.setSelLength(0);
        const int64_t here = edit.selStart();
        const QPoint pt = edit.pixelPosOf(here);
        yb::test::click(edit.viewport(), QPointF(pt.x() + 1, pt.y() + 10));
        EXPECT_EQ(edit.selStart(), here) << "clicked just right of the caret's place";
        const int64_t far = std::min<int64_t>(here + 40, ls + static_cast<int64_t>(longLine.size()));
        const QPoint farPt = edit.pixelPosOf(far);
        if (farPt.x() + 1 < edit.viewport()->width()) {
            yb::test::click(edit.viewport(), QPointF(farPt.x() + 1, 25));
            EXPECT_EQ(edit.selStart(), far);
        }
        // A selection there is drawn there, in the long line's row.
        edit.setSelection(here, far);
        const QImage img = shot();
        const QColor hi = edit.palette().color(QPalette::Active, QPalette::Highlight);
        int selected = 0;
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < img.width(); ++x)
                selected += img.pixelColor(x, y) == hi;
        EXPECT_GT(selected, 200);
        EXPECT_EQ(lineX(ls + static_cast<int64_t>(at[i])), whole[i]);
    }
    // Scrolled by the scroll bar to near the line's end: text is drawn there.
    QApplication::processEvents();
    QScrollBar* hs = edit.horizontalScrollBar();
    hs->setValue(wholeLineX(longLine, edit.defaultFont(), {}).back() - 100);
    const QImage img = shot();
    int ink = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            ink += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(ink, 20);
}

// Edits in and around the long line keep every place along it where a
// fresh layout of the whole line puts it.
TEST_F(LongLineTest, PlacesAlongTheLineFollowEdits)
{
    std::mt19937 rng(7);
    edit.setLinePitch(20);
    edit.setText("top\r\n" + longText(6 * kPartMaxBytes, 43) + "\r\nbottom");
    const std::vector<std::string> pieces = {"x", J("漢字"), "\t", "words and words ", std::string(1, '\x02'),
                                             longText(kPartMaxBytes, 44)};
    for (int step = 0; step < 30 && !HasFatalFailure(); ++step) {
        const int64_t ls = edit.lineIndex(1);
        const int64_t len = static_cast<int64_t>(edit.line(1).size());
        const int64_t at = ls + static_cast<int64_t>(rng() % static_cast<unsigned>(len));
        edit.setSelection(at, at + (rng() % 3 == 0 ? std::min<int64_t>(ls + len - at, rng() % 3000) : 0));
        if (rng() % 2)
            edit.setSelText(pieces[rng() % pieces.size()]);
        else
            yb::test::sendKey(&edit, Qt::Key_Delete);
        if (rng() % 4 == 0)
            edit.grab();
        const std::string line = edit.line(1);
        const std::vector<size_t> cuts = splitIntoParts(line);
        const std::vector<int> whole = wholeLineX(line, edit.defaultFont(), cuts);
        for (size_t i = 0; i < cuts.size(); ++i)
            ASSERT_EQ(lineX(edit.lineIndex(1) + static_cast<int64_t>(cuts[i])), whole[i]) << "step " << step;
        ASSERT_EQ(edit.pixelPosOf(edit.lineIndex(2)).y() - edit.pixelPosOf(edit.lineIndex(1)).y(), 20);
    }
}

// A composition typed into the long line widens its part: what follows
// moves right by the composition's width while it lasts, and back after.
TEST_F(LongLineTest, CompositionInTheLongLinePushesTheRestRight)
{
    std::string longLine;
    while (longLine.size() < 6 * kPartMaxBytes)
        longLine += J("長い行の言葉、") + "and words ";
    edit.setLinePitch(20);
    edit.setText("top\r\n" + longLine);
    const std::vector<size_t> cuts = splitIntoParts(longLine);
    ASSERT_GE(cuts.size(), 5u);
    const int64_t later = 5 + static_cast<int64_t>(cuts[3]);
    const int before = lineX(later);
    edit.setSelStart(5 + static_cast<int64_t>(cuts[1]) + 30);
    QInputMethodEvent compose(QStringLiteral("日本語"), {});
    QApplication::sendEvent(&edit, &compose);
    ASSERT_TRUE(edit.isComposing());
    const int wide = static_cast<int>(QFontMetricsF(edit.defaultFont()).horizontalAdvance(QStringLiteral("日本語")));
    EXPECT_NEAR(lineX(later) - before, wide, 1);
    QInputMethodEvent cancel;
    QApplication::sendEvent(&edit, &cancel);
    ASSERT_FALSE(edit.isComposing());
    EXPECT_EQ(lineX(later), before);
}

// The text at a viewport point: where a click there puts the caret.
int64_t clickAt(EditorView& edit, QPoint pt)
{
    yb::test::click(edit.viewport(), pt);
    return edit.selStart();
}

// With word wrap a long line is entered at its end and walked up row by
// row: the caret stays in view, one row higher each step until the view
// follows it, and the rows are drawn where the caret says they are.
TEST_F(LongLineTest, WrappedLongLineWalkedUpFromItsEnd)
{
    const std::string longLine = longText(40 * kPartMaxBytes, 45);
    edit.setLinePitch(20);
    edit.setWordWrap(true);
    edit.setText("top\r\n" + longLine + "\r\nbottom");
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(edit.caretPos().y(), 2);
    const int rows = edit.viewport()->height() / 20;
    int y = edit.caretPixelPos().y();
    ASSERT_GE(y, 0);
    ASSERT_LT(y, rows * 20);
    for (int i = 0; i < 3 * rows; ++i) {
        key(Qt::Key_Up);
        ASSERT_EQ(edit.caretPos().y(), 1) << "step " << i;
        const int now = edit.caretPixelPos().y();
        ASSERT_EQ(now, std::max(0, y - 20)) << "step " << i;
        y = now;
    }
    // What is drawn in the caret's row is the text there.
    const QImage img = shot();
    int ink = 0;
    for (int yy = y; yy < y + 20; ++yy)
        for (int x = 0; x < img.width(); ++x)
            ink += qGray(img.pixel(x, yy)) < 128;
    EXPECT_GT(ink, 30);
    const int64_t caret = edit.selStart();
    EXPECT_EQ(clickAt(edit, QPoint(edit.pixelPosOf(caret).x() + 1, y + 10)), caret);
    // Page by page through parts never laid out before.
    int64_t last = edit.selStart();
    for (int i = 0; i < 30; ++i) {
        key(Qt::Key_PageUp);
        ASSERT_EQ(edit.caretPos().y(), 1) << "page " << i;
        ASSERT_LT(edit.selStart(), last) << "page " << i;
        const int now = edit.caretPixelPos().y();
        ASSERT_GE(now, 0) << "page " << i;
        ASSERT_LT(now, rows * 20) << "page " << i;
        last = edit.selStart();
    }
    EXPECT_LT(last, 5 + static_cast<int64_t>(longLine.size()) - 2 * static_cast<int64_t>(kPartMaxBytes)) << "across parts";
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    EXPECT_EQ(edit.caretPixelPos().y(), 0);
    EXPECT_EQ(edit.pixelPosOf(5).y(), 20);
}

// A change of width or font inside a wrapped long line keeps the same text
// at the top of the view, however the line's rows come out now.
TEST_F(LongLineTest, SameTextStaysOnTopWhenTheRowsChange)
{
    const std::string longLine = longText(30 * kPartMaxBytes, 46);
    edit.setLinePitch(20);
    edit.setWordWrap(true);
    edit.setText("top\r\n" + longLine);
    edit.setSelStart(5 + static_cast<int64_t>(longLine.size() / 2));
    edit.setSelLength(0);
    ASSERT_EQ(edit.firstVisibleLine(), 1);
    const int64_t topText = clickAt(edit, QPoint(kMargin, 2));
    ASSERT_GT(topText, 5 + static_cast<int64_t>(kPartMaxBytes)) << "the view starts inside the line";

    edit.resize(edit.width() - 90, edit.height());
    QApplication::processEvents();
    EXPECT_EQ(edit.pixelPosOf(topText).y(), 0) << "narrower";
    edit.setDefaultFont(QFont(QStringLiteral("IPAGothic"), 10));
    EXPECT_EQ(edit.pixelPosOf(topText).y(), 0) << "smaller font";
    edit.resize(edit.width() + 200, edit.height());
    QApplication::processEvents();
    EXPECT_EQ(edit.pixelPosOf(topText).y(), 0) << "wider";
    const int64_t nowTop = clickAt(edit, QPoint(kMargin, 2));
    EXPECT_LE(nowTop, topText);
    EXPECT_GT(nowTop, topText - 200);
}

} // namespace
