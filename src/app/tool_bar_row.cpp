#include "app/tool_bar_row.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QScreen>
#include <QToolButton>

namespace yb {

namespace {

constexpr int kMoreWidth = 14;
constexpr int kPopupMargin = 2;

} // namespace

ToolBarRow::ToolBarRow(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    more_ = new QToolButton(this);
    more_->setObjectName(QStringLiteral("ToolBar2More"));
    more_->setText(QStringLiteral("»"));
    more_->setToolTip(QStringLiteral("ほかのボタン"));
    more_->setAutoRaise(true);
    more_->setFocusPolicy(Qt::NoFocus);
    more_->hide();
    connect(more_, &QToolButton::clicked, this, &ToolBarRow::showOverflow);
}

void ToolBarRow::addItem(QWidget* w)
{
    w->setParent(this);
    items_.push_back(w);
    more_->raise();
    updateGeometry();
}

// A control hidden by the program takes no room; one hidden here because it
// did not fit still does.
bool ToolBarRow::counts(QWidget* w) const
{
    return !w->isHidden() || overflow_.contains(w);
}

QSize ToolBarRow::itemSize(QWidget* w)
{
    // Fixed controls keep their size; the search box takes its natural height.
    const QSize hint = w->sizeHint();
    return QSize(w->minimumWidth() == w->maximumWidth() ? w->minimumWidth() : hint.width(),
                 w->minimumHeight() == w->maximumHeight() ? w->minimumHeight() : hint.height());
}

QSize ToolBarRow::sizeHint() const
{
    int width = 0;
    int height = 22;
    for (QWidget* w : items_) {
        if (!counts(w))
            continue;
        width += itemSize(w).width();
        height = qMax(height, itemSize(w).height());
    }
    return QSize(width, height);
}

// The row asks for no minimum width: the window may be narrower, and what
// does not fit goes to the overflow pop-up.
QSize ToolBarRow::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

QList<QWidget*> ToolBarRow::overflowItems() const
{
    QList<QWidget*> out;
    for (QWidget* w : items_)
        if (overflow_.contains(w))
            out.push_back(w);
    return out;
}

void ToolBarRow::resizeEvent(QResizeEvent*)
{
    if (popup_)
        popup_->close();
    layoutItems();
}

void ToolBarRow::layoutItems()
{
    const bool fitsAll = sizeHint().width() <= width();
    const int room = fitsAll ? width() : width() - kMoreWidth;
    std::vector<QWidget*> shown;
    for (QWidget* w : items_)
        if (counts(w))
            shown.push_back(w);
    int x = 0;
    bool full = false;
    QSet<QWidget*> overflow;
    for (QWidget* w : shown) {
        const QSize s = itemSize(w);
        // Once one control has not fitted, the later ones go too, so the
        // order left to right is kept.
        if (full || x + s.width() > room) {
            full = true;
            overflow.insert(w);
            continue;
        }
        w->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
        x += s.width();
    }
    overflow_ = overflow;
    for (QWidget* w : shown)
        w->setVisible(!overflow_.contains(w));
    more_->setVisible(!overflow_.isEmpty());
    more_->setGeometry(width() - kMoreWidth, (height() - 22) / 2, kMoreWidth, 22);
}

void ToolBarRow::showOverflow()
{
    if (overflow_.isEmpty() || popup_)
        return;
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("ToolBar2Overflow"));
    popup->setFrameStyle(QFrame::Panel | QFrame::Raised);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->installEventFilter(this);
    popup_ = popup;

    // One row of the controls as they stand in the tool bar.
    int x = kPopupMargin;
    int height = 22;
    for (QWidget* w : overflowItems())
        height = qMax(height, itemSize(w).height());
    for (QWidget* w : overflowItems()) {
        const QSize s = itemSize(w);
        w->setParent(popup);
        w->setGeometry(x, kPopupMargin + (height - s.height()) / 2, s.width(), s.height());
        w->show();
        x += s.width();
        // A button's command runs, then the pop-up goes, like a menu's.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            connect(b, &QAbstractButton::clicked, popup, &QWidget::close, Qt::QueuedConnection);
    }
    popup->resize(x + kPopupMargin, height + 2 * kPopupMargin);

    // Under the overflow button, its right edge under the button's, kept on
    // the screen.
    QPoint at = more_->mapToGlobal(QPoint(more_->width() - popup->width(), more_->height()));
    if (const QScreen* screen = more_->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width() + 1)));
    }
    popup->move(at);
    popup->show();
}

bool ToolBarRow::eventFilter(QObject* watched, QEvent* e)
{
    // The controls come back before the pop-up is deleted with its children.
    if (watched == popup_ && (e->type() == QEvent::Hide || e->type() == QEvent::Close))
        takeItemsBack();
    return QWidget::eventFilter(watched, e);
}

void ToolBarRow::takeItemsBack()
{
    if (!popup_)
        return;
    QFrame* popup = popup_;
    popup_ = nullptr;
    for (QWidget* w : overflowItems()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            disconnect(b, &QAbstractButton::clicked, popup, nullptr);
        w->setParent(this);
    }
    more_->raise();
    layoutItems();
}

} // namespace yb
