// Wiring of the search box's buttons; F3, the history's clearing and the
// replace command are in the menu tables (main_menu.cpp).
#include "app/main_window.h"
#include "search/search_box.h"

namespace yb {

void MainWindow::wireSearch()
{
    auto click = [this](QAbstractButton* b, auto&& fn) { connect(b, &QAbstractButton::clicked, this, fn); };
    SearchBox& box = *searchBox_;

    click(w.searchDownButton, [&box] { box.searchDown(); });
    click(w.searchUpButton, [&box] { box.searchUp(); });
}

} // namespace yb
