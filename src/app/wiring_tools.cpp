// Wiring of the insertion and text tools: date and time, one-shot
// insertion, tag colouring, string comparison, addresses and the browser.
#include "app/main_window.h"
#include "tools/text_tools.h"

namespace yb {

void TF_MAIN::wireTextTools()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    TextTools& t = *textTools_;
    // The items' tags choose the pattern and the address action.
    for (QAction* a : {w.MN_YMD_HM, w.W1, w.T1})
        on(a, [&t, a] { t.dates.MN_YMD_HMClick(a->data().toInt()); });
    on(w.MN_IPPATU, [&t] { t.dates.MN_IPPATUClick(); });
    on(w.MN_TAG, [&t] { t.tags.MN_TAGClick(); });
    on(w.MN_COLOR_CL, [&t] { t.tags.MN_COLOR_CLClick(); });
    on(w.MN_COMPARE, [&t] { t.compare.MN_COMPAREClick(); });
    for (QAction* a : {w.POP_AD_EXE, w.POP_AD_COPY})
        on(a, [&t, a] { t.addresses.POP_AD_COPYClick(a->data().toInt()); });
    on(w.MN_WWW, [&t] { t.addresses.MN_WWWClick(); });
}

} // namespace yb
