/*
 * Builds the one-line input dialog and runs it modally. showInputQuery copies the edited text back
 * into the caller's value only when the dialog is accepted, so a cancel leaves value untouched.
 * The fixed-size layout constraint sizes the window to fit its contents.
 */
#include "platform/input_query.h"

#include "platform/ui_services.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace yb {

namespace {

// Room for a search text of some length, whatever the prompt.
constexpr int kEditWidthInChars = 40;

// The standard Ok and Cancel roles keep Enter and Escape working, while their captions are
// replaced with the program's own texts.
QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

InputQueryDialog::InputQueryDialog(QWidget* owner, const QString& caption, const QString& prompt,
                                   const QString& value)
    : QDialog(owner)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(prompt, this);
    // A prompt is never mark-up.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    edit_ = new QLineEdit(this);
    edit_->setMaxLength(kInputQueryMaxLength);
    edit_->setText(value);
    // The minimum width is 40 average characters of the edit's font; for example, 7-pixel
    // characters give 280 pixels.
    edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * kEditWidthInChars);
    // The proposed value starts out fully selected, so typing replaces it.
    edit_->selectAll();
    label->setBuddy(edit_);
    layout->addWidget(edit_);
    layout->addWidget(okCancelButtons(this));
}

QString InputQueryDialog::value() const
{
    return edit_->text();
}

bool showInputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& value)
{
    InputQueryDialog dialog(owner, caption, prompt, value);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.value();
    return true;
}

} // namespace yb
