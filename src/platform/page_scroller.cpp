/*
 * Holds one child widget inside a clipping widget and slides it sideways by placing it at a
 * negative x. relayout is the one place that sizes everything. It shows the arrows only when the
 * child is wider than the strip and narrows the clip to the space between them. It also keeps the
 * offset in range and enables each arrow only while scrolling that way is possible. Arrow clicks,
 * wheel notches, resizes and the child's own layout requests all end in relayout.
 */
#include "platform/page_scroller.h"

#include <QEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace yb {

namespace {

constexpr int kStep = 24;  // pixels per arrow click or wheel notch

QToolButton* makeArrow(Qt::ArrowType type, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    // Auto-repeat keeps scrolling while an arrow is held down; NoFocus keeps a click from taking
    // keyboard focus away from other widgets.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    return b;
}

} // namespace

PageScroller::PageScroller(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    clip_ = new QWidget(this);
    clip_->setFocusPolicy(Qt::NoFocus);
    left_ = makeArrow(Qt::LeftArrow, this);
    right_ = makeArrow(Qt::RightArrow, this);
    left_->setAccessibleName(QStringLiteral("左へスクロール"));
    right_->setAccessibleName(QStringLiteral("右へスクロール"));
    connect(left_, &QToolButton::clicked, this, [this] { setScrollOffset(offset_ - kStep); });
    connect(right_, &QToolButton::clicked, this, [this] { setScrollOffset(offset_ + kStep); });
}

PageScroller::~PageScroller()
{
    if (child_)
        child_->removeEventFilter(this);
}

void PageScroller::setStripChild(QWidget* child)
{
    if (child == child_)
        return;
    removeStripChild();
    if (!child)
        return;
    child_ = child;
    // Putting the child inside clip_ lets clip_'s bounds cut off the parts of the child outside
    // the visible strip.
    child->setParent(clip_);
    child->installEventFilter(this);
    offset_ = 0;
    relayout();
    child->show();
}

void PageScroller::removeStripChild()
{
    if (!child_)
        return;
    QWidget* old = child_;
    child_ = nullptr;
    old->removeEventFilter(this);
    // The pointer is cleared and the filter removed before deletion, so nothing sent during the
    // delete reaches eventFilter as the child.
    delete old;
    offset_ = 0;
    relayout();
}

int PageScroller::maxScrollOffset() const
{
    if (!child_)
        return 0;
    // For example, a child 500 wide in a clip 276 wide gives a maximum offset of 224.
    return qMax(0, child_->width() - clip_->width());
}

void PageScroller::setScrollOffset(int x)
{
    const int clamped = qBound(0, x, maxScrollOffset());
    if (clamped == offset_)
        return;
    offset_ = clamped;
    relayout();
}

QSize PageScroller::sizeHint() const { return QSize(200, DefaultHeight); }

QSize PageScroller::minimumSizeHint() const { return QSize(0, 0); }

void PageScroller::resizeEvent(QResizeEvent*) { relayout(); }

void PageScroller::wheelEvent(QWheelEvent* e)
{
    const QPoint d = e->angleDelta();
    // Horizontal wheel movement takes priority over vertical; an event that cannot scroll anything
    // is ignored, so it passes on to the parent.
    const int delta = d.x() != 0 ? d.x() : d.y();
    if (delta == 0 || maxScrollOffset() == 0) {
        e->ignore();
        return;
    }
    // One notch is 120 units, so a notch of -120 moves the child 24 pixels right; a delta under
    // 120 divides to 0 and does not scroll.
    setScrollOffset(offset_ - delta / 120 * kStep);
    e->accept();
}

// laying_ stops a request raised by relayout's own geometry changes from starting another
// relayout.
bool PageScroller::eventFilter(QObject* watched, QEvent* event)
{
    // A palette fills itself after it was put in: follow its new size.
    if (watched == child_ && event->type() == QEvent::LayoutRequest && !laying_)
        relayout();
    return QWidget::eventFilter(watched, event);
}

int PageScroller::childWidth() const
{
    if (!child_)
        return 0;
    // A fixed-width child is taken at that width; otherwise the larger of its two size hints is
    // used.
    if (child_->minimumWidth() == child_->maximumWidth())
        return child_->minimumWidth();
    return qMax(child_->sizeHint().width(), child_->minimumSizeHint().width());
}

void PageScroller::relayout()
{
    laying_ = true;
    const int w = width();
    const int h = height();
    const int cw = childWidth();
    const bool overflow = child_ && cw > w;
    int clipLeft = 0;
    int clipWidth = w;
    if (overflow) {
        clipLeft = ArrowWidth;
        // For example, a strip 300 wide puts the arrows at x 0 and 288 and leaves a clip 276 wide
        // starting at 12.
        clipWidth = qMax(0, w - 2 * ArrowWidth);
        left_->setGeometry(0, 0, ArrowWidth, h);
        right_->setGeometry(w - ArrowWidth, 0, ArrowWidth, h);
    }
    left_->setVisible(overflow);
    right_->setVisible(overflow);
    clip_->setGeometry(clipLeft, 0, clipWidth, h);
    if (child_) {
        // A child narrower than the clip is stretched to fill it, which makes the maximum offset
        // 0.
        const int childW = qMax(cw, clipWidth);
        offset_ = qBound(0, offset_, qMax(0, childW - clipWidth));
        child_->setGeometry(-offset_, 0, childW, h);
    } else {
        offset_ = 0;
    }
    left_->setEnabled(offset_ > 0);
    right_->setEnabled(offset_ < maxScrollOffset());
    laying_ = false;
}

} // namespace yb
