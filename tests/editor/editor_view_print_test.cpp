// The component's text laid out for printing: pages drawn into images and
// PDF files (read back with pdftotext), the stops between pages, colours,
// and the view left as it was.
#include "editor_view_test_util.h"
#include "support/temp_files.h"

#include "core/text_buffer.h"
#include "editor/line_layout.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>

#include <string>
#include <vector>

using namespace yb;
using yb::testing::J;

namespace {

// A document of numbered lines "L0001 ..." with Japanese between, a line of
// many numbered words longer than 8 KB in the middle, and line ends of every
// kind.
std::string document(int lines, int longAt)
{
    std::string doc;
    int word = 0;
    for (int i = 0; i < lines; ++i) {
        if (i == longAt) {
            std::string line;
            while (line.size() < 20000)
                line += "W" + std::to_string(10000 + word++) + " " + J("長い行の言葉、") + "\t";
            doc += line;
        } else {
            doc += "L" + std::to_string(1000 + i) + " " + J("日本語の文章です。") + (i % 7 == 0 ? "\tTab" : "");
        }
        doc += i % 11 == 5 ? "\n" : "\r\n";
    }
    return doc;
}

// The markers ("L1234", "W12345") in order.
std::vector<std::string> markers(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool start = (c == 'L' || c == 'W') && (i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1])));
        if (!start)
            continue;
        size_t j = i + 1;
        while (j < text.size() && isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j - i == (c == 'L' ? 5u : 6u))
            out.push_back(text.substr(i, j - i));
    }
    return out;
}

std::string pdfText(const std::filesystem::path& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // In the order drawn: columns made by Tabs are not read as columns.
    args << QStringLiteral("-raw") << QString::fromStdString(pdf.string()) << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

bool isInk(QRgb c) { return qGray(c) < 160; }

int countPixels(const QImage& img, const QRect& r, bool (*test)(QRgb))
{
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += test(img.pixel(x, y));
    return n;
}

bool isReddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }
bool isBluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110; }

// Prints [0, end) page after page into a PDF of pages `inches` big with no
// margins, the text filling each page; returns the stops.
std::vector<int64_t> printToPdf(const EditorView& edit, const std::filesystem::path& path, QSizeF inches)
{
    QPdfWriter pdf(QString::fromStdString(path.string()));
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(inches, QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    const QRectF rect(0, 0, inches.width() * 1200, inches.height() * 1200);
    std::vector<int64_t> stops;
    int64_t pos = 0;
    while (pos < edit.textLength() && stops.size() < 500) {
        if (!stops.empty())
            pdf.newPage();
        pos = edit.drawText(painter, rect, pos);
        stops.push_back(pos);
    }
    return stops;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override { edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 11)); }
    EditorView edit;
    yb::testing::TempDir dir{"yb_print"};
};

// Every page starts where the one before stopped: read back from the PDF,
// each page holds exactly the markers of its stretch of the text, so every
// line (and every row of the long line) is printed once, in order.
TEST_F(PrintTest, PagesStartWhereTheLastStoppedAndCoverEveryLineOnce)
{
    const std::string text = document(240, 90);
    edit.setText(text);
    const auto pdf = dir.path() / "pages.pdf";
    const std::vector<int64_t> stops = printToPdf(edit, pdf, QSizeF(4, 3));
    ASSERT_GT(stops.size(), 4u);
    ASSERT_EQ(stops.back(), edit.textLength());

    int64_t from = 0;
    for (size_t p = 0; p < stops.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const int64_t stop = stops[p];
        ASSERT_GT(stop, from);
        // A row start: never inside a character, never between CR and LF.
        const int64_t line = edit.lineFromChar(stop);
        const std::string lineBytes = edit.line(line);
        const int64_t inLine = stop - edit.lineIndex(line);
        EXPECT_LE(inLine, static_cast<int64_t>(lineBytes.size()));
        EXPECT_FALSE(inLine > 0 && text[stop - 1] == '\r' && text[stop] == '\n');
        EXPECT_FALSE(edit.buffer().isTrailByte(stop));
        EXPECT_EQ(markers(pdfText(pdf, static_cast<int>(p + 1))), markers(text.substr(from, stop - from)));
        from = stop;
    }
    EXPECT_EQ(markers(pdfText(pdf)), markers(text)) << "the whole text, once, in order";
    // The long line runs over pages, wrapped between its words.
    const int64_t longStart = edit.lineIndex(90);
    const int64_t longEnd = longStart + static_cast<int64_t>(edit.line(90).size());
    int inside = 0;
    for (const int64_t s : stops)
        inside += s > longStart && s < longEnd;
    EXPECT_GE(inside, 2);
}

