// A large file opened for reading as it is needed: the file cut into blocks
// (text_block.h) that name ranges of it, whose bytes are read when something
// needs them (painting, search, save) and dropped again when more than a set
// amount is held; and a thread that counts the line ends of every block in
// the background, in file order. Plain C++, no Qt.
//
// The file stays open from opening on, and every read goes through that
// descriptor, so renaming another file over the name (a save of ours, or of
// another program) changes nothing we read. Another program that writes
// into the file itself, truncates or extends it would, so every read checks
// the file's identity afterwards (device, file number, size and modification
// time, see file_identity.h): bytes read from a file that is no longer what
// was opened are never used. From then on every read throws
// SourceChangedError, whatever it was for; the buffer's blocks in memory and
// the bytes already read stay as they are. Where the file system can clone
// a file instantly, opening takes a private copy that nobody else can
// change, and reads go there instead.
//
// Opening costs no work per block: a block's object is made when something
// first asks for it (a few hundred at a time), and the line ends counted
// are kept in a compact table of their own, so that the count needs no
// block objects at all.
//
// Threads: the background count reads on a thread of its own and writes
// only the table of counts; everything else belongs to the thread that
// owns the document.
#pragma once

#include "core/file_access.h"
#include "core/file_io.h"
#include "core/text_block.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace yb {

// The file a document reads lazily changed since it was opened (see above).
class SourceChangedError : public FileError {
public:
    explicit SourceChangedError(std::filesystem::path path);
};

class FileBlocks : public std::enable_shared_from_this<FileBlocks> {
public:
    // Opens `path` and cuts it into blocks of blockBytes (at most 65535);
    // at most about cacheBytes of their bytes are held at once; the
    // background count reads countChunkBytes at a time (whole blocks, at
    // least one). Throws FileError(Open).
    static std::shared_ptr<FileBlocks> open(const std::filesystem::path& path, uint32_t blockBytes,
                                            size_t cacheBytes, size_t countChunkBytes);
    ~FileBlocks();
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The file's size when it was opened.
    int64_t size() const { return size_; }
    size_t blockCount() const { return count_; }
    // Block i (made when first asked for).
    const TextBlock& block(size_t i);
    // Where block i starts in the file (size() for i == blockCount()), and
    // its size: without a look at the block.
    int64_t blockOrigin(size_t i) const { return std::min<int64_t>(size_, static_cast<int64_t>(i) * blockBytes_); }
    uint32_t blockSize(size_t i) const { return static_cast<uint32_t>(blockOrigin(i + 1) - blockOrigin(i)); }
    // Line ends of block i once counted, -1 before; without a look at the
    // block. Any thread.
    int32_t countedEnds(size_t i) const { return endsOf(countState(i)); }
    // Block i, holding this object alive as long as it is held.
    std::shared_ptr<const TextBlock> share(size_t i);
    // Blocks [from, to) so, appended to `out`.
    void shareAll(std::vector<std::shared_ptr<const TextBlock>>& out, size_t from, size_t to);
    // Whether reads go to a private copy taken at opening.
    bool readsPrivateCopy() const { return privateCopy_; }

    // ---- reading -------------------------------------------------------
    // Reads the block's bytes and line ends (see TextBlock::view) and makes
    // room for them by dropping the bytes used longest ago.
    void load(const TextBlock& b);
    // Marks the block as just used, so its bytes are dropped last.
    void touch(const TextBlock& b);
    // Reads bytes [offset, offset + n) of the file as it was opened; throws
    // SourceChangedError when the file is not what was opened.
    void read(int64_t offset, char* out, size_t n) const;
    // Appends bytes [offset, offset + n) of the file as it was opened to
    // `writer`, copied by the system where it can (no trip through memory,
    // past the cache). The file is checked before and after: throws
    // SourceChangedError when it is not what was opened, FileError(Create)
    // when the writer fails; the writer then holds a mixture, so the save
    // must be given up (its destructor removes its temporary file).
    void copyTo(int64_t offset, int64_t n, AtomicFileWriter& writer,
                AtomicFileWriter::CopyRoute route = AtomicFileWriter::CopyRoute::System) const;
    // Throws SourceChangedError when the file changed since opening.
    void verify() const;
    bool changed() const { return changed_.load(std::memory_order_acquire); }
    // Bytes of blocks held in memory now.
    size_t loadedBytes() const { return loadedBytes_; }
    // Drops the bytes of every block. Whoever looks at a block's bytes
    // must not hold them across this call.
    void dropAll();

    // ---- counting ------------------------------------------------------
    // Counts the line ends of block b (one of this file's) on this thread
    // unless they are counted (reads it).
    void countNow(const TextBlock& b);
    // The background count, from the first block not counted; stopping
    // waits for the thread to end.
    void startCounting();
    void stopCounting();
    bool isCounting() const { return running_.load(std::memory_order_acquire); }
    // Bytes of the file counted from its start by the background count.
    int64_t countedBytes() const { return countedBytes_.load(std::memory_order_acquire); }

private:
    friend struct TextBlock; // for its count

    FileBlocks(std::filesystem::path path, os::File file, int64_t size, uint32_t blockBytes, size_t cacheBytes,
               size_t countChunkBytes);
    // A block's count as kept: 0 before it is counted, then 1 + (line ends
    // << 1 | whether it ends on the CR of a CR LF split with the next block).
    // Zero for "not counted" lets the table start as untouched zeroed memory.
    static int32_t endsOf(int32_t state) { return state == 0 ? -1 : (state - 1) >> 1; }
    static bool splitCrOf(int32_t state) { return state != 0 && ((state - 1) & 1); }
    int32_t countState(size_t i) const;
    void setCountState(size_t i, int32_t state);
    size_t indexOf(const TextBlock& b) const { return static_cast<size_t>(b.origin / blockBytes_); }
    void countInBackground(size_t from);
    [[noreturn]] void fail() const;
    void unlink(TextBlock& b);
    void drop(TextBlock& b);

    const std::filesystem::path path_;
    os::File file_;
    FileIdentity opened_;
    bool privateCopy_ = false;
    const int64_t size_;
    const uint32_t blockBytes_;
    const size_t count_;
    // Block i lies in chunk i / kChunkBlocks, made when one of its blocks is
    // first asked for; blocks never move, since the cache's list and
    // snapshots point at them.
    static constexpr size_t kChunkBlocks = 256;
    std::vector<std::unique_ptr<TextBlock[]>> chunks_;
    // One count state per block (see endsOf); written by the background
    // count, hence read and written atomically.
    struct FreeCounts {
        void operator()(int32_t* p) const;
    };
    std::unique_ptr<int32_t[], FreeCounts> counts_;
    mutable std::atomic<bool> changed_{false};

    // Blocks whose bytes are held, most recently used first.
    TextBlock* newest_ = nullptr;
    TextBlock* oldest_ = nullptr;
    size_t loadedBytes_ = 0;
    size_t loadedBlocks_ = 0;
    const size_t cacheBytes_;
    const size_t countChunkBytes_;

    std::thread counter_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<int64_t> countedBytes_{0};
};

} // namespace yb
