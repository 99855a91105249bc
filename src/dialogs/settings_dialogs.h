// The two settings commands of the main window: "環境..." runs the
// environment dialog and, on OK, applies and writes the five settings it
// shows and rebuilds the file filters; "文字登録..." runs the character
// registration dialog. The first empties the palette strip, the second
// closes a character palette shown there, so the palettes read the list
// files afresh afterwards. The environment dialog's help is
// a page of the manual in the viewer library; the registration dialog
// imports through the folder picker library.
#pragma once

#include <functional>

namespace yb {

class CommandUi;
class FolderChooser;
class PageScroller;
struct AppPaths;
struct Settings;

class SettingsDialogs {
public:
    struct Hooks {
        // Rebuilds the open and save dialogs' filters from the extension
        // list; throws FileError.
        std::function<void()> reloadFileFilters;
        // True when the strip shows a character palette (not a result list).
        std::function<bool()> stripShowsCharacterPalette;
    };

    SettingsDialogs(CommandUi& ui, const AppPaths& paths, Settings& settings, FolderChooser& folders,
                    PageScroller* strip, Hooks hooks);

    void showEnvironmentDialog();
    void showCharRegistrationDialog();

private:
    void writeEnvironmentSettings();

    CommandUi& ui_;
    const AppPaths& paths_;
    Settings& settings_;
    FolderChooser& folders_;
    PageScroller* strip_;
    Hooks hooks_;
};

} // namespace yb
