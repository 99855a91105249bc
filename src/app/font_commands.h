// The font command, the size step of the tool bar and word wrap, and
// fontSizeNow, the size of the document on screen, with everything that
// follows it: the size step's position, the gutter's font and the editor's
// row pitch.
#pragma once

class QAction;

namespace yb {

class EditorView;
class GutterWidget;
class UpDown;
class CommandUi;
class StatusServices;
struct DocumentState;

class FontCommands {
public:
    // wordWrap: the Edit menu's check item; sizeStep: the tool bar's size step.
    FontCommands(EditorView* editor, GutterWidget* gutter, UpDown* sizeStep, QAction* wordWrap, CommandUi& ui,
                 DocumentState& document, StatusServices& status);

    void chooseFont();
    void stepFontSize();
    void toggleWordWrap();

    int fontSizeNow = 11;
    void setFontSizeNow(int points);

private:
    void followSize();
    EditorView* ed_;
    GutterWidget* gutter_;
    UpDown* sizeStep_;
    QAction* wordWrap_;
    CommandUi& ui_;
    DocumentState& doc_;
    StatusServices& status_;
};

} // namespace yb
