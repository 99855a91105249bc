// The enabling of the undo and edit items when their menus open. The items
// themselves (the pop-up menu's line commands and bookmarks, the Search
// menu's line jumps) are in the menu tables (main_menu.cpp).
#include "app/main_window.h"
#include "app/navigation.h"

namespace yb {

void MainWindow::wireNavigation()
{
    Navigation& nav = *navigation_;

    // Undo items are enabled by the journal when their menu opens; the menu
    // item owns Ctrl+Z, so it is enabled again when the menu closes and the
    // key keeps working after later edits.
    connect(w.editMenu, &QMenu::aboutToShow, this, [&nav, this] { nav.editMenuOpening(); updateEditActions(); });
    connect(w.editMenu, &QMenu::aboutToHide, this, [this] { w.undoItem->setEnabled(true); });
    connect(w.editorPopup, &QMenu::aboutToShow, this, [&nav, this] { nav.popupOpening(); updateEditActions(); });
}

} // namespace yb
