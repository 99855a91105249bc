// The address items of the editor's pop-up menu and the view menu's command
// that opens the saved document with the desktop's program for its type.
// The address on the caret's line is selected and then copied or opened; a
// mail address is opened as "mailto:" + the address,
// with every character that would start a query escaped, so a document can
// add no fields to the mail. Opening goes through the modal seam's open
// operation only: no command line is built from document text.
#pragma once

#include <QString>

#include <string>

namespace yb {

class Document;
class EditorView;
class CommandUi;
class StatusServices;
struct DocumentState;

// What the desktop is asked to open for an address found in a document.
QString mailTarget(const QString& address);

class AddressCommands {
public:
    AddressCommands(const Document& doc, EditorView* view, CommandUi& ui, StatusServices& status,
                    const DocumentState& document);

    enum class Action { Copy, Open };

    // Selects the address on the caret's line, then copies or opens it.
    void copyOrOpenAddress(Action action);
    void openInBrowser();

private:
    void openAddress(const std::string& address, bool mail);

    const Document& text_;
    EditorView* ed_;
    CommandUi& ui_;
    StatusServices& status_;
    const DocumentState& doc_;
};

} // namespace yb
