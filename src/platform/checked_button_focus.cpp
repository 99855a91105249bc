/*
 * Adds one shared event filter to a button group's buttons. When focus arrives by Tab or Backtab,
 * the filter passes it on to the group's checked button; the focus event itself always continues.
 */
#include "platform/checked_button_focus.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPointer>

namespace yb {

namespace {

class CheckedButtonOnTab : public QObject {
public:
    // Parented to the group, so the filter is deleted with it; the QPointer also covers the group
    // being gone.
    explicit CheckedButtonOnTab(QButtonGroup* group) : QObject(group), group_(group) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !group_)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return false;
        QAbstractButton* checked = group_->checkedButton();
        if (checked && checked != watched && checked->isEnabled() && checked->isVisible())
            checked->setFocus(reason);
        return false;
    }

private:
    QPointer<QButtonGroup> group_;
};

} // namespace

void focusCheckedButtonOnTab(QButtonGroup* group)
{
    auto* filter = new CheckedButtonOnTab(group);
    for (QAbstractButton* b : group->buttons())
        b->installEventFilter(filter);
}

} // namespace yb
