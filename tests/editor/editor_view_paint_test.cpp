// Line preparation for drawing (decoding, byte <-> UTF-16 maps, placeholders,
// rows) and what the component actually paints.
#include "editor_view_test_util.h"

#include "editor/line_layout.h"
#include "core/text_buffer.h"
#include "editor/view_layout_cache.h"
#include "editor/view_line_parts.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QApplication>

#include <random>

using namespace yb;
using yb::testing::J;
using yb::test::longText;

namespace {

// Shared style for the layout tests. Pitch 20 and baseline 15 are the numbers the wrapped-rows
// test checks, where row r has its baseline at r * 20 + 15. A wrapWidth of zero is what the
// single-row tests pass, and 200 is passed where rows must wrap.
LineStyle style(int wrapWidth = 0)
{
    LineStyle s;
    s.font = QFont(QStringLiteral("IPAGothic"), 12);
    s.wrapWidth = wrapWidth;
    s.pitch = 20;
    s.baseline = 15;
    // The tab stop comes from the font, so the Tab test's "eight widths of 'a'" follows whatever
    // font is set here.
    s.tabStop = tabStopFor(s.font);
    return s;
}

// In this text each character from J takes two bytes: "a" is byte 0, 日 is bytes 1-2, 本 is bytes
// 3-4 and "b" is byte 5, giving 6 bytes against 4 UTF-16 units.
TEST(LineLayoutTest, MapsBytesToUtf16AndBack)
{
    const std::string bytes = "a" + J("日本") + "b";
    const LineLayout lay(bytes, style());
    EXPECT_EQ(lay.text(), QStringLiteral("a日本b"));
    ASSERT_EQ(lay.byteCount(), 6);
    // A trail byte maps to the unit of its own character. Byte 2, inside 日, gives unit 1 as byte 1
    // does, and byte 6, the end, gives unit 4.
    const std::vector<int> u16 = {0, 1, 1, 2, 2, 3, 4};
    for (int b = 0; b <= 6; ++b)
        EXPECT_EQ(lay.u16Of(b), u16[b]) << "byte " << b;
    // Going back, each unit gives the first byte of its character: unit 2 (本) is byte 3, and unit
    // 4, the end, is byte 6.
    const std::vector<int> back = {0, 1, 3, 5, 6};
    for (int u = 0; u <= 4; ++u)
        EXPECT_EQ(lay.byteOf(u), back[u]) << "unit " << u;
    EXPECT_EQ(lay.rows(), 1);
}

// Each case is one run of bytes that cannot be shown as text. hexShown is what must appear inside
// its box, and byteLength is how many bytes the box stands for: two for the pair, one otherwise.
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
        // The "x" in front makes every placeholder start at byte 1, so the expected unit edges
        // below are the same for each case.
        const std::string bytes = "x" + c.bytes + (last ? "" : "y");
        const LineLayout lay(bytes, style());
        // One box per case, even when it covers two bytes.
        ASSERT_EQ(lay.placeholders().size(), 1u);
        const auto span = lay.placeholders()[0];
        EXPECT_TRUE(lay.text().mid(span.from, span.to - span.from).contains(c.hexShown)) << lay.text().toStdString();
        // The box runs from the unit of its first byte to the unit of the byte after it, so the
        // bytes' positions frame the box and nothing inside it.
        EXPECT_EQ(lay.u16Of(1), span.from);
        EXPECT_EQ(lay.u16Of(1 + c.byteLength), span.to);
        // Inside the box the nearer edge wins; the caret never lands inside.
        EXPECT_EQ(lay.byteOf(span.from + 1), 1);
        EXPECT_EQ(lay.byteOf(span.to - 1), 1 + c.byteLength);
        // Unlike byteOf, which rounds to the nearer edge, charStartByte from any unit inside the
        // box gives the box's first byte.
        EXPECT_EQ(lay.charStartByte(span.to - 1), 1);
    }
    // A Tab is a control byte too, but it gets no box; the Tab-stop test below covers how it is
    // laid out.
    const LineLayout tab("a\tb", style());
    EXPECT_TRUE(tab.placeholders().empty()) << "Tab is shown as a Tab";
}

TEST(LineLayoutTest, TabsStopEveryEightHalfWidthCells)
{
    const LineLayout lay("\tx", style());
    const QTextLine line = lay.layout().lineAt(0);
    // One half-width cell is taken as the advance of 'a'.
    const qreal cell = QFontMetricsF(style().font).horizontalAdvance(QLatin1Char('a'));
    // A Tab at the start reaches the first stop, so the x after it, at unit 1, is eight cells.
    EXPECT_NEAR(line.cursorToX(1), 8 * cell, 0.5);
    const LineLayout two("abc\tx\ty", style());
    // "abc" fills three cells, the Tab goes on to 8, "x" ends at 9, and the second Tab goes on to
    // 16. Unit 6 is the "y" after it.
    EXPECT_NEAR(two.layout().lineAt(0).cursorToX(6), 16 * cell, 0.5) << "behind the second Tab";
}

