// The folder chooser: a modal folder tree through the UI seam, shared by the
// commands that ask for a folder. A successful choice is kept in
// chosenFolder, with exactly one trailing separator, whichever command made
// it; a cancel leaves it unchanged.
#pragma once

#include <QString>

class QWidget;

namespace yb {

class UiServices;

class FolderChooser {
public:
    FolderChooser(UiServices& ui, QWidget* owner) : ui_(ui), owner_(owner) {}

    // `owner`: the window the folder tree belongs to (a dialog that asks);
    // nullptr = the window given at construction.
    bool browseFolder(const QString& title, const QString& initial, QWidget* owner = nullptr);
    // With the title "バックアップ先のフォルダを選択して下さい。".
    bool browseBackupFolder(const QString& initial, QWidget* owner = nullptr);

    QString chosenFolder;

private:
    UiServices& ui_;
    QWidget* owner_;
};

} // namespace yb
