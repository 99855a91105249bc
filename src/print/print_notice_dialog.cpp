/*
 * Builds the fixed-size notice: a setup button, nine labels placed from kLines at fixed pixel
 * positions, and a close button, and then centres the notice on its owner's screen. The setup
 * button calls setupAndPrint_ with the notice as owner and accepts only when that call returns
 * true. The close button accepts directly.
 */
#include "print/print_notice_dialog.h"

#include "common/font_names.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace yb {

namespace {

// One label of the notice: its object name, its top-left position in pixels and its UTF-16 text.
struct NoticeLine {
    const char* name;
    int x, y;
    const char16_t* text;
};

// Listed in top-to-bottom order, which is the order labels keeps; the object names are not in
// numeric order.
constexpr NoticeLine kLines[] = {
    {"Label2", 16, 56, u"■お使いのプリンタによっては「割り付け」「グレースケール」など"},
    {"Label3", 24, 74, u"プリンタ固有の機能が有効になります。"},
    {"Label4", 32, 90, u"※すべてのプリンタの動作を保証するものではありません"},
    {"Label6", 16, 112, u"■設定画面で［OK］をクリックすると印刷が開始されます"},
    {"Label9", 16, 152, u"注意事項"},
    {"Label7", 24, 168, u"●こちらの印刷では「文書」のみを印刷します。ページ番号や"},
    {"Label8", 32, 184, u"タイトルなどは印刷しません。また余白は考慮しません"},
    {"Label5", 24, 208, u"●印刷プレビューとは連動していません"},
    {"Label1", 24, 232, u"●印刷の範囲指定はできません"},
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QPoint at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Every button is 75 x 25 pixels with its top-left at the given point.
    b->setGeometry(at.x(), at.y(), 75, 25);
    return b;
}

} // namespace

PrintNoticeDialog::PrintNoticeDialog(std::function<bool(QWidget*)> setupAndPrint, QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint),
      setupAndPrint_(std::move(setupAndPrint))
{
    setObjectName(QStringLiteral("TF_PRNSET2"));
    setWindowTitle(QStringLiteral("印刷２"));
    setFixedSize(373, 298);
    QFont font(defaultFontFace());
    font.setPointSize(9);
    setFont(font);

    setupButton = button(this, "BTN_SET", QStringLiteral("設定"), {144, 16});
    // Not auto-default, so Enter goes to okButton even while the setup button has focus.
    setupButton->setAutoDefault(false);
    for (const NoticeLine& line : kLines) {
        auto* label = new QLabel(QString::fromUtf16(line.text), this);
        label->setObjectName(QLatin1String(line.name));
        label->move(line.x, line.y);
        // Only a position is given, so adjustSize fits each label to its text.
        label->adjustSize();
        labels.push_back(label);
    }
    okButton = button(this, "OKBtn", QStringLiteral("閉じる"), {144, 260});
    okButton->setDefault(true);

    connect(setupButton, &QPushButton::clicked, this, &PrintNoticeDialog::openPrintSetup);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Centres on the whole screen geometry, not its available area; with no screen the window
    // system's placement stands.
    if (screen)
        move(screen->geometry().center() - rect().center());
}

void PrintNoticeDialog::openPrintSetup()
{
    // An empty function leaves the notice open, and so does a false result.
    if (setupAndPrint_ && setupAndPrint_(this))
        accept();
}

} // namespace yb
