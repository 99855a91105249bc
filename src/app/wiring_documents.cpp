// Wiring of the document commands and the recent-file history.
#include "app/documents.h"
#include "app/file_drop.h"
#include "app/main_window.h"

namespace yb {

void TF_MAIN::wireDocuments()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    Documents& doc = *documents_;
    on(w.ACT_NEW, [&doc] { doc.ACT_NEWExecute(); });
    on(w.ACT_OPEN, [&doc] { doc.ACT_OPENExecute(); });
    on(w.ACT_SAVE, [&doc] { doc.ACT_SAVEExecute(); });
    on(w.MN_FOL_OPEN, [&doc] { doc.MN_FOL_OPENClick(); });
    on(w.MN_SAVEAS, [&doc] { doc.MN_SAVEASClick(); });
    connect(w.MN_File, &QMenu::aboutToShow, this, [&doc] { doc.MN_FileClick(); });
    on(w.MN_FILE_CLR, [&doc] { doc.MN_FILE_CLRClick(); });

    // Files dropped anywhere on the window, the editing area included.
    auto* drop = new FileDrop([&doc](const QStringList& paths) { doc.openDroppedFiles(paths); }, this);
    drop->watch(this);
    drop->watch(w.RichEdit1->viewport());
}

} // namespace yb
