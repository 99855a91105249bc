// Printing speed of the editing component: paginating a 10 MB document (the
// pages a printing module counts before it prints), drawing one page, and
// paginating a document that is one 20 MB line.
//
// The page is the report's default text area on A4 (180.2 by 258 mm) on a
// 1200-dpi device, the text IPA P Gothic at 11 points.
#include "support/bench_document.h"
#include "editor/editor_view.h"
#include "sjis/sjis.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using yb::bench::makeDocument;

constexpr qreal kDpi = 1200;
const QSizeF kArea(180.2 / 25.4 * kDpi, 258 / 25.4 * kDpi);

std::unique_ptr<yb::EditorView> editWith(const std::string& text)
{
    auto edit = std::make_unique<yb::EditorView>();
    edit->setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 11));
    edit->setText(text);
    return edit;
}

int paginate(const yb::EditorView& edit)
{
    int pages = 0;
    for (int64_t pos = 0; pos < edit.textLength(); ++pages)
        pos = edit.measureText(QSizeF(kDpi, kDpi), kArea, pos);
    return pages;
}

// Every page of the document measured, as a printing module counts pages.
void BM_Paginate(benchmark::State& state)
{
    const auto edit = editWith(makeDocument(static_cast<size_t>(state.range(0))));
    int pages = 0;
    for (auto _ : state)
        pages = paginate(*edit);
    state.counters["pages"] = pages;
}

// The same for a document that is one line, so its parts run over pages.
void BM_PaginateOneLine(benchmark::State& state)
{
    // Enough lines that the text left without line ends fills the size.
    std::string line = makeDocument(static_cast<size_t>(state.range(0)) / 10 * 11);
    std::erase(line, '\r');
    std::erase(line, '\n');
    line.resize(static_cast<size_t>(state.range(0)));
    const auto edit = editWith(line);
    int pages = 0;
    for (auto _ : state)
        pages = paginate(*edit);
    state.counters["pages"] = pages;
}

// One page drawn into an image of the page's size at 150 dpi.
void BM_DrawPage(benchmark::State& state)
{
    const auto edit = editWith(makeDocument(1u << 20));
    const qreal scale = 150 / kDpi;
    QImage image(static_cast<int>(kArea.width() * scale), static_cast<int>(kArea.height() * scale),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(150 / 0.0254));
    image.setDotsPerMeterY(qRound(150 / 0.0254));
    int64_t pos = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        pos = edit->drawText(painter, image.rect(), pos);
        if (pos >= edit->textLength())
            pos = 0;
    }
}

constexpr int64_t k10MB = 10 * 1024 * 1024;
constexpr int64_t k20MB = 20 * 1024 * 1024;

BENCHMARK(BM_Paginate)->Arg(k10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaginateOneLine)->Arg(k20MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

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
    return 0;
}
