// Wiring of the insertion and text tools: date and time, one-shot
// insertion, tag colouring, string comparison, addresses and the browser.
#include "app/main_window.h"
#include "tools/text_tools.h"

namespace yb {

void MainWindow::wireTextTools()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    TextTools& t = *textTools_;
    on(w.westernDateItem, [&t] { t.dates.insertDate(DatePattern::Western); });
    on(w.japaneseDateItem, [&t] { t.dates.insertDate(DatePattern::Era); });
    on(w.timeItem, [&t] { t.dates.insertDate(DatePattern::Time); });
    on(w.quickInsertItem, [&t] { t.dates.quickInsert(); });
    on(w.tagColourItem, [&t] { t.tags.colourTags(); });
    on(w.clearColoursItem, [&t] { t.tags.clearColours(); });
    on(w.compareItem, [&t] { t.compare.compareStrings(); });
    on(w.openAddressItem, [&t] { t.addresses.copyOrOpenAddress(AddressCommands::Action::Open); });
    on(w.copyAddressItem, [&t] { t.addresses.copyOrOpenAddress(AddressCommands::Action::Copy); });
    on(w.openInBrowserItem, [&t] { t.addresses.openInBrowser(); });
}

} // namespace yb
