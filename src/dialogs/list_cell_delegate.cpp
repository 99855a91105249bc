/*
 * Sizes every item to the list's grid cell when the view has one. Each item is drawn in two
 * passes: the style paints background, selection and focus with the text removed, then the text is
 * drawn by hand, left-aligned, vertically centred and unclipped.
 */
#include "dialogs/list_cell_delegate.h"

#include <QApplication>
#include <QListView>
#include <QPainter>

namespace yb {

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Only a QListView with a valid grid size overrides the style's own size.
    if (const auto* view = qobject_cast<const QListView*>(option.widget); view && view->gridSize().isValid())
        return view->gridSize();
    return QStyledItemDelegate::sizeHint(option, index);
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Cleared so that the style's pass does not draw the text, which the painter draws once below.
    opt.text.clear();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QPalette::ColorRole role = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    // Drawn with a 2-pixel left inset, and TextDontClip lets tall glyphs extend past the cell.
    painter->drawText(opt.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    painter->restore();
}

} // namespace yb