// A composition of "にほ" is shown before byte 2. It takes units 2-3 of the shown text, and the byte
// after it, 日, moves to unit 4.
TEST(LineLayoutTest, PreeditIsShownInFrontOfItsByteWithoutPositionsOfItsOwn)
{
    const std::string bytes = "ab" + J("日");
    const LineLayout lay(bytes, style(), 2, QStringLiteral("にほ"));
    EXPECT_EQ(lay.text(), QStringLiteral("abにほ日"));
    EXPECT_EQ(lay.preedit().from, 2);
    EXPECT_EQ(lay.preedit().to, 4);
    EXPECT_EQ(lay.u16Of(2), 4) << "the byte behind the composition";
    // Unit 3, inside the composition, maps back to byte 2, so no byte position falls inside the
    // preedit.
    EXPECT_EQ(lay.byteOf(3), 2);
}

TEST(LineLayoutTest, WrappedRowsShareOnePitchAndBaseline)
{
    // Sixty kanji against a wrap width of 200 pixels, so the text must take more than two rows.
    std::string bytes;
    for (int i = 0; i < 30; ++i)
        bytes += J("漢字");
    const LineLayout lay(bytes, style(200));
    ASSERT_GT(lay.rows(), 2);
    for (int r = 0; r < lay.rows(); ++r) {
        const QTextLine line = lay.layout().lineAt(r);
        // Every row has the same pitch whatever its glyphs, so a row's baseline is its index times
        // 20 plus 15, to within rounding.
        EXPECT_NEAR(line.y() + line.ascent(), r * 20 + 15, 0.01) << "row " << r;
        EXPECT_LE(line.naturalTextWidth(), 200);
    }
    // The unit where row 1 starts. With the flag set, rowOf reads that same place as the end of
    // row 0.
    const int lastRowStart = lay.layout().lineAt(1).textStart();
    EXPECT_EQ(lay.rowOf(lastRowStart), 1);
    EXPECT_EQ(lay.rowOf(lastRowStart, true), 0) << "the end of row 0 is the same place";
}

// A split is a list of cut offsets that starts at 0 and ends at the line's size. So an empty line
// gives {0, 0}, and a line of exactly kPartMaxBytes is one part.
TEST(LinePartsTest, LongLinesSplitIntoBoundedPartsThatSurviveEditsBeforeThem)
{
    EXPECT_EQ(splitIntoParts(""), (std::vector<size_t>{0, 0}));
    const std::string shortLine(kPartMaxBytes, 'a');
    EXPECT_EQ(splitIntoParts(shortLine), (std::vector<size_t>{0, kPartMaxBytes}));

    std::string text;
    // Words with pseudo-random numbers (i * 7919 % 10007), separated by spaces, and by J("、")
    // after every fifth word, so cuts meet both one-byte and two-byte separators.
    for (int i = 0; text.size() < 30 * kPartMaxBytes; ++i)
        text += "word" + std::to_string(i * 7919 % 10007) + (i % 5 ? " " : J("、"));
    const std::vector<size_t> cuts = splitIntoParts(text);
    ASSERT_GT(cuts.size(), 8u);
    // Every part holds at most kPartMaxBytes. Only the last part may hold fewer than
    // kPartMinBytes.
    for (size_t k = 1; k < cuts.size(); ++k) {
        EXPECT_LE(cuts[k] - cuts[k - 1], kPartMaxBytes);
        if (k + 1 < cuts.size()) {
            EXPECT_GE(cuts[k] - cuts[k - 1], kPartMinBytes);
        }
    }
    EXPECT_EQ(cuts.back(), text.size());

    // Edits near the start, of either length: the later parts end where
    // they ended, so their cached layouts still serve.
    for (const std::string& prefix : std::vector<std::string>{"x", "xyz", J("日本語")}) {
        // Each old inner cut, shifted by the prefix's length, is looked for among the new cuts.
        const std::vector<size_t> after = splitIntoParts(prefix + text);
        size_t kept = 0;
        for (size_t k = 1; k < cuts.size(); ++k)
            kept += std::count(after.begin(), after.end(), cuts[k] + prefix.size());
        // There are cuts.size() - 1 old cuts to keep. Allowing kept + 3 >= cuts.size() lets at
        // most two of them move after a prefix.
        EXPECT_GE(kept + 3, cuts.size()) << "prefix of " << prefix.size();
    }
}

