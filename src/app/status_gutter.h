// The status panels, the modified marker, the caret-line scroll and the
// line-number gutter beside the editor: the window's StatusServices.
#pragma once

#include "platform/status_services.h"

class QAbstractButton;

namespace yb {

class EditorView;
class StatusPanels;
class GutterWidget;

class StatusGutter : public StatusServices {
public:
    StatusGutter(EditorView* editor, StatusPanels* panels, GutterWidget* gutter, QAbstractButton* undoButton);

    void followSelection() override;
    // After every change of the text.
    void followTextChange();
    void showModifiedMark(bool modified) override;
    void scrollToCaretLine() override;
    void forceFullRedraw() override;
    void forceCaretRedraw() override;
    void showMessage(const QString& text) override;

    void toggleLineNumbers();
    void windowResized();

    // While detached, a change of the text shows no modified marker (loading).
    void setChangeHandlerAttached(bool on) { attached_ = on; }

private:
    EditorView* ed_;
    StatusPanels* panels_;
    GutterWidget* gutter_;
    QAbstractButton* undoButton_;
    bool attached_ = true;
};

} // namespace yb
