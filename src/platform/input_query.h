// The one-line input dialog: a caption, a prompt above an edit field that
// holds the proposed value (all of it selected; kInputQueryMaxLength
// characters at most), "OK" and "キャンセル".
// Enter answers OK, Escape and the close box Cancel. It is centred over its
// owner. The value changes only when OK is chosen.
#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace yb {

class InputQueryDialog : public QDialog {
public:
    InputQueryDialog(QWidget* owner, const QString& caption, const QString& prompt, const QString& value);
    QString value() const;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

// Show modally; on OK the edited text goes to `value` and true is returned.
bool showInputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& value);

} // namespace yb