TEST(LinePartsTest, CutsFallOnCharacterBoundaries)
{
    // 93 81 repeated: every byte has a lead value, so only counting from the
    // start tells the characters apart; the "a" in front shifts them by one.
    const std::string text = "a" + std::string(3 * kPartMaxBytes, '\0');
    // The one-byte "a" in front makes every two-byte character start at an odd offset. A cut that
    // merely counted even bytes would split them.
    std::string kanji = "a";
    while (kanji.size() < 3 * kPartMaxBytes)
        kanji += J("刀");
    for (const std::string& line : {text, kanji}) {
        const std::vector<size_t> cuts = splitIntoParts(line);
        ASSERT_GE(cuts.size(), 4u);
        // Only the inner cuts are checked: the first is 0, and the last is the line's size and may
        // close a short part.
        for (size_t k = 1; k + 1 < cuts.size(); ++k) {
            EXPECT_LE(cuts[k] - cuts[k - 1], kPartMaxBytes);
            EXPECT_GE(cuts[k] - cuts[k - 1], kPartMinBytes);
            // A cut on a trail byte would split a character between two parts.
            EXPECT_FALSE(sjis::isTrailByte(line, cuts[k])) << "cut " << cuts[k];
        }
    }
}

TEST(LinePartsTest, SplitTakenUpAtAnyCutAndFedInPiecesCutsAlike)
{
    // The length grows with the seed, so the last part's size differs between runs.
    for (const unsigned seed : {1u, 2u, 3u}) {
        const std::string line = longText(20 * kPartMaxBytes + seed, seed);
        const std::vector<size_t> whole = splitIntoParts(line);
        ASSERT_GT(whole.size(), 10u);
        std::mt19937 rng(seed);
        // From the start, fed in pieces of any length (a character may
        // straddle two pieces).
        {
            // The scanner appends inner cuts only. The leading 0 is put in first and the line's
            // size pushed last, to match splitIntoParts.
            std::vector<size_t> cuts{0};
            PartScanner scanner(line.size());
            while (!scanner.done()) {
                // Pieces of 1 to 3000 bytes, so pieces both smaller and larger than a part come
                // in.
                const size_t n = 1 + rng() % 3000;
                // scanner.pos() is where the scanner has got to, so each piece starts right after
                // the last, and substr clips the final piece at the line's end.
                scanner.scan(std::string_view(line).substr(scanner.pos(), n), cuts);
            }
            cuts.push_back(line.size());
            EXPECT_EQ(cuts, whole) << "seed " << seed;
        }
        // From each cut, knowing only the bytes in front of it.
        for (size_t k = 1; k + 1 < whole.size(); ++k) {
            const size_t at = whole[k];
            // Up to kHashWindow bytes in front of the cut, or from the line's start when the cut
            // is nearer than that.
            const size_t from = at > PartScanner::kHashWindow ? at - PartScanner::kHashWindow : 0;
            // The scanner starts at the cut with only those bytes as context. The cuts it goes on
            // to find must equal the ones found from the start.
            PartScanner scanner(line.size(), at, std::string_view(line).substr(from, at - from));
            // The cuts up to and including whole[k] are kept, and the scanner appends the rest.
            std::vector<size_t> cuts(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(k) + 1);
            scanner.scan(std::string_view(line).substr(at), cuts);
            cuts.push_back(line.size());
            ASSERT_EQ(cuts, whole) << "seed " << seed << " from cut " << k;
        }
    }
}

