// The tool bar's contents: controls placed left to right at their fixed
// sizes, centred vertically, with no gaps of their own. When the window is
// narrower than the row, the controls that do not fit whole are taken out
// of the row and an overflow button ("»") at its right end shows them in a
// pop-up, so every control stays within reach at any window width. The
// pop-up holds the controls themselves (the search box and the size step
// work there as in the row); a click on a button in it runs the button and
// closes the pop-up, and closing it puts the controls back.
#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

class QFrame;
class QToolButton;

namespace yb {

class ToolBarRow : public QWidget {
public:
    explicit ToolBarRow(QWidget* parent);

    void addItem(QWidget* w);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The controls that do not fit the row now, left to right.
    QList<QWidget*> overflowItems() const;
    QToolButton* overflowButton() const { return more_; }
    // Shows the overflow pop-up under the overflow button (what a click on
    // it does); the pop-up while it is open, else null.
    void showOverflow();
    QFrame* overflowPopup() const { return popup_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutItems();
    void takeItemsBack();
    bool counts(QWidget* w) const;
    static QSize itemSize(QWidget* w);

    std::vector<QWidget*> items_;
    QSet<QWidget*> overflow_;
    QToolButton* more_;
    QPointer<QFrame> popup_;
};

} // namespace yb