// Measuring gives the stops drawing gives, and the same physical page holds
// the same text on a 96-dpi image and a 1200-dpi PDF.
TEST_F(PrintTest, MeasuredStopsMatchDrawnOnesOnEveryDevice)
{
    edit.setText(document(200, 60));
    const auto pdf = dir.path() / "same.pdf";
    const QSizeF inches(3.5, 2.25);
    const std::vector<int64_t> drawn = printToPdf(edit, pdf, inches);
    QImage image(static_cast<int>(inches.width() * 96), static_cast<int>(inches.height() * 96),
                 QImage::Format_RGB32);
    ASSERT_EQ(image.logicalDpiX(), 96);
    int64_t pos = 0;
    for (size_t p = 0; p < drawn.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(edit.measureText(QSizeF(1200, 1200), inches * 1200, pos), drawn[p]);
        EXPECT_EQ(edit.measureText(image, image.size(), pos), drawn[p]);
        image.fill(Qt::white);
        QPainter painter(&image);
        EXPECT_EQ(edit.drawText(painter, image.rect(), pos), drawn[p]);
        pos = drawn[p];
    }
    // A printer of another resolution across than down.
    EXPECT_EQ(edit.measureText(QSizeF(600, 1200), QSizeF(inches.width() * 600, inches.height() * 1200), 0),
              drawn[0]);
}

TEST_F(PrintTest, JapaneseTextColoursAndTagsAsTheViewShowsThem)
{
    const std::string first = J("赤い文字と普通の文字");
    const std::string second = J("青い文字") + "\x85\x40" + "end";
    edit.setText(first + "\r\n" + second + "\r\n" + J("三行目"));
    edit.setTextColor(0, 8, Qt::red);
    const int64_t secondStart = edit.lineIndex(1);
    edit.setTextColor(secondStart, secondStart + 8, QColor(0, 0, 255));

    // Drawn into the middle of a larger image: nothing lands outside.
    QImage image(500, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect rect(50, 40, 400, 200);
    {
        QPainter painter(&image);
        EXPECT_EQ(edit.drawText(painter, rect, 0), edit.textLength());
    }
    const int pitch = static_cast<int>(QFontMetricsF(edit.defaultFont()).lineSpacing());
    const QRect row0(rect.left(), rect.top(), rect.width(), pitch);
    const QRect row1 = row0.translated(0, pitch);
    EXPECT_GT(countPixels(image, row0, isReddish), 30) << "red in the first row";
    EXPECT_EQ(countPixels(image, row1, isReddish), 0);
    EXPECT_GT(countPixels(image, row1, isBluish), 30) << "blue in the second row";
    EXPECT_EQ(countPixels(image, row0, isBluish), 0);
    EXPECT_GT(countPixels(image, row1.translated(0, pitch), isInk), 30) << "black text in the third row";
    QImage outside = image.copy();
    {
        QPainter p(&outside);
        p.fillRect(rect, Qt::white);
    }
    EXPECT_EQ(countPixels(outside, outside.rect(), isInk), 0);

    // In a PDF the text reads back, the undecodable pair as its hex tag.
    const auto pdf = dir.path() / "colours.pdf";
    printToPdf(edit, pdf, QSizeF(4, 2));
    const std::string back = pdfText(pdf);
    for (const char* want : {"赤い文字と普通の文字", "青い文字", "8540", "end", "三行目"})
        EXPECT_NE(back.find(want), std::string::npos) << want << " in: " << back;
}

TEST_F(PrintTest, TabsStopWhereTheViewPutsThem)
{
    // Rows one tab stop apart: the text behind the Tabs ends at the same x.
    edit.setText("a\tX\r\nabcd\tX\r\n\tX\r\nabcd");
    auto lastInkX = [&](int64_t from) {
        QImage image(600, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            edit.drawText(painter, QRectF(0, 0, 600, 20), from); // one row
        }
        int x = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int i = 0; i < image.width(); ++i)
                if (isInk(image.pixel(i, y)))
                    x = std::max(x, i);
        return x;
    };
    const int x0 = lastInkX(0);
    EXPECT_GT(x0, lastInkX(edit.lineIndex(3)) + 10) << "beyond abcd";
    EXPECT_EQ(lastInkX(edit.lineIndex(1)), x0);
    EXPECT_EQ(lastInkX(edit.lineIndex(2)), x0);
}

