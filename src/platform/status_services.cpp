/*
 * Wires a view's session-end signal to the status updates; the view is the connection's context,
 * so the connection ends with the view.
 */
#include "platform/status_services.h"

#include "editor/editor_view.h"

namespace yb {

void followEditSessions(EditorView& view, StatusServices& status)
{
    QObject::connect(&view, &EditorView::editSessionEnded, &view, [&view, &status](bool textChanged) {
        if (textChanged)
            status.showModifiedMark(view.isModified());
        status.forceCaretRedraw();
        status.followSelection();
    });
}

} // namespace yb
