#include "core/recovery_writer.h"

#include "core/file_io.h"
#include "core/recovery_format.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace yb {

namespace {

// How long the flusher lets a burst of keys gather before it flushes, in
// steps after which it looks whether it is to hurry.
constexpr auto kFlushDelay = std::chrono::milliseconds(200);
constexpr auto kFlushStep = std::chrono::milliseconds(20);
// Edits made during a compaction are copied without the lock while they
// come in bulk; the last few bytes are copied with it.
constexpr int64_t kTailUnderLock = 64 * 1024;
constexpr size_t kCopyChunk = 1 << 20;

[[noreturn]] void fail(const std::filesystem::path& path, int err)
{
    throw FileError(FileError::Kind::Create, path, std::strerror(err));
}

// Writes the segments at `offset`, whatever the number of segments and
// however the system splits the write.
bool writeSegmentsAt(int fd, std::vector<iovec>& segments, int64_t offset)
{
    size_t first = 0;
    while (first < segments.size()) {
        const int count = static_cast<int>(std::min<size_t>(segments.size() - first, IOV_MAX));
        ssize_t n = ::pwritev(fd, segments.data() + first, count, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        offset += n;
        while (n > 0 && first < segments.size()) {
            iovec& s = segments[first];
            const auto used = static_cast<size_t>(std::min<ssize_t>(n, static_cast<ssize_t>(s.iov_len)));
            s.iov_base = static_cast<char*>(s.iov_base) + used;
            s.iov_len -= used;
            n -= static_cast<ssize_t>(used);
            if (s.iov_len == 0)
                ++first;
        }
        while (first < segments.size() && segments[first].iov_len == 0)
            ++first;
    }
    return true;
}

// Copies [from, to) of one file to the end of another.
bool copyRange(int source, int64_t from, int64_t to, int target, int64_t& written)
{
    std::string chunk;
    while (from < to) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(to - from, kCopyChunk));
        chunk.resize(n);
        if (!recovery::readAllAt(source, chunk.data(), n, from) || !recovery::writeAllAt(target, chunk.data(), n, written))
            return false;
        from += static_cast<int64_t>(n);
        written += static_cast<int64_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

} // namespace

std::unique_ptr<RecoveryWriter> RecoveryWriter::create(const std::filesystem::path& folder, const RecoveryBase& base)
{
    // "recovery/" names the folder itself.
    const std::filesystem::path dir = folder.has_filename() ? folder : folder.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir.parent_path(), ec);
    // The records hold the user's text: the folder and its files are the user's alone.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        fail(dir, errno);
    const std::string header = recovery::encodeHeader(base);
    for (int attempt = 0;; ++attempt) {
        std::string name = (dir / recovery::kRecordPattern).string();
        const int fd = ::mkostemps(name.data(), 6, O_CLOEXEC);
        if (fd < 0)
            fail(dir, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            // A program looking for records may have claimed the empty file
            // before this lock (and will remove it): another name then.
            if (err == EWOULDBLOCK && attempt < 10)
                continue;
            // Without a lock nobody could tell this record from one a crash
            // left: no record then.
            ::unlink(name.c_str());
            fail(name, err);
        }
        if (!recovery::writeAllAt(fd, header.data(), header.size(), 0)) {
            const int err = errno;
            ::unlink(name.c_str());
            ::close(fd);
            fail(name, err);
        }
        return std::unique_ptr<RecoveryWriter>(
            new RecoveryWriter(name, fd, static_cast<int64_t>(header.size()), base));
    }
}

std::unique_ptr<RecoveryWriter> RecoveryWriter::resume(std::unique_ptr<RecoveryRecord> record)
{
    const std::filesystem::path file = record->file();
    const RecoveryBase base = record->base();
    const int64_t end = record->validEnd();
    const int fd = record->releaseDescriptor();
    // Whatever follows the last whole edit (a torn write) goes, so that new
    // edits follow it directly.
    if (::ftruncate(fd, end) != 0) {
        const int err = errno;
        ::close(fd);
        fail(file, err);
    }
    return std::unique_ptr<RecoveryWriter>(new RecoveryWriter(file, fd, end, base));
}

