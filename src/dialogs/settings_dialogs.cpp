#include "dialogs/settings_dialogs.h"

#include "common/app_paths.h"
#include "common/ini_file.h"
#include "common/qt_sjis.h"
#include "common/settings.h"
#include "dialogs/char_registration_dialog.h"
#include "dialogs/environment_dialog.h"
#include "platform/command_ui.h"
#include "platform/page_scroller.h"
#include "platform/plugin_calls.h"

#include <memory>

namespace yb {

SettingsDialogs::SettingsDialogs(CommandUi& ui, const AppPaths& paths, Settings& settings, FolderChooser& folders,
                                 PageScroller* strip, Hooks hooks)
    : ui_(ui), paths_(paths), settings_(settings), folders_(folders), strip_(strip), hooks_(std::move(hooks))
{
}

void SettingsDialogs::showEnvironmentDialog()
{
    const auto showHelp = [this](QWidget* owner) {
        showManualPage(ui_, paths_, owner, QStringLiteral("yamabk_etc2.html"));
    };
    auto dialog = std::make_unique<EnvironmentDialog>(ui_.services(), ui_.appTitle, paths_, folders_, showHelp, ui_.owner());
    // A list that cannot be read is reported and the dialog does not open.
    if (!ui_.guarded([&] { dialog->fillControls(); }))
        return;
    dialog->preset(settings_);
    // The lists shown in the strip may change.
    strip_->removeStripChild();
    if (ui_.services().exec(dialog.get()) != QDialog::Accepted)
        return;
    dialog->collect(settings_);
    ui_.guarded([&] { writeEnvironmentSettings(); });
    // The extension list may have changed whether or not the settings could
    // be written.
    if (hooks_.reloadFileFilters)
        ui_.guarded([&] { hooks_.reloadFileFilters(); });
}

void SettingsDialogs::writeEnvironmentSettings()
{
    IniFile ini(toFsPath(paths_.iniPath));
    writeSettings(ini, settings_, {"WORK_FOL_SW", "WORK_FOL", "TAB_SEL", "TAB_CNT", "BYTEINS"});
    ini.updateFile();
}

void SettingsDialogs::showCharRegistrationDialog()
{
    // The registered-character palettes read their files afresh afterwards.
    if (hooks_.stripShowsCharacterPalette && hooks_.stripShowsCharacterPalette())
        strip_->removeStripChild();
    const auto pickImportFolder = [this](QWidget* owner, const QString& listFile) {
        return chooseImportFolder(ui_, paths_, owner, listFile);
    };
    auto dialog = std::make_unique<CharRegistrationDialog>(ui_.services(), ui_.appTitle, paths_, folders_, pickImportFolder,
                                                ui_.owner());
    if (!ui_.guarded([&] { dialog->fillControls(); }))
        return;
    ui_.services().exec(dialog.get());
}

} // namespace yb
