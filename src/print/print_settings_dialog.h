// PrintSettingsDialog, "印刷設定": the header items, margins and paper orientation of
// the report print. It reads section PRN_SET when it is created and writes
// all of it on every request to close ("閉じる", Enter, Esc, the close box);
// there is no cancel. A left plus right margin over 30 mm is warned about,
// the focus goes to the left margin and the dialog stays open, the values
// having been written all the same.
//
// The margin fields are spin boxes (the number edit with its up-down
// buttons in one control) that accept only whole numbers within their
// range; a value the settings file holds outside a range is shown, and
// later written, as the nearest valid one.
#pragma once

#include "print/print_settings.h"

#include <QDialog>

#include <exception>
#include <filesystem>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace yb {

class RadioGroup;
class UiServices;

class PrintSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the settings file at iniPath (FileError(Open) when it exists but
    // cannot be read). showHelp opens the dialog's manual page with the
    // dialog as owner.
    PrintSettingsDialog(std::filesystem::path iniPath, UiServices& ui, std::function<void(QWidget*)> showHelp,
               QWidget* owner);

    QCheckBox* fileNameCheck = nullptr;
    QCheckBox* fileNameOnlyCheck = nullptr;
    QCheckBox* titleCheck = nullptr;
    QLineEdit* titleEdit = nullptr;
    QCheckBox* dateCheck = nullptr;
    RadioGroup* dateSourceChoice = nullptr;
    QGroupBox* marginGroup = nullptr;
    QSpinBox* topMarginField = nullptr;
    QSpinBox* bottomMarginField = nullptr;
    QSpinBox* leftMarginField = nullptr;
    QSpinBox* rightMarginField = nullptr;
    QCheckBox* pageNumberCheck = nullptr;
    RadioGroup* pageNumberAlignChoice = nullptr;
    RadioGroup* orientationChoice = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* closeButton = nullptr;
    QLabel* marginNote = nullptr;

    // The settings as the controls show them.
    PrintSettings shown() const;

    void titleToggled();
    void dateToggled();
    void pageNumberToggled();
    void helpClicked();

    // A settings file that cannot be written ends the command: the dialog
    // closes and keeps the error for the caller to report.
    std::exception_ptr failure() const { return failure_; }

    // Every way of closing passes here.
    void done(int result) override;

private:
    void buildControls();
    void buildMarginGroup();
    void fillControls();
    bool canClose();

    std::filesystem::path iniPath_;
    UiServices& ui_;
    std::function<void(QWidget*)> showHelp_;
    std::exception_ptr failure_;
};

// editPrintSettings: runs PrintSettingsDialog modally over `owner` and releases it.
// A settings-file error (FileError, or std::invalid_argument for a title
// the file cannot hold) is thrown once the dialog has closed.
void runPrintSettingsDialog(const std::filesystem::path& iniPath, UiServices& ui,
                            const std::function<void(QWidget*)>& showHelp, QWidget* owner);

} // namespace yb
