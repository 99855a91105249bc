// Building a character palette as the user sees it: the strip emptied, the
// bar built (list files read from disk, at their largest), laid out and the
// strip painted. One figure per palette; the goal is well under a frame
// budget of 20 ms.
#include "common/app_paths.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/page_scroller.h"
#include "platform/scripted_ui.h"
#include "sjis/sjis.h"
#include "tools/palettes.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures how long showing a character palette takes, one figure per palette kind. A single
// window, holding an editor above a page strip, is built on the first run with four list files
// written into its temporary app folder, and is then reused for every kind. Each timed pass shows
// the palette, runs pending events so the strip can lay the new bar out, and renders the strip
// into an image of its size. Each run then reports the strip's child count as "buttons", and fails
// if the scripted services were asked anything.
void writeList(const QString& path, int lines, const char* utf8Stem)
{
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += sjis::fromUtf8(utf8Stem) + std::to_string(i) + "\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.data(), qint64(text.size()));
}

// Members are built in declaration order, so the folder, paths, services, top widget, editor and
// strip must all come before the palettes that take them; the editor and strip are owned by top.
struct Window {
    QTemporaryDir dir;
    yb::AppPaths paths = yb::AppPaths::in(dir.path());
    yb::ScriptedUi services;
    QWidget top;
    yb::EditorView* editor = new yb::EditorView(&top);
    yb::PageScroller* strip = new yb::PageScroller(&top);
    yb::CommandUi ui{services, &top, QStringLiteral("Yamabuki")};
    yb::Palettes palettes{editor, strip, paths, ui};
    QImage image;

    Window()
    {
        writeList(paths.file(QStringLiteral("ymbkkao.txt")), 20, "(^_^)");
        writeList(paths.file(QStringLiteral("ymbktang.txt")), 24, "よろしくお願いいたします");
        writeList(paths.file(QStringLiteral("ymbktomo1.txt")), 50, "★");
        writeList(paths.file(QStringLiteral("ymbktomo2.txt")), 50, "①");
        auto* column = new QVBoxLayout(&top);
        column->addWidget(editor, 1);
        column->addWidget(strip);
        strip->setFixedHeight(yb::PageScroller::DefaultHeight);
        top.resize(692, 470);
        top.show();
        // Lets the layout give the strip its real size before the image is sized from it.
        QApplication::processEvents();
        image = QImage(strip->size(), QImage::Format_ARGB32_Premultiplied);
    }
};

// Kept across runs so the window is built once; main resets it before QApplication is destroyed.
std::unique_ptr<Window> gWindow;

void BM_BuildPalette(benchmark::State& state)
{
    if (!gWindow)
        gWindow = std::make_unique<Window>();
    Window& w = *gWindow;
    // The registered arguments 1 to 4 and 6 to 9 become palette kinds; 5 is never run.
    const auto kind = static_cast<yb::PaletteKind>(state.range(0));
    for (auto _ : state) {
        w.palettes.showPalette(kind);
        QApplication::processEvents();  // the strip lays the new bar out
        w.strip->render(&w.image);
    }
    // Counted once, after the loop, from the bar the last pass built.
    state.counters["buttons"] = static_cast<double>(w.strip->stripChild()->children().size());
    if (!w.services.asked().empty())
        state.SkipWithError("a list file could not be read");
}

BENCHMARK(BM_BuildPalette)->DenseRange(1, 4)->DenseRange(6, 9)->Unit(benchmark::kMillisecond);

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
    gWindow.reset();
    return 0;
}
