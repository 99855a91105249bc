// paletteStrip: the strip along the bottom of the main window. It holds at
// most one child (a character palette or the bulk-search result list) and
// scrolls it sideways with two arrow buttons when it is wider than the
// strip. A child without a tool tip of its own shows the strip's.
#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace yb {

class PageScroller : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultHeight = 53;
    static constexpr int ArrowWidth = 12;

    explicit PageScroller(QWidget* parent = nullptr);
    ~PageScroller() override;

    // Destroys the present child, then takes `child` (reparented into the
    // strip) and shows it from its left end. nullptr just empties the strip.
    void setStripChild(QWidget* child);
    QWidget* stripChild() const { return child_; }
    // Destroys the child at once. Not to be called from inside the child's
    // own event handling.
    void removeStripChild();

    // Sideways scroll position of the child, 0 at its left end.
    int scrollOffset() const { return offset_; }
    void setScrollOffset(int x);
    int maxScrollOffset() const;

    QToolButton* leftArrow() const { return left_; }
    QToolButton* rightArrow() const { return right_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    int childWidth() const;

    QWidget* clip_;
    QToolButton* left_;
    QToolButton* right_;
    QPointer<QWidget> child_;
    int offset_ = 0;
    bool laying_ = false;
};

} // namespace yb
