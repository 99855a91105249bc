// Speed of tag colouring and colour clear, run as the commands run them on a
// shown editor (colours applied, the view painted afterwards):
//  - a mark-up document with a tag every 20 bytes, at 1 MB and 10 MB;
//  - a text of nothing but "<" and one ">" at the end, at 1 MB and 10 MB
//    (every opening but the last is abandoned);
//  - colour clear of 100 MB holding a million coloured ranges.
// Compare the 10 MB figures with the 1 MB ones: time grows with the text.
#include "core/text_buffer.h"
#include "editor/editor_view.h"
#include "platform/status_services.h"
#include "sjis/sjis.h"
#include "tools/tag_colour.h"
#include "tools/tag_colour_ranges.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int64_t k1MB = 1 << 20;
constexpr int64_t k10MB = 10 * k1MB;
constexpr int64_t k100MB = 100 * k1MB;

class QuietStatus : public yb::StatusServices {
public:
    void followSelection() override {}
    void showModifiedMark(bool) override {}
    void scrollToCaretLine() override {}
    void forceFullRedraw() override {}
    void forceCaretRedraw() override {}
    void showMessage(const QString&) override {}
};

// Lines of 40 bytes (a tag every 20 bytes), each with a start tag holding a quoted value, some
// Japanese text and an end tag: two tags and one quoted value per line;
// every hundredth line is a comment instead.
std::string markUp(int64_t bytes)
{
    const std::string word = sjis::fromUtf8("日本語の文章です ");
    std::string doc;
    doc.reserve(static_cast<size_t>(bytes) + 64);
    for (int64_t n = 0; static_cast<int64_t>(doc.size()) < bytes; ++n) {
        const std::string num = std::to_string(n % 100000);
        if (n % 100 == 99) {
            doc += "<!-- <p> comment " + std::string(5 - num.size(), '0') + num + " -->\r\n";
            continue;
        }
        doc += "<a href=\"p" + std::string(5 - num.size(), '0') + num + "\">" + word + "</a>\r\n";
    }
    doc.resize(static_cast<size_t>(bytes));
    return doc;
}

std::string openings(int64_t bytes)
{
    std::string doc(static_cast<size_t>(bytes), '<');
    doc.back() = '>';
    return doc;
}

struct Window {
    explicit Window(const std::string& text)
    {
        edit->resize(800, 600);
        edit->show();
        edit->setText(text);
        QApplication::processEvents();
    }
    std::unique_ptr<yb::EditorView> edit = std::make_unique<yb::EditorView>();
    QuietStatus status;
    yb::TagColour commands{edit->document(), edit.get(), status};
};

void colourTags(benchmark::State& state, const std::string& text)
{
    Window w(text);
    for (auto _ : state) {
        w.commands.colourTags();
        QApplication::processEvents();
    }
    state.counters["ranges"] = static_cast<double>(yb::tagColourRanges(w.edit->buffer()).size());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_TagColourMarkUp(benchmark::State& state)
{
    const std::string text = markUp(state.range(0));
    int64_t tags = 0;
    for (const char c : text)
        tags += c == '>';
    state.counters["tags"] = static_cast<double>(tags);
    colourTags(state, text);
}

void BM_TagColourOpenings(benchmark::State& state) { colourTags(state, openings(state.range(0))); }

// The ranges alone, read from the buffer, without applying them.
void BM_TagRangesOnly(benchmark::State& state)
{
    yb::TextBuffer buf;
    buf.assign(state.range(1) ? openings(state.range(0)) : markUp(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(yb::tagColourRanges(buf));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ColourClear(benchmark::State& state)
{
    const int64_t ranges = state.range(1);
    Window w(markUp(state.range(0)));
    std::vector<yb::TextColorRange> colours;
    const int64_t step = state.range(0) / ranges;
    for (int64_t i = 0; i < ranges; ++i)
        colours.push_back({i * step, i * step + step / 2, i % 2 ? yb::tagcolour::Tag : yb::tagcolour::Quoted});
    for (auto _ : state) {
        state.PauseTiming();
        w.edit->setTextColors(colours);
        state.ResumeTiming();
        w.commands.clearColours();
        QApplication::processEvents();
    }
    state.counters["ranges"] = static_cast<double>(ranges);
}

BENCHMARK(BM_TagColourMarkUp)->Arg(k1MB)->Arg(k10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagColourOpenings)->Arg(k1MB)->Arg(k10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagRangesOnly)->Args({k10MB, 0})->Args({k10MB, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourClear)->Args({k1MB, 10000})->Args({k100MB, 1000000})->Unit(benchmark::kMillisecond);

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
