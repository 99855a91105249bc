// Keyboard-level editing of the main window: Tab as spaces, auto-indent,
// block indent and unindent, box drawing, the typing-mode panel, Esc, and the
// undo, redo and paste commands.
#pragma once

#include <string>

namespace yb {

class TF_MAIN;
struct KeyDownEvent;

class KeyboardCommands {
public:
    explicit KeyboardCommands(TF_MAIN& main);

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
    TF_MAIN& m;
    bool enterTyped_ = false;   // an Enter press reached the editor; its release may indent
};

} // namespace yb
