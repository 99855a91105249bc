// Wiring of the pop-up menu's address items; the Insert menu's items, tag
// colouring, string comparison and the browser are in the menu tables
// (main_menu.cpp).
#include "app/main_window.h"
#include "tools/text_tools.h"

namespace yb {

void MainWindow::wireTextTools()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    TextTools& t = *textTools_;
    // The pop-up menu's address items; the main menu's items are in its
    // tables (main_menu.cpp).
    on(w.openAddressItem, [&t] { t.addresses.copyOrOpenAddress(AddressCommands::Action::Open); });
    on(w.copyAddressItem, [&t] { t.addresses.copyOrOpenAddress(AddressCommands::Action::Copy); });
}

} // namespace yb
