/*
 * The session works as a scope guard: the constructor records the view's state and silences it,
 * and the destructor puts back the chosen parts in a fixed order before turning events on again.
 */
#include "editor/edit_session.h"

#include "editor/editor_view.h"

namespace yb {

EditSession::EditSession(EditorView& view, unsigned options)
    : view_(view), options_(options), mask_(view.eventMask()), modified_(view.isModified()),
      caret_(view.selStart()), topLine_(options & KeepTopLine ? view.firstVisibleLine() : 0),
      revision_(view.textRevision())
{
    view_.setEventMask(0);
    view_.beginUpdate();
}

EditSession::~EditSession()
{
    if (options_ & KeepModified)
        view_.setModified(modified_);
    if (options_ & KeepCaret)
        view_.setSelStart(caret_);
    if (options_ & KeepTopLine)
        view_.lineScroll(topLine_ - view_.firstVisibleLine());
    else if (!(options_ & KeepCaret))
        view_.ensureCaretVisible();
    view_.setEventMask(mask_);
    view_.endUpdate();
    // An outer session announces the whole of it.
    if (mask_ != 0)
        emit view_.editSessionEnded(view_.textRevision() != revision_);
}

} // namespace yb
