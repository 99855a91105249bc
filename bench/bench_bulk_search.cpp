// The bulk search on a 100 MB document.
//  - A million occurrences: the whole command's work (everything black,
//    every occurrence red, the list filled and shown), and the memory the
//    program holds more while the list is shown.
//  - Scrolling the million-item list to its end and painting it.
//  - No occurrence at all, against a plain pass that upper-cases the same
//    bytes and runs memmem over them (the ratio is reported).
//  - The scan alone under a progress scope that hears every window, against
//    the same scan without one, in turns (the ratio is reported): what the
//    progress display costs a search that ends before it shows.
#include "core/text_buffer.h"
#include "editor/sjis_edit.h"
#include "platform/command_ui.h"
#include "platform/page_scroller.h"
#include "platform/progress_scope.h"
#include "platform/scripted_ui.h"
#include "platform/status_services.h"
#include "search/bulk_search.h"
#include "search/bulk_search_hits.h"
#include "search/result_list.h"
#include "sjis/sjis.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr size_t k100MB = 100u * 1024 * 1024;
constexpr int64_t kHits = 1000000;

// Resident memory now, in bytes.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0;
}

// Lines of about 105 bytes mixing Japanese and ASCII. With `hits`, each of
// the first kHits lines holds the word "Needle" once (found ignoring case as
// "needle"); the rest of the text never holds it.
std::string makeDocument(bool hits)
{
    const std::string jp = sjis::fromUtf8("日本語の文章と、カタカナ。");
    std::string doc;
    doc.reserve(k100MB + 256);
    for (int64_t n = 0; doc.size() < k100MB; ++n) {
        doc += std::to_string(n);
        doc += ": ";
        doc += jp;
        doc += hits && n < kHits ? " some Needle in ASCII words " : " some words in plain ASCII! ";
        doc += jp;
        doc += " 0123456789\r\n";
    }
    return doc;
}

class NoStatus : public yb::StatusServices {
public:
    void RichEdit1SelectionChange() override {}
    void ShowModifiedMark(bool) override {}
    void ScrollToCaretLine() override {}
    void forceFullRedraw() override {}
    void forceCaretRedraw() override {}
    void showMessage(const QString&) override {}
};

struct Window {
    yb::ScriptedUi services;
    NoStatus status;
    QWidget top;
    yb::SjisEdit* editor = new yb::SjisEdit(&top);
    yb::PageScroller* strip = new yb::PageScroller(&top);
    yb::CommandUi ui{services, &top, QStringLiteral("Yamabuki")};
    yb::BulkSearch bulk{editor->document(), editor, strip, status, ui};

    explicit Window(bool hits)
    {
        auto* column = new QVBoxLayout(&top);
        column->addWidget(editor, 1);
        column->addWidget(strip);
        strip->setFixedHeight(yb::PageScroller::DefaultHeight);
        top.resize(692, 470);
        editor->setText(makeDocument(hits));
        top.show();
        QApplication::processEvents();
    }

    yb::ResultList* list() const { return bulk.resultList(); }
};

std::unique_ptr<Window> gHits;
std::unique_ptr<Window> gNoHits;

Window& window(std::unique_ptr<Window>& w, bool hits)
{
    if (!w)
        w = std::make_unique<Window>(hits);
    return *w;
}

void BM_MillionHitsColourAndList(benchmark::State& state)
{
    Window& w = window(gHits, true);
    w.strip->removeStripChild();
    w.editor->clearTextColors();
    QApplication::processEvents();
    const double before = residentBytes();
    int64_t n = 0;
    for (auto _ : state) {
        n = w.bulk.run(QStringLiteral("needle"), false, QColor(255, 0, 0));
        QApplication::processEvents();  // the list laid out and painted
    }
    state.counters["hits"] = double(n);
    state.counters["held_MB_after_first"] = (residentBytes() - before) / 1e6;
    if (n != kHits)
        state.SkipWithError("wrong number of hits");
}

void BM_ScrollListToEndAndPaint(benchmark::State& state)
{
    Window& w = window(gHits, true);
    if (!w.list() || w.list()->results()->rowCount() != kHits)
        w.bulk.run(QStringLiteral("needle"), false, QColor(255, 0, 0));
    yb::ResultList* list = w.list();
    QApplication::processEvents();
    QImage image(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    bool atEnd = false;
    for (auto _ : state) {
        atEnd = !atEnd;
        if (atEnd)
            list->scrollToBottom();
        else
            list->scrollToTop();
        list->viewport()->render(&image);
    }
    state.counters["items"] = double(list->results()->rowCount());
}

// The yardstick: the same bytes upper-cased and searched with memmem.
double plainPassSeconds(const std::string& text)
{
    const auto t0 = std::chrono::steady_clock::now();
    const std::string upper = sjis::toUpperKeepLength(text);
    const char* hit = static_cast<const char*>(memmem(upper.data(), upper.size(), "NEEDLE", 6));
    benchmark::DoNotOptimize(hit);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_NoHitAgainstPlainPass(benchmark::State& state)
{
    Window& w = window(gNoHits, false);
    const std::string text = w.editor->text();
    double searchSeconds = 0, plainSeconds = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int64_t n = w.bulk.run(QStringLiteral("needle"), false, QColor(255, 0, 0));
        searchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(n);
        state.PauseTiming();
        plainSeconds += plainPassSeconds(text);
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["search_ms"] = searchSeconds / double(rounds) * 1e3;
    state.counters["plain_ms"] = plainSeconds / double(rounds) * 1e3;
    state.counters["ratio"] = searchSeconds / plainSeconds;
}

void BM_ScanUnderProgressScope(benchmark::State& state)
{
    Window& w = window(gNoHits, false);
    const yb::TextBuffer& text = w.editor->buffer();
    double withSeconds = 0, withoutSeconds = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            yb::ProgressScope progress(QStringLiteral("処理中"), text.length());
            benchmark::DoNotOptimize(
                yb::findAllOccurrences(text, "needle", false, [&](int64_t reached) { progress.step(reached); }));
        }
        auto t1 = std::chrono::steady_clock::now();
        withSeconds += std::chrono::duration<double>(t1 - t0).count();
        benchmark::DoNotOptimize(yb::findAllOccurrences(text, "needle", false));
        withoutSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        ++rounds;
    }
    state.counters["with_ms"] = withSeconds / double(rounds) * 1e3;
    state.counters["without_ms"] = withoutSeconds / double(rounds) * 1e3;
    state.counters["ratio"] = withSeconds / withoutSeconds;
}

BENCHMARK(BM_MillionHitsColourAndList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollListToEndAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoHitAgainstPlainPass)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScanUnderProgressScope)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gHits.reset();
    gNoHits.reset();
    return 0;
}
