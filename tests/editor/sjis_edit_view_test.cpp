// Line preparation for drawing (decoding, byte <-> UTF-16 maps, placeholders,
// rows) and what the component actually paints.
#include "sjis_edit_test_util.h"

#include "editor/line_layout.h"

#include <QImage>
#include <QScrollBar>

using namespace yb;
using yb::test::J;

namespace {

// Shared style for the layout tests. Pitch 20 and baseline 15 are the numbers the wrapped-rows
// test checks each row against. Only that test passes a wrapWidth other than the default 0.
LineStyle style(int wrapWidth = 0)
{
    LineStyle s;
    s.font = QFont(QStringLiteral("IPAGothic"), 12);
    s.wrapWidth = wrapWidth;
    s.pitch = 20;
    s.baseline = 15;
    s.tabStop = tabStopFor(s.font);
    return s;
}

TEST(LineLayoutTest, MapsBytesToUtf16AndBack)
{
    // Each of the two kanji takes two bytes in this encoding, so the line is 6 bytes but only 4
    // UTF-16 units.
    const std::string bytes = "a" + J("日本") + "b";
    const LineLayout lay(bytes, style());
    EXPECT_EQ(lay.text(), QStringLiteral("a日本b"));
    ASSERT_EQ(lay.byteCount(), 6);
    // Both bytes of a double-byte character map to the unit that character starts at, so bytes 1
    // and 2 map to unit 1. The end position, byte 6, maps to the end unit, 4.
    const std::vector<int> u16 = {0, 1, 1, 2, 2, 3, 4};
    for (int b = 0; b <= 6; ++b)
        EXPECT_EQ(lay.u16Of(b), u16[b]) << "byte " << b;
    // Going back, each unit maps to the first byte of its character. For example, unit 2 is 本,
    // which starts at byte 3.
    const std::vector<int> back = {0, 1, 3, 5, 6};
    for (int u = 0; u <= 4; ++u)
        EXPECT_EQ(lay.byteOf(u), back[u]) << "unit " << u;
    EXPECT_EQ(lay.rows(), 1);
}

TEST(LineLayoutTest, UndecodableBytesBecomeBoxedHexPlaceholders)
{
    struct Case {
        const char* name;
        std::string bytes;
        QString hexShown;
        int byteLength;
    };
    const std::vector<Case> cases = {
        {"NUL", std::string("\0", 1), QStringLiteral("00"), 1},
        {"control character", "\x07", QStringLiteral("07"), 1},
        {"unassigned pair", "\x85\x40", QStringLiteral("8540"), 2},
        {"lone lead byte at the line's end", "\x81", QStringLiteral("81"), 1},
        {"DEL", "\x7F", QStringLiteral("7F"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing follows the lone lead byte, or it would pair with it.
        const bool last = c.bytes == "\x81";
        // The leading "x" puts each placeholder's bytes at offset 1, which the u16Of and byteOf
        // checks below rely on.
        const std::string bytes = "x" + c.bytes + (last ? "" : "y");
        const LineLayout lay(bytes, style());
        ASSERT_EQ(lay.placeholders().size(), 1u);
        const auto span = lay.placeholders()[0];
        // The span's text must contain the byte values in hex; the check does not require the span
        // to hold only those digits.
        EXPECT_TRUE(lay.text().mid(span.from, span.to - span.from).contains(c.hexShown)) << lay.text().toStdString();
        EXPECT_EQ(lay.u16Of(1), span.from);
        EXPECT_EQ(lay.u16Of(1 + c.byteLength), span.to);
        // Inside the box the nearer edge wins; the caret never lands inside.
        EXPECT_EQ(lay.byteOf(span.from + 1), 1);
        EXPECT_EQ(lay.byteOf(span.to - 1), 1 + c.byteLength);
        // charStartByte of the box's last unit is the placeholder's first byte, so the whole box
        // counts as one character.
        EXPECT_EQ(lay.charStartByte(span.to - 1), 1);
    }
    const LineLayout tab("a\tb", style());
    EXPECT_TRUE(tab.placeholders().empty()) << "Tab is shown as a Tab";
}

TEST(LineLayoutTest, TabsStopEveryEightHalfWidthCells)
{
    const LineLayout lay("\tx", style());
    const QTextLine line = lay.layout().lineAt(0);
    // One cell is the advance of 'a', and positions are compared within half a pixel.
    const qreal cell = QFontMetricsF(style().font).horizontalAdvance(QLatin1Char('a'));
    EXPECT_NEAR(line.cursorToX(1), 8 * cell, 0.5);
    // Trace: "abc" fills 3 cells and the first Tab goes to cell 8. "x" then ends at cell 9, and
    // the second Tab goes to cell 16, so unit 6 ("y") starts at 16 cells.
    const LineLayout two("abc\tx\ty", style());
    EXPECT_NEAR(two.layout().lineAt(0).cursorToX(6), 16 * cell, 0.5) << "behind the second Tab";
}

TEST(LineLayoutTest, PreeditIsShownInFrontOfItsByteWithoutPositionsOfItsOwn)
{
    const std::string bytes = "ab" + J("日");
    // The composition "にほ" is shown at byte 2, in front of 日, and adds no bytes of its own.
    const LineLayout lay(bytes, style(), 2, QStringLiteral("にほ"));
    EXPECT_EQ(lay.text(), QStringLiteral("abにほ日"));
    EXPECT_EQ(lay.preedit().from, 2);
    EXPECT_EQ(lay.preedit().to, 4);
    // Byte 2 is 日, which now sits behind the two preedit units at unit 4. A unit inside the
    // preedit, such as 3, maps back to byte 2, the place where the composition is shown.
    EXPECT_EQ(lay.u16Of(2), 4) << "the byte behind the composition";
    EXPECT_EQ(lay.byteOf(3), 2);
}

TEST(LineLayoutTest, WrappedRowsShareOnePitchAndBaseline)
{
    std::string bytes;
    // Sixty double-byte characters must fill more than two rows of 200 pixels, as the assert below
    // requires.
    for (int i = 0; i < 30; ++i)
        bytes += J("漢字");
    const LineLayout lay(bytes, style(200));
    ASSERT_GT(lay.rows(), 2);
    for (int r = 0; r < lay.rows(); ++r) {
        const QTextLine line = lay.layout().lineAt(r);
        // Row r's baseline lies r pitches of 20 down plus the baseline of 15; for example, row 2's
        // baseline is at 55.
        EXPECT_NEAR(line.y() + line.ascent(), r * 20 + 15, 0.01) << "row " << r;
        EXPECT_LE(line.naturalTextWidth(), 200);
    }
    const int lastRowStart = lay.layout().lineAt(1).textStart();
    EXPECT_EQ(lay.rowOf(lastRowStart), 1);
    // At a wrap position the second argument picks the earlier row, so the same unit is both the
    // start of row 1 and the end of row 0.
    EXPECT_EQ(lay.rowOf(lastRowStart, true), 0) << "the end of row 0 is the same place";
}

TEST(LinePartsTest, LongLinesSplitIntoBoundedPartsThatSurviveEditsBeforeThem)
{
    // Cut lists hold offsets from 0 up to the line's size. An empty line therefore gives {0, 0},
    // and a line of exactly kPartMaxBytes stays one part.
    EXPECT_EQ(splitIntoParts(""), (std::vector<size_t>{0, 0}));
    const std::string shortLine(kPartMaxBytes, 'a');
    EXPECT_EQ(splitIntoParts(shortLine), (std::vector<size_t>{0, kPartMaxBytes}));

    std::string text;
    // Words vary in length through i * 7919 % 10007. Words 0, 5, 10 and so on are followed by a
    // double-byte comma instead of a space. The loop runs until the text is at least 30 maximal
    // parts long.
    for (int i = 0; text.size() < 30 * kPartMaxBytes; ++i)
        text += "word" + std::to_string(i * 7919 % 10007) + (i % 5 ? " " : J("、"));
    const std::vector<size_t> cuts = splitIntoParts(text);
    ASSERT_GT(cuts.size(), 8u);
    for (size_t k = 1; k < cuts.size(); ++k) {
        EXPECT_LE(cuts[k] - cuts[k - 1], kPartMaxBytes);
        // Only the last part may be shorter than kPartMinBytes.
        if (k + 1 < cuts.size()) {
            EXPECT_GE(cuts[k] - cuts[k - 1], kPartMinBytes);
        }
    }
    EXPECT_EQ(cuts.back(), text.size());

    // Edits near the start, of either length: the later parts end where
    // they ended, so their cached layouts still serve.
    for (const std::string& prefix : std::vector<std::string>{"x", "xyz", J("日本語")}) {
        const std::vector<size_t> after = splitIntoParts(prefix + text);
        size_t kept = 0;
        for (size_t k = 1; k < cuts.size(); ++k)
            kept += std::count(after.begin(), after.end(), cuts[k] + prefix.size());
        // At most two of the old cuts after 0 may move, whatever the prefix's length.
        EXPECT_GE(kept + 3, cuts.size()) << "prefix of " << prefix.size();
    }
}

TEST(LinePartsTest, CutsFallOnCharacterBoundaries)
{
    // 93 81 repeated: every byte has a lead value, so only counting from the
    // start tells the characters apart; the "a" in front shifts them by one.
    const std::string text = "a" + std::string(3 * kPartMaxBytes, '\0');
    // Starting with the one-byte "a" makes each double-byte character after it begin at an odd
    // offset.
    std::string kanji = "a";
    while (kanji.size() < 3 * kPartMaxBytes)
        kanji += J("刀");
    for (const std::string& line : {text, kanji}) {
        const std::vector<size_t> cuts = splitIntoParts(line);
        ASSERT_GE(cuts.size(), 4u);
        // The last part is left out because only it may be shorter than the minimum.
        for (size_t k = 1; k + 1 < cuts.size(); ++k) {
            EXPECT_LE(cuts[k] - cuts[k - 1], kPartMaxBytes);
            EXPECT_GE(cuts[k] - cuts[k - 1], kPartMinBytes);
            // A cut on a trail byte would split a double-byte character between two parts.
            EXPECT_FALSE(sjis::isTrailByte(line, cuts[k])) << "cut " << cuts[k];
        }
    }
}

TEST(LineLayoutTest, ManyPlaceholdersInARow)
{
    // Each of the 6000 NULs becomes its own placeholder. Deep in the run, one unit into byte
    // 4321's box snaps back to byte 4321, and three units in snap forward to byte 4322.
    const std::string bytes(6000, '\0');
    const LineLayout lay(bytes, style());
    EXPECT_EQ(lay.placeholders().size(), 6000u);
    EXPECT_EQ(lay.byteOf(lay.u16Of(4321) + 1), 4321);
    EXPECT_EQ(lay.byteOf(lay.u16Of(4321) + 3), 4322);
}

// ---- painting ----------------------------------------------------------------

class SjisEditPaint : public yb::test::EditTest {
protected:
    // Pixels in a rectangle of the viewport whose colour is close to c.
    int count(const QImage& img, QRect r, QColor c)
    {
        int n = 0;
        // A pixel counts when each of its red, green and blue values is within 59 of c's, so
        // anti-aliased glyph edges in c are included. The rectangle is clipped to the image first.
        r = r.intersected(img.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = img.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60
                    && std::abs(p.blue() - c.blue()) < 60)
                    ++n;
            }
        return n;
    }
    // Grabs only the viewport, so y = 0 is the top of the first drawn row.
    QImage shot() { return edit.viewport()->grab().toImage(); }
};

TEST_F(SjisEditPaint, DrawsTextColoursAndSelectionInTheirRows)
{
    // With a pitch of 24, each of the three lines is one 24-pixel row.
    edit.setLinePitch(24);
    edit.setText(J("赤い文字") + "\r\n" + J("選択範囲") + "\r\n" + J("普通"));
    edit.setTextColor(0, 8, Qt::red);
    edit.setSelection(10, 18);
    const QImage img = shot();
    const int w = img.width();
    EXPECT_GT(count(img, QRect(0, 0, w, 24), Qt::red), 20) << "row 0 red";
    // This rectangle spans rows 1 and 2, so all red must stay in row 0.
    EXPECT_EQ(count(img, QRect(0, 24, w, 48), Qt::red), 0);
    const QColor hi = edit.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_GT(count(img, QRect(0, 24, w, 24), hi), 200) << "row 1 selected";
    EXPECT_EQ(count(img, QRect(0, 48, w, 24), hi), 0);
    EXPECT_GT(count(img, QRect(0, 48, w, 24), Qt::black), 20) << "row 2 plain text";
}

TEST_F(SjisEditPaint, ScrolledViewDrawsTheFirstVisibleLineAtTheTop)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += (i == 60 ? J("■■■■") : std::string("....")) + "\r\n";
    edit.setLinePitch(20);
    edit.setText(text);
    edit.setTextColor(edit.lineIndex(60), edit.lineIndex(61), Qt::blue);
    edit.lineScroll(60);
    const QImage img = shot();
    EXPECT_GT(count(img, QRect(0, 0, img.width(), 20), Qt::blue), 30);
    EXPECT_EQ(count(img, QRect(0, 20, img.width(), 200), Qt::blue), 0);
}

TEST_F(SjisEditPaint, CompositionIsDrawnInlineInItsClauseColours)
{
    ImeColors colors = edit.imeColors();
    // Converted clauses are black on white, so blue in row 0 comes from the target clause. Both
    // the configured target colour and the format attached to units 0 to 2 have a pure blue
    // background.
    colors.targetConverted = {Qt::white, QColor(0, 0, 255), false};
    colors.converted = {Qt::black, Qt::white, false};
    edit.setImeColors(colors);
    edit.setLinePitch(24);
    edit.setText("abc");
    edit.setSelStart(3);
    QList<QInputMethodEvent::Attribute> attrs;
    QTextCharFormat target;
    target.setBackground(Qt::blue);
    // The attribute marks the first two of the three composed characters as one formatted clause.
    attrs.append({QInputMethodEvent::TextFormat, 0, 2, target});
    QInputMethodEvent ev(QStringLiteral("日本語"), attrs);
    QApplication::sendEvent(&edit, &ev);
    const QImage img = shot();
    EXPECT_GT(count(img, QRect(0, 0, img.width(), 24), QColor(0, 0, 255)), 100) << "target clause background";
    EXPECT_EQ(edit.text(), "abc") << "nothing is in the text before the commit";
}

} // namespace

