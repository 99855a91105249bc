// Wiring of the Help menu's commands that call the plug-in libraries: the
// manual in the viewer library and the about-box library's version dialog.
#include "app/main_window.h"
#include "platform/plugin_calls.h"

namespace yb {

void TF_MAIN::wireHelp()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    on(w.MN_HELP, [this] { MN_HELPClick(); });
    on(w.MN_ABORT, [this] { MN_ABORTClick(); });
}

void TF_MAIN::MN_HELPClick()
{
    ShowManualPage(*commandUi_, paths_, this, QStringLiteral("yamabk_00.html"));
}

void TF_MAIN::MN_ABORTClick()
{
    ShowVersionDialog(*commandUi_, paths_, this);
}

} // namespace yb
