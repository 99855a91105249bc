// The status panels, the modified marker, the caret-line scroll and the
// line-number gutter beside the editor: the window's StatusServices.
#pragma once

#include "platform/status_services.h"

class QAbstractButton;

namespace yb {

class SjisEdit;
class StatusPanels;
class GutterWidget;

class StatusGutter : public StatusServices {
public:
    StatusGutter(SjisEdit* editor, StatusPanels* panels, GutterWidget* gutter, QAbstractButton* undoButton);

    void RichEdit1SelectionChange() override;
    // After every change of the text.
    void RichEdit1Change();
    void ShowModifiedMark(bool modified) override;
    void ScrollToCaretLine() override;
    void forceFullRedraw() override;
    void forceCaretRedraw() override;
    void showMessage(const QString& text) override;

    void BTN_KETAClick();
    void FormResize();

    // While detached, a change of the text shows no modified marker (loading).
    void setChangeHandlerAttached(bool on) { attached_ = on; }

private:
    SjisEdit* ed_;
    StatusPanels* panels_;
    GutterWidget* gutter_;
    QAbstractButton* undoButton_;
    bool attached_ = true;
};

} // namespace yb
