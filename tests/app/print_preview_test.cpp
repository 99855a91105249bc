// The print preview through its button: a window of its own, not modal,
// with only the allowed buttons and a status bar; its pages are the
// report's; it follows the document and goes when the main window closes.
#include "print_fixture.h"

#include "print/report_preview_view.h"
#include "print/report_preview_window.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QToolBar>

using namespace yb;
using namespace yb::testing;

namespace {

// Opens the preview through its button; the window is fetched from the main window's printing
// object, since it has no parent widget to be found through.
class PrintPreviewTest : public PrintTest {
protected:
    ReportPreviewWindow* openPreview()
    {
        win->w.previewButton->click();
        // May be null; every caller asserts on the result before using it.
        ReportPreviewWindow* preview = win->printing().preview();
        if (preview) {
            // Waits until the preview is exposed; processEvents then lets pending layout and paint
            // events run, so the panel texts are current when checked.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(preview));
        }
        QCoreApplication::processEvents();
        return preview;
    }

    // Dark pixels in a band of the image, between the fractions top and
    // bottom of its height.
    static int inkIn(const QImage& image, double top, double bottom)
    {
        // Rows run from int(height × top) up to but not including int(height × bottom): for a
        // 1000-row image, top 0.1 and bottom 0.2 count rows 100 to 199. A pixel counts when its
        // gray level is below 128.
        int ink = 0;
        for (int y = int(image.height() * top); y < int(image.height() * bottom); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    }
};

TEST_F(PrintPreviewTest, OpensAsAWindowOfItsOwnWithOnlyTheAllowedButtons)
{
    writeBytes("memo.txt", numberedLines(150));
    start({path("memo.txt")});
    QString zoomBeforeDrawing;
    // The handler runs when the preview is shown modelessly, before its first paint, so the zoom
    // panel still reads 0% there and 100% once drawn.
    ui.answerModeless([&](QWidget* w) {
        auto* preview = qobject_cast<ReportPreviewWindow*>(w);
        ASSERT_NE(preview, nullptr);
        zoomBeforeDrawing = preview->zoomPanel->text();
    });
    ReportPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(ui.asked("showModeless").size(), 1u);
    EXPECT_EQ(ui.asked("showModeless")[0].title, QStringLiteral("プレビュー"));
    EXPECT_EQ(zoomBeforeDrawing, QStringLiteral("0%"));

    EXPECT_EQ(preview->windowTitle(), QStringLiteral("プレビュー"));
    EXPECT_FALSE(preview->isModal());
    // With no parent widget the preview lives apart from the main window, which therefore stays
    // enabled and leaves no modal widget active.
    EXPECT_EQ(preview->parentWidget(), nullptr) << "owned by the application, not the main window";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(win->isEnabled());

    QStringList hints;
    // Only visible, non-separator actions count, in toolbar order, so any hidden, missing or extra
    // button changes the list.
    for (QAction* a : preview->toolBar->actions())
        if (!a->isSeparator() && a->isVisible())
            hints << a->toolTip();
    EXPECT_EQ(hints, (QStringList{QStringLiteral("ページ全体を表示"), QStringLiteral("100%"),
                                  QStringLiteral("幅を基準に表示"), QStringLiteral("最初のページ"),
                                  QStringLiteral("前のページ"), QStringLiteral("次のページ"),
                                  QStringLiteral("最後のページ"), QStringLiteral("閉じる")}));
    // The &C mnemonic makes Alt+C the close shortcut, which OnePreviewAtATimeAndItsCloseButton
    // presses.
    EXPECT_EQ(preview->closeButton->text(), QStringLiteral("閉じる(&C)"));
    EXPECT_EQ(preview->zoomPanel->text(), QStringLiteral("100%"));
    EXPECT_EQ(preview->pagePanel->text(), QStringLiteral("ページ 1 / %1").arg(preview->pageCount()));
    EXPECT_FALSE(busyCursorShown());
}

TEST_F(PrintPreviewTest, PagesAreTheReportsPages)
{
    writeBytes("memo.txt", numberedLines(150));
    start({path("memo.txt")});
    ReportPreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    // The same document printed to PDF while the preview is open must have exactly as many pages
    // as the preview shows.
    const int printed = pdfPageCount(printReport());
    EXPECT_EQ(preview->pageCount(), printed);

    const QImage page = preview->pageImage(1, 600);
    // Header band (10 to 19 mm of 297) and text below it; nothing in the
    // bottom margin.
    EXPECT_GT(inkIn(page, 10.0 / 297, 19.0 / 297), 50);
    EXPECT_GT(inkIn(page, 19.0 / 297, 280.0 / 297), 2000);
    // Above 9.5 mm and below 287.5 mm, the 10 mm margins less half a millimetre, no pixel may be
    // dark.
    EXPECT_EQ(inkIn(page, 0, 9.5 / 297), 0);
    EXPECT_EQ(inkIn(page, 287.5 / 297, 1), 0);
    // The last page holds the leftover lines, so its text band carries less ink than the full
    // first page.
    const QImage last = preview->pageImage(preview->pageCount(), 600);
    EXPECT_LT(inkIn(last, 19.0 / 297, 280.0 / 297), inkIn(page, 19.0 / 297, 280.0 / 297))
        << "the last page holds the rest";
}

TEST_F(PrintPreviewTest, ButtonsPageAndZoom)
{
    writeBytes("memo.txt", numberedLines(200));
    start({path("memo.txt")});
    ReportPreviewWindow* p = openPreview();
    ASSERT_NE(p, nullptr);
    // 200 lines give at least three pages, so the previous button can be checked away from both
    // the first and the last page.
    const int n = p->pageCount();
    ASSERT_GE(n, 3);
    auto pageText = [&] { return p->pagePanel->text(); };
    EXPECT_FALSE(p->prevPage->isEnabled());
    p->nextPage->trigger();
    EXPECT_EQ(pageText(), QStringLiteral("ページ 2 / %1").arg(n));
    p->lastPage->trigger();
    EXPECT_EQ(pageText(), QStringLiteral("ページ %1 / %1").arg(n));
    EXPECT_FALSE(p->nextPage->isEnabled());
    p->prevPage->trigger();
    EXPECT_EQ(pageText(), QStringLiteral("ページ %1 / %2").arg(n - 1).arg(n));
    p->firstPage->trigger();
    EXPECT_EQ(pageText(), QStringLiteral("ページ 1 / %1").arg(n));
    // PageDown on the view, from page 1, moves the view itself to page 2.
    QTest::keyClick(p->view, Qt::Key_PageDown);
    EXPECT_EQ(p->view->page(), 2);

    // A set window size keeps the fit checks apart from the screen; each qWait lets the scroll
    // bars settle after the zoom changes.
    p->resize(700, 600);
    p->wholePage->trigger();
    QTest::qWait(20);
    EXPECT_EQ(p->view->verticalScrollBar()->maximum(), 0) << "the whole page fits";
    // The zoom panel reads like 43%: chopped(1) drops the percent sign before the number is read,
    // which must lie between 10 and 100.
    EXPECT_LT(p->zoomPanel->text().chopped(1).toInt(), 100);
    EXPECT_GT(p->zoomPanel->text().chopped(1).toInt(), 10);
    p->pageWidth->trigger();
    QTest::qWait(20);
    EXPECT_EQ(p->view->horizontalScrollBar()->maximum(), 0) << "the width fits";
    EXPECT_GT(p->view->verticalScrollBar()->maximum(), 0);
    p->actualSize->trigger();
    QTest::qWait(20);
    EXPECT_EQ(p->zoomPanel->text(), QStringLiteral("100%"));
}

TEST_F(PrintPreviewTest, TheMainWindowStaysUsableAndThePreviewFollowsTheText)
{
    // 40 lines fit on one page, so the preview opens with a single page.
    writeBytes("memo.txt", numberedLines(40));
    start({path("memo.txt")});
    ReportPreviewWindow* p = openPreview();
    ASSERT_NE(p, nullptr);
    const int before = p->pageCount();

    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    // Typing at the end of the document while the preview is open shows the main window still
    // takes input.
    ed()->setSelStart(ed()->textLength());
    type(QStringLiteral("typed while previewing"));
    EXPECT_NE(ed()->text().find("typed while previewing"), std::string::npos);
    ed()->setSelStart(ed()->textLength());
    ed()->setSelText(numberedLines(300));

    // The preview has not redrawn yet, so it still holds the one page it opened with and the
    // last-page button stays disabled.
    EXPECT_FALSE(p->lastPage->isEnabled()) << "one page as opened";

    // Back in the preview, it shows the document as it is now.
    p->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(p));
    EXPECT_GT(p->pageCount(), before);
    EXPECT_TRUE(p->lastPage->isEnabled());
    p->lastPage->trigger();
    EXPECT_EQ(p->view->page(), p->pageCount());

