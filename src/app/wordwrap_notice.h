// WordWrapNotice: the notice shown when word wrap is switched on. It tells
// what wrapping spoils; its only button closes it.
#pragma once

#include <QDialog>

class QPainter;
class QPushButton;

namespace yb {

class WordWrapNotice : public QDialog {
    Q_OBJECT
public:
    explicit WordWrapNotice(QWidget* parent = nullptr);

    QPushButton* okButton;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    // Draws the notice's six lines; runs on every paint.
    void paintNotice(QPainter& p);
};

} // namespace yb