// The kept cuts of a line, after any mix of edits inside it and around it,
// are those a fresh split of the line gives.
TEST(LinePartIndexTest, EditedLinesCutAsAFreshSplit)
{
    std::mt19937 rng(7);
    TextBuffer buf(512); // small blocks: reads cross block joins
    const std::string a = longText(12 * kPartMaxBytes, 11);
    const std::string b = longText(3 * kPartMaxBytes, 12);
    buf.assign("top\r\n" + a + "\r\nmiddle\r\n" + b + "\r\nend");
    // The index keeps each long line's cuts and rows between calls. It learns of changes only
    // through lineEdited and linesReplaced, so every buffer edit below is told to it right after.
    LinePartIndex index;
    // Only lines longer than one part are checked. A shorter line has nothing to split.
    auto check = [&](const char* what, int step) {
        for (int64_t line = 0; line < buf.lineCount(); ++line) {
            if (buf.lineEnd(line) - buf.lineStart(line) <= static_cast<int64_t>(kPartMaxBytes))
                continue;
            const auto got = index.get(buf, line);
            ASSERT_EQ(got->cuts, splitIntoParts(buf.line(line))) << what << " step " << step << " line " << line;
            // One row entry per part: a split of n parts has n + 1 cuts.
            ASSERT_EQ(got->rows.size(), got->cuts.size() - 1);
        }
    };
    check("start", 0);
    // Insertions run from one byte to two parts' worth, so an edit may add cuts, remove them or
    // leave them be.
    const std::vector<std::string> pieces = {"x", J("漢"), "\x95", "word word ", std::string(3000, 'q'),
                                             longText(2 * kPartMaxBytes, 5)};
    for (int step = 1; step <= 300; ++step) {
        // An edit inside line 1 (the long one) that adds no line end, as the
        // component reports it.
        const int64_t line = 1;
        const int64_t ls = buf.lineStart(line);
        const int64_t len = buf.lineEnd(line) - ls;
        // The edit offset runs from 0 to len, the line's end included.
        const int64_t at = static_cast<int64_t>(rng() % static_cast<unsigned>(len + 1));
        // A third of the steps remove up to 5000 bytes, clamped so the removal never reaches past
        // the line's end.
        const int64_t removed = rng() % 3 == 0 ? std::min<int64_t>(len - at, rng() % 5000) : 0;
        // A quarter of the steps insert nothing, so some edits only remove.
        const std::string ins = rng() % 4 == 0 ? std::string() : pieces[rng() % pieces.size()];
        buf.erase(ls + at, removed);
        buf.insert(ls + at, ins);
        // The offset given is inside the line, not in the buffer. The removed and inserted byte
        // counts are the two edits just made.
        index.lineEdited(buf, line, at, removed, static_cast<int64_t>(ins.size()));
        check("edited", step);
        if (HasFatalFailure())
            return;
        // Every 50 steps a line is added at the top and then removed. The third argument of
        // linesReplaced is +1, then -1, and 0 below, following the change in line count.
        if (step % 50 == 0) {
            // A line added above: the kept lines move down one.
            buf.insert(0, "new\r\n");
            index.linesReplaced(0, 0, 1);
            check("line added", step);
            buf.erase(0, 5);
            index.linesReplaced(0, 1, -1);
            check("line removed", step);
        }
        if (buf.lineEnd(1) - buf.lineStart(1) > static_cast<int64_t>(40 * kPartMaxBytes)) {
            buf.erase(buf.lineStart(1), 20 * kPartMaxBytes);
            index.linesReplaced(1, 1, 0);
        }
    }
}

TEST(LineLayoutCacheTest, LongPartsAreKeptUpToAByteBudget)
{
    LineLayoutCache cache;
    const LineStyle st = style();
    size_t most = 0;
    for (int i = 0; i < 600; ++i) {
        // The number in front makes every key distinct. Each entry is just under kPartMaxBytes
        // long, so 600 of them would far pass the budget.
        cache.get(std::to_string(i) + std::string(kPartMaxBytes - 8, 'a'), st);
        most = std::max(most, cache.bytes());
    }
    // At no time does the total pass one MiB by more than one part.
    EXPECT_LE(most, (1u << 20) + kPartMaxBytes) << "about a megabyte of text, not 600 parts";
    EXPECT_GE(cache.size(), 32u) << "recent parts stay";
    // built starts true, so the check below shows that get set it to false on finding the entry.
    bool built = true;
    cache.get(std::to_string(599) + std::string(kPartMaxBytes - 8, 'a'), st, &built);
    EXPECT_FALSE(built) << "the newest is kept";

    // Short lines are kept by count as before.
    LineLayoutCache small;
    // Short keys are held to a count limit, not the byte budget: all 200 stay.
    for (int i = 0; i < 200; ++i)
        small.get("line " + std::to_string(i), st);
    EXPECT_EQ(small.size(), 200u);
}

