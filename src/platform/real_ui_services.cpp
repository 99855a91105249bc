#include "platform/real_ui_services.h"

#include "platform/file_dialogs.h"
#include "platform/folder_tree_dialog.h"
#include "platform/input_query.h"
#include "platform/message_boxes.h"
#include "platform/print_dialogs.h"
#include "platform/shell_open.h"
#include "platform/size_limited_font_dialog.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>

#include <algorithm>

namespace yb {

namespace {

std::optional<QString> runFileDialog(QWidget* owner, FileDialogRequest& req, bool save)
{
    QFileDialog dialog(owner);
    configureFileDialog(dialog, req, save);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    req.filterIndex = chosenFilterIndex(dialog, req, req.filterIndex);
    // Qt hands back "/" everywhere; the program's paths use the platform's
    // own separator (captions, backup names, history entries).
    return QDir::toNativeSeparators(files.first());
}

} // namespace

MsgAnswer RealUiServices::message(QWidget* owner, const MessageRequest& req)
{
    return showMessage(owner, req);
}

void RealUiServices::error(QWidget* owner, const QString& title, const QString& text)
{
    showError(owner, title, text);
}

std::optional<QString> RealUiServices::openFile(QWidget* owner, FileDialogRequest& req)
{
    return runFileDialog(owner, req, false);
}

std::optional<QString> RealUiServices::saveFile(QWidget* owner, FileDialogRequest& req)
{
    return runFileDialog(owner, req, true);
}

QFont clampFontSize(QFont font, int minSize, int maxSize)
{
    const qreal size = font.pointSizeF();
    if (size > 0 && minSize <= maxSize)
        font.setPointSizeF(std::clamp<qreal>(size, minSize, maxSize));
    return font;
}

std::optional<QFont> RealUiServices::chooseFont(QWidget* owner, const QFont& initial, int minSize, int maxSize)
{
    // A face known only by a substitution name (the configured default is
    // one) is not in the dialog's list: show the face it resolves to, and
    // when that face is kept, hand back the configured name, so OK alone
    // never changes the face.
    const QString resolved = QFontInfo(initial).family();
    QFont shown = initial;
    shown.setFamily(resolved);
    SizeLimitedFontDialog dialog(shown, minSize, maxSize, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont chosen = dialog.selectedFont();
    if (chosen.family() == resolved)
        chosen.setFamily(initial.family());
    return clampFontSize(chosen, minSize, maxSize);
}

// The tree of the whole file system, the caller's title above it and the
// selected folder's path below, as the folder picker library shows it.
std::optional<QString> RealUiServices::browseFolder(QWidget* owner, const QString& title, const QString& initial)
{
    FolderTreeDialog dialog(owner, title, QString(), initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString folder = dialog.selectedFolder();
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool RealUiServices::inputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& value)
{
    return showInputQuery(owner, caption, prompt, value);
}

std::optional<PrintChoice> RealUiServices::printDialog(QWidget* owner, QPrinter& printer, int minPage, int maxPage)
{
    return showPrintDialog(owner, printer, minPage, maxPage);
}

bool RealUiServices::printerSetup(QWidget* owner, QPrinter& printer)
{
    return showPrinterSetupDialog(owner, printer);
}

int RealUiServices::exec(QDialog* dialog)
{
    return dialog->exec();
}

void RealUiServices::showModeless(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

LibraryLoad RealUiServices::loadLibrary(const QString& path)
{
    return loadSharedLibrary(path);
}

bool RealUiServices::openExternally(const QString& target, QString* error)
{
    return openWithDesktop(target, error);
}

QDateTime RealUiServices::now()
{
    return QDateTime::currentDateTime();
}

} // namespace yb
