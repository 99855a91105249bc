// Wiring of the window's own commands.
#include "app/main_window.h"

namespace yb {

void MainWindow::wireWindow()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    on(w.exitItem, [this] { exitProgram(); });
    on(w.popupGuideItem, [this] { showPopupGuide(); });
    on(w.readmeItem, [this] { showReadme(); });
}

} // namespace yb
