// How a command meets the user: the modal seam, the window that owns its
// boxes and dialogs, and the general error box titled with the application
// title. Every subsystem gets this instead of the main window.
#pragma once

#include "platform/ui_services.h"

#include <QString>

#include <optional>
#include <stdexcept>

class QWidget;

namespace yb {

class FileError;

class CommandUi {
public:
    CommandUi(UiServices& services, QWidget* owner, QString appTitle)
        : appTitle(std::move(appTitle)), services_(services), owner_(owner)
    {
    }

    UiServices& services() const { return services_; }
    QWidget* owner() const { return owner_; }

    MsgAnswer message(MsgKind kind, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                      std::optional<MsgAnswer> focus = {}) const
    {
        return services_.message(owner_, {kind, text, buttons, focus});
    }
    void warn(const QString& text) const { message(MsgKind::Warning, text); }

    // The general error box.
    void showError(const QString& text) const { services_.error(owner_, appTitle, text); }
    void showFileError(const FileError& e) const;

    // Runs fn; a FileError it throws ends the command with the error box, as
    // does a value the settings or a list file cannot hold (a line break in a
    // file name, say). Returns false when it did.
    template <class Fn> bool guarded(Fn&& fn) const;

    const QString appTitle;   // the application title

private:
    UiServices& services_;
    QWidget* owner_;
};

} // namespace yb

#include "core/file_io.h"

template <class Fn> bool yb::CommandUi::guarded(Fn&& fn) const
{
    try {
        fn();
        return true;
    } catch (const FileError& e) {
        showFileError(e);
        return false;
    } catch (const std::invalid_argument&) {
        showError(QStringLiteral("改行などを含む名前や値は設定ファイルに書き込めません"));
        return false;
    }
}
