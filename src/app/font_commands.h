// The font command, the size step of the tool bar and word wrap, and
// FontSizeNow, the size of the document on screen, with everything that
// follows it: the size step's position, the gutter's font and the editor's
// row pitch.
#pragma once

class QAction;

namespace yb {

class SjisEdit;
class GutterWidget;
class UpDown;
class CommandUi;
class StatusServices;
struct DocumentState;

class FontCommands {
public:
    // wordWrap: the check item MN_WORDWRAP; sizeStep: UD_FS.
    FontCommands(SjisEdit* editor, GutterWidget* gutter, UpDown* sizeStep, QAction* wordWrap, CommandUi& ui,
                 DocumentState& document, StatusServices& status);

    void MN_FONTClick();
    void UD_FSClick();
    void MN_WORDWRAPClick();

    int FontSizeNow = 11;
    void setFontSizeNow(int points);

private:
    void followSize();
    SjisEdit* ed_;
    GutterWidget* gutter_;
    UpDown* sizeStep_;
    QAction* wordWrap_;
    CommandUi& ui_;
    DocumentState& doc_;
    StatusServices& status_;
};

} // namespace yb
