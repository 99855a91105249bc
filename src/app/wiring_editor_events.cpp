// Wiring of the editor's events to the status services and keyboard editing.
#include "app/keyboard_commands.h"
#include "app/main_window.h"
#include "app/status_gutter.h"
#include "platform/command_ui.h"

namespace yb {

void TF_MAIN::wireEditorEvents()
{
    KeyboardCommands& kbd = *keyboard_;
    StatusGutter& sg = *statusGutter_;
    SjisEdit* ed = editor();
    connect(ed, &SjisEdit::changed, this, [&sg, this] { sg.RichEdit1Change(); updateEditActions(); });
    connect(ed, &SjisEdit::selectionChanged, this, [&sg, this] { sg.RichEdit1SelectionChange(); updateEditActions(); });
    followEditSessions(*ed, sg);
    connect(ed, &SjisEdit::editSessionEnded, this, [this] { updateEditActions(); });
    // Scrolling with the scroll bar or the wheel moves no caret; the gutter
    // follows the view all the same. Inside a notification bracket the
    // command brings the gutter up to date itself.
    connect(ed, &SjisEdit::scrolled, this, [&sg, ed] {
        if (ed->eventMask() & EventSelectionChange)
            sg.RichEdit1SelectionChange();
    });
    ed->onKeyDown = [&kbd](KeyDownEvent& e) { kbd.RichEdit1KeyDown(e); };
    ed->onKeyPress = [&kbd](std::string& ch) { kbd.RichEdit1KeyPress(ch); };
    ed->onKeyUp = [&kbd](KeyDownEvent& e) { kbd.RichEdit1KeyUp(e); };
    ed->onMouseDown = [&kbd](Qt::MouseButton, QPoint) { kbd.RichEdit1MouseDown(); };
    // Pasted, dropped or composed text Shift-JIS cannot hold: asked first,
    // the default inserting nothing.
    ed->onUnmappableText = [this](const QString& question) {
        return commandUi_->message(MsgKind::Confirmation, question, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
    };
    updateEditActions();
}

} // namespace yb