// A long unwrapped row is drawn from the piece in view only; it must look
// as the whole row drawn would.
TEST(LineLayoutTest, PieceOfALongRowDrawsAsTheWholeRow)
{
    // 6000 bytes lay out to more than 2000 units, a row far wider than the 500-pixel image.
    const std::string bytes = longText(6000, 3);
    const LineLayout lay(bytes, style());
    ASSERT_GT(lay.text().size(), 2000);
    QList<QTextLayout::FormatRange> ranges;
    QTextLayout::FormatRange red;
    red.start = 100;
    red.length = 3000;
    red.format.setForeground(Qt::red);
    QTextLayout::FormatRange selected;
    selected.start = 1500;
    selected.length = 700;
    selected.format.setBackground(Qt::blue);
    selected.format.setForeground(Qt::white);
    ranges << red << selected;
    const int width = 500;
    for (const bool withRanges : {true, false}) {
        // The scroll offsets cover the row's start, two places along it, and one 300 pixels short
        // of its natural width.
        for (const int scroll : {0, 1234, 7777, static_cast<int>(lay.naturalWidth()) - 300}) {
            SCOPED_TRACE(std::to_string(scroll) + (withRanges ? " with ranges" : ""));
            // Each offset is drawn with and without overlapping format ranges. A colour and a
            // selection cross where the piece may begin.
            const QList<QTextLayout::FormatRange> used = withRanges ? ranges : QList<QTextLayout::FormatRange>();
            QImage whole(width, 20, QImage::Format_ARGB32_Premultiplied);
            QImage piece(width, 20, QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::white);
            piece.fill(Qt::white);
            {
                QPainter p(&whole);
                // The reference image draws the whole layout shifted left by the scroll offset.
                lay.layout().draw(&p, QPointF(-scroll, 0), used);
            }
            {
                QPainter p(&piece);
                // The piece draw gets the same offset and ranges, plus the visible x span, and
                // draws only from there.
                lay.draw(&p, QPointF(-scroll, 0), used, scroll, scroll + width);
            }
            int differ = 0;
            int ink = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < width; ++x) {
                    // Pixels are compared exactly.
                    differ += whole.pixel(x, y) != piece.pixel(x, y);
                    ink += whole.pixel(x, y) != qRgb(255, 255, 255);
                }
            // The ink count makes sure both images are not merely blank.
            EXPECT_GT(ink, 500) << "something drawn";
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST(LineLayoutTest, ManyPlaceholdersInARow)
{
    // 6000 NULs make 6000 boxes in one row.
    const std::string bytes(6000, '\0');
    const LineLayout lay(bytes, style());
    EXPECT_EQ(lay.placeholders().size(), 6000u);
    // Following the nearer-edge rule, one unit into the box of byte 4321 gives 4321, and three
    // units in gives the next byte, 4322.
    EXPECT_EQ(lay.byteOf(lay.u16Of(4321) + 1), 4321);
    EXPECT_EQ(lay.byteOf(lay.u16Of(4321) + 3), 4322);
}

// ---- painting ----------------------------------------------------------------

class SjisEditPaint : public yb::test::EditTest {
protected:
    // Pixels in a rectangle of the viewport whose colour is close to c.
    int count(const QImage& img, QRect r, QColor c)
    {
        // A pixel counts when each of its channels is within 60 of the target, which allows for
        // antialiased edges.
        int n = 0;
        // Rectangles reaching past the image, such as three rows from y 24, are clipped, so only
        // pixels that exist are read.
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
    QImage shot() { return edit.viewport()->grab().toImage(); }
};

TEST_F(SjisEditPaint, DrawsTextColoursAndSelectionInTheirRows)
{
    edit.setLinePitch(24);
    edit.setText(J("赤い文字") + "\r\n" + J("選択範囲") + "\r\n" + J("普通"));
    edit.setTextColor(0, 8, Qt::red);
    edit.setSelection(10, 18);
    const QImage img = shot();
    const int w = img.width();
    EXPECT_GT(count(img, QRect(0, 0, w, 24), Qt::red), 20) << "row 0 red";
    // This rectangle covers rows 1 and 2, and neither may hold red.
    EXPECT_EQ(count(img, QRect(0, 24, w, 48), Qt::red), 0);
    const QColor hi = edit.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_GT(count(img, QRect(0, 24, w, 24), hi), 200) << "row 1 selected";
    EXPECT_EQ(count(img, QRect(0, 48, w, 24), hi), 0);
    EXPECT_GT(count(img, QRect(0, 48, w, 24), Qt::black), 20) << "row 2 plain text";
}

// Runs that touch (a tag, its quoted value, the rest of the tag) are each
// drawn in their own colour, also where their edges fall between pixels (a
// proportional font) and under a selection that covers them.
TEST_F(SjisEditPaint, TouchingColourRunsAreEachDrawnInTheirColour)
{
    // In a proportional font the run edges fall between pixels.
    edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 14));
    edit.setLinePitch(24);
    const std::string tag = "<html lang=\"jajaja\">";  // value at 11..19, ">" at 19
    edit.setText(tag + "\r\n" + tag);
    // The second line starts after the 20-byte tag and its CR LF, at 22.
    const auto n = static_cast<int64_t>(tag.size()) + 2;
    std::vector<TextColorRange> runs;
    // Three touching runs on each line: the outer two are checked as blue and the quoted value as
    // red.
    for (int64_t line : {int64_t(0), n})
        runs.insert(runs.end(), {{line, line + 11, 0xFF0000FF}, {line + 11, line + 19, 0xFFFF0000},
                                 {line + 19, line + 20, 0xFF0000FF}});
    edit.setTextColors(runs);
    // The selection covers the second line, so its runs lie under the highlight.
    edit.setSelection(n, n + 20);
    const QImage img = shot();
    const int x11 = edit.pixelPosOf(11).x();
    const int x19 = edit.pixelPosOf(19).x();
    const int x20 = edit.pixelPosOf(20).x();
    EXPECT_GT(count(img, QRect(0, 0, x11, 24), Qt::blue), 30);
    // Each rectangle is shrunk by a pixel at its edges, so blended pixels at the run's borders are
    // not counted.
    EXPECT_GT(count(img, QRect(x11 + 1, 0, x19 - x11 - 2, 24), Qt::red), 30) << "the run after the first";
    // A lower floor of five pixels, since the one glyph of ">" covers little.
    EXPECT_GT(count(img, QRect(x19 + 1, 0, x20 - x19 - 1, 24), Qt::blue), 5) << "the run after the second";
    const QColor hi = edit.palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_GT(count(img, QRect(0, 24, x20, 24), hi), 200) << "row 1 selected";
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

TEST_F(SjisEditPaint, AShortTextStaysInViewWhateverTheWheelOrTheScrollBarDo)
{
    edit.setLinePitch(20);
    // The same checks run without and with word wrap, reusing the view.
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "word wrap" : "no wrap");
        edit.setWordWrap(wrap);
        edit.setText("one\r\ntwo\r\nthree\r\n");
        EXPECT_EQ(edit.verticalScrollBar()->maximum(), 0) << "nothing to scroll";
        // An angle delta of -360 is three wheel notches downward, in Qt's units of 120 per notch.
        QWheelEvent wheel(QPointF(50, 30), edit.viewport()->mapToGlobal(QPointF(50, 30)), QPoint(),
                          QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit.viewport(), &wheel);
        // A scroll asked for directly is held to zero too.
        edit.lineScroll(2);
        EXPECT_EQ(edit.firstVisibleLine(), 0);
        EXPECT_GT(count(shot(), QRect(0, 0, 200, 20), Qt::black), 10) << "the first line is drawn at the top";

        // A text taller than the view scrolls as before.
        std::string tall;
        for (int i = 0; i < 200; ++i)
            tall += "line\r\n";
        edit.setText(tall);
        // 200 CR LF-ended lines make 201 lines, the last empty, and the scroll range reaches 200.
        EXPECT_EQ(edit.verticalScrollBar()->maximum(), 200);
        edit.lineScroll(10);
        EXPECT_EQ(edit.firstVisibleLine(), 10);
    }
}

