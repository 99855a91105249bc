// The print preview window "プレビュー": the report's pages with a tool bar
// of exactly these buttons: whole page, 100 %, page width, first, previous,
// next and last page, and "閉じる(&C)" (Alt+C or Esc; no printing, printer
// setup, saving or loading), and a status bar with the zoom ("0%" until the first page is
// drawn) and the page ("ページ 2 / 15"). It is not modal: it belongs to no
// window and deletes itself when closed.
//
// It prepares the page starts when it opens and again whenever the text it
// shows has changed since (the main window stays usable while it is open),
// so a page is never drawn from positions of an older text. A long
// preparation shows its progress ("印刷準備中 n%") in the main window.
#pragma once

#include "print/report.h"
#include "print/report_pages.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>

class QAction;
class QImage;
class QLabel;
class QToolBar;

namespace yb {

class ReportPreviewView;
class ReportText;

class ReportPreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    // build: the report for the document as it is now; dpi: the resolution
    // of the printer it was laid out for. Prepares the pages at once.
    ReportPreviewWindow(const ReportText& text, std::function<Report()> build, double dpi);
    ~ReportPreviewWindow() override;

    QToolBar* toolBar = nullptr;
    QAction* wholePage = nullptr;   // "ページ全体を表示"
    QAction* actualSize = nullptr;  // "100%"
    QAction* pageWidth = nullptr;   // "幅を基準に表示"
    QAction* firstPage = nullptr;   // "最初のページ"
    QAction* prevPage = nullptr;    // "前のページ"
    QAction* nextPage = nullptr;    // "次のページ"
    QAction* lastPage = nullptr;    // "最後のページ"
    QAction* closeButton = nullptr; // "閉じる(&C)"
    ReportPreviewView* view = nullptr;
    QLabel* zoomPanel = nullptr;
    QLabel* pagePanel = nullptr;

    int pageCount() const { return pages_.count(); }
    const Report& report() const { return report_; }
    // Page n as it is shown, drawn at the resolution the report was laid
    // out for, scaled to `width` pixels.
    QImage pageImage(int page, int width);

protected:
    bool event(QEvent* e) override;

private:
    void buildToolBar();
    // Builds the report and measures its pages for the text as it is now;
    // `progress` hears the position reached after each page.
    void prepare(const std::function<void(int64_t reached)>& progress = {});
    // The same under the hourglass, with the progress of a long text.
    void prepareShowingProgress();
    // Prepares again when the text changed since the last preparation.
    void followText();
    void renderPage(QPainter& painter, int page);
    void showState();

    const ReportText& text_;
    std::function<Report()> build_;
    double dpi_;
    Report report_;
    ReportPages pages_;
    uint64_t preparedFor_ = 0;   // the text's fingerprint when prepared
};

} // namespace yb
