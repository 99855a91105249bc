// The page area of the print preview: one page of the report at a time on a
// grey ground, zoomed to the whole page, to 100 % (the paper's real size on
// the screen) or to the width of the view, scrolled where it is larger than
// the view. Only the page shown is drawn, and only when it is first shown
// or its size changes, so a report of thousands of pages opens as fast as
// one of a single page.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QSizeF>

#include <functional>

namespace yb {

class ReportPreviewView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { WholePage, Actual, PageWidth };

    // Draws page n (from 1) for the view: the painter's device is an image
    // of the page, the painter scaled so that the paper fills it.
    using PageRenderer = std::function<void(QPainter&, int page)>;

    explicit ReportPreviewView(QWidget* parent = nullptr);

    // The pages to show: their number, the paper's size in millimetres and
    // the renderer with the resolution (dots per inch) its painter's device
    // must report. Shows the first page.
    void setPages(int count, QSizeF paperMm, double deviceDpi, PageRenderer render);
    // The pages changed (the same count or another); the page shown stays
    // where it can.
    void pagesChanged(int count);

    int page() const { return page_; }
    int pageCount() const { return count_; }
    void setPage(int page);   // brought into 1..pageCount()

    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom z);
    // The zoom in percent of the paper's real size; 0 until a page is drawn.
    int zoomPercent() const { return shownPercent_; }

signals:
    // After a page was drawn, and when the page number or the zoom changes.
    void stateChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The page's size on the screen in device-independent pixels.
    QSize pageSize() const;
    double scale() const;   // screen pixels per millimetre
    void updateScrollBars();
    QImage renderPage(QSize size);

    int count_ = 0;
    int page_ = 1;
    QSizeF paperMm_{210, 297};
    double deviceDpi_ = 96;
    PageRenderer render_;
    Zoom zoom_ = Zoom::Actual;
    int shownPercent_ = 0;
    QImage image_;          // the page shown, as last drawn
    int imagePage_ = 0;
};

} // namespace yb
