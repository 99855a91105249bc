// Wiring of the search box, its buttons and F3, the history's clearing, and
// the replace command.
#include "app/main_window.h"
#include "search/replace_commands.h"
#include "search/search_box.h"

namespace yb {

void MainWindow::wireSearch()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    auto click = [this](QAbstractButton* b, auto&& fn) { connect(b, &QAbstractButton::clicked, this, fn); };
    SearchBox& box = *searchBox_;
    ReplaceCommands& rep = *replace_;

    click(w.searchDownButton, [&box] { box.searchDown(); });
    click(w.searchUpButton, [&box] { box.searchUp(); });
    on(w.searchDownKey, [&box] { box.searchDown(); });
    on(w.clearSearchHistoryItem, [&box] { box.clearSearchHistory(); });
    on(w.replaceItem, [&rep] { rep.showReplaceDialog(); });
}

} // namespace yb
