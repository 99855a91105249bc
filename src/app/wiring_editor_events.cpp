// Wiring of the editor's events to the status services and keyboard editing.
#include "app/keyboard_commands.h"
#include "app/line_count_wait.h"
#include "app/main_window.h"
#include "app/status_gutter.h"
#include "core/file_blocks.h"
#include "platform/command_ui.h"
#include "platform/file_errors.h"

#include <QKeyEvent>

namespace yb {

void MainWindow::wireEditorEvents()
{
    KeyboardCommands& kbd = *keyboard_;
    StatusGutter& sg = *statusGutter_;
    EditorView* ed = editor();
    connect(ed, &EditorView::changed, this, [&sg, this] { sg.followTextChange(); updateEditActions(); });
    connect(ed, &EditorView::selectionChanged, this, [&sg, this] { sg.followSelection(); updateEditActions(); });
    followEditSessions(*ed, sg);
    connect(ed, &EditorView::editSessionEnded, this, [this] { updateEditActions(); });
    // Scrolling with the scroll bar or the wheel moves no caret; the gutter
    // follows the view all the same. Inside a notification bracket the
    // command brings the gutter up to date itself.
    connect(ed, &EditorView::scrolled, this, [&sg, ed] {
        if (ed->eventMask() & EventSelectionChange)
            sg.followSelection();
    });
    ed->onKeyDown = [&kbd, &sg, ed](KeyDownEvent& e) {
        // Keys that go to the end of a text whose lines are still being
        // counted wait for the count, with Esc to stop (the key then does
        // nothing).
        const bool ctrl = e.modifiers & Qt::ControlModifier;
        if (ctrl && (e.key == Qt::Key_End || e.key == Qt::Key_A) && !ed->buffer().linesCounted()) {
            const bool counted = waitForLines(ed->buffer(), -1);
            // The wait put back the panel's text of before it; the count
            // may have ended meanwhile.
            if (ed->buffer().linesCounted())
                sg.showMessage(QString());
            if (!counted) {
                e.key = 0;
                return;
            }
        }
        kbd.editorKeyDown(e);
    };
    // The count's progress in the status bar, then the caret's line again.
    connect(ed, &EditorView::countingLines, this, [&sg](int64_t counted, int64_t total) {
        if (counted >= total) {
            sg.showMessage(QString());
            sg.forceFullRedraw();
            sg.followSelection();
            return;
        }
        const int percent = total > 0 ? static_cast<int>(counted * 100 / total) : 0;
        sg.showMessage(QStringLiteral("行数を数えています %1%").arg(percent));
    });
    connect(ed, &EditorView::fileChangedUnderneath, this, [this, ed] {
        commandUi().showError(fileErrorText(SourceChangedError(ed->document().buffer().sourcePath())));
    });
    ed->onKeyPress = [&kbd](std::string& ch) { kbd.editorKeyPress(ch); };
    ed->onKeyUp = [&kbd](KeyDownEvent& e) { kbd.editorKeyUp(e); };
    ed->onMouseDown = [&kbd](Qt::MouseButton, QPoint) { kbd.editorMouseDown(); };
    // Pasted, dropped or composed text Shift-JIS cannot hold: asked first,
    // the default inserting nothing.
    ed->onUnmappableText = [this](const QString& question) {
        return commandUi_->message(MsgKind::Confirmation, question, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
    };
    updateEditActions();
}

} // namespace yb
