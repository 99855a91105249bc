// The Settings menu's dialogs, "環境..." and "文字登録...", and what they
// need of the window.
#include "app/documents.h"
#include "app/main_window.h"
#include "dialogs/settings_dialogs.h"
#include "tools/palettes.h"

namespace yb {

std::unique_ptr<SettingsDialogs> MainWindow::makeSettingsDialogs()
{
    SettingsDialogs::Hooks hooks;
    hooks.reloadFileFilters = [this] { documents_->reloadFileFilters(); };
    hooks.stripShowsCharacterPalette = [this] { return palettes_->bar() != nullptr; };
    return std::make_unique<SettingsDialogs>(*commandUi_, paths_, settings_, *folders_, w.paletteStrip,
                                             std::move(hooks));
}

} // namespace yb
