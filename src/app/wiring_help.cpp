// Wiring of the Help menu's commands that call the plug-in libraries: the
// manual in the viewer library and the about-box library's version dialog.
#include "app/main_window.h"
#include "platform/plugin_calls.h"

namespace yb {

void MainWindow::wireHelp()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    on(w.manualItem, [this] { showManual(); });
    on(w.aboutItem, [this] { showAbout(); });
}

void MainWindow::showManual()
{
    showManualPage(*commandUi_, paths_, this, QStringLiteral("yamabk_00.html"));
}

void MainWindow::showAbout()
{
    showVersionDialog(*commandUi_, paths_, this);
}

} // namespace yb
