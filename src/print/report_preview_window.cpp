/*
 * Builds the preview window around a ReportPreviewView and keeps its pages in step with the text.
 * prepare() builds the report, measures the page starts on an image of the printer's resolution,
 * and stores the text's fingerprint. followText() prepares again, showing progress, when the
 * fingerprint has changed: on window activation and before each tool-bar action. renderPage() does
 * the same without progress when a paint finds the pages out of date. The view draws every page
 * through renderPage, and showState mirrors the view's page and zoom in the status bar and the
 * buttons.
 */
#include "print/report_preview_window.h"

#include "platform/progress_scope.h"
#include "print/report_page_painter.h"
#include "print/report_preview_view.h"
#include "print/report_text.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <cmath>

namespace yb {

namespace {

// Adds a tool-bar action with an object name, a tooltip and, when one is given, a standard icon
// from the style.
QAction* button(QToolBar* bar, const char* name, const QString& text, const QString& hint,
                std::optional<QStyle::StandardPixmap> icon = {})
{
    QAction* a = bar->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hint);
    if (icon)
        a->setIcon(bar->style()->standardIcon(*icon));
    return a;
}

// A device of the printer's resolution to measure the pages on: the preview
// draws on images of that resolution, so the pages break where they are drawn.
QImage layoutDevice(double dpi)
{
    // The image has a single pixel; it carries the dots per metre, from the same inch-to-metre
    // conversion the view uses for its page images.
    QImage device(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    return device;
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(const ReportText& text, std::function<Report()> build, double dpi)
    : QMainWindow(nullptr), text_(text), build_(std::move(build)), dpi_(dpi)
{
    setObjectName(QStringLiteral("PreviewForm"));
    // The window has no parent to own it, so it deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("プレビュー"));
    view = new ReportPreviewView(this);
    view->setObjectName(QStringLiteral("PreviewPages"));
    setCentralWidget(view);
    buildToolBar();

    zoomPanel = new QLabel(QStringLiteral("0%"), this);
    zoomPanel->setObjectName(QStringLiteral("ZoomPanel"));
    zoomPanel->setMinimumWidth(60);
    pagePanel = new QLabel(this);
    pagePanel->setObjectName(QStringLiteral("PagePanel"));
    statusBar()->addWidget(zoomPanel);
    statusBar()->addWidget(pagePanel, 1);
    connect(view, &ReportPreviewView::stateChanged, this, &ReportPreviewWindow::showState);

    // The pages must be ready before setPages, which takes their count and the paper size from
    // report_.
    prepareShowingProgress();
    view->setPages(pages_.count(), QSizeF(report_.geometry.paperWidth, report_.geometry.paperHeight), dpi_,
                   [this](QPainter& p, int page) { renderPage(p, page); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Three quarters of the available width and seven eighths of the height, centred:
        // 1920x1040 gives 1440x910.
        resize(area.width() * 3 / 4, area.height() * 7 / 8);
        move(area.center() - rect().center());
    }
    view->setFocus();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::buildToolBar()
{
    toolBar = addToolBar(QStringLiteral("プレビュー"));
    toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // With no context menu and no visible toggle action, the tool bar cannot be hidden.
    toolBar->toggleViewAction()->setVisible(false);

    wholePage = button(toolBar, "ZoomToFit", QStringLiteral("全体"), QStringLiteral("ページ全体を表示"));
    actualSize = button(toolBar, "Zoom100", QStringLiteral("100%"), QStringLiteral("100%"));
    pageWidth = button(toolBar, "ZoomToWidth", QStringLiteral("幅"), QStringLiteral("幅を基準に表示"));
    toolBar->addSeparator();
    firstPage = button(toolBar, "FirstPage", QStringLiteral("最初"), QStringLiteral("最初のページ"),
                       QStyle::SP_MediaSkipBackward);
    prevPage = button(toolBar, "PrevPage", QStringLiteral("前"), QStringLiteral("前のページ"),
                      QStyle::SP_MediaSeekBackward);
    nextPage = button(toolBar, "NextPage", QStringLiteral("次"), QStringLiteral("次のページ"),
                      QStyle::SP_MediaSeekForward);
    lastPage = button(toolBar, "LastPage", QStringLiteral("最後"), QStringLiteral("最後のページ"),
                      QStyle::SP_MediaSkipForward);
    toolBar->addSeparator();
    closeButton = button(toolBar, "Exit", QStringLiteral("閉じる(&C)"), QStringLiteral("閉じる"));
    // A tool bar shows the caption but gives its access key no shortcut;
    // Esc closes the window as it closes a dialog.
    closeButton->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_C), QKeySequence(Qt::Key_Escape)});
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    using Zoom = ReportPreviewView::Zoom;
    // Each action first catches up with an edited text, so its page number refers to the current
    // pages.
    connect(wholePage, &QAction::triggered, this, [this] { followText(); view->setZoom(Zoom::WholePage); });
    connect(actualSize, &QAction::triggered, this, [this] { followText(); view->setZoom(Zoom::Actual); });
    connect(pageWidth, &QAction::triggered, this, [this] { followText(); view->setZoom(Zoom::PageWidth); });
    connect(firstPage, &QAction::triggered, this, [this] { followText(); view->setPage(1); });
    connect(prevPage, &QAction::triggered, this, [this] { followText(); view->setPage(view->page() - 1); });
    connect(nextPage, &QAction::triggered, this, [this] { followText(); view->setPage(view->page() + 1); });
    connect(lastPage, &QAction::triggered, this, [this] { followText(); view->setPage(pages_.count()); });
    connect(closeButton, &QAction::triggered, this, &QWidget::close);
}

void ReportPreviewWindow::prepare(const std::function<void(int64_t reached)>& progress)
{
    // Events may be let through while the pages are measured: until they
    // are all known, the window keeps the report and pages it has.
    Report report = build_();
    // The fingerprint is taken before measuring, so a text changed while events run during
    // measuring still differs from preparedFor_ and is prepared again.
    const uint64_t fingerprint = text_.fingerprint();
    const QImage device = layoutDevice(dpi_);
    ReportPages pages = ReportPages::prepare(text_, device, textAreaOn(report, device).size(), progress);
    report_ = std::move(report);
    pages_ = std::move(pages);
    preparedFor_ = fingerprint;
}

void ReportPreviewWindow::prepareShowingProgress()
{
    // The progress runs from 0 to the text's length and is fed the stop position of each page.
    ProgressScope progress(QStringLiteral("印刷準備中"), text_.length());
    prepare([&](int64_t reached) { progress.step(reached); });
}

void ReportPreviewWindow::followText()
{
    if (text_.fingerprint() == preparedFor_)
        return;
    prepareShowingProgress();
    // prepare has replaced pages_, so the view clamps its page to the new count and drops its
    // cached image.
    view->pagesChanged(pages_.count());
}

bool ReportPreviewWindow::event(QEvent* e)
{
    // Back from the main window, where the text may have been edited.
    if (e->type() == QEvent::WindowActivate)
        followText();
    return QMainWindow::event(e);
}

void ReportPreviewWindow::renderPage(QPainter& painter, int page)
{
    if (text_.fingerprint() != preparedFor_) {
        // Inside a paint event no other events may run: no progress here.
        prepare();
        // The view learns the new count once this drawing is done.
        QMetaObject::invokeMethod(
            this, [this] { view->pagesChanged(pages_.count()); }, Qt::QueuedConnection);
    }
    // A page number from before a new preparation may be past the new count; clamping turns it
    // into the last page, so page 12 of 9 pages draws page 9.
    page = std::clamp(page, 1, pages_.count());
    ReportPagePainter(report_, text_).paint(painter, page, pages_.start(page));
}

QImage ReportPreviewWindow::pageImage(int page, int width)
{
    // Pixels per millimetre of the requested width: 800 px over 210 mm is about 3.81, which makes
    // the image 1131 pixels high for 297 mm.
    const double mmToPx = width / report_.geometry.paperWidth;
    QImage image(width, int(std::lround(report_.geometry.paperHeight * mmToPx)), QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi_ / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter p(&image);
    // Shrinks layout pixels to image pixels as the view does, so the page breaks and looks as it
    // does in the view; at 600 dpi this is 3.81 / 23.62, about 0.161.
    const double s = mmToPx / (dpi_ / 25.4);
    p.scale(s, s);
    // renderPage may prepare again first, so the image matches the current text.
    renderPage(p, page);
    return image;
}

void ReportPreviewWindow::showState()
{
    zoomPanel->setText(QStringLiteral("%1%").arg(view->zoomPercent()));
    pagePanel->setText(QStringLiteral("ページ %1 / %2").arg(view->page()).arg(view->pageCount()));
    // First and previous are disabled on page 1, and next and last on the last page.
    firstPage->setEnabled(view->page() > 1);
    prevPage->setEnabled(view->page() > 1);
    nextPage->setEnabled(view->page() < view->pageCount());
    lastPage->setEnabled(view->page() < view->pageCount());
}

} // namespace yb
