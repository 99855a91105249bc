// HistoryDialog: the dialog that thins or clears the recent-file history. It
// reads the history when it is created and rewrites the settings file when a
// deletion is confirmed; Cancel, Escape and Enter close it without changes.
#pragma once

#include <QDialog>

#include <exception>
#include <filesystem>

class QListWidget;
class QPushButton;

namespace yb {

class UiServices;

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the history from the settings file at iniPath (FileError(Open)
    // when it exists but cannot be read).
    HistoryDialog(std::filesystem::path iniPath, UiServices& ui, QWidget* owner);

    QListWidget* historyList = nullptr;
    QPushButton* deleteAllButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void deleteChecked();    // "削除"
    void deleteAll();  // "全削除"

    // A settings-file error met by a button ends the command: the dialog
    // closes and keeps the error here for the caller to report.
    std::exception_ptr failure() const { return failure_; }

private:
    void fillControls();
    // Runs a button's work; a failure closes the dialog and is kept.
    template <class Fn> void guardedClick(Fn&& fn);

    std::filesystem::path iniPath_;
    UiServices& ui_;
    std::exception_ptr failure_;
};

// The menu command "ファイル履歴の削除...": with an empty history it says so;
// otherwise it runs HistoryDialog modally and releases it. Returns whether the
// history was changed. A settings-file error (FileError) is thrown to the
// caller once the dialog has closed.
bool runHistoryDeletion(const std::filesystem::path& iniPath, UiServices& ui, QWidget* owner);

} // namespace yb