RecoveryWriter::RecoveryWriter(std::filesystem::path file, int fd, int64_t size, RecoveryBase base)
    : file_(std::move(file)), folder_(file_.parent_path()), base_(std::move(base)), fd_(fd), size_(size)
{
    compactAfter_ = std::max(compactionFloor_, size_);
    flusher_ = std::thread([this] { flushLoop(); });
}

RecoveryWriter::~RecoveryWriter()
{
    if (fd_ < 0)
        return;
    stopThreads(true);
    ::close(fd_);
}

void RecoveryWriter::stopThreads(bool flush)
{
    {
        std::lock_guard lock(mutex_);
        cancelCompaction_ = true;
    }
    if (compactor_.joinable())
        compactor_.join();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        hurry_ = true;
        if (!flush)
            dirty_ = false;
    }
    wake_.notify_all();
    if (flusher_.joinable())
        flusher_.join();
}

void RecoveryWriter::append(int64_t position, int64_t removed, const TextSnapshot& inserted)
{
    char head[recovery::kEditHeadRoom];
    const size_t headLength = recovery::encodeEditHead(head, position, removed, inserted.size());
    uint32_t crc = recovery::crc32(0, std::string_view(head, headLength));
    std::vector<iovec> segments;
    segments.push_back({head, headLength});
    inserted.forEachRun([&](std::string_view run) {
        crc = recovery::crc32(crc, run);
        segments.push_back({const_cast<char*>(run.data()), run.size()});
    });
    char tail[4];
    for (int i = 0; i < 4; ++i)
        tail[i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    segments.push_back({tail, 4});
    const int64_t total = static_cast<int64_t>(headLength) + inserted.size() + 4;

    bool wake = false, compact = false;
    {
        std::lock_guard lock(mutex_);
        if (fd_ < 0)
            fail(file_, EBADF);
        if (!writeSegmentsAt(fd_, segments, size_)) {
            const int err = errno;
            // A part of the edit may be in the file: it goes, so that the
            // next edit does not follow a broken one.
            (void)::ftruncate(fd_, size_);
            fail(file_, err);
        }
        size_ += total;
        appended_ += total;
        appendedSinceCompaction_ += total;
        wake = !dirty_;
        dirty_ = true;
        compact = !compacting_ && appendedSinceCompaction_ >= compactAfter_;
    }
    if (wake)
        wake_.notify_all();
    if (compact)
        startCompaction();
}

void RecoveryWriter::flushLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return dirty_ || stopping_; });
        if (!dirty_)
            return;
        // A burst of keys gathers first. Short relative sleeps rather than a
        // timed wait: a timed wait takes an absolute time of a clock that a
        // changed system clock (or a faked one) may move.
        lock.unlock();
        for (std::chrono::milliseconds slept{0}; slept < kFlushDelay && !hurry_; slept += kFlushStep)
            std::this_thread::sleep_for(kFlushStep);
        lock.lock();
        dirty_ = false;
        flushing_ = true;
        // A duplicate, so that a compaction may put its file in place meanwhile.
        const int fd = ::dup(fd_);
        lock.unlock();
        if (fd >= 0) {
            (void)::fdatasync(fd);
            ::close(fd);
        }
        lock.lock();
        flushing_ = false;
        wake_.notify_all();
    }
}

void RecoveryWriter::remove()
{
    if (fd_ < 0)
        return;
    stopThreads(false);
    // Removed before the lock goes, so no other program claims it between.
    ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
}

int64_t RecoveryWriter::size() const
{
    std::lock_guard lock(mutex_);
    return size_;
}

int64_t RecoveryWriter::appended() const
{
    std::lock_guard lock(mutex_);
    return appended_;
}

int RecoveryWriter::compactions() const
{
    std::lock_guard lock(mutex_);
    return compactions_;
}

void RecoveryWriter::setCompactionFloor(int64_t bytes)
{
    std::lock_guard lock(mutex_);
    compactionFloor_ = bytes;
    compactAfter_ = std::max(compactionFloor_, size_);
}

void RecoveryWriter::settle()
{
    if (compactor_.joinable())
        compactor_.join();
    hurry_ = true;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return (!dirty_ && !flushing_) || stopping_; });
    }
    hurry_ = false;
}

void RecoveryWriter::startCompaction()
{
    if (compactor_.joinable())
        compactor_.join(); // the last one is over (compacting_ was false)
    int source;
    int64_t end;
    {
        std::lock_guard lock(mutex_);
        source = ::dup(fd_);
        if (source < 0)
            return;
        compacting_ = true;
        cancelCompaction_ = false;
        appendedSinceCompaction_ = 0;
        end = size_;
    }
    compactor_ = std::thread([this, source, end] {
        compact(source, end);
        ::close(source);
    });
}

