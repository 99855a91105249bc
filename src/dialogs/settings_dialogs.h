// The two settings commands of the main window: "環境..." runs the
// environment dialog and, on OK, applies and writes the five settings it
// shows and rebuilds the file filters; "文字登録..." runs the character
// registration dialog. Both clear the palette strip first, so the palettes
// read the list files afresh afterwards.
#pragma once

#include <QString>

#include <functional>

class QWidget;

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
        std::function<void()> BuildFileFilters;
        // True when the strip shows a character palette (not a result list).
        std::function<bool()> stripShowsCharacterPalette;
        // The environment dialog's manual page, owned by `owner`.
        std::function<void(QWidget* owner)> showHelp;
        // The folder of an older installation or a backup holding
        // `listFile`, picked by the user; empty when none was picked.
        std::function<QString(QWidget* owner, const QString& listFile)> pickImportFolder;
    };

    SettingsDialogs(CommandUi& ui, const AppPaths& paths, Settings& settings, FolderChooser& folders,
                    PageScroller* strip, Hooks hooks);

    void MN_KANKYOClick();
    void MN_MOJITOUClick();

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
