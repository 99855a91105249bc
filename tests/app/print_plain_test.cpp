// The plain print "印刷２": the notice dialog, the printer setup dialog and
// the text over the whole printable area, read back from PDF.
#include "print_fixture.h"

#include "print/print_notice_dialog.h"

#include <QLabel>
#include <QPushButton>

using namespace yb;
using namespace yb::testing;

namespace {

class PrintPlainTest : public PrintTest {
protected:
    // Opens "印刷２" and works the notice with `work`.
    void runNotice(std::function<void(PrintNoticeDialog&)> work)
    {
        // The handler runs in place of the notice's exec and always reports Rejected, whatever
        // work did, so each test judges the outcome by the notice's visibility, the files written
        // and the dialogs asked.
        ui.answerExec([work](QDialog* d) {
            auto* notice = qobject_cast<PrintNoticeDialog*>(d);
            // A dialog of the wrong type is recorded as a failure but does not stop the test; work
            // is then skipped rather than called through a null pointer.
            EXPECT_NE(notice, nullptr);
            if (notice)
                work(*notice);
            return int(QDialog::Rejected);
        });
        // Triggering the menu item opens the notice through the answered exec; the checks after
        // runNotice rely on work having run during this call.
        win->w.printItem->trigger();
    }

    // The setup dialog answered with output into `pdf` and `setup` applied.
    QString answerSetup(const QString& pdf, std::function<void(QPrinter&)> setup = {})
    {
        // Only the path is settled here: the PDF is written later, when the setup button is
        // clicked and this answer returns true, and the returned path lets the caller read it
        // back.
        const QString file = path(pdf);
        ui.answerPrinterSetup([file, setup](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            // setup runs after the PDF output is chosen, so it can change page settings such as
            // orientation without undoing the output file.
            if (setup)
                setup(p);
            return true;
        });
        return file;
    }
};

TEST_F(PrintPlainTest, TheNoticeShowsItsTexts)
{
    start();
    runNotice([](PrintNoticeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷２"));
        EXPECT_EQ(d.size(), QSize(373, 298));
        EXPECT_EQ(d.setupButton->text(), QStringLiteral("設定"));
        EXPECT_EQ(d.setupButton->geometry(), QRect(144, 16, 75, 25));
        EXPECT_EQ(d.okButton->text(), QStringLiteral("閉じる"));
        EXPECT_EQ(d.okButton->geometry(), QRect(144, 260, 75, 25));
        EXPECT_TRUE(d.okButton->isDefault());
        QStringList texts;
        for (QLabel* l : d.labels)
            texts << l->text();
        EXPECT_EQ(texts, (QStringList{
                             QStringLiteral("■お使いのプリンタによっては「割り付け」「グレースケール」など"),
                             QStringLiteral("プリンタ固有の機能が有効になります。"),
                             QStringLiteral("※すべてのプリンタの動作を保証するものではありません"),
                             QStringLiteral("■設定画面で［OK］をクリックすると印刷が開始されます"),
                             QStringLiteral("注意事項"),
                             QStringLiteral("●こちらの印刷では「文書」のみを印刷します。ページ番号や"),
                             QStringLiteral("タイトルなどは印刷しません。また余白は考慮しません"),
                             QStringLiteral("●印刷プレビューとは連動していません"),
                             QStringLiteral("●印刷の範囲指定はできません"),
                         }));
        // Only the first and the last of the nine labels are checked for position; the rest are
        // checked by text and order alone.
        EXPECT_EQ(d.labels[0]->pos(), QPoint(16, 56));
        EXPECT_EQ(d.labels[8]->pos(), QPoint(24, 232));
    });
}

TEST_F(PrintPlainTest, CloseButtonPrintsNothing)
{
    start();
    ed()->setText("text\r\n");
    bool closed = false;
    runNotice([&](PrintNoticeDialog& d) {
        // The close button has to hide the notice without the printer setup dialog ever being
        // opened.
        d.okButton->click();
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ui.asked("printerSetup").empty());
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(PrintPlainTest, CancellingTheSetupKeepsTheNoticeOpen)
{
    start();
    const QString pdf = path("plain.pdf");
    runNotice([&](PrintNoticeDialog& d) {
        // The boolean answer cancels the setup: no PDF may be written, and the notice stays up for
        // a second try.
        ui.answerPrinterSetup(false);
        d.setupButton->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(QFile::exists(pdf));
        // A second try prints and closes.
        answerSetup(QStringLiteral("plain.pdf"));
        d.setupButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Both openings of the setup dialog are recorded, the cancelled one first; an untitled
    // document names the job with its caption.
    ASSERT_EQ(ui.asked("printerSetup").size(), 2u);
    EXPECT_EQ(ui.asked("printerSetup")[0].title, QStringLiteral("(無題)")) << "the job is named after the caption";
    EXPECT_EQ(pdfPageCount(pdf), 1) << "an empty document prints one page";
}

TEST_F(PrintPlainTest, TheTextFillsTheWholePageWithoutHeaderOrMargins)
{
    // The report's settings do not apply: landscape and wide margins there.
    setPrn({{"RDO_ORIEN", "1"}, {"YOHAKU_LEFT", "20"}, {"YOHAKU_TOP", "15"}});
    // 300 lines run over at least three pages, so the page breaks are checked as well as the
    // layout of a single page.
    writeBytes("memo.txt", numberedLines(300));
    start({path("memo.txt")});
    QString pdf;
    runNotice([&](PrintNoticeDialog& d) {
        pdf = answerSetup(QStringLiteral("plain.pdf"));
        d.setupButton->click();
    });
    const std::vector<PdfPage> pages = pdfWords(pdf);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(ui.asked("printerSetup").at(0).title, path("memo.txt"));
    QStringList numbers;
    for (const PdfPage& page : pages) {
        // The report's landscape setting written above is ignored; the width 595.3 points is the
        // short side of A4, the setup dialog's portrait.
        EXPECT_NEAR(page.width, 595.3, 1) << "the orientation of the setup dialog, portrait";
        EXPECT_TRUE(wordsOf(page, QStringLiteral("P.")).empty()) << "no page numbers";
        EXPECT_TRUE(wordsOf(page, path("memo.txt")).empty()) << "no file name";
        // PDF output can print to the paper's edge: the text starts there.
        EXPECT_LT(page.words.front().xMin, 2 * kPointsPerMm);
        EXPECT_LT(page.words.front().yMin, 2 * kPointsPerMm);
        // lowest tracks the deepest word bottom on the page; it may reach the paper's height plus
        // half a point, so no bottom margin is kept.
        double lowest = 0;
        for (const PdfWord& w : page.words) {
            lowest = std::max(lowest, w.yMax);
            // Only the four-digit line numbers match here: the other words of each line have
            // different lengths or do not start with a digit.
            if (w.text.size() == 4 && w.text[0].isDigit())
                numbers << w.text;
        }
        EXPECT_LE(lowest, page.height + 0.5);
    }
    QStringList expected;
    for (int i = 1; i <= 300; ++i)
        expected << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    // Every number once and in order across all pages: no line is lost or repeated at a page
    // break.
    EXPECT_EQ(numbers, expected);
}

TEST_F(PrintPlainTest, TheSetupDialogsOrientationApplies)
{
    writeBytes("memo.txt", numberedLines(10));
    start({path("memo.txt")});
    QString pdf;
    runNotice([&](PrintNoticeDialog& d) {
        pdf = answerSetup(QStringLiteral("plain.pdf"),
                          [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); });
        d.setupButton->click();
    });
    const std::vector<PdfPage> pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 841.9, 1);
}

TEST_F(PrintPlainTest, APrintErrorIsReportedAndTheNoticeStaysOpen)
{
    start();
    ed()->setText("text\r\n");
    runNotice([&](PrintNoticeDialog& d) {
        // A folder that does not exist makes the PDF unwritable, so printing fails after the setup
        // has been accepted.
        answerSetup(QStringLiteral("missing/folder/plain.pdf"));
        d.setupButton->click();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(ui.asked("error").size(), 1u);
        // The error box is owned by the notice, which stays open; the busy cursor must already be
        // gone while the error is reported.
        EXPECT_EQ(ui.asked("error")[0].owner, &d);
        EXPECT_EQ(ui.asked("error")[0].title, QStringLiteral("Yamabuki"));
        EXPECT_TRUE(ui.asked("error")[0].text.contains(path("missing/folder/plain.pdf")));
        EXPECT_FALSE(busyCursorShown());
        // Closing the notice ends the command after the failed print.
        d.okButton->click();
    });
}

TEST_F(PrintPlainTest, ThePrinterKeepsTheUsersChoicesWhileTheProgramRuns)
{
    start();
    ed()->setText("text\r\n");
    runNotice([&](PrintNoticeDialog& d) {
        // The first run accepts landscape and prints, which closes the notice.
        answerSetup(QStringLiteral("first.pdf"), [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); });
        d.setupButton->click();
    });
    QPageLayout::Orientation seen = QPageLayout::Portrait;
    runNotice([&](PrintNoticeDialog& d) {
        // The second run only looks: it records the orientation the dialog is handed and cancels,
        // then the close button dismisses the notice.
        ui.answerPrinterSetup([&](QPrinter& p) {
            seen = p.pageLayout().orientation();
            return false;
        });
        d.setupButton->click();
        d.okButton->click();
    });
    // The printer handed to the second setup still carries the landscape choice made in the first
    // run.
    EXPECT_EQ(seen, QPageLayout::Landscape);
}

} // namespace
