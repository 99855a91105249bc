// Wiring of the pop-up menu's line commands and bookmarks and the enabling of
// the undo items when their menus open; the line jumps of the Search menu
// are in the menu tables (main_menu.cpp).
#include "app/main_window.h"
#include "app/navigation.h"

namespace yb {

void MainWindow::wireNavigation()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    Navigation& nav = *navigation_;

    // Undo items are enabled by the journal when their menu opens; the menu
    // item owns Ctrl+Z, so it is enabled again when the menu closes and the
    // key keeps working after later edits.
    connect(w.editMenu, &QMenu::aboutToShow, this, [&nav, this] { nav.editMenuOpening(); updateEditActions(); });
    connect(w.editMenu, &QMenu::aboutToHide, this, [this] { w.undoItem->setEnabled(true); });
    connect(w.editorPopup, &QMenu::aboutToShow, this, [&nav, this] { nav.popupOpening(); updateEditActions(); });

    on(w.selectLineItem, [&nav] { nav.selectLine(); });
    on(w.copyLineItem, [&nav] { nav.copyLine(); });
    on(w.copyAllItem, [&nav] { nav.copyAll(); });
    for (QAction* a : {w.setBookmark1Item, w.setBookmark2Item, w.setBookmark3Item, w.setBookmark4Item, w.setBookmark5Item})
        on(a, [&nav, a] { nav.setBookmark(a); });
    for (QAction* a : {w.jumpToBookmark1Item, w.jumpToBookmark2Item, w.jumpToBookmark3Item, w.jumpToBookmark4Item, w.jumpToBookmark5Item})
        on(a, [&nav, a] { nav.jumpToBookmark(a); });
}

} // namespace yb
