// The folder-browse dialog of the folder picker: the caller's text above a
// tree of folders, a status line that always shows the path of the selected
// folder, and OK and Cancel. The tree opens at the initial folder when it is
// given and exists (the folder is selected and brought into view); without
// one nothing is selected and the user's desktop (or home) folder is in
// view. OK takes any selected folder.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace yb::plugin {

class FolderBrowseDialog : public QDialog {
public:
    // rootFolder: the folder at the tree's root; empty for the whole file
    // system.
    FolderBrowseDialog(QWidget* owner, const QString& title, const QString& rootFolder, const QString& initial);

    // The selected folder with native separators; empty when none is.
    QString selectedFolder() const;

    QLabel* titleText = nullptr;
    QLabel* statusText = nullptr;
    QTreeView* folderTree = nullptr;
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

} // namespace yb::plugin
