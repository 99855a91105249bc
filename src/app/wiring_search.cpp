// Wiring of the search box, its buttons and F3, the history's clearing, and
// the replace command.
#include "app/main_window.h"
#include "search/replace_commands.h"
#include "search/search_box.h"

namespace yb {

void TF_MAIN::wireSearch()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    auto click = [this](QAbstractButton* b, auto&& fn) { connect(b, &QAbstractButton::clicked, this, fn); };
    SearchBox& box = *searchBox_;
    ReplaceCommands& rep = *replace_;

    click(w.BTN_SEEK_DOWN, [&box] { box.BTN_SEEK_DOWNClick(); });
    click(w.BTN_SEEK_UP, [&box] { box.BTN_SEEK_UPClick(); });
    on(w.N8, [&box] { box.BTN_SEEK_DOWNClick(); });
    on(w.MN_SEEK_CLR, [&box] { box.MN_SEEK_CLRClick(); });
    on(w.MN_REP, [&rep] { rep.MN_REPClick(); });
}

} // namespace yb
