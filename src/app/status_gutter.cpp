#include "app/status_gutter.h"

#include "app/main_window.h"
#include "editor/gutter.h"
#include "editor/undo_rich_edit.h"

namespace yb {

StatusGutter::StatusGutter(TF_MAIN& main) : m(main) {}

void StatusGutter::RichEdit1SelectionChange()
{
    TUndouRichEd* ed = m.editor();
    const QPoint xy = ed->caretPos();
    m.w.StatusBar1->setPanelText(3, QString::asprintf("行: %3d 桁: %3d", xy.y() + 1, xy.x() + 1));
    m.w.StatusBar1->setPanelText(1, QString::number(ed->selLength()));

    GutterWidget* gutter = m.w.Image1;
    if (gutter->isHidden())
        return;
    m.w.TOOL_UNDO->setEnabled(ed->CanUndoEdit());
    // The top of the selection end's row in the gutter's coordinates: the
    // numbers count from the line of that end (the caret of an upward
    // selection is at its other end). Editor and gutter sit side by side, so
    // only the vertical offset between the editor's viewport and the gutter counts.
    const QPoint end = ed->pixelPosOf(ed->selStart() + ed->selLength());
    const QPoint caret = ed->viewport()->mapTo(&m, end);
    const int cy = gutter->mapFrom(&m, caret).y();
    gutter->updateGutter(ed->firstVisibleLine(), xy.y(), cy);
}

void StatusGutter::RichEdit1Change()
{
    if (attached_)
        ShowModifiedMark(m.editor()->isModified());
}

void StatusGutter::ShowModifiedMark(bool modified)
{
    m.w.StatusBar1->setPanelText(4, QString());
    m.w.StatusBar1->setPanelText(0, modified ? QStringLiteral("変更中") : QString());
}

void StatusGutter::ScrollToCaretLine()
{
    TUndouRichEd* ed = m.editor();
    ed->beginUpdate();
    ed->lineScroll(ed->caretPos().y() - ed->firstVisibleLine() - 1);
    ed->endUpdate();
}

void StatusGutter::BTN_KETAClick()
{
    m.w.Image1->setVisible(m.w.Image1->isHidden());
    m.editor()->setFocus();
}

void StatusGutter::FormResize()
{
    if (m.w.Image1->hasBitmap())
        m.w.Image1->setBitmapHeight(m.editor()->height());
    if (m.isVisible()) {
        forceFullRedraw();
        RichEdit1SelectionChange();
    }
}

void StatusGutter::forceFullRedraw() { m.w.Image1->forceFullRedraw(); }
void StatusGutter::forceCaretRedraw() { m.w.Image1->forceCaretRedraw(); }

} // namespace yb
