// Wiring of the document commands and the recent-file history.
#include "app/documents.h"
#include "app/file_drop.h"
#include "app/main_window.h"

namespace yb {

void MainWindow::wireDocuments()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    Documents& doc = *documents_;
    on(w.newAction, [&doc] { doc.newDocument(); });
    on(w.openAction, [&doc] { doc.openDocument(); });
    on(w.saveAction, [&doc] { doc.saveDocument(); });
    on(w.openFromFolderItem, [&doc] { doc.openFromFolder(); });
    on(w.saveAsItem, [&doc] { doc.saveDocumentAs(); });
    connect(w.fileMenu, &QMenu::aboutToShow, this, [&doc] { doc.rebuildHistoryItems(); });
    on(w.clearFileHistoryItem, [&doc] { doc.clearFileHistory(); });

    // Files dropped anywhere on the window, the editing area included.
    auto* drop = new FileDrop([&doc](const QStringList& paths) { doc.openDroppedFiles(paths); }, this);
    drop->watch(this);
    drop->watch(w.editor->viewport());
}

} // namespace yb
