// The bulk search's result list in the palette strip: one fixed-height item
// per occurrence, owner-drawn on white. An item shows its line number and
// "行", then (after the gap its hidden fields take) the line's text in black,
// with the search text as typed drawn in red over the occurrence; the column
// of the occurrence is read from the editor's line starts when the item is
// drawn. The selected item gets a small yellow triangle at the left and no
// other highlight. Only the visible items are drawn; a double-click anywhere
// in the list, and Enter while it has the focus, are reported. Tab reaches
// the list. No menu opens on a right click.
#pragma once

#include "search/result_list_model.h"

#include <QListView>
#include <QStyledItemDelegate>

#include <optional>

namespace yb {

class EditorView;

class ResultList : public QListView {
    Q_OBJECT
public:
    static constexpr int TextLeft = 17;   // where the line number starts

    // editor: whose line starts give the column of each occurrence.
    explicit ResultList(const EditorView* editor, QWidget* parent = nullptr);

    ResultListModel* results() const { return model_; }
    // The search text as the user typed it (bulkSearchText); drawn in red.
    void setSearchText(const QString& text);
    const QString& searchText() const { return searchText_; }
    const EditorView* editor() const { return editor_; }

    // The selected item's row, if an item is selected.
    std::optional<int> selectedRow() const;

    // Typing in the list does not look items up by their text.
    void keyboardSearch(const QString&) override {}

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    const EditorView* editor_;
    ResultListModel* model_;
    QString searchText_;
};

class ResultItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ResultItemDelegate(ResultList* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ResultList* list_;
};

} // namespace yb
