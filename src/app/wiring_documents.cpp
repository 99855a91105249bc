// Wiring of the recent-file history and of files dropped on the window; the
// document commands are in the menu tables (main_menu.cpp).
#include "app/documents.h"
#include "app/file_drop.h"
#include "app/main_window.h"

namespace yb {

void MainWindow::wireDocuments()
{
    Documents& doc = *documents_;
    connect(w.fileMenu, &QMenu::aboutToShow, this, [&doc] { doc.rebuildHistoryItems(); });

    // Files dropped anywhere on the window, the editing area included.
    auto* drop = new FileDrop([&doc](const QStringList& paths) { doc.openDroppedFiles(paths); }, this);
    drop->watch(this);
    drop->watch(w.editor->viewport());
}

} // namespace yb
