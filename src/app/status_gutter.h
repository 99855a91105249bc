// The status panels, the modified marker, the caret-line scroll and the
// line-number gutter beside the editor.
#pragma once

namespace yb {

class TF_MAIN;

class StatusGutter {
public:
    explicit StatusGutter(TF_MAIN& main);

    // After every move of caret or selection: panels 1 and 3, and while the
    // gutter is shown, the undo button and the gutter.
    void RichEdit1SelectionChange();
    // After every change of the text.
    void RichEdit1Change();
    // Empties panel 4; panel 0 shows "変更中" while modified.
    void ShowModifiedMark(bool modified);
    // The caret's line becomes the second visible line.
    void ScrollToCaretLine();
    void BTN_KETAClick();
    void FormResize();

    // While detached, a change of the text shows no modified marker (loading).
    void setChangeHandlerAttached(bool on) { attached_ = on; }

    void forceFullRedraw();
    void forceCaretRedraw();

private:
    TF_MAIN& m;
    bool attached_ = true;
};

} // namespace yb
