// Keyboard-level editing of the main window: Tab as spaces, auto-indent,
// block indent and unindent, box drawing, the typing-mode panel, Esc, and the
// undo, redo and paste commands.
#pragma once

#include <string>

class QAction;

namespace yb {

class EditorView;
class StatusPanels;
class StatusServices;
struct KeyDownEvent;
struct KeyboardState;
struct Settings;

class KeyboardCommands {
public:
    // autoIndent, byteSpaces: the two indent check items of the Settings menu;
    // the settings give the Tab and indent options.
    KeyboardCommands(EditorView* editor, KeyboardState& state, const Settings& settings, QAction* autoIndent,
                     QAction* byteSpaces, StatusPanels* panels, StatusServices& status);

    void editorKeyDown(KeyDownEvent& e);
    void editorKeyPress(std::string& ch);
    void editorKeyUp(KeyDownEvent& e);
    void editorMouseDown();

    void indentBlock();
    void unindentBlock();
    void autoIndentToggled();
    void byteSpacesToggled() {}   // the check mark toggles itself
    void undo();
    void redo();
    void paste();

private:
    void boxDrawing(int key);
    void blockCommand(bool indent);
    EditorView* ed_;
    KeyboardState& k_;
    const Settings& settings_;
    QAction* autoIndent_;
    QAction* byteSpaces_;
    StatusPanels* panels_;
    StatusServices& status_;
    bool enterTyped_ = false;   // an Enter press reached the editor; its release may indent
};

} // namespace yb
