// Wiring of navigation, the line commands, bookmarks and the enabling of the
// undo items when their menus open.
#include "app/main_window.h"
#include "app/navigation.h"

namespace yb {

void TF_MAIN::wireNavigation()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    Navigation& nav = *navigation_;

    // Undo items are enabled by the journal when their menu opens; the menu
    // item owns Ctrl+Z, so it is enabled again when the menu closes and the
    // key keeps working after later edits.
    connect(w.MN_EDIT, &QMenu::aboutToShow, this, [&nav, this] { nav.MN_EDITClick(); updateEditActions(); });
    connect(w.MN_EDIT, &QMenu::aboutToHide, this, [this] { w.MN_UNDO->setEnabled(true); });
    connect(w.POP_EDIT, &QMenu::aboutToShow, this, [&nav, this] { nav.POP_EDITPopup(); updateEditActions(); });

    on(w.MN_TOP, [&nav] { nav.MN_TOPClick(); });
    on(w.MN_END, [&nav] { nav.MN_ENDClick(); });
    on(w.POP_LINE_SEL, [&nav] { nav.POP_LINE_SELClick(); });
    on(w.POP_LINE_COPY, [&nav] { nav.POP_LINE_COPYClick(); });
    on(w.POP_ALL_COPY, [&nav] { nav.POP_ALL_COPYClick(); });
    for (QAction* a : {w.POP_SHIORI1_MAKE, w.POP_SHIORI2_MAKE, w.POP_SHIORI3_MAKE, w.POP_SHIORI4_MAKE, w.POP_SHIORI5_MAKE})
        on(a, [&nav, a] { nav.POP_SHIORI1_MAKEClick(a); });
    for (QAction* a : {w.POP_SHIORI1, w.POP_SHIORI2, w.POP_SHIORI3, w.POP_SHIORI4, w.POP_SHIORI5})
        on(a, [&nav, a] { nav.POP_SHIORI1Click(a); });
}

} // namespace yb
