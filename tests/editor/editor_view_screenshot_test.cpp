// Renders the component with Japanese text, a selection, a red range, a
// placeholder for an undecodable byte and an inline composition. With
// YB_SHOT_DIR set the picture is written there as sjis_edit.png for a person
// to look at; either way the picture must hold every one of those colours.
#include "editor_view_test_util.h"

#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTextCharFormat>

using namespace yb;
using yb::testing::J;
using yb::test::sendKey;

namespace {

int countNear(const QImage& img, QColor c, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance
                && std::abs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

TEST(SjisEditScreenshot, JapaneseTextSelectionColoursAndComposition)
{
    EditorView edit;
    edit.resize(560, 250);
    edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
    edit.setLinePitch(20);
    ImeColors ime;
    ime.input = {Qt::black, Qt::white, true};
    ime.targetConverted = {Qt::white, Qt::blue, false};
    ime.converted = {Qt::black, Qt::white, false};
    ime.targetUnconverted = {Qt::white, Qt::darkGreen, false};
    edit.setImeColors(ime);
    const std::string text = J("山吹 ― 日本語のテキストエディタ") + "\r\n" +
                             J("検索した語は赤で表示されます。") + "\r\n" +
                             J("選択範囲はハイライト表示") + " (selection)\r\n" +
                             "Tab:\t" + J("タブ") + "\tend\r\n" +
                             J("読めないバイト: ") + std::string("\x85\x40", 2) + " " + std::string("\0", 1) + "\r\n" +
                             J("ここで変換中: ") + "\r\n" + "ASCII text: The quick brown fox 0123456789";
    edit.setText(text);
    const int64_t hit = edit.findText(J("赤"), 0, -1);
    ASSERT_GE(hit, 0);
    edit.setTextColor(hit, hit + 2, QColor(255, 0, 0));
    const int64_t word = edit.findText(J("検索"), 0, -1);
    edit.setTextColor(word, word + 4, QColor(255, 0, 0));
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::processEvents();

    // An inline composition at the end of line 5: "日本語を" with "日本語" the
    // converted target clause.
    edit.setSelStart(edit.lineIndex(5) + static_cast<int64_t>(edit.line(5).size()));
    QList<QInputMethodEvent::Attribute> attrs;
    QTextCharFormat all;
    all.setFontUnderline(true);
    attrs.append({QInputMethodEvent::TextFormat, 0, 4, all});
    QTextCharFormat target;
    target.setBackground(Qt::blue);
    target.setForeground(Qt::white);
    attrs.append({QInputMethodEvent::TextFormat, 0, 3, target});
    attrs.append({QInputMethodEvent::Cursor, 3, 1, QVariant()});
    QInputMethodEvent compose(QStringLiteral("日本語を"), attrs);
    QApplication::sendEvent(&edit, &compose);
    ASSERT_TRUE(edit.isComposing());

    const int64_t sel = edit.findText(J("ハイライト"), 0, -1);
    edit.setSelection(sel, sel + 10);
    QApplication::processEvents();

    const QImage img = edit.grab().toImage();
    const QByteArray dir = qgetenv("YB_SHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        const QString path = QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("sjis_edit.png"));
        EXPECT_TRUE(img.save(path)) << path.toStdString();
    }

    EXPECT_GT(countNear(img, Qt::black, 90), 800) << "text";
    EXPECT_GT(countNear(img, QColor(255, 0, 0), 60), 40) << "red hits";
    EXPECT_GT(countNear(img, edit.palette().color(QPalette::Active, QPalette::Highlight), 20), 400) << "selection";
    EXPECT_GT(countNear(img, QColor(0, 0, 255), 30), 400) << "target clause";
    EXPECT_EQ(edit.text(), text) << "drawing changed no byte";
}

// Word wrap in a narrow view: Japanese wraps between any two characters,
// English at word boundaries; rows keep the pitch; the caret after End on a
// wrapped row stays at that row's end.
TEST(SjisEditScreenshot, WordWrap)
{
    EditorView edit;
    edit.resize(300, 200);
    edit.setDefaultFont(QFont(QStringLiteral("IPAPGothic"), 12));
    edit.setLinePitch(20);
    edit.setWordWrap(true);
    const std::string text = J("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。") + "\r\n" +
                             "The quick brown fox jumps over the lazy dog again and again.\r\n" + J("短い行");
    edit.setText(text);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    QApplication::processEvents();
    edit.setSelStart(0);
    sendKey(&edit, Qt::Key_End);
    const QPoint caret = edit.caretPixelPos();
    EXPECT_EQ(caret.y(), 0) << "at the end of the first row, not the start of the second";
    EXPECT_GT(caret.x(), 200);
    const int64_t rowEnd = edit.selStart();
    EXPECT_LT(rowEnd, static_cast<int64_t>(edit.line(0).size()));
    sendKey(&edit, Qt::Key_Home);
    EXPECT_EQ(edit.selStart(), 0);

    const QImage img = edit.grab().toImage();
    const QByteArray dir = qgetenv("YB_SHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(img.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("sjis_edit_wrap.png"))));
    }
    EXPECT_GT(countNear(img, Qt::black, 90), 400);
    EXPECT_EQ(edit.horizontalScrollBar()->maximum(), 0);
}

} // namespace
