// Wiring of the two bulk-search commands of the Search menu.
#include "app/main_window.h"
#include "search/bulk_search.h"

namespace yb {

void MainWindow::wireBulkSearch()
{
    BulkSearch& bulk = *bulkSearch_;
    connect(w.bulkSearchIgnoringCaseItem, &QAction::triggered, this, [&bulk] { bulk.bulkSearchIgnoringCase(); });
    connect(w.bulkSearchMatchingCaseItem, &QAction::triggered, this, [&bulk] { bulk.bulkSearchMatchingCase(); });
}

} // namespace yb
