/*
 * Shows one report page at a time as an image cached in image_, drawn again only when the page
 * number or its size on screen changes. scale() turns the zoom mode into screen pixels per
 * millimetre, and pageSize() turns that into a pixel size; the scroll ranges and paintEvent both
 * follow from it. The renderer given to setPages draws on an image that reports the layout
 * resolution, with the painter scaled down to fit the image.
 */
#include "print/report_preview_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace yb {

namespace {

constexpr int kGap = 10;              // grey around the page
constexpr double kMmPerInch = 25.4;

} // namespace

ReportPreviewView::ReportPreviewView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
}

void ReportPreviewView::setPages(int count, QSizeF paperMm, double deviceDpi, PageRenderer render)
{
    paperMm_ = paperMm;
    deviceDpi_ = deviceDpi;
    render_ = std::move(render);
    // Kept at 1 or more so that clamping a page into 1..count_ always has a valid range, even for
    // zero pages.
    count_ = std::max(1, count);
    page_ = 1;
    image_ = QImage();
    imagePage_ = 0;
    updateScrollBars();
    viewport()->update();
    emit stateChanged();
}

void ReportPreviewView::pagesChanged(int count)
{
    count_ = std::max(1, count);
    // The shown page stays unless the new count no longer reaches it: page 12 becomes page 9 when
    // the count drops to 9.
    page_ = std::clamp(page_, 1, count_);
    image_ = QImage();
    imagePage_ = 0;
    viewport()->update();
    emit stateChanged();
}

void ReportPreviewView::setPage(int page)
{
    page = std::clamp(page, 1, count_);
    if (page == page_)
        return;
    page_ = page;
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit stateChanged();
}

void ReportPreviewView::setZoom(Zoom z)
{
    zoom_ = z;
    updateScrollBars();
    viewport()->update();
    emit stateChanged();
}

double ReportPreviewView::scale() const
{
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    // At 100 % a millimetre has its real size, logical dpi / 25.4; at 96 dpi that is about 3.78
    // pixels per mm.
    const double actual = logicalDpiX() / kMmPerInch;
    switch (zoom_) {
    case Zoom::WholePage:
        // The page fits in both directions, so the smaller factor wins: a room of 780x580 on A4
        // gives min(3.71, 1.95) = 1.95. The 0.05 floor keeps a tiny viewport from giving a zero or
        // negative scale.
        return std::max(0.05, std::min(room.width() / paperMm_.width(), room.height() / paperMm_.height()));
    case Zoom::PageWidth:
        return std::max(0.05, room.width() / paperMm_.width());
    default:
        return actual;
    }
}

QSize ReportPreviewView::pageSize() const
{
    const double s = scale();
    return QSize(std::max(1, int(std::lround(paperMm_.width() * s))),
                 std::max(1, int(std::lround(paperMm_.height() * s))));
}

void ReportPreviewView::updateScrollBars()
{
    // The scroll range is how far the page and its gaps reach past the view, and zero when the
    // page fits.
    const QSize page = pageSize() + QSize(2 * kGap, 2 * kGap);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, page.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

QImage ReportPreviewView::renderPage(QSize size)
{
    const qreal dpr = devicePixelRatioF();
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    // The image reports the resolution the pages were laid out for, so the
    // text breaks exactly where it does on paper; the painter shrinks it.
    const int dpm = int(std::lround(deviceDpi_ / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    if (render_) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Maps the paper's size in layout pixels onto the image. A4 at 600 dpi is about 4961
        // pixels wide, so on a 794-pixel image the factor is about 0.16.
        p.scale(size.width() / (paperMm_.width() * deviceDpi_ / kMmPerInch),
                size.height() / (paperMm_.height() * deviceDpi_ / kMmPerInch));
        render_(p, page_);
    }
    return image;
}

void ReportPreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (!render_)
        return;
    const QSize size = pageSize();
    // Draws again only when there is no image, when the page changed, or when a zoom or view size
    // gives another page size.
    if (image_.isNull() || imagePage_ != page_ || image_.deviceIndependentSize().toSize() != size) {
        image_ = renderPage(size);
        imagePage_ = page_;
    }
    const QSize view = viewport()->size();
    // A page narrower than the view is centred; a wider one starts one gap in and moves with the
    // scroll bar.
    const int x = size.width() + 2 * kGap <= view.width() ? (view.width() - size.width()) / 2
                                                          : kGap - horizontalScrollBar()->value();
    const int y = size.height() + 2 * kGap <= view.height() ? (view.height() - size.height()) / 2
                                                            : kGap - verticalScrollBar()->value();
    p.drawImage(QPoint(x, y), image_);
    // The percent is the scale relative to the 100 % scale; emitting only on a change keeps
    // repaints from signalling every time.
    const int percent = int(std::lround(scale() / (logicalDpiX() / kMmPerInch) * 100));
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        emit stateChanged();
    }
}

void ReportPreviewView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void ReportPreviewView::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        setPage(page_ + 1);
        break;
    case Qt::Key_PageUp:
        setPage(page_ - 1);
        break;
    case Qt::Key_Home:
        // Ctrl+Home goes to the first page, and plain Home goes to the top of the current page;
        // End works the same way toward the last page.
        if (e->modifiers() & Qt::ControlModifier)
            setPage(1);
        else
            verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier)
            setPage(count_);
        else
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
    }
}

} // namespace yb
