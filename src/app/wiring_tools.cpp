// Wiring of the insertion and text tools: date and time, one-shot
// insertion, tag colouring, string comparison, addresses and the browser.
#include "app/main_window.h"
#include "tools/text_tools.h"

namespace yb {

void MainWindow::wireTextTools()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    TextTools& t = *textTools_;
    // The items' tags choose the pattern and the address action.
    for (QAction* a : {w.westernDateItem, w.japaneseDateItem, w.timeItem})
        on(a, [&t, a] { t.dates.insertDate(a->data().toInt()); });
    on(w.quickInsertItem, [&t] { t.dates.quickInsert(); });
    on(w.tagColourItem, [&t] { t.tags.colourTags(); });
    on(w.clearColoursItem, [&t] { t.tags.clearColours(); });
    on(w.compareItem, [&t] { t.compare.compareStrings(); });
    for (QAction* a : {w.openAddressItem, w.copyAddressItem})
        on(a, [&t, a] { t.addresses.copyOrOpenAddress(a->data().toInt()); });
    on(w.openInBrowserItem, [&t] { t.addresses.openInBrowser(); });
}

} // namespace yb
