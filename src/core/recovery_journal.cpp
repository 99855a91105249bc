/*
 * Keeps one document's recovery record in step with it as an observer: replacing the text or the
 * base drops the record, and the first edit afterwards creates a writer. A file error sets
 * failed_, which stops recording until setBase, resume or a reset.
 */
#include "core/recovery_journal.h"

#include "core/file_io.h"

namespace yb {

RecoveryJournal::RecoveryJournal(Document& document, std::filesystem::path folder)
    : document_(document), folder_(std::move(folder))
{
    document_.addObserver(this);
    // Starts from an untitled base, keeping any text the document already holds.
    documentReset();
}

RecoveryJournal::~RecoveryJournal()
{
    document_.removeObserver(this);
}

void RecoveryJournal::dropRecord()
{
    if (writer_) {
        writer_->remove();
        writer_.reset();
    }
}

void RecoveryJournal::setBase(RecoveryBase base)
{
    dropRecord();
    base_ = std::move(base);
    undescribedText_.reset();
    failed_ = false;
}

void RecoveryJournal::resume(std::unique_ptr<RecoveryRecord> record)
{
    dropRecord();
    base_ = record->base();
    undescribedText_.reset();
    failed_ = false;
    try {
        writer_ = RecoveryWriter::resume(std::move(record));
    } catch (const FileError& e) {
        failed_ = true;
        if (onFailure)
            onFailure(e.reason());
    }
}

void RecoveryJournal::documentReset()
{
    dropRecord();
    failed_ = false;
    base_ = untitledBase();
    // Whoever replaced the text says what it is (setBase); until then the
    // text itself is kept (its blocks shared, no copy), so that a record
    // started meanwhile still holds all of it.
    if (document_.length() > 0)
        undescribedText_ = document_.buffer().snapshot(0, document_.length());
    else
        undescribedText_.reset();
}

void RecoveryJournal::documentEdited(const DocumentChange& change)
{
    // Edits made during a Pause (a replay) or after a failure are not recorded.
    if (paused_ > 0 || failed_)
        return;
    try {
        if (!writer_) {
            writer_ = RecoveryWriter::create(folder_, base_);
            if (undescribedText_) {
                // An insertion at 0 that removes nothing turns the empty untitled base into the
                // whole text kept since the reset.
                writer_->append(0, 0, *undescribedText_);
                undescribedText_.reset();
            }
        }
        writer_->append(change.position, change.removed, document_.buffer().snapshot(change.position, change.inserted));
    } catch (const FileError& e) {
        failed_ = true;
        if (onFailure)
            onFailure(e.reason());
    }
}

} // namespace yb
