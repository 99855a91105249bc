// TF_KANKYO ("環境設定"): the environment dialog. It shows five settings
// (the Tab key's mode and space count, document backup on or off and its
// folder, the spaces of fixed-count auto-indent), which the caller applies
// only when the dialog closes with OK, and edits three list files beside
// the program (face marks, registered words, file extensions), each written
// at once after every add, update, delete or order save, whatever later
// closes the dialog. The list on screen always equals its file, apart from
// moves not yet saved with "順番保存".
#pragma once

#include "common/list_file.h"
#include "dialogs/environment_lists.h"
#include "platform/command_ui.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace yb {

class FolderChooser;
class OptionGroup;
struct AppPaths;
struct Settings;

class TF_KANKYO : public QDialog {
    Q_OBJECT
public:
    // showHelp: the dialog's manual page, with the dialog as owner.
    TF_KANKYO(UiServices& services, const QString& appTitle, const AppPaths& paths, FolderChooser& folders,
              std::function<void(QWidget*)> showHelp, QWidget* owner);

    // Loads the preselected list (the registered words). FileError when its
    // file cannot be read.
    void FormCreate();
    // The settings as the dialog opens with them.
    void preset(const Settings& s);
    // The settings as chosen; the rest of `s` is left alone.
    void collect(Settings& s) const;

    OptionGroup* RADIO_TAB = nullptr;
    QSpinBox* UpDown1 = nullptr;          // with its edit TXT_HANKAKU
    QLineEdit* TXT_HANKAKU = nullptr;
    OptionGroup* RADIO_BUNSYO = nullptr;
    QLineEdit* EDT_PATH = nullptr;
    QPushButton* BTN_FOL_SANSYO = nullptr;
    QPushButton* BTN_DOC = nullptr;
    QLineEdit* SV_FOLDER = nullptr;
    OptionGroup* RADIO_SYORI = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LB_BANME = nullptr;
    QLineEdit* TXT_MOJI_EDIT = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BTN_KOUSIN = nullptr;
    QPushButton* BTN_TSUIKA = nullptr;
    QToolButton* SPD_L_UP = nullptr;
    QToolButton* SPD_L_DOWN = nullptr;
    QPushButton* BTN_SAKUJYO = nullptr;
    QPushButton* BTN_JYUNBAN = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QSpinBox* UD_BYTESP = nullptr;        // with its edit EDT_BYTESP
    QLineEdit* EDT_BYTESP = nullptr;
    QPushButton* BTN_HELP = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void RADIO_TABClick();
    void RADIO_BUNSYOClick();
    void RADIO_SYORIClick();
    void ListBox1Click();
    void BTN_TSUIKAClick();
    void BTN_KOUSINClick();
    void BTN_SAKUJYOClick();
    void BTN_JYUNBANClick();
    void SPD_L_UPClick();
    void SPD_L_DOWNClick();
    void BTN_FOL_SANSYOClick();
    void BTN_DOCClick();
    void BTN_HELPClick();

    // The list now shown, and its entries as they stand on screen.
    EnvList shownList() const { return shown_; }
    StringList entries() const;

private:
    void createSettingControls();
    void createListControls();
    void createNotesAndButtons();
    void setTabOrder();
    void wireControls();

    QString listPath(EnvList list) const;
    // Writes `entries` to the shown list's file; false (error shown) when it
    // could not be written.
    bool saveShown(const StringList& entries);
    void showEntries(const StringList& entries);
    void showFolder(const QString& folder);
    // Says why an edit was refused; true when it was.
    bool refused(EnvRefusal why, const QString& text);
    void moveCurrent(int step);
    void setBanme(int oneBased);

    CommandUi ui_;
    const AppPaths& paths_;
    FolderChooser& folders_;
    std::function<void(QWidget*)> showHelp_;
    EnvList shown_ = EnvList::Words;
    bool settingRow_ = false;   // the program moves the current row, not the user
};

} // namespace yb
