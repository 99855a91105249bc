// The bar of a character palette as shown in the palette strip: its buttons
// in order, all of one size, in rows. With a forced row break the rows hold
// that many buttons each; without one the bar wraps its buttons into as many
// rows as the height it is given holds, and is as wide as that makes it (the
// strip scrolls it sideways when it is wider than the window).
#pragma once

#include "tools/palette_button.h"

#include <QWidget>

#include <vector>

namespace yb {

class PaletteBar : public QWidget {
    Q_OBJECT
public:
    explicit PaletteBar(QWidget* parent = nullptr);

    // The face of the program's palettes at this size.
    void setPointSize(int points);
    // 0: wrap automatically; n: a new row after every n buttons.
    void setRowBreakAfter(int n);
    int rowBreakAfter() const { return rowBreakAfter_; }
    void addButtons(const std::vector<PaletteItem>& items);

    const std::vector<PaletteButton*>& buttons() const { return buttons_; }
    int rowCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void pressedFor(yb::PalettePress action, const std::string& text);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QSize cellSize() const;
    int columnCount() const;
    void placeButtons();
    // The preferred width follows the height when the bar wraps by itself;
    // the strip is told when it changed.
    void sizeChanged();

    std::vector<PaletteButton*> buttons_;
    int rowBreakAfter_ = 0;
    QSize cell_;
    int placedColumns_ = 0;
};

} // namespace yb
