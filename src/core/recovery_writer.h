// Writes one recovery record (see recovery_record.h). Plain C++, no Qt.
//
// Each edit is handed to the operating system at once, in one write, so a
// process that is killed loses nothing; a thread of the writer's own flushes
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
#include <filesystem>
#include <memory>
#include <mutex>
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
    // Waits for a compaction under way and for the flush of everything
    // appended (for tests and benchmarks).
    void settle();
    // The least bytes appended since the last compaction that start another.
    void setCompactionFloor(int64_t bytes);
    int compactions() const;

private:
    RecoveryWriter(std::filesystem::path file, os::File opened, int64_t size, RecoveryBase base);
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
    std::thread flusher_;
    std::thread compactor_;
};

} // namespace yb
