/*
 * Carries out the replace dialog's buttons against the document and the editor view. The
 * constructor wires the dialog's signals to findNext and replaceFound. replaceFound checks the two
 * texts, runs replaceRun inside an edit session and reports in the status bar. replaceRun picks
 * the first occurrence (the selection itself when it holds exactly the find bytes, otherwise the
 * next one after it), then makes one replacement with Document::replace or hands the rest to
 * replaceAll. keys_.escPressed is shared state: cleared before each run, set through the
 * InputDuringRun callback during a replace-all, and read back as its stop answer.
 */
#include "search/replace_commands.h"

#include "core/document.h"
#include "core/text_buffer.h"
#include "editor/edit_session.h"
#include "editor/keyboard_state.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "search/find_in_text.h"
#include "search/input_during_run.h"
#include "search/replace_all.h"
#include "search/replace_dialog.h"

#include <algorithm>

namespace yb {

namespace {

// Longer selections still fill the find field (cut to the dialog's limit) but do not open the
// dialog.
constexpr int64_t kLongestOpeningSelection = 255;

} // namespace

ReplaceCommands::ReplaceCommands(Document& doc, EditorView* view, KeyboardState& keys, StatusServices& status,
                                 CommandUi& ui)
    : doc_(doc), ed_(view), keys_(keys), status_(status), ui_(ui), search_(doc, view, status)
{
    replaceDialog = new ReplaceDialog(ui.owner());
    QObject::connect(replaceDialog, &ReplaceDialog::findNextClicked, replaceDialog, [this] { findNext(); });
    QObject::connect(replaceDialog, &ReplaceDialog::replaceClicked, replaceDialog,
                     [this](bool all) { replaceFound(all); });
}

void ReplaceCommands::showReplaceDialog()
{
    const int64_t length = ed_->selLength();
    // One byte past the limit is enough to cut at a character's start.
    if (length > 0)
        replaceDialog->setFindBytes(
            doc_.buffer().substr(ed_->selStart(), std::min<int64_t>(length, ReplaceDialog::MaxFindBytes + 1)));
    if (length <= kLongestOpeningSelection)
        ui_.services().showModeless(replaceDialog);
}

void ReplaceCommands::findNext()
{
    const SearchText find = replaceDialog->findText();
    // An empty find text does nothing.
    if (!find.isEmpty())
        search_.down(find, false);
}

void ReplaceCommands::replaceFound(bool all)
{
    // Cleared first, so that an Esc left from an earlier run does not stop this one at its first
    // check.
    keys_.escPressed = false;
    const SearchText find = replaceDialog->findText();
    const SearchText by = replaceDialog->replaceText();
    // Nothing to do for an empty find text, or when the replacement equals the find text byte for
    // byte; a find text without bytes goes on and finds nothing.
    if (find.isEmpty() || (find.bytes && by.bytes && *find.bytes == *by.bytes))
        return;
    if (!by.bytes) {
        // "?" in place of the character would put text the user did not
        // type into the document.
        ui_.warn(QStringLiteral("置換後の文字列にシフトJISで表せない文字があります"));
        return;
    }

    focusEditor(ed_);
    Run run;
    {
        EditSession session(*ed_);
        run = replaceRun(find, *by.bytes, all);
        // After a replace-all, or a single replace that found nothing, the caret goes to
        // run.after.
        if (!run.replacedOne)
            ed_->setSelStart(run.after);
    }
    // A replace-all reports its count, 0 included; a single replace that found nothing reports the
    // not-found message for the text as shown.
    if (!run.replacedOne)
        status_.showMessage(all ? QStringLiteral(" ") + QString::number(run.count) + QStringLiteral(" 件の置換が終了")
                                : notFoundBelow(find.shown));
    // A single replace leaves these at 0 and false, the Run defaults.
    lastCount_ = run.count;
    lastStopped_ = run.stopped;
}

ReplaceCommands::Run ReplaceCommands::replaceRun(const SearchText& find, const std::string& by, bool all)
{
    const int64_t selStart = ed_->selStart();
    const int64_t selEnd = selStart + ed_->selLength();
    // The progress spans the whole document; reached steps it with each search position.
    ProgressScope progress(QStringLiteral("置換中"), doc_.length());
    const SearchReached reached = [&](int64_t pos) { progress.step(pos); };
    Run run;
    int64_t first = -1;
    // The lengths are compared first, so the selected text is read only when it could match.
    if (find.bytes && selEnd - selStart == static_cast<int64_t>(find.bytes->size())
        && ed_->selText() == *find.bytes) {
        first = selStart;
    } else {
        // Otherwise the search starts at the selection's end, skipping the selected text.
        run.after = selEnd;
        if (find.bytes)
            first = findForward(doc_.buffer(), *find.bytes, run.after, doc_.length(), reached);
    }
    // first stays -1 when find has no bytes or findForward found nothing.
    if (first < 0)
        return run;
    if (!all) {
        // The replacement in fuchsia; one undo step.
        const auto byLength = static_cast<int64_t>(by.size());
        // find.bytes is present here, because first >= 0 only comes from branches that had it.
        doc_.replace(first, static_cast<int64_t>(find.bytes->size()), TextSnapshot(by), EditKind::Program,
                                {{first, first + byLength, replacedColor().rgba()}});
        run.replacedOne = true;
        return run;
    }
    // Made after the progress scope began, so that its filter sees input
    // before the scope's block does.
    InputDuringRun input([this] { keys_.escPressed = true; });
    // The stop callback pumps pending input (an Esc there sets keys_.escPressed) and answers with
    // that flag.
    const ReplaceAllResult done = replaceAll(doc_, run.after, first, *find.bytes, by,
                                             replacedColor().rgba(), reached, [&] {
                                                 input.pump();
                                                 return keys_.escPressed;
                                             });
    run.count = done.count;
    run.after = done.after;
    run.stopped = done.stopped;
    return run;
}

} // namespace yb
