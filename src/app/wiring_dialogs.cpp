// Wiring of the Settings menu's dialogs: "環境..." and "文字登録...".
#include "app/documents.h"
#include "app/main_window.h"
#include "dialogs/settings_dialogs.h"
#include "tools/palettes.h"

namespace yb {

std::unique_ptr<SettingsDialogs> TF_MAIN::makeSettingsDialogs()
{
    SettingsDialogs::Hooks hooks;
    hooks.BuildFileFilters = [this] { documents_->BuildFileFilters(); };
    hooks.stripShowsCharacterPalette = [this] { return palettes_->bar() != nullptr; };
    return std::make_unique<SettingsDialogs>(*commandUi_, paths_, settings_, *folders_, w.PageScroller1,
                                             std::move(hooks));
}

void TF_MAIN::wireDialogs()
{
    SettingsDialogs& dialogs = *dialogs_;
    connect(w.MN_KANKYO, &QAction::triggered, this, [&dialogs] { dialogs.MN_KANKYOClick(); });
    connect(w.MN_MOJITOU, &QAction::triggered, this, [&dialogs] { dialogs.MN_MOJITOUClick(); });
}

} // namespace yb
