#include "plugins/about/version_dialog.h"

#include "plugins/htmlview/web_window.h"
#include "plugins/support/library_text.h"
#include "plugins/support/window_placement.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace yb::plugin {

const char* const TF_VER::MakerAddress = "https://www.example.com/";

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && clicked) {
        event->accept();
        clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& content, QRect place)
{
    auto* l = new QLabel(content, parent);
    l->setObjectName(text(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(place);
    return l;
}

} // namespace

TF_VER::TF_VER(QWidget* owner, const QString& version, const QString& edition, const QString& years)
    : QDialog(owner)
{
    setObjectName(text("TF_VER"));
    setWindowTitle(text("dmy"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    QFont face(text("ＭＳ Ｐゴシック"));
    face.setPixelSize(12);
    setFont(face);
    setFixedSize(282, 114);

    LBL_VERSION = label(this, "LBL_VERSION", text("バージョン番号　") + version + text("　") + edition,
                        QRect(8, 10, 266, 16));
    LBL_YEARS = label(this, "LBL_YEARS", years, QRect(8, 32, 266, 16));

    LBL_URL = new ClickLabel(text(MakerAddress), this);
    LBL_URL->setObjectName(text("LBL_URL"));
    LBL_URL->setTextFormat(Qt::PlainText);
    LBL_URL->setGeometry(8, 56, 221, 16);
    QFont link = face;
    link.setPixelSize(13);
    link.setUnderline(true);
    LBL_URL->setFont(link);
    QPalette blue = LBL_URL->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LBL_URL->setPalette(blue);
    LBL_URL->setCursor(Qt::PointingHandCursor);
    LBL_URL->clicked = [this] { LBL_URLClick(); };

    OKBtn = new QPushButton(text("OK"), this);
    OKBtn->setObjectName(text("OKBtn"));
    OKBtn->setGeometry(191, 84, 75, 25);
    OKBtn->setDefault(true);
    // Enter still answers OK at once; Tab goes on to the address.
    OKBtn->setFocus();
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TF_VER::LBL_URLClick()
{
    TF_WEB browser(this);
    browser.showPage(LBL_URL->text());
    browser.exec();
}

void TF_VER::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this, parentWidget());
}

} // namespace yb::plugin
