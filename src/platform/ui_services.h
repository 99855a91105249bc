// The one narrow interface through which the program meets the user in a
// modal way (message boxes, the input query, file, font, folder and print
// dialogs, its own modal dialogs, the plug-in libraries, the desktop's open
// operation, the clock), and the place where its non-modal windows are
// shown. The main window gets an implementation at construction: the real
// one shows real windows, tests pass a ScriptedUi that answers in order and
// records what was asked.
#pragma once

#include "platform/library_loader.h"
#include "platform/print_choice.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class QDialog;
class QPrinter;

namespace yb {

// The most characters the input query's field holds; a longer proposed
// value is cut there.
inline constexpr int kInputQueryMaxLength = 32767;

enum class MsgKind { Warning, Information, Confirmation };
enum class MsgButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    MsgKind kind = MsgKind::Information;
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    // The button that has the focus when the box opens (Enter answers it);
    // unset = the first button.
    std::optional<MsgAnswer> focus;
};

struct FileDialogRequest {
    QString initialFolder;   // empty = the dialog's own choice
    QString fileName;        // shown in the name field
    QStringList filters;     // "description|pattern" pairs already split: {desc, pattern, desc, pattern...}
    int filterIndex = 0;     // preselected filter (in); chosen filter (out)
    QString defaultSuffix;   // save only: appended when the name has none
};

class UiServices {
public:
    virtual ~UiServices() = default;

    virtual MsgAnswer message(QWidget* owner, const MessageRequest& req) = 0;
    // The general error box: stop icon, OK, titled with the application title.
    virtual void error(QWidget* owner, const QString& title, const QString& text) = 0;

    // Return the chosen path, or nothing when cancelled. filterIndex is updated.
    virtual std::optional<QString> openFile(QWidget* owner, FileDialogRequest& req) = 0;
    virtual std::optional<QString> saveFile(QWidget* owner, FileDialogRequest& req) = 0;
    virtual std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial, int minSize, int maxSize) = 0;
    // A modal folder tree that opens at `initial` and shows the selected path.
    virtual std::optional<QString> browseFolder(QWidget* owner, const QString& title, const QString& initial) = 0;
    // The one-line input dialog; `value` is the proposed text and, on OK,
    // the text entered. Returns whether OK was chosen.
    virtual bool inputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& value) = 0;

    // The print dialog over a printer the caller prepared (its title, its
    // output), offering pages minPage..maxPage and copies. On OK the chosen
    // printer or output file is in `printer` and the pages and copies are
    // in the choice (see print_choice.h); nothing when cancelled.
    virtual std::optional<PrintChoice> printDialog(QWidget* owner, QPrinter& printer, int minPage, int maxPage) = 0;
    // The printer setup dialog: printer, paper and orientation go into
    // `printer`. Returns whether the user confirmed.
    virtual bool printerSetup(QWidget* owner, QPrinter& printer) = 0;

    // Runs one of the program's own modal dialogs; returns QDialog's result.
    virtual int exec(QDialog* dialog) = 0;
    // Shows one of the program's non-modal windows (the print preview, the
    // replace dialog), brought to the front and activated; returns at once.
    virtual void showModeless(QWidget* window) = 0;

    // Loads a plug-in library by its full path (see library_loader.h).
    virtual LibraryLoad loadLibrary(const QString& path) = 0;

    // Opens a file, address or mailto: target with the desktop's program.
    // Returns false and sets *error when it could not.
    virtual bool openExternally(const QString& target, QString* error) = 0;

    virtual QDateTime now() = 0;
};

} // namespace yb