TEST_F(PrintTest, EdgesOfTheTextAndOfTheRectangle)
{
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(300, 300), 0), 0) << "empty text";
    edit.setText("ab\r\n" + J("日本") + "\r\ncd");
    const int64_t len = edit.textLength();
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(300, 300), len), len);
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(300, 300), 0), len);
    // A rectangle lower than a row still takes one row per call.
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(300, 3), 0), 4);
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(300, 3), 4), 10);
    // Between CR and LF, or inside a double-byte character: from that
    // character's row, to the next line.
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(300, 3), 3), 4);
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(300, 3), 5), 10);
    // A rectangle narrower than a character: one character a row.
    edit.setText(J("日本語"));
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(2, 3), 0), 2);
    EXPECT_EQ(edit.measureText(QSizeF(96, 96), QSizeF(2, 3), 2), 4);
}

TEST_F(PrintTest, TheViewIsLeftAsItWas)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + " " + std::string(static_cast<size_t>(i % 50), 'x') + "\r\n";
    edit.resize(300, 200);
    edit.setText(text);
    edit.show();
    edit.setSelection(edit.lineIndex(150) + 3, edit.lineIndex(152) + 20);
    edit.ensureCaretVisible();
    edit.viewport()->grab(); // lays the lines out, which widens the scroll range
    QApplication::processEvents();
    edit.horizontalScrollBar()->setValue(40);
    ASSERT_EQ(edit.horizontalScrollBar()->value(), 40);
    const QImage before = edit.viewport()->grab().toImage();
    const int64_t top = edit.firstVisibleLine();
    const QPoint caret = edit.caretPixelPos();

    QImage page(400, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        int64_t pos = 0;
        for (int i = 0; i < 5; ++i)
            pos = edit.drawText(painter, page.rect(), pos);
    }
    edit.measureText(QSizeF(600, 600), QSizeF(4000, 6000), 0);

    EXPECT_EQ(edit.firstVisibleLine(), top);
    EXPECT_EQ(edit.horizontalScrollBar()->value(), 40);
    EXPECT_EQ(edit.anchorPosition(), edit.lineIndex(150) + 3);
    EXPECT_EQ(edit.caretPosition(), edit.lineIndex(152) + 20);
    EXPECT_EQ(edit.caretPixelPos(), caret);
    EXPECT_FALSE(edit.isModified());
    EXPECT_EQ(edit.viewport()->grab().toImage(), before);
}

// After an edit or a change of font the pages follow: they are those of a
// component that got the new text and font from the start.
TEST_F(PrintTest, PagesFollowEditsAndTheFont)
{
    auto pages = [](const EditorView& e) {
        std::vector<int64_t> stops;
        for (int64_t pos = 0; pos < e.textLength() && stops.size() < 1000;)
            stops.push_back(pos = e.measureText(QSizeF(96, 96), QSizeF(300, 200), pos));
        return stops;
    };
    edit.setText(document(120, 40));
    const std::vector<int64_t> before = pages(edit);
    // Inside the long line, whose parts are kept from page to page, and above it.
    const int64_t longStart = edit.lineIndex(40);
    edit.setSelection(longStart + 3000, longStart + 3000);
    edit.setSelText(std::string(500, 'x') + " ");
    edit.setSelection(0, 0);
    edit.setSelText("NEW\r\n");
    EditorView fresh;
    fresh.setDefaultFont(edit.defaultFont());
    fresh.setText(edit.text());
    EXPECT_EQ(pages(edit), pages(fresh));
    EXPECT_NE(pages(edit), before);

    const size_t at11 = pages(edit).size();
    const QFont bigger(QStringLiteral("IPAPGothic"), 14);
    edit.setDefaultFont(bigger);
    fresh.setDefaultFont(bigger);
    EXPECT_EQ(pages(edit), pages(fresh));
    EXPECT_GT(pages(edit).size(), at11);
}

} // namespace
