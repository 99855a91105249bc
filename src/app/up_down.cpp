/*
 * Stacks two auto-repeating arrow buttons in a fixed 17 x 22 widget. Each click steps the
 * position, clamped to Min..Max, by one up or down and then emits clicked.
 */
#include "app/up_down.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace yb {

namespace {

constexpr int kWidth = 17;
constexpr int kHeight = 22;

QToolButton* makeArrow(Qt::ArrowType type, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    // Half of 22 is 11 pixels, so the two arrows fill the height exactly once the layout's margins
    // and spacing are zero.
    b->setFixedSize(kWidth, kHeight / 2);
    b->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow keeps stepping, like the up-down controls users know.
    b->setAutoRepeat(true);
    b->setAutoRaise(false);
    return b;
}

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    up_ = makeArrow(Qt::UpArrow, this);
    down_ = makeArrow(Qt::DownArrow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setPosition(int p) { position_ = qBound(Min, p, Max); }

QSize UpDown::sizeHint() const { return QSize(kWidth, kHeight); }

void UpDown::step(int delta)
{
    // At Max, step(+1) leaves 22 unchanged, yet clicked is still emitted.
    setPosition(position_ + delta);
    emit clicked();
}

} // namespace yb
