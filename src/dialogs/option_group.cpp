#include "dialogs/option_group.h"

#include "platform/checked_button_focus.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

namespace yb {

OptionGroup::OptionGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    for (const QString& text : items) {
        auto* b = new QRadioButton(text, this);
        group_->addButton(b, static_cast<int>(buttons_.size()));
        buttons_.push_back(b);
    }
    focusCheckedButtonOnTab(group_);
    // idClicked comes from the user only; a change by setItemIndex is silent.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit clicked(); });
    arrange();
}

int OptionGroup::itemIndex() const { return group_->checkedId(); }

void OptionGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        button(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it for "none".
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
}

void OptionGroup::resizeEvent(QResizeEvent* e)
{
    QGroupBox::resizeEvent(e);
    arrange();
}

// Below the caption the items share the height evenly; each button is only
// as wide as its text, so controls placed over the group's right part stay
// reachable. The items begin no higher than the style's frame allows.
void OptionGroup::arrange()
{
    if (buttons_.empty())
        return;
    const int n = count();
    const int top = std::max(fontMetrics().height() + 1, contentsRect().top());
    const int room = std::max(n, height() - top - 4);
    const int itemHeight = room / n;
    const int first = top + (room % n) / 2;
    for (int i = 0; i < n; ++i) {
        QRadioButton* b = buttons_[static_cast<size_t>(i)];
        const int w = std::min(b->sizeHint().width(), std::max(1, width() - 10));
        b->setGeometry(8, first + i * itemHeight, w, itemHeight);
    }
}

} // namespace yb
