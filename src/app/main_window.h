// TF_MAIN: the main window. It owns the widgets (MainWindowUi), the state
// every command shares, start-up and shutdown, and wires menus, tool bar and
// editor events to the subsystem classes that hold each command's behaviour.
#pragma once

#include "app/main_window_ui.h"
#include "platform/progress_scope.h"

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <stdexcept>

class QLineEdit;

namespace yb {

class UiServices;
class FileError;
class Documents;
class StatusGutter;
class KeyboardCommands;
class Navigation;
class FontCommands;

// Font sizes read from the settings file or the history keep to the range
// the font dialog and the size step offer.
inline int boundedFontSize(int points) { return std::clamp(points, UpDown::Min, UpDown::Max); }

// What the open and save dialogs remember between uses.
struct FileDialogState {
    QString fileName;
    QString initialFolder;
    int filterIndex = 0;
};

class TF_MAIN : public QMainWindow {
    Q_OBJECT
public:
    // appDir: the program's folder (every data file lives there); arguments:
    // the command line without the program name.
    TF_MAIN(UiServices& ui, const QString& appDir, const QStringList& arguments, QWidget* parent = nullptr);
    ~TF_MAIN() override;

    MainWindowUi w;        // the widgets, named as in the window's layout
    UiServices& ui;

    // ---- properties of the main window ------------------------------------
    QString AppDir;        // program folder with one trailing separator
    QString IniPath;       // AppDir + "yamabk.ini"
    bool InsertMode = true;
    bool SearchHistoryDirty = false;

    // ---- program-wide copies ----------------------------------------------
    QString AppTitle;
    int TabSel = 0;
    int TabCnt = 4;
    int WorkFolSw = 0;
    QString WorkFol;
    int ByteIns = 1;
    int FontSizeNow = 11;
    QString ChosenFolder;

    // ---- keyboard-editing state ------------------------------------------
    int64_t SelAnchor = 0;
    int64_t EnterCol = 0;
    int64_t EnterLine = 0;
    bool EscPressed = false;

    // ---- document state ---------------------------------------------------
    QFont FontDialogFont;          // the configured editor font (face, size)
    FileDialogState OpenDialog1;
    FileDialogState SaveDialog1;
    QStringList FileFilters;       // {description, pattern, ...}
    QString taskBarCaption() const { return windowIconText(); }
    void setTaskBarCaption(const QString& text) { setWindowIconText(text); }

    TUndouRichEd* editor() const { return w.RichEdit1; }
    // FontSizeNow and everything that follows it: the size step's position,
    // the gutter's font and the editor's row pitch.
    void setFontSizeNow(int points);
    Documents& documents() { return *documents_; }
    StatusGutter& statusGutter() { return *statusGutter_; }
    KeyboardCommands& keyboard() { return *keyboard_; }
    Navigation& navigation() { return *navigation_; }
    FontCommands& fonts() { return *fonts_; }

    // The session is ending or being saved (log-off, shutdown, checkpoint):
    // with mayAsk, the save question for a changed document (false when the
    // user cancels, so the log-off stops), then the settings as at closing,
    // errors reported. Without it, the settings only, silently. The window
    // stays open: the session manager decides whether the program ends.
    bool commitSession(bool mayAsk);

    // ---- commands of the window itself ------------------------------------
    void MN_EXITClick();
    void MN_POP_GUIDEClick();
    void MN_READMEClick();

    // The general error box, titled with the application title.
    void showError(const QString& text);
    void showFileError(const FileError& e);
    // Runs fn; a FileError it throws ends the command with the error box, as
    // does a value the settings or a list file cannot hold (a line break in a
    // file name, say). Returns false when it did.
    template <class Fn> bool guarded(Fn&& fn);

    // Commands whose behaviour lands with later work: named, wired, inert.
    void BTN_PRN_SETClick() {}
    void TOOL_PRTVIEWClick(int /*tag*/) {}
    void BTN_SEEK_DOWNClick() {}
    void BTN_SEEK_UPClick() {}
    void ACT_TOOL_BARExecute(int /*tag*/) {}
    void MN_TAGClick() {}
    void MN_COLOR_CLClick() {}
    void MN_IKKATSU_KEN2Click() {}
    void MN_IKKATSU_KENSAKUClick() {}
    void MN_REPClick() {}
    void MN_COMPAREClick() {}
    void MN_WWWClick() {}
    void MN_YMD_HMClick(int /*tag*/) {}
    void MN_IPPATUClick() {}
    void MN_MOJITOUClick() {}
    void MN_SEEK_CLRClick() {}
    void MN_KANKYOClick() {}
    void MN_HELPClick() {}
    void MN_ABORTClick() {}
    void MN_PRINTClick() {}
    void POP_AD_COPYClick(int /*tag*/) {}

protected:
    void closeEvent(QCloseEvent* e) override;   // FormCloseQuery
    void resizeEvent(QResizeEvent* e) override; // FormResize
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void FormCreate(const QStringList& arguments);
    bool FormCloseQuery();
    void writeSearchHistory();
    void writeShutdownSettings();
    // Both of the above, each reporting its own error; true when both wrote.
    bool writeClosingState();
    void fitOuterFrame();
    void connectCommands();
    // Cut, copy and delete while there is a selection; select all while there is text.
    void updateEditActions();
    QLineEdit* focusedLineEdit() const;

    std::unique_ptr<Documents> documents_;
    std::unique_ptr<StatusGutter> statusGutter_;
    std::unique_ptr<KeyboardCommands> keyboard_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<FontCommands> fonts_;
    // Long commands show their progress in the command-message panel.
    std::unique_ptr<ProgressScope::DisplayRegistration> progressDisplay_;
    QSize outerSizeWanted_;
    bool firstShow_ = true;
    bool frameFitted_ = false;
};

} // namespace yb

#include "core/file_io.h"

template <class Fn> bool yb::TF_MAIN::guarded(Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const FileError& e) {
        showFileError(e);
        return false;
    } catch (const std::invalid_argument&) {
        showError(QStringLiteral("改行などを含む名前や値は設定ファイルに書き込めません"));
        return false;
    }
}
