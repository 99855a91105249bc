// Wiring of the editing commands: undo, redo, the clipboard, indentation,
// the font, the size step, word wrap and the gutter button.
#include "app/font_commands.h"
#include "app/keyboard_commands.h"
#include "app/main_window.h"
#include "app/status_gutter.h"

#include <QApplication>
#include <QLineEdit>

namespace yb {

void MainWindow::updateEditActions()
{
    const EditorView* ed = editor();
    const bool selection = ed->selLength() > 0;
    w.cutAction->setEnabled(selection && !ed->isReadOnly());
    w.copyAction->setEnabled(selection);
    w.deleteAction->setEnabled(selection && !ed->isReadOnly());
    w.selectAllAction->setEnabled(ed->textLength() > 0);
}

QLineEdit* MainWindow::focusedLineEdit() const
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

void MainWindow::wireEditing()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    auto click = [this](QAbstractButton* b, auto&& fn) { connect(b, &QAbstractButton::clicked, this, fn); };
    KeyboardCommands& kbd = *keyboard_;
    FontCommands& font = *fonts_;
    StatusGutter& sg = *statusGutter_;

    for (QAction* a : {w.undoAction, w.undoItem, w.popupUndoItem})
        on(a, [&kbd] { kbd.undo(); });
    click(w.undoButton, [&kbd] { kbd.undo(); });
    on(w.redoAction, [&kbd] { kbd.redo(); });
    for (QAction* a : {w.pasteItem, w.popupPasteItem, w.pasteAction})
        on(a, [&kbd] { kbd.paste(); });
    click(w.pasteButton, [&kbd] { kbd.paste(); });
    // The standard edit actions work on the focused edit control: the search
    // box when it has the focus, the editor otherwise.
    on(w.cutAction, [this] { if (QLineEdit* le = focusedLineEdit()) le->cut(); else editor()->cut(); });
    on(w.copyAction, [this] { if (QLineEdit* le = focusedLineEdit()) le->copy(); else editor()->copy(); });
    on(w.deleteAction, [this] { if (QLineEdit* le = focusedLineEdit()) le->del(); else editor()->clearSelection(); });
    on(w.selectAllAction, [this] { if (QLineEdit* le = focusedLineEdit()) le->selectAll(); else editor()->selectAll(); });
    on(w.indentItem, [&kbd] { kbd.indentBlock(); });
    on(w.unindentItem, [&kbd] { kbd.unindentBlock(); });
    on(w.autoIndent, [&kbd] { kbd.autoIndentToggled(); });
    on(w.byteSpaces, [&kbd] { kbd.byteSpacesToggled(); });
    on(w.wordWrap, [&font] { font.toggleWordWrap(); });
    on(w.fontItem, [&font] { font.chooseFont(); });
    connect(w.sizeStep, &UpDown::clicked, this, [&font] { font.stepFontSize(); });
    click(w.lineNumbersButton, [&sg] { sg.toggleLineNumbers(); });
}

} // namespace yb
