/*
 * Lays the palette's buttons out in a grid of equal cells, each cell as large as the largest
 * button size hint. The column count comes from the forced row break, or otherwise from how many
 * cell heights fit in the current height. placeButtons sets each button's geometry row by row. A
 * change of font, break or buttons goes through sizeChanged, which recomputes the cell, places the
 * buttons again and asks for a new layout. A resize places the buttons again but asks for a new
 * layout only when the column count moved.
 */
#include "tools/palette_bar.h"

#include "common/font_names.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace yb {

PaletteBar::PaletteBar(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setPointSize(PaletteDefaultPoints);
}

void PaletteBar::setPointSize(int points)
{
    QFont f(defaultFontFace());
    f.setPointSize(points);
    setFont(f);
    sizeChanged();
}

void PaletteBar::setRowBreakAfter(int n)
{
    rowBreakAfter_ = std::max(0, n);
    sizeChanged();
}

void PaletteBar::addButtons(const std::vector<PaletteItem>& items)
{
    for (const PaletteItem& item : items) {
        auto* b = new PaletteButton(item, this);
        connect(b, &PaletteButton::pressedFor, this, &PaletteBar::pressedFor);
        buttons_.push_back(b);
        b->show();
    }
    sizeChanged();
}

QSize PaletteBar::cellSize() const
{
    QSize cell(0, 0);
    for (const PaletteButton* b : buttons_)
        cell = cell.expandedTo(b->sizeHint());
    return cell;
}

int PaletteBar::columnCount() const
{
    const int n = static_cast<int>(buttons_.size());
    if (n == 0)
        return 0;
    if (rowBreakAfter_ > 0)
        return std::min(n, rowBreakAfter_);
    // For example, 30 buttons with cell height 20 in a bar 65 high give fitRows 3, so (30 + 2) / 3
    // = 10 columns. A zero cell height, or a bar lower than one cell, gives one row.
    const int fitRows = std::max(1, cell_.height() > 0 ? height() / cell_.height() : 1);
    return (n + fitRows - 1) / fitRows;
}

int PaletteBar::rowCount() const
{
    const int n = static_cast<int>(buttons_.size());
    const int cols = columnCount();
    return cols == 0 ? 0 : (n + cols - 1) / cols;
}

QSize PaletteBar::sizeHint() const
{
    // When the bar wraps by itself, the width follows the current height through columnCount.
    return QSize(columnCount() * cell_.width(), rowCount() * cell_.height());
}

QSize PaletteBar::minimumSizeHint() const { return sizeHint(); }

void PaletteBar::placeButtons()
{
    const int cols = columnCount();
    placedColumns_ = cols;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // columnCount is 0 only when there are no buttons, and then the loop does not run.
        const int row = static_cast<int>(i) / cols;
        const int col = static_cast<int>(i) % cols;
        buttons_[i]->setGeometry(col * cell_.width(), row * cell_.height(), cell_.width(), cell_.height());
    }
}

void PaletteBar::sizeChanged()
{
    cell_ = cellSize();
    placeButtons();
    updateGeometry();
    // The strip follows a child that asks to be laid out again.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void PaletteBar::resizeEvent(QResizeEvent*)
{
    const int before = placedColumns_;
    placeButtons();
    // Only a change of column count changes the preferred width, so only then is the layout asked
    // for again.
    if (placedColumns_ != before) {
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

} // namespace yb