TEST_F(SjisEditPaint, CompositionIsDrawnInlineInItsClauseColours)
{
    ImeColors colors = edit.imeColors();
    // Each clause entry is foreground, background, and a flag, with the target clause white on
    // blue.
    colors.targetConverted = {Qt::white, QColor(0, 0, 255), false};
    colors.converted = {Qt::black, Qt::white, false};
    edit.setImeColors(colors);
    edit.setLinePitch(24);
    edit.setText("abc");
    edit.setSelStart(3);
    // A format from unit 0 over two units marks "日本" as the target clause.
    QList<QInputMethodEvent::Attribute> attrs;
    QTextCharFormat target;
    target.setBackground(Qt::blue);
    attrs.append({QInputMethodEvent::TextFormat, 0, 2, target});
    QInputMethodEvent ev(QStringLiteral("日本語"), attrs);
    QApplication::sendEvent(&edit, &ev);
    const QImage img = shot();
    // The blue found is the target clause's background, drawn inline in the first row.
    EXPECT_GT(count(img, QRect(0, 0, img.width(), 24), QColor(0, 0, 255)), 100) << "target clause background";
    EXPECT_EQ(edit.text(), "abc") << "nothing is in the text before the commit";
}

} // namespace

namespace {

// A line far longer than the view is wide: one row, and the view follows
// the caret along it.
TEST_F(SjisEditPaint, VeryLongLinesStayReachable)
{
    std::string longLine;
    // Forty parts of mixed kanji and ASCII words, far wider than the view.
    while (longLine.size() < 40 * kPartMaxBytes)
        longLine += J("長い行の中の言葉、") + "and words ";
    const std::string text = "top\r\n" + longLine + "\r\nbottom";
    // The long line starts at byte 5, after "top" and its CR LF.
    const int64_t end = 5 + static_cast<int64_t>(longLine.size());
    edit.setLinePitch(20);
    edit.setText(text);

    edit.setSelStart(5);
    key(Qt::Key_End); // the end of the line's only row
    EXPECT_EQ(edit.selStart(), end);
    EXPECT_EQ(edit.caretPixelPos().y(), 20);

    edit.setSelStart(end);
    edit.setSelLength(0); // scrolls the caret into view, along the long line
    const QPoint caret = edit.caretPixelPos();
    EXPECT_GE(caret.y(), 0);
    EXPECT_LE(caret.y() + 20, edit.viewport()->height());
    EXPECT_GE(caret.x(), 0);
    EXPECT_LT(caret.x(), edit.viewport()->width());

    // The "!" typed at the line's end must end up before its CR LF, as the final check shows.
    type(QStringLiteral("!"));
    key(Qt::Key_Down);
    EXPECT_EQ(edit.caretPos().y(), 2);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(edit.caretPos().y(), 0);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    EXPECT_EQ(edit.caretPixelPos().y(), 0);
    EXPECT_TRUE(edit.text() == "top\r\n" + longLine + "!\r\nbottom");
}

} // namespace

