#include "app/status_gutter.h"

#include "app/status_panels.h"
#include "editor/gutter.h"
#include "editor/editor_view.h"

#include <QAbstractButton>

namespace yb {

StatusGutter::StatusGutter(EditorView* editor, StatusPanels* panels, GutterWidget* gutter,
                           QAbstractButton* undoButton)
    : ed_(editor), panels_(panels), gutter_(gutter), undoButton_(undoButton)
{
}

void StatusGutter::followSelection()
{
    const QPoint xy = ed_->caretPos();
    panels_->setPanelText(StatusPanel::CaretPosition, QString::asprintf("行: %3d 桁: %3d", xy.y() + 1, xy.x() + 1));
    panels_->setPanelText(StatusPanel::SelectionLength, QString::number(ed_->selLength()));

    if (gutter_->isHidden())
        return;
    undoButton_->setEnabled(ed_->canUndo());
    // The top of the selection end's row in the gutter's coordinates: the
    // numbers count from the line of that end (the caret of an upward
    // selection is at its other end). Editor and gutter sit side by side, so
    // only the vertical offset between the editor's viewport and the gutter counts.
    QWidget* window = ed_->window();
    const QPoint end = ed_->pixelPosOf(ed_->selStart() + ed_->selLength());
    const QPoint caret = ed_->viewport()->mapTo(window, end);
    const int cy = gutter_->mapFrom(window, caret).y();
    gutter_->updateGutter(ed_->firstVisibleLine(), xy.y(), cy);
}

void StatusGutter::followTextChange()
{
    if (attached_)
        showModifiedMark(ed_->isModified());
}

void StatusGutter::showModifiedMark(bool modified)
{
    panels_->setPanelText(StatusPanel::Message, QString());
    panels_->setPanelText(StatusPanel::Modified, modified ? QStringLiteral("変更中") : QString());
}

void StatusGutter::showMessage(const QString& text)
{
    panels_->setPanelText(StatusPanel::Message, text);
    // Shown at once: a long command that follows ("処理中") paints nothing
    // until it ends.
    panels_->repaint();
}

void StatusGutter::scrollToCaretLine()
{
    ed_->beginUpdate();
    ed_->lineScroll(ed_->caretPos().y() - ed_->firstVisibleLine() - 1);
    ed_->endUpdate();
}

void StatusGutter::toggleLineNumbers()
{
    gutter_->setVisible(gutter_->isHidden());
    ed_->setFocus();
}

void StatusGutter::windowResized()
{
    if (gutter_->hasBitmap())
        gutter_->setBitmapHeight(ed_->height());
    if (ed_->window()->isVisible()) {
        forceFullRedraw();
        followSelection();
    }
}

void StatusGutter::forceFullRedraw() { gutter_->forceFullRedraw(); }
void StatusGutter::forceCaretRedraw() { gutter_->forceCaretRedraw(); }

} // namespace yb
