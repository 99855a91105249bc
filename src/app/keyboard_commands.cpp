#include "app/keyboard_commands.h"

#include "app/main_window.h"
#include "app/status_gutter.h"
#include "editor/keyboard_editing.h"
#include "editor/undo_rich_edit.h"

#include <QAction>

namespace yb {

namespace {

Qt::KeyboardModifiers plainModifiers(Qt::KeyboardModifiers mods) { return mods & ~Qt::KeypadModifier; }

} // namespace

KeyboardCommands::KeyboardCommands(TF_MAIN& main) : m(main) {}

void KeyboardCommands::RichEdit1KeyDown(KeyDownEvent& e)
{
    TUndouRichEd* ed = m.editor();
    const Qt::KeyboardModifiers mods = plainModifiers(e.modifiers);
    if (mods == Qt::ShiftModifier)
        m.SelAnchor = ed->selStart();
    if (mods == Qt::ControlModifier &&
        (e.key == Qt::Key_Left || e.key == Qt::Key_Up || e.key == Qt::Key_Right || e.key == Qt::Key_Down)) {
        boxDrawing(e.key);
        e.key = 0;
        return;
    }
    // Panel 2 follows the control, which switches modes on a plain Insert
    // only (Shift+Insert pastes, Ctrl+Insert copies).
    if (e.key == Qt::Key_Insert && mods == Qt::NoModifier) {
        m.w.StatusBar1->setPanelText(2, m.InsertMode ? QStringLiteral("上書") : QStringLiteral("挿入≫"));
        m.InsertMode = !m.InsertMode;
    }
}

void KeyboardCommands::boxDrawing(int key)
{
    TUndouRichEd* ed = m.editor();
    const QPoint xy = ed->caretPos();
    const int64_t y = xy.y();
    const std::string line = ed->line(y);
    std::optional<std::string> above, below;
    if (y > 0)
        above = ed->line(y - 1);
    if (y + 1 < ed->lineCount())
        below = ed->line(y + 1);
    const BoxNeighbours n = boxNeighbours(above ? std::optional<std::string_view>(*above) : std::nullopt, line,
                                          below ? std::optional<std::string_view>(*below) : std::nullopt, xy.x());
    const BoxArrow arrow = key == Qt::Key_Left ? BoxArrow::Left
                           : key == Qt::Key_Up ? BoxArrow::Up
                           : key == Qt::Key_Right ? BoxArrow::Right
                                                  : BoxArrow::Down;
    ed->setSelText(boxDrawingChar(arrow, n));
}

void KeyboardCommands::RichEdit1KeyPress(std::string& ch)
{
    TUndouRichEd* ed = m.editor();
    if (ch == "\t") {
        if (m.TabSel == 0) {
            ed->setSelText(std::string(size_t(std::max(0, m.TabCnt - 1)), ' '));
            ch = " ";
        }
    } else if (ch == "\r") {
        const QPoint xy = ed->caretPos();
        m.EnterCol = xy.x();
        m.EnterLine = xy.y();
        enterTyped_ = true;
    } else if (ch == "\x1b") {
        m.EscPressed = true;
    }
}

void KeyboardCommands::RichEdit1KeyUp(KeyDownEvent& e)
{
    if (e.key != Qt::Key_Return && e.key != Qt::Key_Enter)
        return;
    // Only the release of an Enter typed here indents: a dialog that took
    // Enter's press hands the release to the editor when it closes, and that
    // must not type into the document.
    if (!enterTyped_)
        return;
    enterTyped_ = false;
    TUndouRichEd* ed = m.editor();
    if (ed->caretPos().x() != 0 || !m.w.MN_AT_INDE->isChecked())
        return;
    const std::string indent =
        autoIndent(ed->line(m.EnterLine), m.EnterCol, m.w.MN_BYTESP_INS->isChecked(), m.ByteIns);
    if (!indent.empty())
        ed->setSelText(indent);
}

void KeyboardCommands::RichEdit1MouseDown()
{
    m.SelAnchor = m.editor()->selStart();
    m.statusGutter().forceFullRedraw();
}

void KeyboardCommands::blockCommand(bool indent)
{
    TUndouRichEd* ed = m.editor();
    if (ed->selLength() == 0) {
        m.w.StatusBar1->setPanelText(4, QString::fromUtf8(kSelectLinesMessage));
        return;
    }
    // The selection's two ends are taken in order, so the same lines are
    // worked on whichever way the selection was made.
    const QPoint end = ed->caretPos();
    const BlockLines lines = blockLineRange(ed->lineFromChar(ed->selStart()), end.y(), end.x());
    m.SelAnchor = ed->lineIndex(lines.first);
    const int64_t blockEnd = ed->lineIndex(lines.last) + int64_t(ed->line(lines.last).size());
    ed->setSelStart(m.SelAnchor);
    ed->setSelLength(blockEnd - m.SelAnchor);
    const std::string block = ed->selText();
    const std::string result = indent ? blockIndent(block) : blockUnindent(block);
    ed->setSelText(result);
    ed->setSelStart(m.SelAnchor);
    ed->setSelLength(int64_t(result.size()));
}

void KeyboardCommands::MN_INDEClick() { blockCommand(true); }
void KeyboardCommands::MN_UNINDEClick() { blockCommand(false); }

void KeyboardCommands::MN_AT_INDEClick() { m.w.MN_BYTESP_INS->setEnabled(m.w.MN_AT_INDE->isChecked()); }

void KeyboardCommands::ACT_UNDOExecute() { m.editor()->undo(); }
void KeyboardCommands::ACT_REDOExecute()
{
    m.editor()->RedoEdit();
    // The journal counts the step as redone only after its replay, whose
    // selection update saw the step still undone: refresh the undo button.
    m.statusGutter().RichEdit1SelectionChange();
}
void KeyboardCommands::MN_PASTEClick() { m.editor()->paste(); }

} // namespace yb
