/*
 * Both boxes go through showBox, which builds a modal QMessageBox with no standard buttons. It
 * then adds one OK button as both the default and the escape button, so Enter and Escape both
 * answer OK.
 */
#include "plugins/support/library_boxes.h"

#include "plugins/support/library_text.h"

#include <QMessageBox>
#include <QPushButton>

namespace yb::plugin {

namespace {

void showBox(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, owner);
    // The text is shown as given and never read as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(plugin::text("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

void showErrorBox(QWidget* owner, const QString& caption, const QString& text)
{
    showBox(owner, QMessageBox::Critical, caption, text);
}

void showWarningBox(QWidget* owner, const QString& text)
{
    showBox(owner, QMessageBox::Warning, plugin::text("警告"), text);
}

} // namespace yb::plugin
