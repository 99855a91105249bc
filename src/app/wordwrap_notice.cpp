/*
 * A fixed-size notice dialog that paints its six text lines itself, at fixed pixel positions, on
 * every paint. Its one default OK button is wired to accept. When shown, the dialog centres itself
 * on a screen, and plain Esc clicks OK instead of QDialog's reject.
 */
#include "app/wordwrap_notice.h"
#include "common/font_names.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace yb {

namespace {

struct NoticeLine {
    int left;
    int top;
    const char16_t* text;
};

// Left and top are pixels from the dialog's top-left corner; the lines indented to 50 list the
// effects of wrapping.
const NoticeLine kLines[] = {
    {20, 20, u"”右端で折り返す”と、画面内に文字がおさまるように表示します。"},
    {20, 40, u"なお、折り返すと次の現象が起こります。"},
    {50, 70, u"・行番号が正常に表示されません"},
    {50, 90, u"・一行コピー,一行選択に違いが生じます"},
    {50, 110, u"・タグの色付けが正常に行えません"},
    {50, 130, u"・文章を更新していなくても「変更中」と表示されます"},
};

} // namespace

WordWrapNotice::WordWrapNotice(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TF_WORDWRAP"));
    setWindowTitle(QStringLiteral("ご注意"));
    QFont f(defaultFontFace());
    f.setPixelSize(12);
    setFont(f);
    // 373 x 194 holds the text lines down to top 130 and the OK button spanning 164 to 189.
    setFixedSize(373, 194);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKBtn"));
    okButton->setGeometry(151, 164, 75, 25);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void WordWrapNotice::paintNotice(QPainter& p)
{
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    // Positions name the top of each line's text, so the base line sits one
    // ascent below.
    for (const NoticeLine& line : kLines)
        p.drawText(line.left, line.top + fm.ascent(), QString::fromUtf16(line.text));
}

void WordWrapNotice::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintNotice(p);
}

void WordWrapNotice::showEvent(QShowEvent* e)
{
    // Centred on the screen, not on the window that opened it.
    QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
    // If even the primary screen is null, the dialog keeps its position.
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (s) {
        // frameGeometry includes the window frame, so the whole window is centred, not just its
        // contents.
        QRect r = frameGeometry();
        r.moveCenter(s->geometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(e);
}

void WordWrapNotice::keyPressEvent(QKeyEvent* e)
{
    // OK is also the cancel button: Esc presses it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Only Esc without modifiers counts; clicking emits clicked, which accepts the dialog.
        okButton->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace yb
