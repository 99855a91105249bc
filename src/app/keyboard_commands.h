// Keyboard-level editing of the main window: Tab as spaces, auto-indent,
// block indent and unindent, box drawing, the typing-mode panel, Esc, and the
// undo, redo and paste commands.
#pragma once

#include <string>

class QAction;

namespace yb {

class SjisEdit;
class StatusPanels;
class StatusServices;
struct KeyDownEvent;
struct KeyboardState;
struct Settings;

class KeyboardCommands {
public:
    // autoIndent, byteSpaces: the check items MN_AT_INDE and MN_BYTESP_INS;
    // the settings give the Tab and indent options.
    KeyboardCommands(SjisEdit* editor, KeyboardState& state, const Settings& settings, QAction* autoIndent,
                     QAction* byteSpaces, StatusPanels* panels, StatusServices& status);

    void RichEdit1KeyDown(KeyDownEvent& e);
    void RichEdit1KeyPress(std::string& ch);
    void RichEdit1KeyUp(KeyDownEvent& e);
    void RichEdit1MouseDown();

    void MN_INDEClick();
    void MN_UNINDEClick();
    void MN_AT_INDEClick();
    void MN_BYTESP_INSClick() {}   // the check mark toggles itself
    void ACT_UNDOExecute();
    void ACT_REDOExecute();
    void MN_PASTEClick();

private:
    void boxDrawing(int key);
    void blockCommand(bool indent);
    SjisEdit* ed_;
    KeyboardState& k_;
    const Settings& settings_;
    QAction* autoIndent_;
    QAction* byteSpaces_;
    StatusPanels* panels_;
    StatusServices& status_;
    bool enterTyped_ = false;   // an Enter press reached the editor; its release may indent
};

} // namespace yb
