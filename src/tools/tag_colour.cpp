#include "tools/tag_colour.h"

#include "editor/edit_session.h"
#include "editor/sjis_edit.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "tools/tag_colour_ranges.h"

namespace yb {

TagColour::TagColour(SjisEdit* editor, StatusServices& status) : ed_(editor), status_(status) {}


void TagColour::MN_TAGClick()
{
    status_.showMessage(QStringLiteral("処理中"));
    // The progress figure goes beside the same word in the same panel, which
    // reads "処理中" again once the colours are on.
    ProgressScope progress(QStringLiteral("処理中"), ed_->textLength());
    EditSession session(*ed_, EditSession::KeepModified | EditSession::KeepCaret | EditSession::KeepTopLine);
    ed_->setTextColors(tagColourRanges(ed_->buffer(), [&](int64_t reached) { progress.step(reached); }));
}

void TagColour::MN_COLOR_CLClick()
{
    EditSession session(*ed_, EditSession::KeepModified | EditSession::KeepCaret | EditSession::KeepTopLine);
    ed_->clearTextColors();
}

} // namespace yb
