#include "core/recovery_writer.h"

#include "core/file_io.h"
#include "core/recovery_format.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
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
// Edits inserting this much or more are written by the later writer.
constexpr int64_t kWriteLaterFrom = 1 << 20;

// Whether another thread may read the bytes: blocks in memory are never
// changed once shared, but a block of an opened file reads its bytes
// through the file's list of held blocks, which only this thread touches.
bool readableElsewhere(const TextSnapshot& bytes)
{
    if (!bytes.isShared())
        return true;
    for (const TextSnapshot::Piece& p : bytes.pieces())
        if (p.block->isFromFile())
            return false;
    return true;
}

[[noreturn]] void fail(const std::filesystem::path& path, std::string reason)
{
    throw FileError(FileError::Kind::Create, path, std::move(reason));
}

// Copies [from, to) of one file to the end of another.
bool copyRange(const os::File& source, int64_t from, int64_t to, os::File& target, int64_t& written)
{
    std::string chunk;
    while (from < to) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(to - from, kCopyChunk));
        chunk.resize(n);
        if (!recovery::readAllAt(source, chunk.data(), n, from) || !target.writeAt(written, chunk))
            return false;
        from += static_cast<int64_t>(n);
        written += static_cast<int64_t>(n);
    }
    return true;
}

} // namespace

std::unique_ptr<RecoveryWriter> RecoveryWriter::create(const std::filesystem::path& folder, const RecoveryBase& base)
{
    // "recovery/" names the folder itself.
    const std::filesystem::path dir = folder.has_filename() ? folder : folder.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(dir.parent_path(), ec);
    // The records hold the user's text: the folder and its files are the user's alone.
    if (!os::makePrivateFolder(dir))
        fail(dir, os::lastErrorText());
    const std::string header = recovery::encodeHeader(base);
    for (int attempt = 0;; ++attempt) {
        std::string name = (dir / recovery::kRecordPattern).string();
        std::optional<os::File> file = os::File::createUnique(name, 6, 6);
        if (!file)
            fail(dir, os::lastErrorText());
        if (!file->tryLock()) {
            const int err = os::lastErrorCode();
            const std::string reason = os::lastErrorText();
            file->close();
            // A program looking for records may have claimed the empty file
            // before this lock (and will remove it): another name then.
            if (err == EWOULDBLOCK && attempt < 10)
                continue;
            // Without a lock nobody could tell this record from one a crash
            // left: no record then.
            (void)os::removeFile(name);
            fail(name, reason);
        }
        if (!file->writeAt(0, header)) {
            const std::string reason = os::lastErrorText();
            (void)os::removeFile(name);
            file->close();
            fail(name, reason);
        }
        return std::unique_ptr<RecoveryWriter>(
            new RecoveryWriter(name, std::move(*file), static_cast<int64_t>(header.size()), base));
    }
}

std::unique_ptr<RecoveryWriter> RecoveryWriter::resume(std::unique_ptr<RecoveryRecord> record)
{
    const std::filesystem::path file = record->file();
    const RecoveryBase base = record->base();
    const int64_t end = record->validEnd();
    os::File opened = record->releaseFile();
    // Whatever follows the last whole edit (a torn write) goes, so that new
    // edits follow it directly.
    if (!opened.resize(end)) {
        const std::string reason = os::lastErrorText();
        opened.close();
        fail(file, reason);
    }
    return std::unique_ptr<RecoveryWriter>(new RecoveryWriter(file, std::move(opened), end, base));
}

RecoveryWriter::RecoveryWriter(std::filesystem::path file, os::File opened, int64_t size, RecoveryBase base)
    : file_(std::move(file)), folder_(file_.parent_path()), base_(std::move(base)), opened_(std::move(opened)),
      size_(size), writeLaterFrom_(kWriteLaterFrom)
{
    compactAfter_ = std::max(compactionFloor_, size_);
    flusher_ = std::thread([this] { flushLoop(); });
}

RecoveryWriter::~RecoveryWriter()
{
    if (!opened_.isOpen())
        return;
    stopThreads(true);
    opened_.close();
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
        std::unique_lock lock(mutex_);
        if (flush)
            wake_.wait(lock, [this] { return later_.empty(); });
        else if (!later_.empty())
            later_.erase(later_.begin() + 1, later_.end()); // the front one may be being written
        stopping_ = true;
        hurry_ = true;
        if (!flush)
            dirty_ = false;
    }
    wake_.notify_all();
    if (laterWriter_.joinable())
        laterWriter_.join();
    if (flusher_.joinable())
        flusher_.join();
}

void RecoveryWriter::append(int64_t position, int64_t removed, const TextSnapshot& inserted)
{
    bool compact = false;
    {
        std::unique_lock lock(mutex_);
        if (!laterFailure_.empty())
            fail(file_, laterFailure_);
        const bool big = inserted.size() >= writeLaterFrom_;
        if ((big || !later_.empty()) && readableElsewhere(inserted)) {
            // Behind the edits still waiting, in order.
            later_.push_back({position, removed, inserted});
            if (!laterWriter_.joinable())
                laterWriter_ = std::thread([this] { laterLoop(); });
            compact = std::exchange(compactionDue_, false);
            lock.unlock();
            wake_.notify_all();
            if (compact)
                startCompaction();
            return;
        }
        // Bytes of a file are read here, after the edits before them.
        wake_.wait(lock, [this] { return later_.empty(); });
        if (!laterFailure_.empty())
            fail(file_, laterFailure_);
        compact = std::exchange(compactionDue_, false);
    }
    compact = write({position, removed, inserted}) || compact;
    if (compact)
        startCompaction();
}

