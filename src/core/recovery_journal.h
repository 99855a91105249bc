// The recovery journal of one document: while the document has edits that
// are not saved, a recovery record (recovery_record.h) in the recovery
// folder holds them, appended as they happen from the document's one edit
// operation. Plain C++, no Qt.
//
// The record is made at the first edit after the document was opened, saved
// or replaced, for the base it was told of (setBase); it goes when the base
// changes (a save, another file opened), when the document gets new content
// (New, Open, closing after "No" to the save question).
// When the journal ends with the document still edited (the program ends
// without saving), the record stays, as it would after a crash.
//
// A record that cannot be written (a full disk) ends the recording of this
// document's edits until its base changes; the record keeps the edits made
// before, and onFailure hears why, once.
#pragma once

#include "core/document.h"
#include "core/recovery_record.h"
#include "core/recovery_writer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace yb {

class RecoveryJournal : public DocumentObserver {
public:
    RecoveryJournal(Document& document, std::filesystem::path folder);
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal&) = delete;
    RecoveryJournal& operator=(const RecoveryJournal&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // The document's text is now `base` (opened, saved, reloaded): the old
    // record goes, and the next edit starts one for this base.
    void setBase(RecoveryBase base);
    const RecoveryBase& base() const { return base_; }
    // Continues a claimed record whose edits the document holds now
    // (replayed while a Pause lasted). When it cannot be continued,
    // recording ends as after a failed write.
    void resume(std::unique_ptr<RecoveryRecord> record);

    // The record being written, if any.
    RecoveryWriter* writer() const { return writer_.get(); }

    // Why the record could not be written (the system's text).
    std::function<void(const std::string& reason)> onFailure;

    // Edits made while one lives are not recorded: a record being replayed.
    class Pause {
    public:
        explicit Pause(RecoveryJournal& journal) : journal_(journal) { ++journal_.paused_; }
        ~Pause() { --journal_.paused_; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        RecoveryJournal& journal_;
    };

    void documentEdited(const DocumentChange& change) override;
    void documentReset() override;

private:
    void dropRecord();

    Document& document_;
    const std::filesystem::path folder_;
    RecoveryBase base_;
    // New content that nobody described (setText of a program): the record
    // then starts from an untitled base with all of this text inserted.
    std::optional<TextSnapshot> undescribedText_;
    std::unique_ptr<RecoveryWriter> writer_;
    bool failed_ = false;
    int paused_ = 0;
};

} // namespace yb
