/*
 * Turns a MessageRequest into a configured MsgBox. The kind picks the icon and title; the button
 * set picks the buttons, the default button and the Escape button; and each caption is replaced
 * with the program's own text. showMessage and showError build a box and run it modally;
 * showMessage then maps the clicked button back to a MsgAnswer. MsgBox records a close by its
 * close box, so that case answers Cancel.
 */
#include "platform/message_boxes.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPushButton>

namespace yb {

namespace {

// A value outside the enumeration gives NoButton, which no button set contains, so it never
// becomes the default.
QMessageBox::StandardButton standardButton(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;
    QMessageBox::StandardButton escape;
};

// Escape goes to the most cautious button: No for Yes/No, Cancel wherever the set has one, and OK
// when it is alone.
ButtonSet buttonSet(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    case MsgButtons::YesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel};
    case MsgButtons::OkCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

// Only the buttons the box actually holds are recaptioned; the "&" marks the Alt mnemonic for Yes
// and No.
void captionButtons(QMessageBox& box)
{
    static const struct { QMessageBox::StandardButton button; const char* caption; } captions[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Yes, "はい(&Y)"},
        {QMessageBox::No, "いいえ(&N)"},
        {QMessageBox::Cancel, "キャンセル"},
    };
    for (const auto& c : captions)
        if (QAbstractButton* b = box.button(c.button))
            b->setText(QString::fromUtf8(c.caption));
}

std::unique_ptr<MsgBox> newBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                   const QString& text, const ButtonSet& set)
{
    auto box = std::make_unique<MsgBox>(owner);
    box->setIcon(icon);
    box->setWindowTitle(title);
    // Message texts may hold "<" or "&"; they are never mark-up.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(set.buttons);
    captionButtons(*box);
    // The set's first button is the default unless buildMessageBox overrides it with the request's
    // focus.
    box->setDefaultButton(set.first);
    box->setEscapeButton(set.escape);
    return box;
}

} // namespace

void MsgBox::closeEvent(QCloseEvent* event)
{
    // A close event that arrives before any button was clicked is counted as a close by the close
    // box.
    if (!clickedButton())
        closedByCloseBox_ = true;
    QMessageBox::closeEvent(event);
}

QString messageTitle(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStringLiteral("警告");
    case MsgKind::Information: return QStringLiteral("情報");
    case MsgKind::Confirmation: return QStringLiteral("確認");
    }
    return {};
}

std::unique_ptr<MsgBox> buildMessageBox(QWidget* owner, const MessageRequest& req)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (req.kind) {
    case MsgKind::Warning: icon = QMessageBox::Warning; break;
    case MsgKind::Information: icon = QMessageBox::Information; break;
    case MsgKind::Confirmation: icon = QMessageBox::Question; break;
    }
    const ButtonSet set = buttonSet(req.buttons);
    auto box = newBox(owner, icon, messageTitle(req.kind), req.text, set);
    // A focus button that is not in the set is ignored, as the first stays.
    if (req.focus) {
        const auto wanted = standardButton(*req.focus);
        // For example, a focus of No on an OK/Cancel request is not in the set, so OK stays the
        // default.
        if (set.buttons.testFlag(wanted))
            box->setDefaultButton(wanted);
    }
    return box;
}

std::unique_ptr<MsgBox> buildErrorBox(QWidget* owner, const QString& title, const QString& text)
{
    return newBox(owner, QMessageBox::Critical, title, text, buttonSet(MsgButtons::Ok));
}

MsgAnswer messageAnswer(const MsgBox& box)
{
    // This is checked before the clicked button, so a close-box close answers Cancel even in an
    // OK-only box.
    if (box.closedByCloseBox())
        return MsgAnswer::Cancel;
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    // Cancel, and NoButton when exec ended without any click, both answer Cancel.
    default: return MsgAnswer::Cancel;
    }
}

MsgAnswer showMessage(QWidget* owner, const MessageRequest& req)
{
    auto box = buildMessageBox(owner, req);
    box->exec();
    return messageAnswer(*box);
}

void showError(QWidget* owner, const QString& title, const QString& text)
{
    auto box = buildErrorBox(owner, title, text);
    box->exec();
}

} // namespace yb
