// The standard edit commands, and the wiring of the editing controls that
// are in no menu: the tool bar's undo and paste buttons, the size step and
// the gutter button. The menus' undo and paste items are in the menu tables
// (main_menu.cpp).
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

void MainWindow::cutSelection()
{
    if (QLineEdit* le = focusedLineEdit())
        le->cut();
    else
        editor()->cut();
}

void MainWindow::copySelection()
{
    if (QLineEdit* le = focusedLineEdit())
        le->copy();
    else
        editor()->copy();
}

void MainWindow::deleteSelection()
{
    if (QLineEdit* le = focusedLineEdit())
        le->del();
    else
        editor()->clearSelection();
}

void MainWindow::selectAllText()
{
    if (QLineEdit* le = focusedLineEdit())
        le->selectAll();
    else
        editor()->selectAll();
}

void MainWindow::wireEditing()
{
    auto click = [this](QAbstractButton* b, auto&& fn) { connect(b, &QAbstractButton::clicked, this, fn); };
    KeyboardCommands& kbd = *keyboard_;
    FontCommands& font = *fonts_;
    StatusGutter& sg = *statusGutter_;

    click(w.undoButton, [&kbd] { kbd.undo(); });
    click(w.pasteButton, [&kbd] { kbd.paste(); });
    connect(w.sizeStep, &UpDown::clicked, this, [&font] { font.stepFontSize(); });
    click(w.lineNumbersButton, [&sg] { sg.toggleLineNumbers(); });
}

} // namespace yb
