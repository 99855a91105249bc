// TF_MOJIREGI ("文字登録"): the character registration dialog. It edits one
// of the two registered-character lists at a time in memory: characters are
// picked from a catalogue of Shift-JIS symbol areas or typed in, deleted and
// put in order, and written back only by "保存". It also copies both list
// files to a backup folder and imports one list file from another folder.
// CharListDirty is set while the list shown differs from its file; the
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

class TF_MOJIREGI : public QDialog {
    Q_OBJECT
public:
    // pickImportFolder: lets the user pick the folder holding the named list
    // file, with the dialog as owner; an empty result when none was picked.
    using FolderPicker = std::function<QString(QWidget* owner, const QString& listFile)>;

    TF_MOJIREGI(UiServices& services, const QString& appTitle, const AppPaths& paths, FolderChooser& folders,
                FolderPicker pickImportFolder, QWidget* owner);

    // Loads list 1. FileError when its file cannot be read.
    void FormCreate();

    QLabel* Label1 = nullptr;
    QListWidget* LST_MOJI = nullptr;
    QListWidget* LST_SENTAKU = nullptr;
    QLabel* LBL_BANME = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* SPD_FILE1 = nullptr;
    QToolButton* SPD_FILE2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BTN_DEL = nullptr;
    QToolButton* SPD_L_UP = nullptr;
    QToolButton* SPD_L_DOWN = nullptr;
    QPushButton* BTN_SAVE = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EDT_KANJI = nullptr;
    QPushButton* BTN_KANTOU = nullptr;
    QPushButton* BTN_BACKUP = nullptr;
    QPushButton* BTN_IMPORT = nullptr;
    QPushButton* BTN_CLOSE = nullptr;

    bool CharListDirty = false;

    void LST_SENTAKUClick();
    void LST_MOJIClick(QListWidgetItem* item);
    void BTN_KANTOUClick();
    void BTN_DELClick();
    void ListBox1Click();
    void SPD_L_UPClick();
    void SPD_L_DOWNClick();
    // Both list buttons: `list` is the one clicked (1 or 2).
    void SPD_FILE1Click(int list);
    void BTN_SAVEClick();
    void BTN_BACKUPClick();
    void BTN_IMPORTClick();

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
