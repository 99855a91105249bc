// MainWindow: the main window. It owns the widgets (MainWindowUi), the named
// state the commands share (the program's paths, the settings, the keyboard
// and document state), start-up and shutdown, and the subsystem classes. The
// main menu's and the pop-up menu's items run the commands their rows in
// main_menu.cpp name; the tool bar, the menus' opening and the editor's
// events are wired one function per subsystem. Each subsystem receives only the state and services it uses.
#pragma once

#include "app/documents.h"
#include "app/main_window_ui.h"
#include "common/app_paths.h"
#include "common/document_state.h"
#include "common/settings.h"
#include "core/document.h"
#include "platform/progress_scope.h"
#include "editor/keyboard_state.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;

namespace yb {

class UiServices;
class CommandUi;
class FolderChooser;
class Documents;
class StatusGutter;
class KeyboardCommands;
class Navigation;
class FontCommands;
class SearchBox;
class ReplaceCommands;
class Printing;
class Palettes;
class BulkSearch;
struct TextTools;
class SettingsDialogs;
class RecoveryJournal;
class RecoveryOffers;
class DiskWatch;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // paths: where the settings, list files, libraries and manual pages are;
    // arguments: the command line's file arguments.
    MainWindow(UiServices& ui, const AppPaths& paths, const QStringList& arguments, QWidget* parent = nullptr);
    // Everything in the one folder appDir, as in a portable copy.
    MainWindow(UiServices& ui, const QString& appDir, const QStringList& arguments, QWidget* parent = nullptr)
        : MainWindow(ui, AppPaths::in(appDir), arguments, parent)
    {
    }
    ~MainWindow() override;

    MainWindowUi w;        // the widgets, named as in the window's layout

    // ---- named state --------------------------------------------------------
    const AppPaths& paths() const { return paths_; }
    // As read at start-up; the environment dialog changes the program-wide
    // copies. The options shown by the window's widgets are collected from
    // them at closing.
    Settings& settings() { return settings_; }
    KeyboardState& keyboardState() { return keys_; }
    DocumentState& document() { return doc_; }
    FolderChooser& folders() { return *folders_; }
    CommandUi& commandUi() { return *commandUi_; }

    Document& textDocument() { return textDocument_; }
    EditorView* editor() const { return w.editor; }
    QString taskBarCaption() const { return windowIconText(); }

    // ---- subsystems ---------------------------------------------------------
    Documents& documents() { return *documents_; }
    StatusGutter& statusGutter() { return *statusGutter_; }
    KeyboardCommands& keyboard() { return *keyboard_; }
    Navigation& navigation() { return *navigation_; }
    FontCommands& fonts() { return *fonts_; }
    SearchBox& searchBox() { return *searchBox_; }
    ReplaceCommands& replace() { return *replace_; }
    Printing& printing() { return *printing_; }
    Palettes& palettes() { return *palettes_; }
    BulkSearch& bulkSearch() { return *bulkSearch_; }
    TextTools& textTools() { return *textTools_; }
    SettingsDialogs& settingsDialogs() { return *dialogs_; }
    // The document's recovery journal, the offers of records left by a
    // crash, and the watch over the document's file on disk.
    RecoveryJournal& recoveryJournal() { return *recoveryJournal_; }
    RecoveryOffers& recoveryOffers() { return *recoveryOffers_; }
    DiskWatch& diskWatch() { return *diskWatch_; }

    // The session is ending or being saved (log-off, shutdown, checkpoint):
    // with mayAsk, the save question for a changed document (false when the
    // user cancels, so the log-off stops), then the settings as at closing,
    // errors reported. Without it, the settings only, silently. The window
    // stays open: the session manager decides whether the program ends.
    bool commitSession(bool mayAsk);

    // ---- commands of the window itself --------------------------------------
    void exitProgram();
    void showPopupGuide();
    void showReadme();
    // The Help menu's commands that call the plug-in libraries: the manual
    // in the viewer library, the about-box library's version dialog.
    void showManual();
    void showAbout();
    // The standard edit commands act on the focused edit control: the search
    // box when it has the focus, the editor otherwise (wiring_editing.cpp).
    void cutSelection();
    void copySelection();
    void deleteSelection();
    void selectAllText();

protected:
    void closeEvent(QCloseEvent* e) override;   // canClose
    void resizeEvent(QResizeEvent* e) override; // windowResized
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void startUp(const QStringList& arguments);
    void readStartupSettings();
    void placeWindow();
    bool canClose();
    void writeShutdownSettings();
    // Both of the above, each reporting its own error; true when both wrote.
    bool writeClosingState();
    void fitOuterFrame();
    // The document on screen was replaced: bookmarks and the palette strip go.
    void documentReplaced();

    // The main menu's and the pop-up menu's items and the action list to the
    // commands their rows name (main_menu.cpp).
    void wireMainMenu();
    // The other wiring (buttons, menus opening, events), one function per
    // subsystem, each in its own file.
    void wireDocuments();
    void wireEditing();
    void wireNavigation();
    void wireEditorEvents();
    void wireSearch();
    void wirePrint();
    void wirePalettes();
    std::unique_ptr<SettingsDialogs> makeSettingsDialogs();
    // Recovery, the file on disk and the encoding notice (wiring_file_safety.cpp):
    // the document hooks they answer, then the objects themselves.
    void addFileSafetyHooks(Documents::Hooks& hooks);
    void makeFileSafety();
    // Cut, copy and delete while there is a selection; select all while there is text.
    void updateEditActions();
    QLineEdit* focusedLineEdit() const;

    // The open document; the editor is a view over it.
    Document textDocument_;
    AppPaths paths_;
    Settings settings_;
    KeyboardState keys_;
    DocumentState doc_;
    std::unique_ptr<CommandUi> commandUi_;
    std::unique_ptr<FolderChooser> folders_;
    std::unique_ptr<StatusGutter> statusGutter_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<FontCommands> fonts_;
    std::unique_ptr<KeyboardCommands> keyboard_;
    std::unique_ptr<Documents> documents_;
    std::unique_ptr<SearchBox> searchBox_;
    std::unique_ptr<ReplaceCommands> replace_;
    std::unique_ptr<Printing> printing_;
    std::unique_ptr<Palettes> palettes_;
    std::unique_ptr<BulkSearch> bulkSearch_;
    std::unique_ptr<TextTools> textTools_;
    // Long commands show their progress in the command-message panel.
    std::unique_ptr<ProgressScope::DisplayRegistration> progressDisplay_;
    std::unique_ptr<SettingsDialogs> dialogs_;
    std::unique_ptr<RecoveryJournal> recoveryJournal_;
    std::unique_ptr<RecoveryOffers> recoveryOffers_;
    std::unique_ptr<DiskWatch> diskWatch_;
    QSize outerSizeWanted_;
    bool firstShow_ = true;
    bool frameFitted_ = false;
};

} // namespace yb
