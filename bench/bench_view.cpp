// Editing and drawing speed of the editing component on a 100 MB document
// against a 1 KB one. Each timed step is one user-visible action: an edit
// (or a jump) followed by painting the viewport, as the screen would show it.
//
// Lines mix Japanese and ASCII, end in CR LF and carry their number, so no two
// lines are alike and a jump to a new place lays out fresh lines.
#include "support/bench_document.h"
#include "editor/editor_view.h"
#include "sjis/sjis.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using yb::bench::makeDocument;

// Distinct double-byte kanji (lead 0x89..0x97), so every inserted character
// makes a line the layout cache has not seen.
const std::vector<std::string>& kanji()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (int lead = 0x89; lead <= 0x97; ++lead)
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (trail != 0x7F)
                    v.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        return v;
    }();
    return all;
}

struct Doc {
    std::unique_ptr<yb::EditorView> edit;
    QImage image;

    explicit Doc(size_t bytes)
    {
        edit = std::make_unique<yb::EditorView>();
        edit->resize(800, 600);
        edit->setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
        edit->setLinePitch(20);
        edit->setText(makeDocument(bytes));
        edit->show();
        QApplication::processEvents();
        image = QImage(edit->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        paint();
    }

    void paint() { edit->viewport()->render(&image); }
};

// Made on first use; destroyed in main while the application still exists.
std::unique_ptr<Doc> gSmall;
std::unique_ptr<Doc> gBig;

Doc& doc(size_t bytes)
{
    std::unique_ptr<Doc>& d = bytes <= 1024 ? gSmall : gBig;
    if (!d)
        d = std::make_unique<Doc>(bytes);
    return *d;
}

constexpr size_t k100MB = 100u * 1024 * 1024;

// Insert one character at the start or the end, keep the caret in view, draw.
// The character is taken out again outside the timing so the document stays
// the same from step to step.
void insertOne(benchmark::State& state, bool atEnd)
{
    Doc& d = doc(static_cast<size_t>(state.range(0)));
    const auto& chars = kanji();
    size_t i = 0;
    for (auto _ : state) {
        const int64_t pos = atEnd ? d.edit->textLength() : 0;
        d.edit->setSelStart(pos);
        d.edit->setSelText(chars[i++ % chars.size()]);
        d.paint();
        state.PauseTiming();
        d.edit->setSelection(pos, pos + 2);
        d.edit->setSelText({});
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(d.edit->lineCount());
}

void BM_InsertAtEnd(benchmark::State& state) { insertOne(state, true); }
void BM_InsertAtStart(benchmark::State& state) { insertOne(state, false); }

// The same with a screen reader listening: each edit is also told as text
// and caret events, in characters, from the counts of the lines (made once,
// when the reader first asked, outside the timing).
void readerInsert(benchmark::State& state, bool atEnd)
{
    Doc& d = doc(static_cast<size_t>(state.range(0)));
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    QAccessible::queryAccessibleInterface(d.edit.get())->textInterface()->characterCount();
    insertOne(state, atEnd);
    QAccessible::installUpdateHandler(previous);
}
void BM_ReaderInsertAtEnd(benchmark::State& state) { readerInsert(state, true); }
void BM_ReaderInsertAtStart(benchmark::State& state) { readerInsert(state, false); }

// What a reader's first question costs on new content: counting the
// characters of every line.
void BM_ReaderFirstCount(benchmark::State& state)
{
    Doc& d = doc(static_cast<size_t>(state.range(0)));
    const std::string text = d.edit->text();
    for (auto _ : state) {
        state.PauseTiming();
        d.edit->setText(text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(QAccessible::queryAccessibleInterface(d.edit.get())->textInterface()->characterCount());
    }
}

// Jump to a new place near the end and draw one screen of lines never laid
// out before (the scroll to the end a user makes with Ctrl+End, cold).
void BM_JumpNearEndAndPaint(benchmark::State& state)
{
    Doc& d = doc(static_cast<size_t>(state.range(0)));
    const int64_t lines = d.edit->lineCount();
    int64_t step = 0;
    for (auto _ : state) {
        const int64_t target = lines - 1 - (step++ % 20000) * 50;
        d.edit->setSelStart(d.edit->lineIndex(target > 0 ? target : lines - 1));
        d.edit->ensureCaretVisible();
        d.paint();
    }
}

// Ctrl+End itself: from the top to the very end and back, drawing each time.
void BM_TopToEndAndPaint(benchmark::State& state)
{
    Doc& d = doc(static_cast<size_t>(state.range(0)));
    bool end = false;
    for (auto _ : state) {
        end = !end;
        d.edit->setSelStart(end ? -1 : 0);
        d.edit->ensureCaretVisible();
        d.paint();
    }
}

// Typing at the start of one very long line (no line ends at all). Only the
// part of the line that changed is laid out again.
void BM_InsertInLongLine(benchmark::State& state)
{
    yb::EditorView edit;
    edit.resize(800, 600);
    edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
    std::string line = makeDocument(static_cast<size_t>(state.range(0)) + 64);
    std::erase(line, '\r');
    std::erase(line, '\n');
    line.resize(static_cast<size_t>(state.range(0)));
    edit.setText(line);
    edit.show();
    QImage image(edit.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    edit.viewport()->render(&image); // the first showing lays out every part once
    const auto& chars = kanji();
    size_t i = 0;
    const int64_t pos = 0;
    for (auto _ : state) {
        edit.setSelStart(pos);
        edit.setSelText(chars[i++ % chars.size()]);
        edit.viewport()->render(&image);
        state.PauseTiming();
        edit.setSelection(pos, pos + 2);
        edit.setSelText({});
        state.ResumeTiming();
    }
}

std::string makeLongLine(size_t bytes)
{
    std::string line = makeDocument(bytes + 64);
    std::erase(line, '\r');
    std::erase(line, '\n');
    line.resize(bytes);
    return line;
}

// The same kind of line, text to its very end. (makeLongLine's line ends in
// some hundred kilobytes of NUL bytes, shown as tags, as its lines lose their
// line ends before it is cut to size; the benchmarks above keep it so their
// figures compare with earlier ones.)
std::string makeTextLine(size_t bytes)
{
    std::string line = makeDocument(bytes / 10 * 11);
    std::erase(line, '\r');
    std::erase(line, '\n');
    line.resize(bytes);
    return line;
}

double peakRssMB()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
}

constexpr size_t k20MB = 20u * 1024 * 1024;

// Opening a document that is one 20 MB line and showing its first screen.
void BM_HugeLineOpenAndPaint(benchmark::State& state)
{
    const std::string line = makeLongLine(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        yb::EditorView edit;
        edit.resize(800, 600);
        edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
        edit.setText(line);
        edit.show();
        QImage image(edit.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        edit.viewport()->render(&image);
        state.PauseTiming();
        edit.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peakMB"] = peakRssMB();
}

// A key typed at the end of that line (caret there, shown), then drawn.
// The 20 MB line of the two benchmarks above once cost seconds to show and
// almost a gigabyte, as every part of it was laid out on every look-up.
void BM_HugeLineKeyAtEnd(benchmark::State& state)
{
    yb::EditorView edit;
    edit.resize(800, 600);
    edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
    edit.setText(makeLongLine(static_cast<size_t>(state.range(0))));
    edit.show();
    QImage image(edit.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    edit.setSelStart(-1);
    edit.ensureCaretVisible();
    edit.viewport()->render(&image);
    int i = 0;
    for (auto _ : state) {
        // A letter not typed there before, so the edited row is laid out anew.
        const int letter = i++ % 26;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + letter, Qt::NoModifier, QString(QChar('a' + letter)));
        QApplication::sendEvent(&edit, &press);
        edit.viewport()->render(&image);
        state.PauseTiming();
        const int64_t end = edit.textLength();
        edit.setSelection(end - 1, end);
        edit.setSelText({});
        state.ResumeTiming();
    }
    state.counters["peakMB"] = peakRssMB();
}

// Word wrap on, a 20 MB line of text: Ctrl+End from the top (the rows of the
// line are counted only where they are shown) and drawn, then back.
void BM_WrappedHugeLineCtrlEnd(benchmark::State& state)
{
    yb::EditorView edit;
    edit.resize(800, 600);
    edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
    edit.setWordWrap(true);
    edit.setText(makeTextLine(static_cast<size_t>(state.range(0))));
    edit.show();
    QImage image(edit.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    edit.viewport()->render(&image);
    int size = 12;
    for (auto _ : state) {
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&edit, &end);
        edit.viewport()->render(&image);
        state.PauseTiming();
        // Back to the top with a new font size, so the next jump finds no
        // row of the line counted.
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(&edit, &home);
        size = size == 12 ? 13 : 12;
        edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), size));
        edit.viewport()->render(&image);
        state.ResumeTiming();
    }
}

// Word wrap on: a key typed at the end of the wrapped 20 MB line, drawn.
void BM_WrappedHugeLineKeyAtEnd(benchmark::State& state)
{
    yb::EditorView edit;
    edit.resize(800, 600);
    edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
    edit.setWordWrap(true);
    edit.setText(makeTextLine(static_cast<size_t>(state.range(0))));
    edit.show();
    QImage image(edit.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&edit, &end);
    edit.viewport()->render(&image);
    int i = 0;
    for (auto _ : state) {
        const int letter = i++ % 26;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + letter, Qt::NoModifier, QString(QChar('a' + letter)));
        QApplication::sendEvent(&edit, &press);
        edit.viewport()->render(&image);
        state.PauseTiming();
        const int64_t e = edit.textLength();
        edit.setSelection(e - 1, e);
        edit.setSelText({});
        state.ResumeTiming();
    }
}

BENCHMARK(BM_InsertAtEnd)->Arg(1024)->Arg(k100MB)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_InsertAtStart)->Arg(1024)->Arg(k100MB)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReaderInsertAtEnd)->Arg(1024)->Arg(k100MB)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReaderInsertAtStart)->Arg(1024)->Arg(k100MB)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReaderFirstCount)->Arg(k100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JumpNearEndAndPaint)->Arg(k100MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TopToEndAndPaint)->Arg(k100MB)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InsertInLongLine)->Arg(4096)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeLineOpenAndPaint)->Arg(k20MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HugeLineKeyAtEnd)->Arg(k20MB)->Unit(benchmark::kMillisecond)->Iterations(26);
BENCHMARK(BM_WrappedHugeLineCtrlEnd)->Arg(k20MB)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_WrappedHugeLineKeyAtEnd)->Arg(k20MB)->Unit(benchmark::kMillisecond)->Iterations(26);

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
    gBig.reset();
    gSmall.reset();
    return 0;
}
