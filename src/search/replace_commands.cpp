#include "search/replace_commands.h"

#include "core/text_buffer.h"
#include "editor/edit_session.h"
#include "editor/keyboard_state.h"
#include "editor/sjis_edit.h"
#include "platform/command_ui.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "search/find_in_text.h"
#include "search/input_during_run.h"
#include "search/replace_dialog.h"

#include <algorithm>
#include <optional>

namespace yb {

namespace {

constexpr int64_t kLongestOpeningSelection = 255;

} // namespace

ReplaceCommands::ReplaceCommands(SjisEdit* editor, KeyboardState& keys, StatusServices& status, CommandUi& ui)
    : ed_(editor), keys_(keys), status_(status), ui_(ui), search_(editor, status)
{
    ReplaceDialog1 = new ReplaceDialog(ui.owner());
    QObject::connect(ReplaceDialog1, &ReplaceDialog::findNextClicked, ReplaceDialog1, [this] { ReplaceDialog1Find(); });
    QObject::connect(ReplaceDialog1, &ReplaceDialog::replaceClicked, ReplaceDialog1,
                     [this](bool all) { ReplaceDialog1Replace(all); });
}

void ReplaceCommands::MN_REPClick()
{
    const int64_t length = ed_->selLength();
    // One byte past the limit is enough to cut at a character's start.
    if (length > 0)
        ReplaceDialog1->setFindBytes(
            ed_->buffer().substr(ed_->selStart(), std::min<int64_t>(length, ReplaceDialog::MaxFindBytes + 1)));
    if (length <= kLongestOpeningSelection)
        ui_.services().showModeless(ReplaceDialog1);
}

void ReplaceCommands::ReplaceDialog1Find()
{
    const SearchText find = ReplaceDialog1->findText();
    if (!find.isEmpty())
        search_.down(find, false);
}

void ReplaceCommands::ReplaceDialog1Replace(bool all)
{
    keys_.EscPressed = false;
    const SearchText find = ReplaceDialog1->findText();
    const SearchText by = ReplaceDialog1->replaceText();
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
        if (!run.replacedOne)
            ed_->setSelStart(run.after);
    }
    if (!run.replacedOne)
        status_.showMessage(all ? QStringLiteral(" ") + QString::number(run.count) + QStringLiteral(" 件の置換が終了")
                                : notFoundBelow(find.shown));
    lastCount_ = run.count;
    lastStopped_ = run.stopped;
}

ReplaceCommands::Run ReplaceCommands::replaceRun(const SearchText& find, const std::string& by, bool all)
{
    const int64_t selStart = ed_->selStart();
    const int64_t selEnd = selStart + ed_->selLength();
    const int64_t lengthBefore = ed_->textLength();
    ProgressScope progress(QStringLiteral("置換中"), lengthBefore);
    // The text behind the last replacement is still as it was, so a position
    // there less what the text has grown by is where the run has got to in
    // the text as it was.
    const SearchReached reached = [&](int64_t pos) { progress.step(pos - (ed_->textLength() - lengthBefore)); };
    Run run;
    int64_t first = -1;
    if (find.bytes && selEnd - selStart == static_cast<int64_t>(find.bytes->size())
        && ed_->selText() == *find.bytes) {
        first = selStart;
    } else {
        run.after = selEnd;
        if (find.bytes)
            first = findForward(ed_->buffer(), *find.bytes, run.after, ed_->textLength(), reached);
    }
    if (first >= 0) {
        replaceFrom(first, *find.bytes, by, all, reached, run);
        run.replacedOne = !all;
    }
    return run;
}

void ReplaceCommands::replaceFrom(int64_t first, const std::string& find, const std::string& by, bool all,
                                  const SearchReached& reached, Run& run)
{
    const auto findLength = static_cast<int64_t>(find.size());
    const auto byLength = static_cast<int64_t>(by.size());
    // Made after the progress scope began, so that its filter sees input
    // before the scope's block does.
    std::optional<InputDuringRun> input;
    SearchReached reachedAndPump;
    if (all) {
        input.emplace([this] { keys_.EscPressed = true; });
        reachedAndPump = [&](int64_t pos) {
            reached(pos);
            input->pump();
        };
    }
    for (int64_t a = first; a >= 0;) {
        ed_->setSelection(a, a + findLength);
        ed_->setTextColor(a, a + findLength, replacedColor());
        // Inserted text takes the colour of the text it replaces.
        ed_->setSelText(by);
        if (!all)
            break;
        ++run.count;
        run.after = a + byLength;
        a = findForward(ed_->buffer(), find, run.after, ed_->textLength(), reachedAndPump);
        reachedAndPump(a >= 0 ? a : ed_->textLength());
        if (keys_.EscPressed) {
            run.stopped = a >= 0;
            a = -1;
        }
    }
}

} // namespace yb
