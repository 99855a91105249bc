#include "platform/status_services.h"

#include "editor/sjis_edit.h"

namespace yb {

void followEditSessions(SjisEdit& view, StatusServices& status)
{
    QObject::connect(&view, &SjisEdit::editSessionEnded, &view, [&view, &status](bool textChanged) {
        if (textChanged)
            status.ShowModifiedMark(view.isModified());
        status.forceCaretRedraw();
        status.RichEdit1SelectionChange();
    });
}

} // namespace yb
