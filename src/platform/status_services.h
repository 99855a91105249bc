// What commands ask of the main window's status bar and line-number gutter
// after they move the caret, colour text or change the document: the
// selection update, the modified marker, the caret's line brought into view,
// the gutter's redraw memory, and panel 4 for their messages.
#pragma once

#include <QString>

namespace yb {

class StatusServices {
public:
    // Panels 1 and 3, the undo button and the gutter follow the selection.
    virtual void followSelection() = 0;
    // Empties panel 4; panel 0 shows "変更中" while modified.
    virtual void showModifiedMark(bool modified) = 0;
    // The caret's line becomes the second visible line.
    virtual void scrollToCaretLine() = 0;
    // The gutter redraws its numbers (GutterTopLine := -1) or its caret
    // marker (GutterCaretLine := -1) at the next selection update.
    virtual void forceFullRedraw() = 0;
    virtual void forceCaretRedraw() = 0;
    // A command's result or report, in panel 4, painted at once.
    virtual void showMessage(const QString& text) = 0;

protected:
    ~StatusServices() = default;
};

class EditorView;

// The status bar and gutter follow the view's edit sessions (edit_session.h):
// after each, the modified marker if the text changed, and the selection
// update with the gutter's caret marker redrawn, since lines may have moved.
void followEditSessions(EditorView& view, StatusServices& status);

} // namespace yb
