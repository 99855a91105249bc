// Wiring of the editing commands: undo, redo, the clipboard, indentation,
// the font, the size step, word wrap and the gutter button.
#include "app/font_commands.h"
#include "app/keyboard_commands.h"
#include "app/main_window.h"
#include "app/status_gutter.h"

#include <QApplication>
#include <QLineEdit>

namespace yb {

void TF_MAIN::updateEditActions()
{
    const SjisEdit* ed = editor();
    const bool selection = ed->selLength() > 0;
    w.EditCut1->setEnabled(selection && !ed->isReadOnly());
    w.EditCopy1->setEnabled(selection);
    w.EditDelete1->setEnabled(selection && !ed->isReadOnly());
    w.EditSelectAll1->setEnabled(ed->textLength() > 0);
}

QLineEdit* TF_MAIN::focusedLineEdit() const
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

void TF_MAIN::wireEditing()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    auto click = [this](QAbstractButton* b, auto&& fn) { connect(b, &QAbstractButton::clicked, this, fn); };
    KeyboardCommands& kbd = *keyboard_;
    FontCommands& font = *fonts_;
    StatusGutter& sg = *statusGutter_;

    for (QAction* a : {w.ACT_UNDO, w.MN_UNDO, w.Undo1})
        on(a, [&kbd] { kbd.ACT_UNDOExecute(); });
    click(w.TOOL_UNDO, [&kbd] { kbd.ACT_UNDOExecute(); });
    on(w.ACT_REDO, [&kbd] { kbd.ACT_REDOExecute(); });
    for (QAction* a : {w.MN_PASTE, w.Paste1, w.EditPaste1})
        on(a, [&kbd] { kbd.MN_PASTEClick(); });
    click(w.ToolButton2, [&kbd] { kbd.MN_PASTEClick(); });
    // The standard edit actions work on the focused edit control: the search
    // box when it has the focus, the editor otherwise.
    on(w.EditCut1, [this] { if (QLineEdit* le = focusedLineEdit()) le->cut(); else editor()->cut(); });
    on(w.EditCopy1, [this] { if (QLineEdit* le = focusedLineEdit()) le->copy(); else editor()->copy(); });
    on(w.EditDelete1, [this] { if (QLineEdit* le = focusedLineEdit()) le->del(); else editor()->clearSelection(); });
    on(w.EditSelectAll1, [this] { if (QLineEdit* le = focusedLineEdit()) le->selectAll(); else editor()->selectAll(); });
    on(w.MN_INDE, [&kbd] { kbd.MN_INDEClick(); });
    on(w.MN_UNINDE, [&kbd] { kbd.MN_UNINDEClick(); });
    on(w.MN_AT_INDE, [&kbd] { kbd.MN_AT_INDEClick(); });
    on(w.MN_BYTESP_INS, [&kbd] { kbd.MN_BYTESP_INSClick(); });
    on(w.MN_WORDWRAP, [&font] { font.MN_WORDWRAPClick(); });
    on(w.MN_FONT, [&font] { font.MN_FONTClick(); });
    connect(w.UD_FS, &UpDown::clicked, this, [&font] { font.UD_FSClick(); });
    click(w.BTN_KETA, [&sg] { sg.BTN_KETAClick(); });
}

} // namespace yb
