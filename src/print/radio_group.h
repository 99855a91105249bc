// A group of radio buttons in a frame, laid out in columns, that reports
// which item is chosen by its index. Disabling the group greys every item
// and keeps the choice.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace yb {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int itemIndex() const;          // -1 when none is chosen
    void setItemIndex(int index);   // outside the items: none chosen
    QRadioButton* item(int index) const;

private:
    QButtonGroup* group_;
};

} // namespace yb
