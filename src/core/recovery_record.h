// A recovery record: the file in the recovery folder that keeps a document's
// edits since it was opened or last saved, so that they can be replayed
// after a crash. This header is the reading side; recovery_writer.h writes
// records and recovery_journal.h keeps one for a document. Plain C++, no Qt.
//
// A record says what its edits apply to (the base: the file's path, size,
// modification time and a hash of its first and last 64 KB, or an untitled
// empty text), then holds the edits in order, each with its own checksum.
// A record cut at any byte (a write torn by a power failure) or damaged at
// its end reads as the edits before the damage: a prefix of the edits, never
// other bytes.
//
// A running program holds a lock on each record it writes. Claiming a record
// takes that lock, so a record that a running program still writes is never
// claimed, however old it is; the lock goes with the program, whatever way
// it ends.
#pragma once

#include "core/file_access.h"
#include "core/file_identity.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class TextBuffer;

// What a record's edits apply to: the document's text as it was opened or
// last saved.
struct RecoveryBase {
    std::filesystem::path path;  // empty: an untitled document, whose base text is empty
    FileIdentity identity;       // of the file as it was opened or saved
    int64_t length = 0;          // bytes of the base text
    uint64_t edgeHash = 0;       // edgeHash() of the base text
    bool operator==(const RecoveryBase&) const = default;

    bool isUntitled() const { return path.empty(); }
    // Whether `file` as it is now still holds the base text, as far as its
    // size, its modification time and its first and last 64 KB tell (read
    // from `text`, the file's bytes as loaded). The file number is not
    // asked: a file copied back with its time holds the same text.
    bool matches(const FileIdentity& now, const TextBuffer& text) const;
};

// A hash of a text's first and last 64 KB (all of it when shorter).
inline constexpr int64_t kEdgeBytes = 64 * 1024;
uint64_t edgeHash(std::string_view head, std::string_view tail);
uint64_t edgeHash(const TextBuffer& text);

// The base of an untitled document, or of a file's text as opened or saved.
RecoveryBase untitledBase();
RecoveryBase fileBase(const std::filesystem::path& path, const FileIdentity& identity, const TextBuffer& text);

struct RecoveryEdit {
    int64_t position = 0;
    int64_t removed = 0;
    std::string inserted;
};

class RecoveryRecord {
public:
    // The files in `folder` named as records, newest first by modification
    // time. Nothing when the folder does not exist.
    static std::vector<std::filesystem::path> list(const std::filesystem::path& folder);
    // Removes the temporary files that compactions killed on the way left
    // in `folder` (none that a running compaction holds).
    static void removeLeftovers(const std::filesystem::path& folder);

    // Opens `file` and takes its lock. Nothing when a running program holds
    // it, or it is gone. A claimed file that is no readable record (cut
    // inside its header) has !isValid().
    static std::unique_ptr<RecoveryRecord> claim(const std::filesystem::path& file);
    ~RecoveryRecord(); // lets go of the file (which stays)
    RecoveryRecord(const RecoveryRecord&) = delete;
    RecoveryRecord& operator=(const RecoveryRecord&) = delete;

    bool isValid() const { return valid_; }
    const std::filesystem::path& file() const { return file_; }
    const RecoveryBase& base() const { return base_; }
    // When the record was last written (its modification time), ns since the epoch.
    int64_t lastWritten() const { return lastWritten_; }

    // Calls `edit` for each whole edit in order, checked against the text it
    // applies to (base length first): it stops at the first edit that is cut
    // off, damaged or outside that text, or when `edit` returns false.
    // Returns the number of edits read.
    int64_t readEdits(const std::function<bool(const RecoveryEdit&)>& edit);
    // Offset behind the last whole edit readEdits went through.
    int64_t validEnd() const { return validEnd_; }

    // The text the edits brought in, as it stands in the edited document: one
    // string for each stretch between bytes of the base text. Without the
    // base text this is what can be recovered; for an untitled base it is
    // the whole document.
    std::vector<std::string> recordedText();

    // Deletes the file; the record is no more use afterwards.
    void remove();

    // Hands the open, locked file over (to a writer that continues it).
    os::File releaseFile();

private:
    RecoveryRecord(std::filesystem::path file, os::File opened);

    std::filesystem::path file_;
    os::File opened_;
    bool valid_ = false;
    RecoveryBase base_;
    int64_t lastWritten_ = 0;
    int64_t validEnd_ = 0;
};

} // namespace yb