bool RecoveryWriter::write(const Edit& edit)
{
    char head[recovery::kEditHeadRoom];
    const size_t headLength = recovery::encodeEditHead(head, edit.position, edit.removed, edit.inserted.size());
    uint32_t crc = recovery::crc32(0, std::string_view(head, headLength));
    std::vector<std::string_view> pieces;
    pieces.emplace_back(head, headLength);
    edit.inserted.forEachRun([&](std::string_view run) {
        crc = recovery::crc32(crc, run);
        pieces.push_back(run);
    });
    char tail[4];
    for (int i = 0; i < 4; ++i)
        tail[i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    pieces.emplace_back(tail, 4);
    const int64_t total = static_cast<int64_t>(headLength) + edit.inserted.size() + 4;

    bool wake = false, compact = false;
    {
        std::lock_guard lock(mutex_);
        if (!opened_.isOpen())
            fail(file_, os::badFileText());
        if (!opened_.writeGatheredAt(size_, pieces.data(), pieces.size())) {
            const std::string reason = os::lastErrorText();
            // A part of the edit may be in the file: it goes, so that the
            // next edit does not follow a broken one.
            (void)opened_.resize(size_);
            fail(file_, reason);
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
    return compact;
}

void RecoveryWriter::laterLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !later_.empty() || stopping_; });
        if (later_.empty())
            return;
        const Edit& edit = later_.front();
        lock.unlock();
        bool compact = false;
        std::string failure;
        try {
            compact = write(edit);
        } catch (const FileError& e) {
            failure = e.reason();
        }
        lock.lock();
        if (!failure.empty()) {
            // The edits behind a missing one would replay to other text.
            laterFailure_ = std::move(failure);
            later_.clear();
        } else {
            later_.pop_front();
        }
        compactionDue_ = compactionDue_ || compact;
        wake_.notify_all();
    }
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
        std::optional<os::File> copy = opened_.duplicate();
        lock.unlock();
        if (copy) {
            (void)copy->flushDataToDisk();
            copy->close();
        }
        lock.lock();
        flushing_ = false;
        wake_.notify_all();
    }
}

void RecoveryWriter::remove()
{
    if (!opened_.isOpen())
        return;
    stopThreads(false);
    // Removed before the lock goes, so no other program claims it between.
    (void)os::removeFile(file_);
    opened_.close();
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

void RecoveryWriter::setWriteLaterFrom(int64_t bytes)
{
    std::lock_guard lock(mutex_);
    writeLaterFrom_ = bytes;
}

void RecoveryWriter::settle()
{
    if (compactor_.joinable())
        compactor_.join();
    hurry_ = true;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return (later_.empty() && !dirty_ && !flushing_) || stopping_; });
    }
    hurry_ = false;
}

void RecoveryWriter::startCompaction()
{
    if (compactor_.joinable())
        compactor_.join(); // the last one is over (compacting_ was false)
    std::optional<os::File> source;
    int64_t end;
    {
        std::lock_guard lock(mutex_);
        source = opened_.duplicate();
        if (!source)
            return;
        compacting_ = true;
        cancelCompaction_ = false;
        appendedSinceCompaction_ = 0;
        end = size_;
    }
    compactor_ = std::thread([this, source = std::move(*source), end]() mutable {
        compact(source, end);
        source.close();
    });
}

void RecoveryWriter::compact(const os::File& source, int64_t end)
{
    std::string temp = (folder_ / recovery::kCompactionPattern).string();
    std::optional<os::File> target = os::File::createUnique(temp, 6, 4);
    if (target && !target->tryLock()) {
        // Claimed as a leftover by a program starting up: it removes it.
        target.reset();
        temp.clear();
    }
    bool ok = target.has_value();
    int64_t written = 0;
    int64_t copied = end; // the new file holds the old one's edits up to here
    ok = ok && writeNormalForm(source, end, *target, written);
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
        ok = copyRange(source, copied, now, *target, written);
        copied = now;
    }
    ok = ok && target->flushDataToDisk();
    bool replaced = false;
    {
        std::lock_guard lock(mutex_);
        if (ok && !cancelCompaction_) {
            // The last edits, and the new file in the old one's place, with
            // appends held back: an edit goes into one file or the other whole.
            if (size_ > copied)
                ok = copyRange(opened_, copied, size_, *target, written) && target->flushDataToDisk();
            if (ok && os::replaceFile(temp, file_)) {
                opened_ = std::move(*target); // closes the old file
                target.reset();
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
        os::syncFolder(folder_);
    } else if (target) {
        (void)os::removeFile(temp);
        target->close();
    }
}

bool RecoveryWriter::writeNormalForm(const os::File& source, int64_t end, os::File& target, int64_t& written)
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
    if (!target.writeAt(0, header))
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
        if (!target.writeAt(written, std::string_view(head, headLength)))
            return false;
        written += static_cast<int64_t>(headLength);
        for (const auto& p : e.inserted) {
            for (int64_t at = 0; at < p.length;) {
                const size_t n = static_cast<size_t>(std::min<int64_t>(p.length - at, kCopyChunk));
                chunk.resize(n);
                if (!recovery::readAllAt(source, chunk.data(), n, p.start + at)
                    || !target.writeAt(written, chunk))
                    return false;
                crc = recovery::crc32(crc, chunk);
                at += static_cast<int64_t>(n);
                written += static_cast<int64_t>(n);
            }
        }
        std::string tail;
        recovery::appendLittleEndian32(tail, crc);
        if (!target.writeAt(written, tail))
            return false;
        written += 4;
    }
    return true;
}

} // namespace yb
