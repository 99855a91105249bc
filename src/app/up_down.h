// sizeStep: the tool bar's up-down control. Two small arrow buttons stacked in
// 17 x 22 pixels, no edit field, a position kept within a fixed range.
#pragma once

#include <QWidget>

class QToolButton;

namespace yb {

class UpDown : public QWidget {
    Q_OBJECT
public:
    static constexpr int Min = 8;
    static constexpr int Max = 22;

    explicit UpDown(QWidget* parent = nullptr);

    int position() const { return position_; }
    // Clamped to Min..Max; emits nothing.
    void setPosition(int p);

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

    QSize sizeHint() const override;

signals:
    // After a click on either arrow, with the position already stepped.
    // A click at the end of the range still reports (the position stays).
    void clicked();

private:
    void step(int delta);

    QToolButton* up_;
    QToolButton* down_;
    int position_ = Min;
};

} // namespace yb