namespace {

// The rows of the long lines, read through pixelPosOf with each place
// brought into view. With word wrap each part of a line starts a row at the
// left edge; without it the line is one row.
void expectRowsFollowTheParts(EditorView& edit, const char* what)
{
    // The helper moves the caret and the view, so it also walks the view through every part of
    // each long line.
    const int pitch = edit.linePitch();
    for (int64_t line = 0; line < edit.lineCount(); ++line) {
        const std::string bytes = edit.line(line);
        // Lines of one part have no inner cuts to check.
        if (bytes.size() <= kPartMaxBytes)
            continue;
        const std::vector<size_t> cuts = splitIntoParts(bytes);
        const int64_t ls = edit.lineIndex(line);
        for (size_t k = 1; k + 1 < cuts.size(); ++k) {
            const int64_t cut = ls + static_cast<int64_t>(cuts[k]);
            edit.setSelStart(cut);
            // Each cut is brought into view before its position is read, so pixelPosOf measures a
            // laid-out place.
            edit.ensureCaretVisible();
            const QPoint pt = edit.pixelPosOf(cut);
            // The byte before the cut belongs to the part that ends there.
            const QPoint inside = edit.pixelPosOf(cut - 1);
            // Without wrap, the cut must be on the line's one row and further right than the byte
            // before it.
            if (!edit.wordWrap()) {
                ASSERT_EQ(pt.y(), edit.pixelPosOf(ls).y()) << what << ": line " << line << " part " << k;
                ASSERT_GT(pt.x(), inside.x()) << what << ": line " << line << " part " << k;
                continue;
            }
            // With wrap, each part opens a new row at the line's left edge, one pitch below the
            // row holding the byte before it.
            ASSERT_EQ(pt.x(), edit.pixelPosOf(ls).x()) << what << ": line " << line << " part " << k;
            ASSERT_EQ(inside.y(), pt.y() - pitch) << what << ": line " << line << " before part " << k;
        }
    }
}

} // namespace

// Edits of every kind in and around very long lines: their rows (with word
// wrap, where parts start rows) always follow the parts a fresh split gives.
TEST_F(SjisEditPaint, LongLinesKeepTheirRowsThroughEdits)
{
    std::mt19937 rng(5);
    edit.setLinePitch(20);
    edit.setWordWrap(true);
    // Two long lines, of 10 and 4 parts, with short lines around them.
    edit.setText("top\r\n" + longText(10 * kPartMaxBytes, 21) + "\r\nmid\r\n" + longText(4 * kPartMaxBytes, 22));
    expectRowsFollowTheParts(edit, "loaded");

    // Line ends that join or come apart while the number of lines stays.
    const std::string a = longText(5 * kPartMaxBytes, 24);
    const std::string b = longText(6 * kPartMaxBytes, 25);
    // Lone CRs end lines here, giving four lines, two of them long.
    edit.setText("top\r" + a + "\r" + b + "\r\nend");
    expectRowsFollowTheParts(edit, "lone CRs");
    const int64_t bStart = edit.lineIndex(2);
    edit.setSelStart(bStart);
    edit.setSelText("\n"); // CR and LF become one line end in front of b
    ASSERT_EQ(edit.lineCount(), 4);
    expectRowsFollowTheParts(edit, "LF after a lone CR");
    edit.setSelection(bStart - 1, bStart); // the CR of that CR LF
    edit.setSelText({});
    ASSERT_EQ(edit.lineCount(), 4);
    expectRowsFollowTheParts(edit, "CR of a CR LF removed");
    edit.setSelection(4, 4 + 3000); // the start of a, then its end
    edit.setSelText("\n");
    edit.setSelection(edit.lineIndex(2) - 1, edit.lineIndex(2));
    edit.setSelText("\r");
    expectRowsFollowTheParts(edit, "line ends replaced");

    edit.setText("top\r\n" + longText(10 * kPartMaxBytes, 21) + "\r\nmid\r\n" + longText(4 * kPartMaxBytes, 22));
    // The pieces include each kind of line end, so random edits also split and join lines.
    const std::vector<std::string> pieces = {"x", J("漢字"), "\r\n", "\r", "\n", "words and words ",
                                             longText(kPartMaxBytes, 23), std::string(2500, 'z')};
    for (int step = 0; step < 120 && !HasFatalFailure(); ++step) {
        const int64_t len = edit.textLength();
        // The offset runs from 0 to the text's length, the end included.
        const int64_t at = static_cast<int64_t>(rng() % static_cast<unsigned>(len + 1));
        // A third of the steps select up to 6000 bytes, clamped to the text's end.
        const int64_t n = rng() % 3 == 0 ? std::min<int64_t>(len - at, rng() % 6000) : 0;
        edit.setSelection(at, at + n);
        // Four kinds of edit: replace the selection, Delete, Backspace, or type one character.
        switch (rng() % 4) {
        case 0:
            edit.setSelText(pieces[rng() % pieces.size()]);
            break;
        case 1:
            yb::test::sendKey(&edit, Qt::Key_Delete);
            break;
        case 2:
            yb::test::sendKey(&edit, Qt::Key_Backspace, {}, QStringLiteral("\b"));
            break;
        default:
            yb::test::typeText(&edit, QStringLiteral("a"));
            break;
        }
        if (rng() % 5 == 0)
            edit.grab(); // drawn now and then, as a screen would
        expectRowsFollowTheParts(edit, ("step " + std::to_string(step)).c_str());
        // The text is held under 30 parts by removing 10 parts' worth from its start.
        if (edit.textLength() > static_cast<int64_t>(30 * kPartMaxBytes)) {
            edit.setSelection(0, 10 * kPartMaxBytes);
            edit.setSelText({});
        }
    }
}

