// PrintNoticeDialog, "印刷２": the notice shown before the plain print. "設定" opens
// the printer setup dialog; confirming it prints and closes the notice,
// cancelling it leaves the notice open. "閉じる" closes it without printing.
// A print that fails is reported and leaves the notice open.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace yb {

class PrintNoticeDialog : public QDialog {
    Q_OBJECT
public:
    // setupAndPrint: shows the printer setup dialog over the given owner and
    // prints; returns whether the notice may close.
    PrintNoticeDialog(std::function<bool(QWidget* owner)> setupAndPrint, QWidget* owner);

    QPushButton* setupButton = nullptr;
    QPushButton* okButton = nullptr;
    QList<QLabel*> labels;   // Label2, Label3, ... from top to bottom

    void openPrintSetup();

private:
    std::function<bool(QWidget*)> setupAndPrint_;
};

} // namespace yb
