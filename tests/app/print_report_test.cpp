// The report print through the print button, read back from the PDF it
// writes: header texts and places per setting, page geometry, every line
// once and in order, wrapping, copies and page ranges, the print dialog's
// pages and the ways the command ends.
#include "print_fixture.h"

#include "editor/editor_view.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

using namespace yb;
using namespace yb::testing;

namespace {

// The tolerance for PDF coordinates, about 0.35 mm.
constexpr double kTol = 1.0;   // points

// Millimetres to points, the unit of the PDF word boxes; mm(10) is about 28.35 points.
double mm(double v) { return v * kPointsPerMm; }

class PrintReportTest : public PrintTest {
protected:
    // An invalid modified leaves the file time as written; a valid one sets the date the header
    // prints, e.g. 2006-11-20 09:05 prints as '06/11/20(月) AM 9:05.
    void openDocument(const std::string& bytes, const QDateTime& modified = {})
    {
        writeBytes("memo.txt", bytes);
        if (modified.isValid()) {
            QFile f(path("memo.txt"));
            // setFileTime needs the file open; ReadWrite opens it without truncating the bytes
            // just written.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        start({path("memo.txt")});
    }

    // The words of the header line 4.2 mm below the band's top.
    static QString labelLine(const PdfPage& page, double bandTopMm)
    {
        // With bandTopMm 10 the line sought has its tops near mm(14.2), about 40.3 points; words
        // within kTol of it are joined with single blanks in extraction order.
        QStringList out;
        for (const PdfWord& w : page.words)
            if (std::abs(w.yMin - mm(bandTopMm + 4.2)) < kTol)
                out << w.text;
        return out.join(QLatin1Char(' '));
    }

    // The page number's words "P." and n, as one box.
    static std::optional<PdfWord> pageNumber(const PdfPage& page)
    {
        // Relies on the number being the word right after P. in extraction order; the merged box
        // spans from P.'s left and top to the number's right and bottom.
        for (size_t i = 0; i + 1 < page.words.size(); ++i)
            if (page.words[i].text == QStringLiteral("P.")) {
                const PdfWord& n = page.words[i + 1];
                return PdfWord{QStringLiteral("P. ") + n.text, page.words[i].xMin, page.words[i].yMin, n.xMax, n.yMax};
            }
        return std::nullopt;
    }

    // The numbers of the lines "行 0001 abc" in the order they were printed.
    static QStringList lineNumbers(const std::vector<PdfPage>& pages)
    {
        // Only whole four-digit words match, which picks the line numbers of numberedLines out of
        // the header and the other words of each line.
        static const QRegularExpression number(QStringLiteral("^\\d{4}$"));
        QStringList out;
        for (const PdfPage& p : pages)
            for (const PdfWord& w : p.words)
                if (number.match(w.text).hasMatch())
                    out << w.text;
        return out;
    }
};

// For n = 3 this gives 0001, 0002, 0003, the same zero-padded form that lineNumbers reads back.
QStringList expectedNumbers(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

TEST_F(PrintReportTest, EveryPageCarriesTheHeaderAndTheLinesRunOnOnceInOrder)
{
    const QDateTime modified(QDate(2006, 11, 20), QTime(9, 5));
    openDocument(numberedLines(200), modified);
    const QString pdf = printReport();
    ASSERT_TRUE(ui.unexpected().empty());

    const std::vector<PdfPage> pages = pdfWords(pdf);
    ASSERT_GE(pages.size(), 3u);
    ASSERT_EQ(ui.asked("printDialog").size(), 1u);
    const ScriptedUi::Asked dialog = ui.asked("printDialog")[0];
    EXPECT_EQ(dialog.minPage, 1);
    // The dialog's page range runs from 1 to the number of pages the PDF ends up with, so the
    // pages are laid out before the dialog opens.
    EXPECT_EQ(dialog.maxPage, int(pages.size())) << "the dialog offers the prepared pages";
    EXPECT_EQ(dialog.title, path("memo.txt")) << "the job is named after the caption";
    // pdfinfo prints the document's metadata; the path appearing there shows the job name reached
    // the PDF.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(path("memo.txt")));

    for (size_t i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages[i];
        EXPECT_NEAR(page.width, 595.3, kTol);
        EXPECT_NEAR(page.height, 841.9, kTol);
        const std::optional<PdfWord> number = pageNumber(page);
        ASSERT_TRUE(number) << "page " << i + 1;
        EXPECT_EQ(number->text, QStringLiteral("P. %1").arg(i + 1));
        // With 10 mm margins on 210 mm paper the middle is (10 + 200) / 2 = 105 mm.
        EXPECT_NEAR((number->xMin + number->xMax) / 2, mm(105), kTol) << "centred between the margins";
        EXPECT_NEAR(number->yMin, mm(10), kTol);
        EXPECT_EQ(labelLine(page, 10), path("memo.txt") + QString::fromUtf8(" '06/11/20(月) AM 9:05"));
        // words[2] is taken as the file name, which holds when P. and the number are the first two
        // words extracted.
        EXPECT_NEAR(page.words[2].xMin, mm(10), kTol) << "the file name at the left margin";
        const std::vector<PdfWord> time = wordsOf(page, QStringLiteral("9:05"));
        ASSERT_EQ(time.size(), 1u);
        // 200 mm is the paper's 210 mm less the 10 mm right margin.
        EXPECT_NEAR(time[0].xMax, mm(200), kTol) << "the date against the right margin";
        for (const PdfWord& w : page.words) {
            // The 10 mm bottom margin ends the text at 287 mm on every page, not only the last.
            EXPECT_LE(w.yMax, mm(297 - 10) + kTol) << "nothing below the bottom margin";
            EXPECT_GE(w.xMin, mm(10) - kTol);
        }
    }
    // All 200 line numbers once and in order over every page: the page breaks lose and repeat
    // nothing.
    EXPECT_EQ(lineNumbers(pages), expectedNumbers(200));
    EXPECT_FALSE(busyCursorShown());
}

TEST_F(PrintReportTest, FileNameAndTitleAsSet)
{
    struct Case {
        bool untitled;
        std::initializer_list<std::pair<const char*, std::string>> keys;
        const char* labels;   // the words 4.2 mm below the band's top, left to right; %1 the full path
    };
    // Each case starts from a removed settings file, so only its own keys apply. The untitled case
    // prints the time set in SetUp, 2007-03-05 15:07, as PM 3:07; DATE_SEL 1 takes that time for a
    // saved file too, DATE_SEL 5 with FLNM 0 leaves the line empty, and TTL 0 hides the title text
    // Hidden.
    const Case cases[] = {
        {true, {}, "(無題) '07/3/5(月) PM 3:07"},
        {false, {}, "%1 '06/11/20(月) AM 9:05"},
        {false, {{"FLNM_ONLY", "1"}}, "memo.txt '06/11/20(月) AM 9:05"},
        {false, {{"FLNM", "0"}, {"FLNM_ONLY", "1"}}, "'06/11/20(月) AM 9:05"},
        {false, {{"TTLNM", J("月報 その1")}, {"FLNM_ONLY", "1"}}, "memo.txt 月報 その1 '06/11/20(月) AM 9:05"},
        {false, {{"TTL", "0"}, {"TTLNM", "Hidden"}, {"DATE", "0"}}, "%1"},
        {false, {{"DATE_SEL", "1"}, {"FLNM", "0"}}, "'07/3/5(月) PM 3:07"},
        {false, {{"DATE_SEL", "5"}, {"FLNM", "0"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        QFile::remove(path("yamabk.ini"));
        setPrn(c.keys);
        if (c.untitled) {
            start();
            ed()->setText("untitled text\r\n");
        } else {
            openDocument("named text\r\n", QDateTime(QDate(2006, 11, 20), QTime(9, 5)));
        }
        const std::vector<PdfPage> pages = pdfWords(printReport());
        ASSERT_EQ(pages.size(), 1u);
        QString expected = QString::fromUtf8(c.labels);
        expected.replace(QStringLiteral("%1"), path("memo.txt"));
        EXPECT_EQ(labelLine(pages[0], 10), expected);
        // Dropping the window ends the run so the next case can start a window afresh.
        win.reset();
    }
}

TEST_F(PrintReportTest, TheTitleIsCentred)
{
    setPrn({{"TTLNM", "Centre"}, {"FLNM", "0"}, {"DATE", "0"}, {"YOHAKU_LEFT", "20"}});
    start();
    const std::vector<PdfPage> pages = pdfWords(printReport());
    const std::vector<PdfWord> title = wordsOf(pages.at(0), QStringLiteral("Centre"));
    ASSERT_EQ(title.size(), 1u);
    // Left margin 20 and right edge 200 put the middle at (20 + 200) / 2 = 110 mm, between the
    // margins rather than the paper's edges.
    EXPECT_NEAR((title[0].xMin + title[0].xMax) / 2, mm((20 + 200) / 2.0), kTol);
}

TEST_F(PrintReportTest, AHeaderTextWiderThanTheBandIsShortenedInside)
{
    std::string title;
    // 60 pieces of 5 characters, T100_ to T159_, make one 300-character word with no blank at
    // which it could break.
    for (int i = 0; i < 60; ++i)
        title += "T" + std::to_string(100 + i) + "_";
    setPrn({{"TTLNM", title}, {"FLNM", "0"}, {"DATE", "0"}, {"PAGE", "0"}});
    start();
    const std::vector<PdfPage> pages = pdfWords(printReport());
    ASSERT_EQ(pages.size(), 1u);
    const QString shown = labelLine(pages[0], 10);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("T100_T101_"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("T158_T159_"))) << shown.toStdString();
    // U+2026 is the horizontal ellipsis; the shortened title keeps its start and end with the
    // ellipsis between them.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << "shortened in the middle";
    for (const PdfWord& w : pages[0].words) {
        EXPECT_GE(w.xMin, mm(10) - kTol);
        EXPECT_LE(w.xMax, mm(200) + kTol);
    }
}

// A document deep in long folders, with a long title: the path gives way in
// the middle, so file name, title and date never run into each other.
TEST_F(PrintReportTest, ALongPathNeverRunsIntoTheTitleOrTheDate)
{
    const QString folder = QStringLiteral("a_rather_long_folder_name_for_the_monthly_reports_of_the_sales_department/"
                                          "and_one_more_level_below_it_for_the_year_2007");
    ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
    const QString file = path(folder + QStringLiteral("/memo.txt"));
    const QString title = QStringLiteral("二〇〇七年三月度営業部月次報告書（社外秘）");
    for (const bool withTitle : {true, false}) {
        SCOPED_TRACE(withTitle ? "with the title" : "without a title");
        QFile::remove(path("yamabk.ini"));
        // DATE_SEL 1 prints the current time set in SetUp as three words: '07/3/5(月), PM and 3:07.
        setPrn({{"TTLNM", toSjis(title)}, {"TTL", withTitle ? "1" : "0"}, {"DATE_SEL", "1"}});
        writeBytes(folder + QStringLiteral("/memo.txt"), "text\r\n");
        start({file});
        const std::vector<PdfPage> pages = pdfWords(printReport());
        ASSERT_EQ(pages.size(), 1u);
        std::vector<PdfWord> line;
        for (const PdfWord& w : pages[0].words)
            if (std::abs(w.yMin - mm(10 + 4.2)) < kTol)
                line.push_back(w);
        // Sorting by left edge puts the words in the order they stand on the line, whatever the
        // extraction order was.
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        QStringList texts;
        for (const PdfWord& w : line)
            texts << w.text;
        const QStringList date{QStringLiteral("'07/3/5(月)"), QStringLiteral("PM"), QStringLiteral("3:07")};
        // With the title: path, title and three date words, five in all; without it, four.
        ASSERT_EQ(line.size(), withTitle ? 5u : 4u) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texts.mid(texts.size() - 3), date);
        const QString shown = line[0].text;
        // The shortened path keeps the start of the test folder's path and the file name, with the
        // ellipsis between.
        EXPECT_TRUE(shown.startsWith(dir.path().left(8))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("memo.txt"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << "shortened in the middle";
        if (withTitle) {
            EXPECT_EQ(line[1].text, title) << "the title is printed whole";
        }
        EXPECT_NEAR(line.front().xMin, mm(10), kTol);
        EXPECT_NEAR(line.back().xMax, mm(200), kTol);
        // Each word must end left of where the next begins, so no two header texts overlap.
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            EXPECT_LT(line[i].xMax, line[i + 1].xMin) << texts[i].toStdString() << " runs into " << texts[i + 1].toStdString();
        }
        win.reset();
    }
}

TEST_F(PrintReportTest, PageNumberAlignment)
{
    struct Case {
        const char* align;
        const char* page;
        double left, right;   // mm; < 0: not checked
    };
    // RDO_PAGE_AL 0 puts the number at the left margin, 2 against the right one, 1 centres it and
    // the unknown 9 centres it too; PAGE 0 prints no number at all.
    const Case cases[] = {
        {"0", "1", 10, -1}, {"2", "1", -1, 200}, {"1", "1", -1, -1}, {"9", "1", -1, -1}, {"1", "0", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // Both keys are written in every case, so the values of the previous case never carry
        // over.
        setPrn({{"RDO_PAGE_AL", c.align}, {"PAGE", c.page}});
        start();
        ed()->setText("x\r\n");
        const std::vector<PdfPage> pages = pdfWords(printReport());
        const std::optional<PdfWord> number = pageNumber(pages.at(0));
        if (std::string(c.page) == "0") {
            EXPECT_FALSE(number);
        } else {
            ASSERT_TRUE(number);
            if (c.left >= 0)
                EXPECT_NEAR(number->xMin, mm(c.left), kTol);
            else if (c.right >= 0)
                EXPECT_NEAR(number->xMax, mm(c.right), kTol);
            else
                EXPECT_NEAR((number->xMin + number->xMax) / 2, mm(105), kTol) << "centred";
        }
        win.reset();
    }
}

TEST_F(PrintReportTest, OrientationAndMarginsShapeThePage)
{
    struct Case {
        const char* orien;
        int top, bottom, left, right;
        double width, height;   // points
        double textBottom;      // mm
    };
    // In the landscape case with top 15 and bottom 5 the lowest text may reach 205 mm, the 210 mm
    // paper height less the bottom margin.
    const Case cases[] = {
        {"0", 10, 10, 10, 10, 595.3, 841.9, 297 - 10},
        {"1", 15, 5, 20, 10, 841.9, 595.3, 210 - 5},
        {"0", 5, 15, 5, 20, 595.3, 841.9, 297 - 15},
        // Unknown: the report's own orientation, landscape, and its design
        // text height of 170.7 mm.
        {"3", 12, 12, 12, 12, 841.9, 595.3, 12 + 9 + 170.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orien) + " " + std::to_string(c.top));
        setPrn({{"RDO_ORIEN", c.orien}, {"YOHAKU_TOP", std::to_string(c.top)},
                {"YOHAKU_BOT", std::to_string(c.bottom)}, {"YOHAKU_LEFT", std::to_string(c.left)},
                {"YOHAKU_RIGHT", std::to_string(c.right)}, {"RDO_PAGE_AL", "0"}});
        // A morning file time, so the date prints "AM" at any hour of the run.
        openDocument(numberedLines(120), QDateTime(QDate(2006, 11, 20), QTime(9, 5)));
        const std::vector<PdfPage> pages = pdfWords(printReport());
        ASSERT_GE(pages.size(), 2u);
        const PdfPage& page = pages[0];
        EXPECT_NEAR(page.width, c.width, kTol);
        EXPECT_NEAR(page.height, c.height, kTol);
        // The paper width in millimetres, e.g. 595.3 / kPointsPerMm is about 210, for the
        // right-margin check below.
        const double paperRight = c.width / kPointsPerMm;
        const std::optional<PdfWord> number = pageNumber(page);
        ASSERT_TRUE(number);
        EXPECT_NEAR(number->xMin, mm(c.left), kTol);
        EXPECT_NEAR(number->yMin, mm(c.top), kTol);
        const std::vector<PdfWord> first = wordsOf(page, QStringLiteral("0001"));
        ASSERT_EQ(first.size(), 1u);
        EXPECT_GE(first[0].yMin, mm(c.top + 9) - kTol) << "the text starts below the header band";
        EXPECT_LT(first[0].yMin, mm(c.top + 9 + 4));
        // An AM word shows the header with its date was printed on the first page.
        const std::vector<PdfWord> dates = wordsOf(page, QStringLiteral("AM"));
        ASSERT_FALSE(dates.empty());
        double lowest = 0;
        for (const PdfWord& w : page.words)
            lowest = std::max(lowest, w.yMax);
        EXPECT_LE(lowest, mm(c.textBottom) + kTol) << "nothing below the text area";
        // Within 8 mm of the text bottom: the first page is filled, not broken early.
        EXPECT_GT(lowest, mm(c.textBottom - 8)) << "the page is filled down to it";
        // The last word extracted has to end inside the right margin.
        EXPECT_LE(pages[0].words.back().xMax, mm(paperRight - c.right) + kTol);
        // Whatever the orientation and margins, all 120 lines come back once and in order.
        EXPECT_EQ(lineNumbers(pages), expectedNumbers(120));
        win.reset();
    }
}

TEST_F(PrintReportTest, LongLinesWrapInsideThePaperAndLoseNothing)
{
    // One line of 400 words, and lines of wide characters without blanks.
    std::string text;
    QStringList words;
    for (int i = 1; i <= 400; ++i) {
        const std::string w = "w" + std::to_string(1000 + i);
        text += w + " ";
        words << QString::fromStdString(w);
    }
    // Two more lines follow the long one: one built from 600 x's with no blank, then end.
    text += "\r\n" + J(std::string(600, 'x').c_str()) + "\r\nend\r\n";
    setPrn({{"YOHAKU_LEFT", "20"}, {"YOHAKU_RIGHT", "5"}});
    openDocument(text);
    const std::vector<PdfPage> pages = pdfWords(printReport());
    QStringList printed;
    // xs sums the characters of the x words, so it reaches 600 only if the wrapping drops none of
    // them.
    int xs = 0;
    for (const PdfPage& p : pages)
        for (const PdfWord& w : p.words) {
            // With the 10 mm top margin the header words stand above 18 mm and the text starts
            // below 19 mm.
            if (w.yMin < mm(18))
                continue;   // the header
            if (w.text.startsWith(QLatin1Char('w')))
                printed << w.text;
            if (w.text.startsWith(QLatin1Char('x')))
                xs += int(w.text.size());
            // The text area would reach 20 + 192.2 mm, past the paper: it
            // ends at the paper's edge instead.
            EXPECT_LE(w.xMax, mm(210) + kTol) << w.text.toStdString();
            // Wrapped lines restart at the 20 mm left margin, never left of it.
            EXPECT_GE(w.xMin, mm(20) - kTol);
        }
    // The 400 words come back once each and in order across all wrapped lines and pages.
    EXPECT_EQ(printed, words);
    EXPECT_EQ(xs, 600);
}

TEST_F(PrintReportTest, CopiesAndPageRange)
{
    openDocument(numberedLines(200));
    const int all = pdfPageCount(printReport());
    ASSERT_GE(all, 4);

    // Pages 2 to 3 in three copies, set on the printer by the dialog's answer before printing
    // starts.
    const std::vector<PdfPage> range = pdfWords(printReport(QStringLiteral("range.pdf"), [](QPrinter& p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
        p.setCopyCount(3);
    }));
    ASSERT_EQ(range.size(), 6u) << "pages 2 and 3, three times";
    // i % 2 alternates 2, 3, 2, 3 and so on: the copies come as whole runs of the range, not each
    // page repeated.
    for (size_t i = 0; i < range.size(); ++i)
        EXPECT_EQ(pageNumber(range[i])->text, QStringLiteral("P. %1").arg(2 + int(i % 2)));
    // The pages hold the same text as in the whole report.
    EXPECT_EQ(lineNumbers({range[0], range[1]}), lineNumbers(pdfWords(path("report.pdf"))).mid(
                                                     lineNumbers({pdfWords(path("report.pdf"))[0]}).size(),
                                                     lineNumbers({range[0], range[1]}).size()));

    const std::vector<PdfPage> twice = pdfWords(printReport(QStringLiteral("twice.pdf"), [](QPrinter& p) {
        p.setCopyCount(2);
    }));
    // Two copies of the whole report give 2 × all pages, each copy with every line in order.
    ASSERT_EQ(int(twice.size()), 2 * all);
    EXPECT_EQ(lineNumbers(twice), expectedNumbers(200) + expectedNumbers(200));
}

TEST_F(PrintReportTest, AnEmptyDocumentPrintsOnePageWithItsHeader)
{
    start();
    const std::vector<PdfPage> pages = pdfWords(printReport());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pageNumber(pages[0])->text, QStringLiteral("P. 1"));
    EXPECT_EQ(labelLine(pages[0], 10), QString::fromUtf8("(無題) '07/3/5(月) PM 3:07"));
    // An empty document still offers page 1 as the dialog's only page and names the job after the
    // untitled caption.
    EXPECT_EQ(ui.asked("printDialog").at(0).maxPage, 1);
    EXPECT_EQ(ui.asked("printDialog").at(0).title, QStringLiteral("(無題)"));
}

TEST_F(PrintReportTest, TheFileGoneSinceOpeningPrintsTheCurrentDate)
{
    openDocument("text\r\n", QDateTime(QDate(2006, 11, 20), QTime(9, 5)));
    // The file removed after opening has no modification time left to read, so the header falls
    // back to the current time set in SetUp.
    ASSERT_TRUE(QFile::remove(path("memo.txt")));
    const std::vector<PdfPage> pages = pdfWords(printReport());
    EXPECT_EQ(labelLine(pages.at(0), 10), path("memo.txt") + QString::fromUtf8(" '07/3/5(月) PM 3:07"));
}

TEST_F(PrintReportTest, TheEditorsFontAndColoursArePrinted)
{
    openDocument(numberedLines(60));
    // Colours a span at the start of the text red before printing, so the first line is printed in
    // colour.
    ed()->setTextColor(0, 13, QColor(255, 0, 0));
    const QString pdf = printReport();
    const int smallPages = pdfPageCount(pdf);
    // pdftoppm renders page 1 only, at 100 dpi, as PNG with the prefix page; exactly one PNG must
    // come out.
    ASSERT_EQ(0, QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                                 QStringLiteral("100"), QStringLiteral("-f"),
                                                                 QStringLiteral("1"), QStringLiteral("-l"),
                                                                 QStringLiteral("1"), pdf, path("page")}));
    const QDir folder(dir.path());
    const QStringList pngs = folder.entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(pngs.size(), 1);
    const QImage image(folder.filePath(pngs[0]));
    int red = 0;
    // The top eighth of the page, about 37 mm, holds the header and the first line; only strongly
    // red pixels are counted there.
    for (int y = 0; y < image.height() / 8; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.red() - c.green() > 100 && c.red() - c.blue() > 100;
        }
    EXPECT_GT(red, 10) << "the first line is printed red";

    // A 22-point default font takes more room per line, so the same 60 lines need more pages than
    // before.
    QFont big = ed()->defaultFont();
    big.setPointSize(22);
    ed()->setDefaultFont(big);
    EXPECT_GT(pdfPageCount(printReport(QStringLiteral("big.pdf"))), smallPages);
}

TEST_F(PrintReportTest, APdfIsProposedBesideTheDocument)
{
    openDocument("text\r\n");
    QString proposed;
    bool pdf = false;
    // The handler records what the dialog was handed and cancels, so nothing is printed.
    ui.answerPrintDialog([&](QPrinter& p) {
        pdf = p.outputFormat() == QPrinter::PdfFormat;
        proposed = p.outputFileName();
        return false;
    });
    win->w.printButton->click();
    // A PDF file name is only proposed when the dialog's printer writes PDF; with a real printer
    // there is nothing to check.
    if (!pdf)
        GTEST_SKIP() << "this machine has a printer: nothing is proposed";
    // The proposal is the document's own path with the .pdf extension.
    EXPECT_EQ(proposed, path("memo.pdf"));
}

TEST_F(PrintReportTest, CancellingTheDialogPrintsNothing)
{
    openDocument(numberedLines(10));
    // An empty PrintChoice answers the print dialog as cancelled.
    ui.answerPrintDialog(std::optional<PrintChoice>());
    win->w.printButton->click();
    EXPECT_EQ(ui.asked("printDialog").size(), 1u);
    // Cancelling is no error: nothing is reported and the busy cursor is not left behind.
    EXPECT_TRUE(ui.asked("error").empty());
    EXPECT_FALSE(busyCursorShown());
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(PrintReportTest, AnOutputThatCannotBeWrittenIsReported)
{
    openDocument(numberedLines(10));
    // A folder that does not exist makes the output file unwritable.
    printReport(QStringLiteral("no/such/folder/out.pdf"));
    ASSERT_EQ(ui.asked("error").size(), 1u);
    EXPECT_EQ(ui.asked("error")[0].title, QStringLiteral("Yamabuki"));
    EXPECT_TRUE(ui.asked("error")[0].text.contains(path("no/such/folder/out.pdf"))) << ui.asked("error")[0].text.toStdString();
    // The failed print leaves no file behind and restores the cursor.
    EXPECT_FALSE(QFile::exists(path("no/such/folder/out.pdf")));
    EXPECT_FALSE(busyCursorShown());
}

TEST_F(PrintReportTest, ASettingsFileThatCannotBeReadEndsTheCommand)
{
    start();
    QFile::remove(path("yamabk.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("yamabk.ini")));   // a folder cannot be read as a file
    // The print command reads the settings first, so it ends with one error before the print
    // dialog would be shown.
    win->w.printButton->click();
    EXPECT_EQ(ui.asked("error").size(), 1u);
    EXPECT_TRUE(ui.asked("printDialog").empty());
    EXPECT_FALSE(busyCursorShown());
    // The folder is removed again so it does not stay behind in the test folder.
    QDir(dir.path()).rmdir(QStringLiteral("yamabk.ini"));
}

} // namespace
