// Widths of pieces of lines summed from character advances, against the
// widths their layouts have.
#include "editor/line_width.h"

#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace yb;

namespace {

using yb::testing::J;

LineStyle styleOf(const char* face, int points, QPaintDevice* device = nullptr)
{
    LineStyle s;
    s.font = QFont(QString::fromLatin1(face), points);
    s.device = device;
    s.tabStop = tabStopFor(s.font, device);
    s.tabScale = tabScaleFor(s.font, device);
    return s;
}

// Where the layout puts the end of the text (its natural width may differ by
// a pixel behind Tabs).
int64_t layoutWidth(const std::string& bytes, const LineStyle& style)
{
    const LineLayout lay(bytes, style);
    return AdvanceTable::toFixed(lay.layout().lineAt(0).cursorToX(static_cast<int>(lay.text().size())));
}

const std::vector<std::string>& pieces()
{
    static const std::vector<std::string> all = {
        "",
        "ASCII words, digits 0123456789 and AVToWa.",
        J("日本語の文章、カタカナ「ひらがな」（括弧）…"),
        J("半角ｶﾀｶﾅと①②③┌─┐"),
        "a\tb\t\tc",
        "\t" + J("行頭のタブ") + "\tx",
        "abcdefgh\tstop exactly reached", // eight half-width cells, then a Tab
        std::string("tags \x85\x40 \x01 \x7F and \x81", 18),
        J("混在") + "\t\x85\x40\t" + J("漢字") + std::string(1, '\0') + "end",
    };
    return all;
}

TEST(LineWidthTest, SumOfAdvancesIsTheLayoutsWidth)
{
    QImage printer(1, 1, QImage::Format_RGB32);
    printer.setDotsPerMeterX(qRound(1200 / 0.0254));
    printer.setDotsPerMeterY(qRound(1200 / 0.0254));
    for (const char* face : {"IPAGothic", "IPAPGothic", "IPAPMincho"}) {
        for (QPaintDevice* device : {static_cast<QPaintDevice*>(nullptr), static_cast<QPaintDevice*>(&printer)}) {
            const LineStyle style = styleOf(face, 11, device);
            AdvanceTable table(style);
            for (const std::string& piece : pieces()) {
                SCOPED_TRACE(std::string(face) + (device ? " at 1200 dpi: " : ": ") + sjis::toUtf8(piece));
                EXPECT_EQ(table.measure(piece).endAt(0, table.tabStop()), layoutWidth(piece, style));
            }
        }
    }
}

// Pieces join: where a piece ends depends only on where the one before it
// ended, Tabs included.
TEST(LineWidthTest, PiecesJoinAtAnyPoint)
{
    const LineStyle style = styleOf("IPAPGothic", 12);
    AdvanceTable table(style);
    const int64_t tab = table.tabStop();
    for (const std::string& a : pieces()) {
        for (const std::string& b : pieces()) {
            SCOPED_TRACE(sjis::toUtf8(a) + " | " + sjis::toUtf8(b));
            const int64_t joined = table.measure(b).endAt(table.measure(a).endAt(0, tab), tab);
            // Both whole lines here: the pair laid out as one line.
            EXPECT_EQ(joined, layoutWidth(a + b, style));
        }
    }
}

TEST(LineWidthTest, TabGoesToTheNextStopStrictlyAfterItsPoint)
{
    const int64_t stop = 64 * 64;
    PieceWidth w{100, 50, true};
    EXPECT_EQ(w.endAt(0, stop), stop + 50);
    EXPECT_EQ(w.endAt(stop - 100, stop), 2 * stop + 50) << "from exactly on a stop to the next";
    EXPECT_EQ(w.endAt(stop - 101, stop), stop + 50);
    PieceWidth plain{100, 0, false};
    EXPECT_EQ(plain.endAt(7, stop), 107);
}

} // namespace
