// Draws the items of a list whose rows are as tall as its type (the
// catalogue, the registered list, the categories): each item fills one
// cell of the list's grid, its text in the item's own font, vertically
// centred and never cut at the cell's edges, so a glyph as tall as the row
// stays whole. Selection and focus are drawn by the style.
#pragma once

#include <QStyledItemDelegate>

namespace yb {

class ListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace yb
