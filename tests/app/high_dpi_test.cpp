// The main window on a screen that scales. ctest runs this test as it is
// and again with QT_SCALE_FACTOR 1.5 and 2 (the offscreen platform then
// gives the window that device pixel ratio). At each scale, in the window
// as drawn, in device pixels: every line number sits on its text row (the
// digits of both drawn in one face, so their ink spans the same pixel
// rows), the red bar beside the caret's row, the caret on the edge of the
// character a selection of it starts with, and the tool bar's pictures
// drawn for the scale rather than enlarged. With YB_SHOT_DIR set the window
// is also saved there for a person to look at.
#include "main_window_fixture.h"

#include "app/image_list.h"
#include "editor/gutter.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

using namespace yb;
using namespace yb::testing;

namespace {

qreal askedScale()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

bool dark(QRgb c) { return qGray(c) < 128; }

// The first and last rows of [top, bottom) with a dark pixel in columns
// [left, right); {-1, -1} when there is none.
std::pair<int, int> inkRows(const QImage& image, int left, int right, int top, int bottom)
{
    int first = -1, last = -1;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x) {
            if (dark(image.pixel(x, y))) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

class HighDpiTest : public MainWindowTest {
protected:
    // The window as drawn, in device pixels.
    QImage shot(MainWindow& w)
    {
        QApplication::processEvents();
        QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!qEnvironmentVariableIsEmpty("YB_SHOT_DIR"))
            image.save(qEnvironmentVariable("YB_SHOT_DIR")
                       + QStringLiteral("/window_scale%1_%2.png").arg(askedScale()).arg(shots_++));
        return image;
    }
    // A rectangle of a widget in the window's device pixels.
    QRect inShot(MainWindow& w, QWidget* widget, QRect r) const
    {
        const QPoint at = widget->mapTo(&w, r.topLeft());
        const qreal ratio = w.devicePixelRatioF();
        return QRect(qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(r.width() * ratio),
                     qRound(r.height() * ratio));
    }

    int shots_ = 0;
};

} // namespace

TEST_F(HighDpiTest, TheWindowHasTheScaleAskedFor)
{
    MainWindow& w = start();
    EXPECT_DOUBLE_EQ(w.devicePixelRatioF(), askedScale());
    EXPECT_DOUBLE_EQ(w.w.gutter->devicePixelRatioF(), askedScale());
}

TEST_F(HighDpiTest, LineNumbersSitOnTheirTextRowsAndTheBarBesideTheCaretsRow)
{
    // Each line holds its own number, so the gutter and the text draw the
    // same digits in the same face.
    std::string text;
    for (int i = 1; i <= 120; ++i)
        text += std::to_string(i) + "\r\n";
    writeBytes("digits.txt", text);
    MainWindow& w = start({path("digits.txt")});
    w.resize(700, 520);
    for (int size : {9, 11, 16, 22}) {
        SCOPED_TRACE("size " + std::to_string(size));
        w.w.sizeStep->setPosition(size);
        emit w.w.sizeStep->clicked();
        ed()->verticalScrollBar()->setValue(37);
        ed()->setSelStart(ed()->lineIndex(40));
        // The caret is drawn only while the editor has the focus; its ink
        // is not the text's.
        w.w.searchField->setFocus();
        const QImage image = shot(w);
        const int64_t first = ed()->firstVisibleLine();
        const int pitch = ed()->linePitch();
        ASSERT_EQ(pitch, rowGeometry(size).height);
        GutterWidget* g = w.w.gutter;
        const int rows = ed()->viewport()->height() / pitch;
        ASSERT_GE(rows, 5);
        const QRect numbers = inShot(w, g, QRect(0, 0, g->width() - GutterWidget::BarWidth, 1)); // its columns
        int compared = 0;
        for (int k = 0; k < rows; ++k) {
            const QRect row = inShot(w, ed()->viewport(), QRect(0, k * pitch, 60, pitch));
            const auto textInk = inkRows(image, row.left(), row.right() + 1, row.top(), row.bottom() + 1);
            const auto numberInk = inkRows(image, numbers.left(), numbers.right() + 1, row.top(), row.bottom() + 1);
            ASSERT_NE(textInk.first, -1) << "line " << first + k + 1;
            EXPECT_EQ(numberInk, textInk) << "line " << first + k + 1 << " (row " << k << ")";
            ++compared;
        }
        EXPECT_GE(compared, 5);
        // The bar: from 2 pixels below the caret row's top, one row high.
        const int caretTop = g->mapFrom(&w, ed()->viewport()->mapTo(&w, ed()->caretPixelPos())).y();
        const QRect bar = inShot(w, g, QRect(g->width() - 2, caretTop + 2, 1, pitch));
        int redFirst = -1, redLast = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(bar.left(), y) == qRgb(255, 0, 0)) {
                if (redFirst < 0)
                    redFirst = y;
                redLast = y;
            }
        }
        EXPECT_NEAR(redFirst, bar.top(), 1);
        EXPECT_NEAR(redLast, bar.bottom(), 1);
    }
}

TEST_F(HighDpiTest, TheCaretStandsWhereASelectionOfItsCharacterBegins)
{
    writeBytes("mixed.txt", J("あいabc日本語ｶﾅ、。x\tyz") + "\r\n");
    MainWindow& w = start({path("mixed.txt")});
    ed()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QColor highlight = ed()->palette().color(QPalette::Active, QPalette::Highlight);
    const int pitch = ed()->linePitch();
    const QRect band = inShot(w, ed()->viewport(), QRect(0, 0, ed()->viewport()->width(), pitch));
    const int64_t end = ed()->lineIndex(0) + static_cast<int64_t>(ed()->line(0).size());
    int checked = 0;
    for (int64_t p = 0; p < end; p += sjis::isLeadValue(static_cast<unsigned char>(ed()->buffer().at(p))) ? 2 : 1) {
        SCOPED_TRACE("byte " + std::to_string(p));
        // The left edge of the character selected on its own.
        const int64_t next = p + (sjis::isLeadValue(static_cast<unsigned char>(ed()->buffer().at(p))) ? 2 : 1);
        ed()->setSelection(p, next);
        QImage selected = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int selLeft = -1;
        for (int x = band.left(); x <= band.right() && selLeft < 0; ++x) {
            if (QColor(selected.pixel(x, band.center().y())) == highlight)
                selLeft = x;
        }
        ASSERT_NE(selLeft, -1);
        // The caret there: the columns that differ from the same row with
        // the caret on the next line.
        ed()->setSelStart(ed()->lineIndex(1));
        const QImage away = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ed()->setSelStart(p);
        const QImage here = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int caretLeft = -1;
        for (int x = band.left(); x <= band.right() && caretLeft < 0; ++x) {
            if (here.pixel(x, band.center().y()) != away.pixel(x, band.center().y()))
                caretLeft = x;
        }
        ASSERT_NE(caretLeft, -1) << "no caret drawn";
        EXPECT_NEAR(caretLeft, selLeft, 1);
        ++checked;
    }
    EXPECT_GE(checked, 15);
}

TEST_F(HighDpiTest, ToolBarPicturesAreDrawnForTheScale)
{
    MainWindow& w = start();
    const qreal ratio = w.devicePixelRatioF();
    const int device = qRound(ImageListSize * ratio);
    for (int i = 0; i < ImageListCount; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const QPixmap shown = imageListIcon(i).pixmap(QSize(ImageListSize, ImageListSize), ratio);
        EXPECT_EQ(shown.width(), device);
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), ratio);
        // Drawn at that size, not another size scaled.
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  imageListPixmap(i, device).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    shot(w);
}
