#include "tools/tag_colour.h"

#include "editor/sjis_edit.h"
#include "platform/progress_scope.h"
#include "platform/status_services.h"
#include "tools/tag_colour_ranges.h"

namespace yb {

TagColour::TagColour(SjisEdit* editor, StatusServices& status) : ed_(editor), status_(status) {}

template <class Paint> void TagColour::keepingView(Paint&& paint)
{
    const int64_t firstVisible = ed_->firstVisibleLine();
    const unsigned mask = ed_->eventMask();
    ed_->setEventMask(0);
    ed_->beginUpdate();
    const int64_t selStart = ed_->selStart();
    const bool modified = ed_->isModified();
    try {
        paint();
    } catch (...) {
        ed_->setEventMask(mask);
        ed_->endUpdate();
        throw;
    }
    ed_->setModified(modified);
    ed_->setEventMask(mask);
    ed_->setSelStart(selStart);
    ed_->lineScroll(firstVisible - ed_->firstVisibleLine());
    ed_->endUpdate();
}

void TagColour::MN_TAGClick()
{
    status_.showMessage(QStringLiteral("処理中"));
    // The progress figure goes beside the same word in the same panel, which
    // reads "処理中" again once the colours are on.
    ProgressScope progress(QStringLiteral("処理中"), ed_->textLength());
    keepingView([&] {
        ed_->setTextColors(tagColourRanges(ed_->buffer(), [&](int64_t reached) { progress.step(reached); }));
    });
}

void TagColour::MN_COLOR_CLClick()
{
    keepingView([this] { ed_->clearTextColors(); });
}

} // namespace yb
