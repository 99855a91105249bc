// CharRegistrationDialog ("文字登録"): the character registration dialog. It edits one
// of the two registered-character lists at a time in memory: characters are
// picked from a catalogue of Shift-JIS symbol areas or typed in, deleted and
// put in order, and written back only by "保存". It also copies both list
// files to a backup folder and imports one list file from another folder.
// charListDirty is set while the list shown differs from its file; the
// dialog asks before that difference is dropped (switching lists, closing).
#pragma once

#include "common/list_file.h"
#include "platform/command_ui.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace yb {

class FolderChooser;
struct AppPaths;

class CharRegistrationDialog : public QDialog {
    Q_OBJECT
public:
    // pickImportFolder: lets the user pick the folder holding the named list
    // file, with the dialog as owner; an empty result when none was picked.
    using FolderPicker = std::function<QString(QWidget* owner, const QString& listFile)>;

    CharRegistrationDialog(UiServices& services, const QString& appTitle, const AppPaths& paths, FolderChooser& folders,
                FolderPicker pickImportFolder, QWidget* owner);

    // Loads list 1. FileError when its file cannot be read.
    void fillControls();

    QLabel* instructionsLabel = nullptr;
    QListWidget* catalogueList = nullptr;
    QListWidget* sectionList = nullptr;
    QLabel* entryNumberLabel = nullptr;
    QLabel* registeredListLabel = nullptr;
    QToolButton* list1Button = nullptr;
    QToolButton* list2Button = nullptr;
    QListWidget* entryList = nullptr;
    QPushButton* deleteButton = nullptr;
    QToolButton* moveUpButton = nullptr;
    QToolButton* moveDownButton = nullptr;
    QPushButton* saveButton = nullptr;
    QLabel* kanjiLabel = nullptr;
    QLineEdit* kanjiEdit = nullptr;
    QPushButton* registerKanjiButton = nullptr;
    QPushButton* backupButton = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* closeButton = nullptr;

    bool charListDirty = false;

    void sectionChosen();
    void addCharacter(QListWidgetItem* item);
    void registerKanji();
    void deleteEntry();
    void entryClicked();
    void moveEntryUp();
    void moveEntryDown();
    // Both list buttons: `list` is the one clicked (1 or 2).
    void switchList(int list);
    void saveShownList();
    void backupLists();
    void importList();

    // The list shown (1 or 2) and its entries as they stand on screen.
    int shownList() const { return shown_; }
    StringList entries() const;

    // "閉じる", Escape and the close box: asks first while the list has
    // unsaved changes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createCatalogue();
    void createListControls();
    void createBottomControls();
    void wireControls();

    QString listPath(int list) const;
    void fillCatalogue(const std::vector<uint16_t>& codes);
    void showEntries(const StringList& entries);
    void appendEntry(const std::string& bytes);
    void showCount();
    void pressListButton(int list);
    void moveCurrent(int step);

    CommandUi ui_;
    const AppPaths& paths_;
    FolderChooser& folders_;
    FolderPicker pickImportFolder_;
    QButtonGroup* fileButtons_ = nullptr;
    int shown_ = 1;
    bool settingRow_ = false;   // the program moves the current row, not the user
};

} // namespace yb
