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

void SettingsDialogs::MN_KANKYOClick()
{
    const auto showHelp = [this](QWidget* owner) {
        ShowManualPage(ui_, paths_, owner, QStringLiteral("yamabk_etc2.html"));
    };
    auto dialog = std::make_unique<TF_KANKYO>(ui_.services(), ui_.AppTitle, paths_, folders_, showHelp, ui_.owner());
    // A list that cannot be read is reported and the dialog does not open.
    if (!ui_.guarded([&] { dialog->FormCreate(); }))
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
    if (hooks_.BuildFileFilters)
        ui_.guarded([&] { hooks_.BuildFileFilters(); });
}

void SettingsDialogs::writeEnvironmentSettings()
{
    IniFile ini(toFsPath(paths_.IniPath));
    writeSettings(ini, settings_, {"WORK_FOL_SW", "WORK_FOL", "TAB_SEL", "TAB_CNT", "BYTEINS"});
    ini.updateFile();
}

void SettingsDialogs::MN_MOJITOUClick()
{
    // The registered-character palettes read their files afresh afterwards.
    if (hooks_.stripShowsCharacterPalette && hooks_.stripShowsCharacterPalette())
        strip_->removeStripChild();
    const auto pickImportFolder = [this](QWidget* owner, const QString& listFile) {
        return PickImportFolder(ui_, paths_, owner, listFile);
    };
    auto dialog = std::make_unique<TF_MOJIREGI>(ui_.services(), ui_.AppTitle, paths_, folders_, pickImportFolder,
                                                ui_.owner());
    if (!ui_.guarded([&] { dialog->FormCreate(); }))
        return;
    ui_.services().exec(dialog.get());
}

} // namespace yb
