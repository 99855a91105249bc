#include "search/result_list.h"

#include "common/font_names.h"
#include "common/qt_sjis.h"
#include "editor/editor_view.h"
#include "search/bulk_search_item.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace yb {

namespace {

constexpr int kFontPoints = 11;

// Bytes of a line's text worth drawing in a rectangle this wide: more than
// can show, so a long line is never laid out whole.
size_t drawableBytes(int width) { return static_cast<size_t>(std::max(256, 4 * width)); }

} // namespace

ResultList::ResultList(const EditorView* editor, QWidget* parent)
    : QListView(parent), editor_(editor), model_(new ResultListModel(this))
{
    QFont f(defaultFontFace());
    f.setPointSize(kFontPoints);
    setFont(f);
    setToolTip(QStringLiteral("ダブルクリックでジャンプします"));
    setModel(model_);
    setItemDelegate(new ResultItemDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("一括検索の結果"));
}

void ResultList::setSearchText(const QString& text)
{
    searchText_ = text;
    viewport()->update();
}

std::optional<int> ResultList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().row();
}

void ResultList::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
}

// Enter jumps as a double-click does: to the item selected with the keys.
void ResultList::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
        e->accept();
        emit doubleClicked();
        return;
    }
    QListView::keyPressEvent(e);
}

// ---- drawing --------------------------------------------------------------

ResultItemDelegate::ResultItemDelegate(ResultList* list) : QStyledItemDelegate(list), list_(list) {}

QSize ResultItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), QFontMetrics(list_->font()).height() + 2);
}

void ResultItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ResultListModel* m = list_->results();
    const std::string prefix = m->itemPrefix(index.row());
    const std::optional<ResultItemFields> item = parseResultItem(prefix);
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, Qt::white);
    if (!item) {
        painter->restore();
        return;
    }
    const QFontMetrics fm(list_->font());
    painter->setFont(list_->font());
    const int x = r.left() + ResultList::TextLeft;
    const int baseline = r.top() + 1 + fm.ascent();
    // One byte more than can be drawn tells whether the line goes on past
    // what is drawn; the rest of a long line is never read.
    const size_t drawable = drawableBytes(r.width());
    const std::string head = m->itemLineText(index.row(), drawable + 1);
    const std::string_view line = std::string_view(head).substr(0, drawable);
    const QString prefixText = toQString(prefix);

    painter->setPen(Qt::black);
    painter->drawText(QPoint(x, baseline), toQString(item->lineNumber) + QStringLiteral("行"));
    painter->drawText(QPoint(x + fm.horizontalAdvance(prefixText), baseline), toQString(line));

    // The column as the editor's line starts stand now: after an edit the
    // red may no longer sit over the occurrence. A column outside the line
    // puts the red at the line's start or end.
    const int64_t lineStart = list_->editor()->lineIndex(std::stoll(item->lineNumber) - 1);
    const auto column = static_cast<size_t>(
        std::clamp<int64_t>(item->position - lineStart, 0, static_cast<int64_t>(head.size())));
    if (column <= line.size()) {
        const QString before = prefixText + toQString(line.substr(0, column));
        painter->setPen(QColor(255, 0, 0));
        painter->drawText(QPoint(x + fm.horizontalAdvance(before), baseline), list_->searchText());
    }

    if (option.state & QStyle::State_Selected) {
        const QPoint corners[] = {{r.left() + 2, r.top() + 2}, {r.left() + 9, r.top() + 6}, {r.left() + 2, r.top() + 10}};
        painter->setPen(Qt::black);
        painter->setBrush(Qt::yellow);
        painter->drawPolygon(corners, 3);
    }
    painter->restore();
}

} // namespace yb
