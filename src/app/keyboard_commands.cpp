#include "app/keyboard_commands.h"

#include "app/status_panels.h"
#include "common/settings.h"
#include "core/text_buffer.h"
#include "editor/keyboard_editing.h"
#include "editor/keyboard_state.h"
#include "editor/editor_view.h"
#include "platform/status_services.h"

#include <QAction>

namespace yb {

namespace {

Qt::KeyboardModifiers plainModifiers(Qt::KeyboardModifiers mods) { return mods & ~Qt::KeypadModifier; }

} // namespace

KeyboardCommands::KeyboardCommands(EditorView* editor, KeyboardState& state, const Settings& settings,
                                   QAction* autoIndent, QAction* byteSpaces, StatusPanels* panels,
                                   StatusServices& status)
    : ed_(editor), k_(state), settings_(settings), autoIndent_(autoIndent), byteSpaces_(byteSpaces), panels_(panels),
      status_(status)
{
}

void KeyboardCommands::editorKeyDown(KeyDownEvent& e)
{
    const Qt::KeyboardModifiers mods = plainModifiers(e.modifiers);
    if (mods == Qt::ShiftModifier)
        k_.selectionAnchor = ed_->selStart();
    if (mods == Qt::ControlModifier &&
        (e.key == Qt::Key_Left || e.key == Qt::Key_Up || e.key == Qt::Key_Right || e.key == Qt::Key_Down)) {
        boxDrawing(e.key);
        e.key = 0;
        return;
    }
    // Panel 2 follows the control, which switches modes on a plain Insert
    // only (Shift+Insert pastes, Ctrl+Insert copies).
    if (e.key == Qt::Key_Insert && mods == Qt::NoModifier) {
        panels_->setPanelText(StatusPanel::TypingMode, k_.insertMode ? QStringLiteral("上書") : QStringLiteral("挿入≫"));
        k_.insertMode = !k_.insertMode;
    }
}

void KeyboardCommands::boxDrawing(int key)
{
    const QPoint xy = ed_->caretPos();
    const int64_t y = xy.y();
    const std::string line = ed_->line(y);
    std::optional<std::string> above, below;
    if (y > 0)
        above = ed_->line(y - 1);
    if (ed_->lineIndex(y + 1) >= 0)
        below = ed_->line(y + 1);
    const BoxNeighbours n = boxNeighbours(above ? std::optional<std::string_view>(*above) : std::nullopt, line,
                                          below ? std::optional<std::string_view>(*below) : std::nullopt, xy.x());
    const BoxArrow arrow = key == Qt::Key_Left ? BoxArrow::Left
                           : key == Qt::Key_Up ? BoxArrow::Up
                           : key == Qt::Key_Right ? BoxArrow::Right
                                                  : BoxArrow::Down;
    ed_->setSelText(boxDrawingChar(arrow, n));
}

void KeyboardCommands::editorKeyPress(std::string& ch)
{
    if (ch == "\t") {
        if (settings_.tabKeyChoice == 0) {
            ed_->setSelText(std::string(size_t(std::clamp(settings_.tabWidth, 1, kMaxSpacesPerKey) - 1), ' '));
            ch = " ";
        }
    } else if (ch == "\r") {
        const QPoint xy = ed_->caretPos();
        k_.enterColumn = xy.x();
        k_.enterLine = xy.y();
        enterTyped_ = true;
    } else if (ch == "\x1b") {
        k_.escPressed = true;
    }
}

void KeyboardCommands::editorKeyUp(KeyDownEvent& e)
{
    if (e.key != Qt::Key_Return && e.key != Qt::Key_Enter)
        return;
    // Only the release of an Enter typed here indents: a dialog that took
    // Enter's press hands the release to the editor when it closes, and that
    // must not type into the document.
    if (!enterTyped_)
        return;
    enterTyped_ = false;
    if (ed_->caretPos().x() != 0 || !autoIndent_->isChecked())
        return;
    const std::string indent =
        autoIndent(ed_->line(k_.enterLine), k_.enterColumn, byteSpaces_->isChecked(), settings_.indentSpaces);
    if (!indent.empty())
        ed_->setSelText(indent);
}

void KeyboardCommands::editorMouseDown()
{
    k_.selectionAnchor = ed_->selStart();
    status_.forceFullRedraw();
}

void KeyboardCommands::blockCommand(bool indent)
{
    if (ed_->selLength() == 0) {
        status_.showMessage(QString::fromUtf8(kSelectLinesMessage));
        return;
    }
    // The selection's two ends are taken in order, so the same lines are
    // worked on whichever way the selection was made.
    const QPoint end = ed_->caretPos();
    const BlockLines lines = blockLineRange(ed_->lineFromChar(ed_->selStart()), end.y(), end.x());
    k_.selectionAnchor = ed_->lineIndex(lines.first);
    const int64_t blockEnd = ed_->buffer().lineEnd(lines.last);
    ed_->setSelStart(k_.selectionAnchor);
    ed_->setSelLength(blockEnd - k_.selectionAnchor);
    // The block is read where it lies, and the result goes in as it is: a
    // huge selection is not copied on the way.
    const TextSnapshot block = ed_->buffer().snapshot(k_.selectionAnchor, blockEnd - k_.selectionAnchor);
    const TextSnapshot result(indent ? blockIndent(block) : blockUnindent(block));
    ed_->setSelSnapshot(result);
    ed_->setSelStart(k_.selectionAnchor);
    ed_->setSelLength(result.size());
}

void KeyboardCommands::indentBlock() { blockCommand(true); }
void KeyboardCommands::unindentBlock() { blockCommand(false); }

void KeyboardCommands::autoIndentToggled() { byteSpaces_->setEnabled(autoIndent_->isChecked()); }

void KeyboardCommands::undo() { ed_->undo(); }
void KeyboardCommands::redo()
{
    ed_->redo();
    // The journal counts the step as redone only after its replay, whose
    // selection update saw the step still undone: refresh the undo button.
    status_.followSelection();
}
void KeyboardCommands::paste() { ed_->paste(); }

} // namespace yb
