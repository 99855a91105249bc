// A captioned group of radio buttons with one chosen item, laid out in one
// column the way the program's dialogs place them: the items share the
// height below the caption evenly. itemIndex is the chosen item (-1 for
// none); clicked() is emitted when the user chooses an item, not when the
// program sets one.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace yb {

class OptionGroup : public QGroupBox {
    Q_OBJECT
public:
    OptionGroup(const QString& caption, const QStringList& items, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return buttons_.at(static_cast<size_t>(index)); }
    int count() const { return static_cast<int>(buttons_.size()); }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrange();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

} // namespace yb