void RecoveryWriter::compact(int source, int64_t end)
{
    std::string temp = (folder_ / recovery::kCompactionPattern).string();
    int target = ::mkostemps(temp.data(), 4, O_CLOEXEC);
    if (target >= 0 && ::flock(target, LOCK_EX | LOCK_NB) != 0) {
        // Claimed as a leftover by a program starting up: it removes it.
        ::close(target);
        target = -1;
        temp.clear();
    }
    bool ok = target >= 0;
    int64_t written = 0;
    int64_t copied = end; // the new file holds the old one's edits up to here
    ok = ok && writeNormalForm(source, end, target, written);
    // Edits made meanwhile, without the lock while they come in bulk.
    for (int round = 0; ok && round < 4; ++round) {
        int64_t now;
        {
            std::lock_guard lock(mutex_);
            now = size_;
            ok = !cancelCompaction_;
        }
        if (!ok || now - copied < kTailUnderLock)
            break;
        ok = copyRange(source, copied, now, target, written);
        copied = now;
    }
    ok = ok && ::fdatasync(target) == 0;
    bool replaced = false;
    {
        std::lock_guard lock(mutex_);
        if (ok && !cancelCompaction_) {
            // The last edits, and the new file in the old one's place, with
            // appends held back: an edit goes into one file or the other whole.
            if (size_ > copied)
                ok = copyRange(fd_, copied, size_, target, written) && ::fdatasync(target) == 0;
            if (ok && ::rename(temp.c_str(), file_.c_str()) == 0) {
                ::close(fd_);
                fd_ = target;
                size_ = written;
                compactAfter_ = std::max(compactionFloor_, written);
                ++compactions_;
                replaced = true;
            }
        }
        compacting_ = false;
    }
    wake_.notify_all();
    if (replaced) {
        syncFolder(folder_);
    } else if (target >= 0) {
        ::unlink(temp.c_str());
        ::close(target);
    }
}

bool RecoveryWriter::writeNormalForm(int source, int64_t end, int target, int64_t& written)
{
    recovery::RecordReader reader(source);
    RecoveryBase base;
    if (!reader.readHeader(base))
        return false;
    recovery::PieceList pieces(base.length);
    int64_t position = 0, removed = 0, length = 0, offset = 0;
    while (reader.offset() < end && reader.nextEdit(position, removed, length, offset, nullptr)) {
        pieces.replace(position, removed, {offset, length, true});
        if (cancelCompaction_)
            return false;
    }
    if (reader.offset() != end)
        return false;

    const std::string header = recovery::encodeHeader(base);
    if (!recovery::writeAllAt(target, header.data(), header.size(), 0))
        return false;
    written = static_cast<int64_t>(header.size());
    std::string chunk;
    for (const recovery::NormalEdit& e : recovery::normalEdits(pieces, base.length)) {
        if (cancelCompaction_)
            return false;
        int64_t inserted = 0;
        for (const auto& p : e.inserted)
            inserted += p.length;
        char head[recovery::kEditHeadRoom];
        const size_t headLength = recovery::encodeEditHead(head, e.position, e.removed, inserted);
        uint32_t crc = recovery::crc32(0, std::string_view(head, headLength));
        if (!recovery::writeAllAt(target, head, headLength, written))
            return false;
        written += static_cast<int64_t>(headLength);
        for (const auto& p : e.inserted) {
            for (int64_t at = 0; at < p.length;) {
                const size_t n = static_cast<size_t>(std::min<int64_t>(p.length - at, kCopyChunk));
                chunk.resize(n);
                if (!recovery::readAllAt(source, chunk.data(), n, p.start + at)
                    || !recovery::writeAllAt(target, chunk.data(), n, written))
                    return false;
                crc = recovery::crc32(crc, chunk);
                at += static_cast<int64_t>(n);
                written += static_cast<int64_t>(n);
            }
        }
        std::string tail;
        recovery::appendLittleEndian32(tail, crc);
        if (!recovery::writeAllAt(target, tail.data(), tail.size(), written))
            return false;
        written += 4;
    }
    return true;
}

} // namespace yb
