// Writes one recovery record (see recovery_record.h). Plain C++, no Qt.
//
// Each edit is handed to the operating system at once, in one write, so a
// process that is killed loses nothing. An edit that inserts a megabyte or
// more of bytes held in memory (a replace-all, a large paste) is the
// exception: its checksum and write would hold up the edit, so a thread of
// the writer's writes it a moment later, and the edits after it follow it
// there in order. A failure of such a write is thrown by the next append,
// and nothing is appended behind the failed edit. A thread of the writer's own flushes
// the file to disk a fifth of a second after the first edit it has not
// flushed, so a machine that stops loses well under a second of edits and
// the edit itself never waits for the disk. The record grows by what each
// edit inserts plus a few bytes.
//
// Once the bytes appended since the last compaction reach the record's size
// then (and at least a megabyte), another thread rewrites the record as the
// fewest edits of the base text that give the same text, copies the edits
// made meanwhile behind them, flushes the new file and puts it in the old
// one's place. A record of edits that undo each other (a replace-all and its
// undo, text typed and deleted again) shrinks to what is left.
//
// The writer holds the record's lock for as long as it lives.
#pragma once

#include "core/file_access.h"
#include "core/recovery_record.h"
#include "core/text_snapshot.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace yb {

class RecoveryWriter {
public:
    // A new record for `base` in `folder` (made, private to the user, when
    // missing). Throws FileError.
    static std::unique_ptr<RecoveryWriter> create(const std::filesystem::path& folder, const RecoveryBase& base);
    // Continues a claimed, valid record behind its last whole edit
    // (readEdits has been through it); whatever followed is cut off.
    // Throws FileError.
    static std::unique_ptr<RecoveryWriter> resume(std::unique_ptr<RecoveryRecord> record);

    // Stops the threads, flushes and closes; the file stays, as after a crash.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Records that `removed` bytes at `position` gave way to `inserted`.
    // Throws FileError; a failed append leaves the record as it was before it.
    void append(int64_t position, int64_t removed, const TextSnapshot& inserted);
    // Stops the threads and deletes the file.
    void remove();

    const std::filesystem::path& file() const { return file_; }
    const RecoveryBase& base() const { return base_; }
    // The record's size in bytes.
    int64_t size() const;
    // The bytes all appends wrote since the record began (compactions aside).
    int64_t appended() const;
    // Waits for a compaction under way, for the edits written later and for
    // the flush of everything appended (for tests and benchmarks).
    void settle();
    // The least bytes appended since the last compaction that start another.
    void setCompactionFloor(int64_t bytes);
    // The least bytes an edit inserts for the later writer to write it (tests).
    void setWriteLaterFrom(int64_t bytes);
    int compactions() const;

private:
    RecoveryWriter(std::filesystem::path file, os::File opened, int64_t size, RecoveryBase base);
    struct Edit {
        int64_t position;
        int64_t removed;
        TextSnapshot inserted;
    };
    // Writes one edit behind the record now. Throws FileError (the record as
    // it was); true when a compaction is due.
    bool write(const Edit& edit);
    void laterLoop();
    void flushLoop();
    void startCompaction();
    void compact(const os::File& source, int64_t end);
    bool writeNormalForm(const os::File& source, int64_t end, os::File& target, int64_t& written);
    void stopThreads(bool flush);

    const std::filesystem::path file_;
    const std::filesystem::path folder_;
    const RecoveryBase base_;

    mutable std::mutex mutex_; // opened_, size_, the flags below
    std::condition_variable wake_;
    os::File opened_;
    int64_t size_;
    bool dirty_ = false;       // appended since the last flush began
    bool flushing_ = false;
    bool stopping_ = false;
    bool compacting_ = false;
    std::atomic<bool> cancelCompaction_{false};
    std::atomic<bool> hurry_{false};   // the flusher skips its wait (settle, stop)
    int64_t appendedSinceCompaction_ = 0;
    int64_t appended_ = 0;
    int64_t compactionFloor_ = 1 << 20;
    int64_t compactAfter_ = 1 << 20;
    int compactions_ = 0;
    // Edits handed to the later writer, oldest first; the one it writes
    // stays at the front until written.
    std::deque<Edit> later_;
    std::string laterFailure_; // why a later write failed; nothing is appended after it
    bool compactionDue_ = false; // noted by the later writer, started by the next append
    int64_t writeLaterFrom_;
    std::thread laterWriter_;
    std::thread flusher_;
    std::thread compactor_;
};

} // namespace yb
