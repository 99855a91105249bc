/*
 * Runs the address commands on an editor view: copyOrOpenAddress finds the address on the caret's
 * line, selects it, and then copies the selection or passes it to openAddress, which hands it to
 * the desktop opener of the CommandUi's services. openInBrowser opens the saved document's file
 * the same way. Problems are shown in the status line.
 */
#include "tools/address_commands.h"

#include "common/document_state.h"
#include "common/qt_sjis.h"
#include "core/document.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/status_services.h"
#include "tools/address_finder.h"

#include <QFileInfo>
#include <QUrl>

namespace yb {

// Everything but unreserved characters and "@" is percent-encoded: "a?b@c" becomes
// "mailto:a%3Fb@c".
QString mailTarget(const QString& address)
{
    // "@" stays readable; "?", "&", "#" and the rest are escaped.
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
}

AddressCommands::AddressCommands(const Document& doc, EditorView* view, CommandUi& ui, StatusServices& status,
                                 const DocumentState& document)
    : text_(doc), ed_(view), ui_(ui), status_(status), doc_(document)
{
}

void AddressCommands::copyOrOpenAddress(Action action)
{
    const int64_t line = ed_->caretPos().y();
    const std::string text = text_.buffer().line(line);
    const std::optional<FoundAddress> found = findAddress(text);
    if (!found) {
        status_.showMessage(QStringLiteral("この行にアドレス文字はありません"));
        return;
    }
    const int64_t lineStart = text_.buffer().lineStart(line);
    // findAddress gives offsets into the line; adding the line's start makes them document
    // positions.
    ed_->setSelection(lineStart + static_cast<int64_t>(found->start), lineStart + static_cast<int64_t>(found->end));
    switch (action) {
    case Action::Copy:
        ed_->copy();
        break;
    case Action::Open:
        // The address is read back from the selection just made.
        openAddress(ed_->selText(), found->mail);
        break;
    }
}

void AddressCommands::openAddress(const std::string& address, bool mail)
{
    if (!mail && !isOpenableWebAddress(address)) {
        status_.showMessage(QStringLiteral("http・https・ftp 以外のアドレスは開けません"));
        return;
    }
    // Nothing is reported when the desktop cannot open it.
    const QString text = toQString(address);
    ui_.services().openExternally(mail ? mailTarget(text) : text, nullptr);
}

void AddressCommands::openInBrowser()
{
    // An untitled document names the untitled file in the message and is never opened.
    const QString path = doc_.isUntitled() ? QString::fromUtf16(DocumentState::UntitledFileName) : doc_.path;
    if (doc_.isUntitled() || !QFileInfo(path).isFile()) {
        status_.showMessage(path + QStringLiteral(" が見つかりません"));
        return;
    }
    status_.showMessage(QString());
    ui_.services().openExternally(path, nullptr);
}

} // namespace yb
