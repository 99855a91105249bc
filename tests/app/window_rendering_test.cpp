// The main window as it is drawn: the gutter's numbers and red bar beside
// the editor's rows at several font sizes. When YB_SHOT_DIR is set the
// window is also saved as a picture there, for a person to look at.
#include "main_window_fixture.h"

#include "editor/gutter.h"

#include <QDialog>
#include <QImage>
#include <QScrollBar>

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
        text += J("行番号と行がそろうこと ") + std::to_string(i + 1) + "\r\n";
    writeBytes("rows.txt", text);
    MainWindow& w = start({path("rows.txt")});
    w.resize(760, 520);
    for (int size : {8, 11, 22}) {
        SCOPED_TRACE(size);
        w.w.sizeStep->setPosition(size);
        emit w.w.sizeStep->clicked();
        ed()->setSelStart(ed()->lineIndex(5) + 4);
        QApplication::processEvents();
        GutterWidget* g = w.w.gutter;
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

namespace {

// The gutter's numbers as they should be: counted from the top visible
// line, whose row starts at the top of the editor's viewport.
QImage expectedNumbers(MainWindow& w, int64_t firstVisibleLine)
{
    const GutterWidget& shown = *w.w.gutter;
    const int viewTop = shown.mapFrom(&w, w.editor()->viewport()->mapTo(&w, QPoint(0, 0))).y();
    GutterWidget ref;
    ref.resize(shown.width(), shown.height());
    ref.setFontSize(shown.fontSize());
    ref.setBitmapHeight(shown.image().height());
    ref.updateGutter(firstVisibleLine, firstVisibleLine, viewTop);
    return ref.image();
}

// Pixels left of the red bar where two gutter images differ.
int numberAreaDifferences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() - GutterWidget::BarWidth; ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST_F(MainWindowTest, GutterNumbersNameTheirLinesWhenTheCaretIsOutOfViewOrAtAnUpwardSelectionsTop)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i + 1) + "\r\n";
    writeBytes("rows.txt", text);
    MainWindow& w = start({path("rows.txt")});
    GutterWidget* g = w.w.gutter;
    ed()->setSelStart(ed()->lineIndex(1));
    QApplication::processEvents();

    // The view scrolls away from the caret (wheel or scroll bar).
    ed()->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    ASSERT_EQ(ed()->firstVisibleLine(), 40);
    EXPECT_EQ(numberAreaDifferences(g->image(), expectedNumbers(w, 40)), 0);
    EXPECT_EQ(redBarRows(g->image()).first, -1) << "the caret's line is not in view";

    // Back near the caret's line, then far below it.
    ed()->verticalScrollBar()->setValue(180);
    QApplication::processEvents();
    const int64_t top = ed()->firstVisibleLine();
    EXPECT_EQ(numberAreaDifferences(g->image(), expectedNumbers(w, top)), 0);

    // An upward selection that scrolls the view: the numbers count from the
    // line of the selection's end, and the bar stands beside that line.
    ed()->verticalScrollBar()->setValue(20);
    ed()->setSelStart(ed()->lineIndex(22));
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(ed(), Qt::Key_Up, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_EQ(ed()->caretPos().y(), 22);
    ASSERT_LT(ed()->firstVisibleLine(), 20) << "the selection scrolled the view up";
    const int64_t first = ed()->firstVisibleLine();
    EXPECT_EQ(numberAreaDifferences(g->image(), expectedNumbers(w, first)), 0);
    const int pitch = rowGeometry(w.fonts().fontSizeNow).height;
    const int endTop = g->mapFrom(&w, ed()->viewport()->mapTo(&w, QPoint(0, int(22 - first) * pitch))).y();
    EXPECT_EQ(redBarRows(g->image()).first, endTop + 2);
}

// Switching word wrap off redraws the numbers at once for the rows as they
// are now, not when the view next scrolls.
TEST_F(MainWindowTest, GutterFollowsWordWrapSwitchedOff)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += std::to_string(i + 1) + " " + std::string(90, 'w') + " " + J("折り返す行") + "\r\n";
    writeBytes("wrap.txt", text);
    MainWindow& w = start({path("wrap.txt")});
    GutterWidget* g = w.w.gutter;
    ui.answerExec(int(QDialog::Accepted)); // the notice
    w.w.wordWrap->trigger();
    ASSERT_TRUE(ed()->wordWrap());
    ed()->setSelStart(ed()->lineIndex(3));
    // Scrolled while wrapped: the numbers are drawn for the wrapped rows.
    ed()->verticalScrollBar()->setValue(1);
    ed()->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_NE(numberAreaDifferences(g->image(), expectedNumbers(w, 0)), 0);
    ASSERT_GT(ed()->caretPixelPos().y(), 3 * ed()->linePitch()) << "the lines above wrap";
    ASSERT_LT(ed()->caretPixelPos().y(), ed()->viewport()->height() - ed()->linePitch()) << "the caret in view";
    ASSERT_EQ(ed()->firstVisibleLine(), 0);

    w.w.wordWrap->trigger();
    ASSERT_FALSE(ed()->wordWrap());
    QApplication::processEvents();
    EXPECT_EQ(ed()->firstVisibleLine(), 0);
    EXPECT_EQ(numberAreaDifferences(g->image(), expectedNumbers(w, 0)), 0);
    const int pitch = rowGeometry(w.fonts().fontSizeNow).height;
    const int caretTop = g->mapFrom(&w, ed()->viewport()->mapTo(&w, QPoint(0, 3 * pitch))).y();
    EXPECT_EQ(redBarRows(g->image()).first, caretTop + 2) << "the bar beside the caret's line";
}

// Numbers too wide for the gutter widen it: every number whole, the editor
// beside it, the numbers beside their lines.
TEST_F(MainWindowTest, GutterWidensForWideNumbersAndStaysBesideTheEditor)
{
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "line " + std::to_string(i + 1) + "\r\n";
    writeBytes("many.txt", text);
    MainWindow& w = start({path("many.txt")});
    GutterWidget* g = w.w.gutter;
    auto inWindow = [&](QWidget* wd) { return QRect(wd->mapTo(&w, QPoint(0, 0)), wd->size()); };
    EXPECT_EQ(g->width(), GutterWidget::DefaultWidth);
    QTest::keyClick(ed(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_GT(ed()->firstVisibleLine(), 9999);
    const QRect gutter = inWindow(g);
    const QRect editor = inWindow(ed());
    EXPECT_GT(gutter.width(), GutterWidget::DefaultWidth);
    EXPECT_EQ(gutter.width(), g->image().width());
    EXPECT_EQ(editor.left(), gutter.right() + 1);
    for (int y = 0; y < g->image().height(); ++y)
        ASSERT_NE(qGray(g->image().pixel(0, y)) < 128, true) << "ink cut at the left edge, y " << y;
    const int64_t top = ed()->firstVisibleLine();
    EXPECT_EQ(numberAreaDifferences(g->image(), expectedNumbers(w, top)), 0);

    // Back at the top the gutter is as narrow as before.
    QTest::keyClick(ed(), Qt::Key_Home, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(g->width(), GutterWidget::DefaultWidth);
}
