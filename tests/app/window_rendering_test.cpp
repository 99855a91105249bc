// The main window as it is drawn: the gutter's numbers and red bar beside
// the editor's rows at several font sizes. When YB_SHOT_DIR is set the
// window is also saved as a picture there, for a person to look at.
#include "main_window_fixture.h"

#include "editor/gutter.h"

#include <QImage>

using namespace yb;
using namespace yb::testing;

namespace {

// Rows of the gutter image that hold any red pixel of the caret bar.
std::pair<int, int> redBarRows(const QImage& image)
{
    int first = -1, last = -1;
    const int x = image.width() - 2;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return {first, last};
}

} // namespace

TEST_F(MainWindowTest, GutterBarAndNumbersLineUpWithTheEditorRows)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += u8sj("行番号と行がそろうこと ") + std::to_string(i + 1) + "\r\n";
    writeBytes("rows.txt", text);
    TF_MAIN& w = start({path("rows.txt")});
    w.resize(760, 520);
    for (int size : {8, 11, 22}) {
        SCOPED_TRACE(size);
        w.w.UD_FS->setPosition(size);
        emit w.w.UD_FS->clicked();
        ed()->setSelStart(ed()->lineIndex(5) + 4);
        QApplication::processEvents();
        GutterWidget* g = w.w.Image1;
        const RowGeometry rows = rowGeometry(size);
        EXPECT_EQ(ed()->linePitch(), rows.height);
        const int caretTop = g->mapFrom(&w, ed()->viewport()->mapTo(&w, ed()->caretPixelPos())).y();
        const auto [first, last] = redBarRows(g->image());
        EXPECT_EQ(first, caretTop + 2);
        EXPECT_EQ(last, caretTop + rows.height + 1);
        // Every row is one pitch high: the caret's row starts that many
        // pitches below the top visible line.
        EXPECT_EQ(ed()->caretPixelPos().y(), int(5 - ed()->firstVisibleLine()) * rows.height);
        if (!qEnvironmentVariableIsEmpty("YB_SHOT_DIR"))
            w.grab().save(qEnvironmentVariable("YB_SHOT_DIR") + QStringLiteral("/main_window_size%1.png").arg(size));
    }
}
