// The one narrow interface through which the program meets the user in a
// modal way (message boxes, file, font and folder dialogs, its own modal
// dialogs, the desktop's open operation, the clock). The main window gets an
// implementation at construction: the real one shows real windows, tests
// pass a ScriptedUi that answers in order and records what was asked.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
class QDialog;

namespace yb {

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

    // Runs one of the program's own modal dialogs; returns QDialog's result.
    virtual int exec(QDialog* dialog) = 0;

    // Opens a file, address or mailto: target with the desktop's program.
    // Returns false and sets *error when it could not.
    virtual bool openExternally(const QString& target, QString* error) = 0;

    virtual QDateTime now() = 0;
};

} // namespace yb
