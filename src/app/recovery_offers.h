// Unsaved edits offered back after a crash: at start-up, every recovery
// record that no running program holds (newest first, until one is
// restored); on opening a file, that file's record. The question names the
// file and the time of the last edit, and its default button restores.
//
// Restoring opens the original, replays the edits and leaves the document
// modified, the file on disk untouched until the user saves; the record is
// then continued by the document's journal. When the original changed since
// the record was made (or is gone), the edits are not applied to other bytes:
// the user is told, and the text the edits brought in is offered as a new
// untitled document. "No" deletes a record; "Cancel" leaves it for later.
#pragma once

#include "core/file_identity.h"

#include <QString>

#include <functional>
#include <memory>

namespace yb {

class CommandUi;
class RecoveryJournal;
class RecoveryRecord;
class EditorView;
class StatusServices;

class RecoveryOffers {
public:
    struct Hooks {
        // Opens a named file as the Open command does (after its save
        // question); false when nothing was opened.
        std::function<bool(const QString& path)> openFile;
        // An untitled, empty document in place of the one on screen.
        std::function<void()> newDocument;
    };

    RecoveryOffers(EditorView* editor, RecoveryJournal& journal, CommandUi& ui, StatusServices& status, Hooks hooks);
    ~RecoveryOffers();

    // Start-up without a file named on the command line.
    void offerAtStartup();
    // Before `path` is read into the document; false when it must not be
    // (the user kept its record for later, or took the recorded text as an
    // untitled document instead).
    bool fileOpening(const QString& path);
    // `path` was read; `identity` is what the file was before reading. True
    // when a restore took the document over (its journal continues the
    // record); false when the caller gives the journal the file as its base.
    bool fileOpened(const QString& path, const FileIdentity& identity);

private:
    enum class Choice { Yes, No, Cancel };
    Choice askRestore(const RecoveryRecord& record);
    Choice offerRecordedText(std::unique_ptr<RecoveryRecord> record);
    void restoreUntitled(std::unique_ptr<RecoveryRecord> record);
    void replayInto(RecoveryRecord& record);
    // The claimed record of `path`, asked about; Cancel when the user keeps it.
    Choice offerRecordOf(const QString& path);

    EditorView* ed_;
    RecoveryJournal& journal_;
    CommandUi& ui_;
    StatusServices& status_;
    Hooks hooks_;
    // The record the user chose to restore, while its file is being opened.
    std::unique_ptr<RecoveryRecord> pending_;
};

} // namespace yb
