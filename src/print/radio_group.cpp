/*
 * Builds the radio group as a QGroupBox holding a QButtonGroup whose button ids are the item
 * indexes, so itemIndex and setItemIndex work by index alone.
 */
#include "print/radio_group.h"

#include "platform/checked_button_focus.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace yb {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, caption.isEmpty() ? 4 : 2, 4, 4);
    grid->setSpacing(2);
    // Rows per column, rounded up: 5 items in 2 columns give 3 rows, so items 0 to 2 fill column 0
    // and items 3 and 4 go in column 1.
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        // Items run down each column, then on to the next.
        grid->addWidget(button, i % rows, i / rows);
    }
    focusCheckedButtonOnTab(group_);
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    // An index with no button, such as -1 or one past the last item, falls through to clearing the
    // choice.
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    group_->setExclusive(false);
    if (QAbstractButton* b = group_->checkedButton())
        b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* RadioGroup::item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

} // namespace yb