namespace {

// A line far longer than the view is tall: its parts stack in rows, and the
// view follows the caret to rows inside the line.
TEST_F(SjisEditPaint, VeryLongLinesStayReachable)
{
    std::string longLine;
    // The line mixes double-byte and ASCII words until it is at least 40 maximal parts long.
    while (longLine.size() < 40 * kPartMaxBytes)
        longLine += J("長い行の中の言葉、") + "and words ";
    const std::string text = "top\r\n" + longLine + "\r\nbottom";
    // "top\r\n" is 5 bytes, so the long line runs from byte 5 to this end offset.
    const int64_t end = 5 + static_cast<int64_t>(longLine.size());
    edit.setLinePitch(20);
    edit.setText(text);

    edit.setSelStart(5);
    key(Qt::Key_End); // the end of the first row: a row holds at most one part
    // The end of the first row lies between kPartMinBytes and kPartMaxBytes bytes into the long
    // line. Its caret y of 20 is the second 20-pixel row, just below "top".
    EXPECT_GT(edit.selStart(), 5 + static_cast<int64_t>(kPartMinBytes) - 1);
    EXPECT_LE(edit.selStart(), 5 + static_cast<int64_t>(kPartMaxBytes));
    EXPECT_EQ(edit.caretPixelPos().y(), 20);

    edit.setSelStart(end);
    edit.setSelLength(0); // scrolls the caret into view, inside the long line
    const QPoint caret = edit.caretPixelPos();
    EXPECT_GE(caret.y(), 0);
    EXPECT_LE(caret.y() + 20, edit.viewport()->height());
    EXPECT_EQ(edit.firstVisibleLine(), 1);

    type(QStringLiteral("!"));
    key(Qt::Key_Down);
    EXPECT_EQ(edit.caretPos().y(), 2);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(edit.caretPos().y(), 1);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    EXPECT_EQ(edit.caretPixelPos().y(), 0);
    EXPECT_TRUE(edit.text() == "top\r\n" + longLine + "!\r\nbottom");
}

} // namespace
