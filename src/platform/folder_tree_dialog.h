// The one folder tree of the program, shared by the folder chooser (Open
// from a folder, the backup folders) and the folder picker library: the
// caller's text above a tree of folders, below it the full path of the
// selected folder, then OK and Cancel. The tree opens at the initial folder
// when it is given and exists (the folder is selected and brought into
// view); without one the top of the tree is current and the user's desktop
// (or home) folder is in view. OK takes any selected folder.
//
// It is built into the folder picker library as well, which is unloaded
// after each call: its texts are made at run time, never taken from
// literals in the library's image (Qt may keep a string after the window
// that used it is gone).
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace yb {

class FolderTreeDialog : public QDialog {
public:
    // rootFolder: the folder at the tree's root; empty for the whole file
    // system (the desktop of the platform the program was made for, which
    // holds every drive).
    FolderTreeDialog(QWidget* owner, const QString& title, const QString& rootFolder, const QString& initial);

    // The selected folder with native separators; empty when none is.
    QString selectedFolder() const;

    QLabel* titleText = nullptr;
    QTreeView* folderTree = nullptr;
    QLabel* statusText = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectionMoved(const QModelIndex& current);
    void openAt(const QString& initial, bool wholeFileSystem);
    void bringIntoView(const QString& folder);

    QFileSystemModel* model_ = nullptr;
};

} // namespace yb
