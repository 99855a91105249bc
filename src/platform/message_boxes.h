// The program's message boxes: warning, information and confirmation with
// fixed titles, button sets and captions, and the general error box.
// Building a box is separate from showing it, so its set-up can be checked
// without running it.
#pragma once

#include "platform/ui_services.h"

#include <QMessageBox>

#include <memory>

namespace yb {

// A message box that remembers being closed by its close box rather than by
// one of its buttons (that answers Cancel, whatever the buttons are).
class MsgBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool closedByCloseBox() const { return closedByCloseBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closedByCloseBox_ = false;
};

// Title of a kind: "警告", "情報" or "確認".
QString messageTitle(MsgKind kind);

// The configured, not yet shown box for a request.
std::unique_ptr<MsgBox> buildMessageBox(QWidget* owner, const MessageRequest& req);
// The configured error box: stop icon, one OK button, the given title.
std::unique_ptr<MsgBox> buildErrorBox(QWidget* owner, const QString& title, const QString& text);

// The answer a finished box gives: its clicked button, or Cancel when it was
// closed by its close box or without any button.
MsgAnswer messageAnswer(const MsgBox& box);

// Show modally and wait for the answer.
MsgAnswer showMessage(QWidget* owner, const MessageRequest& req);
void showError(QWidget* owner, const QString& title, const QString& text);

} // namespace yb