    // Emptied: one page, and the page shown is brought back to it.
    ed()->setText("");
    // Repainting the viewport and running events makes the preview rebuild from the emptied text;
    // the shown page, which was the last, falls back to page 1.
    p->view->viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(p->pageCount(), 1);
    EXPECT_EQ(p->pagePanel->text(), QStringLiteral("ページ 1 / 1"));
}

TEST_F(PrintPreviewTest, ClosingTheMainWindowClosesThePreviewFirst)
{
    writeBytes("memo.txt", numberedLines(40));
    start({path("memo.txt")});
    // QPointer becomes null once the preview is deleted, which the check after closing the main
    // window relies on.
    QPointer<ReportPreviewWindow> p = openPreview();
    ASSERT_TRUE(p);
    EXPECT_TRUE(closeWindow());
    QCoreApplication::processEvents();
    EXPECT_FALSE(p) << "the preview is gone";
    // The main window has closed already, so the pointer to it is simply released.
    win.reset();
}

TEST_F(PrintPreviewTest, OnePreviewAtATimeAndItsCloseButton)
{
    start();
    QPointer<ReportPreviewWindow> first = openPreview();
    QPointer<ReportPreviewWindow> second = openPreview();
    ASSERT_TRUE(second);
    // Opening the preview again deletes the first window and keeps only the new one.
    EXPECT_FALSE(first) << "the new preview replaces the old";
    EXPECT_EQ(second->pageCount(), 1) << "an empty document has one page";
    second->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second));
    // Alt+C reaches the close button through its mnemonic; the preview is deleted later, so posted
    // deferred deletes are run before the pointer is checked.
    QTest::keyClick(second->view, Qt::Key_C, Qt::AltModifier);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    // After closing, the printing object no longer hands out a preview.
    EXPECT_EQ(win->printing().preview(), nullptr);
}

TEST_F(PrintPreviewTest, AnyOtherTagDoesNothing)
{
    start();
    // A value cast into ReportOutput that the command does not handle: no preview may open and no
    // dialog of any kind may be asked.
    win->printing().printOrPreview(static_cast<ReportOutput>(300));
    EXPECT_EQ(win->printing().preview(), nullptr);
    EXPECT_TRUE(ui.asked().empty());
    EXPECT_TRUE(ui.unexpected().empty());
}

} // namespace