// Word wrap: the parts of a very long line are laid out as far as asked
// for; moving through the line and to its end stays consistent.
TEST_F(SjisEditPaint, WrappedVeryLongLineMovesAndDrawsThroughItsParts)
{
    const std::string longLine = longText(12 * kPartMaxBytes, 31);
    edit.setLinePitch(20);
    edit.setWordWrap(true);
    edit.setText("top\r\n" + longLine + "\r\nbottom");
    // Painted once, so only the parts in view have been laid out.
    edit.grab();
    // The long line's first row is the view's second row.
    EXPECT_EQ(edit.pixelPosOf(5).y(), 20);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(edit.caretPos().y(), 2);
    const QPoint caret = edit.caretPixelPos();
    EXPECT_GE(caret.y(), 0);
    EXPECT_LE(caret.y() + 20, edit.viewport()->height());
    key(Qt::Key_Up); // into the last row of the long line, above the view
    EXPECT_EQ(edit.caretPos().y(), 1);
    const QPoint up = edit.caretPixelPos();
    EXPECT_GE(up.y(), 0);
    EXPECT_LE(up.y() + 20, edit.viewport()->height());
    // The line after the long one starts one row below the caret, so the caret is in the long
    // line's last row.
    EXPECT_EQ(edit.pixelPosOf(edit.lineIndex(2)).y(), up.y() + 20) << "the line's last row";
    type(QStringLiteral("!"));
    // One more character keeps the caret in the same row.
    EXPECT_EQ(edit.caretPixelPos().y(), up.y());
    const std::vector<size_t> cuts = splitIntoParts(edit.line(1));
    int lastY = INT_MIN;
    // With wrap each part starts a row, so the parts' starts go strictly down the view.
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const QPoint pt = edit.pixelPosOf(5 + static_cast<int64_t>(cuts[k]));
        EXPECT_GT(pt.y(), lastY);
        lastY = pt.y();
    }
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(edit.firstVisibleLine(), 0);
    EXPECT_EQ(edit.caretPixelPos().y(), 0);
    const QImage img = shot();
    // After Ctrl+Home the long line must be drawn from the second row down.
    EXPECT_GT(count(img, QRect(0, 20, img.width(), img.height() - 20), Qt::black), 200) << "the line drawn";
}

TEST(LineLayoutTest, PieceOfATabFilledRowKeepsTheRowsTabStops)
{
    // Tabs advance up to eight cells each: the piece must still have a stop
    // for every one of them.
    for (const char* unit : {"a\t", "a\t\t"}) {
        SCOPED_TRACE(unit);
        std::string bytes;
        while (bytes.size() < 1400)
            bytes += unit;
        const LineLayout lay(bytes, style());
        const int width = 500;
        int differing = 0;
        // Steps of 97 pixels make each piece start at a different place against the stops, up to
        // where the view's right edge would pass the row's end.
        for (int scroll = 0; scroll + width < lay.naturalWidth(); scroll += 97) {
            QImage whole(width, 20, QImage::Format_ARGB32_Premultiplied);
            QImage piece(width, 20, QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::white);
            piece.fill(Qt::white);
            {
                QPainter p(&whole);
                lay.layout().draw(&p, QPointF(-scroll, 0));
            }
            {
                QPainter p(&piece);
                lay.draw(&p, QPointF(-scroll, 0), {}, scroll, scroll + width);
            }
            // QImage's inequality compares the pixels, so any difference at all counts the offset
            // once.
            differing += whole != piece;
        }
        EXPECT_EQ(differing, 0);
    }
}
