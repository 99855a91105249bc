// Speed of the report print and its preview: preparing the pages of a 10 MB
// document (only their start positions are kept; the growth of the peak
// memory is reported), printing all of them into a PDF file (pages per
// second), and opening the preview of a 1 MB document up to its first page
// drawn on the screen. For comparison the last also runs Qt's own preview
// widget, which draws every page before it shows the first.
//
// The report as set by default: A4 portrait, 10 mm margins, header on, the
// text in IPA P Gothic 11 points on a 1200-dpi PDF printer.
#include "support/bench_document.h"
#include "editor/editor_view.h"
#include "platform/fonts.h"
#include "print/editor_report_text.h"
#include "print/report.h"
#include "print/report_page_painter.h"
#include "print/report_pages.h"
#include "print/report_preview_view.h"
#include "print/report_preview_window.h"
#include "print/report_print_job.h"
#include "sjis/sjis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

#include <memory>
#include <string>

#include <fstream>

namespace {

using yb::bench::makeDocument;

// The peak resident memory since the last reset, in kB (Linux).
long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The peak starts again from the memory in use now.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::unique_ptr<yb::EditorView> editWith(size_t bytes)
{
    auto edit = std::make_unique<yb::EditorView>();
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(11);
    edit->setDefaultFont(font);
    edit->setText(makeDocument(bytes));
    return edit;
}

yb::Report defaultReport(QPrinter& printer)
{
    yb::Report report = yb::buildReport(yb::PrintSettings{}, {QStringLiteral("/tmp/bench.txt"),
                                                              QStringLiteral("/tmp/bench.txt")},
                                        QDateTime::currentDateTime());
    yb::applyReportToPrinter(report, printer);
    return report;
}

constexpr size_t k10MB = 10u << 20;
constexpr size_t k1MB = 1u << 20;

void BM_PrepareReport10MB(benchmark::State& state)
{
    const auto edit = editWith(k10MB);
    const yb::EditorReportText text(*edit);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    resetPeak();
    const long before = peakKb();
    int pages = 0;
    for (auto _ : state) {
        yb::Report report = defaultReport(printer);
        pages = yb::ReportPages::prepare(text, printer, yb::textAreaOn(report, printer).size()).count();
    }
    state.counters["pages"] = pages;
    state.counters["peak_growth_MB"] = double(peakKb() - before) / 1024;
}

void BM_PrintReportToPdf10MB(benchmark::State& state)
{
    const auto edit = editWith(k10MB);
    const yb::EditorReportText text(*edit);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("bench.pdf")));
    yb::Report report = defaultReport(printer);
    const yb::ReportPages pages = yb::ReportPages::prepare(text, printer, yb::textAreaOn(report, printer).size());
    yb::PrintChoice all;
    all.fromPage = 1;
    all.toPage = pages.count();
    double seconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const std::clock_t cpu = std::clock();
        yb::printReportPages(printer, report, text, pages, all);
        cpuSeconds += double(std::clock() - cpu) / CLOCKS_PER_SEC;
        seconds += t.elapsed() / 1000.0;
    }
    state.counters["pages"] = pages.count();
    // Wall-clock rate, and the rate per second of processor time (the
    // same on an idle machine; on a busy one the first falls).
    state.counters["pages_per_s"] = pages.count() * double(state.iterations()) / seconds;
    state.counters["pages_per_cpu_s"] = pages.count() * double(state.iterations()) / cpuSeconds;
}

// From the click to the first page drawn in the window.
void BM_PreviewFirstPage1MB(benchmark::State& state)
{
    const auto edit = editWith(k1MB);
    const yb::EditorReportText text(*edit);
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        yb::Report report = defaultReport(printer);
        const yb::MmRect printable = yb::printableArea(printer);
        auto build = [report, printable] {
            yb::Report r = report;
            r.geometry = yb::layoutReport(r.settings, printable);
            return r;
        };
        yb::ReportPreviewWindow window(text, build, printer.logicalDpiX());
        window.show();
        window.grab();   // paints the window as the screen would
        pages = window.pageCount();
        if (window.view->zoomPercent() == 0)
            state.SkipWithError("no page drawn");
    }
    state.counters["pages"] = pages;
}

// Qt's preview widget on the same report: every page is drawn into its
// pictures before the first is shown.
void BM_QtPreviewWidgetFirstPage1MB(benchmark::State& state)
{
    const auto edit = editWith(k1MB);
    const yb::EditorReportText text(*edit);
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        yb::Report report = defaultReport(printer);
        QPrintPreviewWidget widget(&printer);
        QObject::connect(&widget, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) {
            const yb::ReportPages pages = yb::ReportPages::prepare(text, *p, yb::textAreaOn(report, *p).size());
            QPainter painter(p);
            const yb::ReportPagePainter pagePainter(report, text);
            for (int page = 1; page <= pages.count(); ++page) {
                if (page > 1)
                    p->newPage();
                pagePainter.paint(painter, page, pages.start(page));
            }
        });
        widget.resize(800, 1000);
        widget.show();
        widget.updatePreview();
        QApplication::processEvents();
        state.counters["pages"] = widget.pageCount();
    }
}

BENCHMARK(BM_PrepareReport10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintReportToPdf10MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewFirstPage1MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QtPreviewWidgetFirstPage1MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    yb::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
