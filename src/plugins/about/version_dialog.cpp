/*
 * Builds the about plug-in's fixed-size version dialog with absolute geometry, plus a focusable
 * label that acts as a link. Clicking that label, or pressing Enter, Return or Space while it has
 * focus, opens the maker's address in a modal web window over the dialog. The dialog centres
 * itself each time it is shown.
 */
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

const char* const VersionDialog::MakerAddress = "https://www.example.com/";

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, and the callback fires only when the left button is released
    // inside the label, so dragging off the label cancels the click.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The key is accepted and not passed on, so the dialog's default button does not also take
    // Enter.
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
    // A plain QLabel draws no focus frame, so the style's focus rectangle is drawn over the whole
    // label to make Tab focus on the link visible.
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

VersionDialog::VersionDialog(QWidget* owner, const QString& version, const QString& edition, const QString& years)
    : QDialog(owner)
{
    setObjectName(text("TF_VER"));
    setWindowTitle(text("dmy"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    QFont face(text("ＭＳ Ｐゴシック"));
    face.setPixelSize(12);
    setFont(face);
    // Fixed at 282 by 114 to fit the absolute label and button geometry below, which is laid out
    // for the 12-pixel font.
    setFixedSize(282, 114);

    versionLabel = label(this, "LBL_VERSION", text("バージョン番号　") + version + text("　") + edition,
                        QRect(8, 10, 266, 16));
    yearsLabel = label(this, "LBL_YEARS", years, QRect(8, 32, 266, 16));

    addressLabel = new ClickLabel(text(MakerAddress), this);
    addressLabel->setObjectName(text("LBL_URL"));
    addressLabel->setTextFormat(Qt::PlainText);
    addressLabel->setGeometry(8, 56, 221, 16);
    QFont link = face;
    link.setPixelSize(13);
    link.setUnderline(true);
    addressLabel->setFont(link);
    QPalette blue = addressLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    addressLabel->setPalette(blue);
    addressLabel->setCursor(Qt::PointingHandCursor);
    addressLabel->clicked = [this] { openMakerAddress(); };

    okButton = new QPushButton(text("OK"), this);
    okButton->setObjectName(text("OKBtn"));
    okButton->setGeometry(191, 84, 75, 25);
    okButton->setDefault(true);
    // Enter still answers OK at once; Tab goes on to the address.
    okButton->setFocus();
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void VersionDialog::openMakerAddress()
{
    // The browser is a local modal window, so the click returns only after it closes.
    WebWindow browser(this);
    browser.showPage(addressLabel->text());
    browser.exec();
}

void VersionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this, parentWidget());
}

} // namespace yb::plugin
