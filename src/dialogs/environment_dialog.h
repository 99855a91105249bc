// EnvironmentDialog ("環境設定"): the environment dialog. It shows five settings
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

class EnvironmentDialog : public QDialog {
    Q_OBJECT
public:
    // showHelp: the dialog's manual page, with the dialog as owner.
    EnvironmentDialog(UiServices& services, const QString& appTitle, const AppPaths& paths, FolderChooser& folders,
              std::function<void(QWidget*)> showHelp, QWidget* owner);

    // Loads the preselected list (the registered words). FileError when its
    // file cannot be read.
    void fillControls();
    // The settings as the dialog opens with them.
    void preset(const Settings& s);
    // The settings as chosen; the rest of `s` is left alone.
    void collect(Settings& s) const;

    OptionGroup* tabKeyOption = nullptr;
    QSpinBox* tabWidthSpin = nullptr;          // with its edit tabWidthEdit
    QLineEdit* tabWidthEdit = nullptr;
    OptionGroup* backupOption = nullptr;
    QLineEdit* backupFolderEdit = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* documentsFolderButton = nullptr;
    QLineEdit* savedFolderEdit = nullptr;
    OptionGroup* listChoice = nullptr;
    QLabel* entryLabel = nullptr;
    QLabel* entryNumberLabel = nullptr;
    QLineEdit* entryEdit = nullptr;
    QListWidget* entryList = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* addButton = nullptr;
    QToolButton* moveUpButton = nullptr;
    QToolButton* moveDownButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* saveOrderButton = nullptr;
    QLabel* quickInsertNote = nullptr;
    QLabel* orderNote = nullptr;
    QLabel* extensionsNote = nullptr;
    QLabel* indentSpacesLabel = nullptr;
    QSpinBox* indentSpacesSpin = nullptr;        // with its edit indentSpacesEdit
    QLineEdit* indentSpacesEdit = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void tabKeyChosen();
    void backupChosen();
    void listChosen();
    void entryClicked();
    void addEntry();
    void updateEntry();
    void deleteEntries();
    void saveOrder();
    void moveEntryUp();
    void moveEntryDown();
    void chooseBackupFolder();
    void useDocumentsFolder();
    void helpClicked();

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
    void setEntryNumber(int oneBased);

    CommandUi ui_;
    const AppPaths& paths_;
    FolderChooser& folders_;
    std::function<void(QWidget*)> showHelp_;
    EnvList shown_ = EnvList::Words;
    bool settingRow_ = false;   // the program moves the current row, not the user
};

} // namespace yb
