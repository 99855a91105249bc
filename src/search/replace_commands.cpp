#include "search/replace_commands.h"

#include "core/text_buffer.h"
#include "editor/keyboard_state.h"
#include "editor/undo_rich_edit.h"
#include "platform/busy_cursor.h"
#include "platform/command_ui.h"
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

ReplaceCommands::ReplaceCommands(TUndouRichEd* editor, KeyboardState& keys, StatusServices& status, CommandUi& ui)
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

    const unsigned mask = ed_->eventMask();
    ed_->setEventMask(0);
    focusEditor(ed_);
    ed_->beginUpdate();
    const int64_t selStart = ed_->selStart();
    const int64_t selEnd = selStart + ed_->selLength();
    int64_t first = -1;
    int64_t after = 0;
    if (find.bytes && selEnd - selStart == static_cast<int64_t>(find.bytes->size())
        && ed_->selText() == *find.bytes) {
        first = selStart;
    } else {
        after = selEnd;
        if (find.bytes)
            first = findForward(ed_->buffer(), *find.bytes, after, ed_->textLength());
    }

    BusyCursor busy;
    int64_t count = 0;
    bool stopped = false;
    if (first >= 0)
        after = replaceFrom(first, after, *find.bytes, *by.bytes, all, count, stopped);
    ed_->endUpdate();
    const bool replacedOne = !all && first >= 0;
    if (count > 0 || replacedOne)
        status_.ShowModifiedMark(ed_->isModified());
    if (!replacedOne) {
        status_.showMessage(all ? QStringLiteral(" ") + QString::number(count) + QStringLiteral(" 件の置換が終了")
                                : notFoundBelow(find.shown));
        ed_->setSelStart(after);
    }
    ed_->ensureCaretVisible();
    lastCount_ = count;
    lastStopped_ = stopped;
    ed_->setEventMask(mask);
    status_.forceCaretRedraw();
    status_.RichEdit1SelectionChange();
}

int64_t ReplaceCommands::replaceFrom(int64_t first, int64_t after, const std::string& find, const std::string& by,
                                     bool all, int64_t& count, bool& stopped)
{
    const auto findLength = static_cast<int64_t>(find.size());
    const auto byLength = static_cast<int64_t>(by.size());
    std::optional<InputDuringRun> input;
    if (all)
        input.emplace([this] { keys_.EscPressed = true; });
    for (int64_t a = first; a >= 0;) {
        ed_->setSelection(a, a + findLength);
        ed_->setTextColor(a, a + findLength, replacedColor());
        // Inserted text takes the colour of the text it replaces.
        ed_->setSelText(by);
        if (!all)
            break;
        ++count;
        after = a + byLength;
        a = findForward(ed_->buffer(), find, after, ed_->textLength());
        input->pump();
        if (keys_.EscPressed) {
            stopped = a >= 0;
            a = -1;
        }
    }
    return after;
}

} // namespace yb
