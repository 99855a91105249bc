// The document's file as other programs leave it. What the document read or
// last wrote (the file's identity: which file, its size and modification
// time) is remembered, and compared with the file on disk:
//  - Save asks before writing over a file another program changed since; its
//    default answer does not overwrite but offers Save As.
//  - When the window is activated, a change is reported once per change: an
//    unmodified document is offered a reload (the caret kept where the text
//    allows), a modified one is warned. A file deleted while open is
//    reported, and Save then writes it anew.
#pragma once

#include "app/documents.h"
#include "core/file_identity.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace yb {

class CommandUi;
class EditorView;
struct DocumentState;

class DiskWatch : public QObject {
public:
    using SaveChoice = Documents::SaveChoice;

    struct Hooks {
        // Reads the document's file again into the unmodified document;
        // false when it could not be read (the document is as it was).
        std::function<bool()> reload;
        // The file was read again; `identity` is what it was before reading.
        std::function<void(const FileIdentity& identity)> reloaded;
    };

    // Watches for the activation of `window`.
    DiskWatch(QWidget* window, EditorView* editor, CommandUi& ui, const DocumentState& document, Hooks hooks);

    // Before the document's file is read: the file as it is now.
    void fileReading(const QString& path);
    // After it was read: what it was before reading becomes what the
    // document has of it, and is returned.
    std::optional<FileIdentity> fileRead();
    // After the document was written to `path`: the file as it is now.
    std::optional<FileIdentity> fileWritten(const QString& path);
    // The document has no file (New).
    void forget();

    // Before Save writes the document's own file `path`.
    SaveChoice checkBeforeSave(const QString& path);
    // What activation runs once the window is idle: the report of a change.
    void checkDisk();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DiskState {
        bool exists = false;
        FileIdentity identity;
        bool operator==(const DiskState&) const = default;
    };
    void checkWhenIdle();
    void reload(const QString& path);

    QWidget* window_;
    EditorView* ed_;
    CommandUi& ui_;
    const DocumentState& doc_;
    Hooks hooks_;
    std::optional<FileIdentity> known_;      // what the document has of its file
    std::optional<FileIdentity> reading_;    // the file before a read under way
    std::optional<DiskState> reported_;      // the change the user was last told of
    bool checkQueued_ = false;
};

} // namespace yb
