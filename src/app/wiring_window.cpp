// Wiring of the window's own commands.
#include "app/main_window.h"

namespace yb {

void TF_MAIN::wireWindow()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    on(w.MN_EXIT, [this] { MN_EXITClick(); });
    on(w.MN_POP_GUIDE, [this] { MN_POP_GUIDEClick(); });
    on(w.MN_README, [this] { MN_READMEClick(); });
}

} // namespace yb
