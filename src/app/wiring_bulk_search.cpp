// Wiring of the two bulk-search commands of the Search menu.
#include "app/main_window.h"
#include "search/bulk_search.h"

namespace yb {

void TF_MAIN::wireBulkSearch()
{
    BulkSearch& bulk = *bulkSearch_;
    connect(w.MN_IKKATSU_KEN2, &QAction::triggered, this, [&bulk] { bulk.MN_IKKATSU_KEN2Click(); });
    connect(w.MN_IKKATSU_KENSAKU, &QAction::triggered, this, [&bulk] { bulk.MN_IKKATSU_KENSAKUClick(); });
}

} // namespace yb
