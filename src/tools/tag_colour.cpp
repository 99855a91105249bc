#include "tools/tag_colour.h"

#include "core/document.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "tools/tag_colour_ranges.h"

namespace yb {

TagColour::TagColour(Document& doc, EditorView* view, StatusServices& status) : doc_(doc), ed_(view), status_(status) {}


void TagColour::colourTags()
{
    status_.showMessage(QStringLiteral("処理中"));
    // The progress figure goes beside the same word in the same panel, which
    // reads "処理中" again once the colours are on.
    ProgressScope progress(QStringLiteral("処理中"), doc_.length());
    EditSession session(*ed_, EditSession::KeepModified | EditSession::KeepCaret | EditSession::KeepTopLine);
    doc_.assignColors(tagColourRanges(doc_.buffer(), [&](int64_t reached) { progress.step(reached); }));
}

void TagColour::clearColours()
{
    EditSession session(*ed_, EditSession::KeepModified | EditSession::KeepCaret | EditSession::KeepTopLine);
    doc_.clearColors();
}

} // namespace yb
