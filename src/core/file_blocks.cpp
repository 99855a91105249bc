#include "core/file_blocks.h"

#include "core/line_ends.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace yb {

namespace {

// Bytes of at least this many blocks stay held however small the budget, so
// that whoever looks at two blocks side by side never loses the first.
constexpr size_t kMinHeldBlocks = 4;

// The count state (see FileBlocks::endsOf) of a block with `ends` line ends.
int32_t stateOf(int64_t ends, bool splitCr)
{
    return static_cast<int32_t>(((ends << 1) | (splitCr ? 1 : 0)) + 1);
}

int32_t countBytes(const char* data, uint32_t size, char next)
{
    const bool splitCr = size > 0 && data[size - 1] == '\r' && next == '\n';
    return stateOf(lineends::count(data, size, next), splitCr);
}

} // namespace

SourceChangedError::SourceChangedError(std::filesystem::path path)
    : FileError(Kind::Changed, std::move(path), "changed by another program since it was opened")
{
}

std::string_view TextBlock::view() const
{
    if (file) {
        if (!data)
            file->load(*this);
        else
            file->touch(*this);
    }
    return {data, size};
}

int32_t TextBlock::countedEnds() const
{
    return FileBlocks::endsOf(file->countState(file->indexOf(*this)));
}

bool TextBlock::endsOnSplitCr() const
{
    return FileBlocks::splitCrOf(file->countState(file->indexOf(*this)));
}

bool TextBlock::hasLineEndByte() const
{
    if (!file)
        return !ends.empty();
    const int32_t c = countedEnds();
    if (c > 0 || endsOnSplitCr())
        return true;
    if (c == 0)
        return false;
    const std::string_view bytes = view();
    return bytes.find_first_of("\r\n") != std::string_view::npos;
}

std::shared_ptr<FileBlocks> FileBlocks::open(const std::filesystem::path& path, uint32_t blockBytes,
                                             size_t cacheBytes, size_t countChunkBytes)
{
    std::optional<os::File> file = os::File::openForReading(path);
    if (!file)
        throw FileError(FileError::Kind::Open, path, os::lastErrorCode(), os::lastErrorText());
    const std::optional<FileIdentity> id = file->identity();
    if (!id)
        throw FileError(FileError::Kind::Open, path, os::lastErrorCode(), os::lastErrorText());
    // A private copy, where one costs nothing, keeps the text safe from
    // whatever other programs do to the file later.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    bool copy = false;
    if (std::optional<os::File> clone = os::File::cloneInstantly(*file, folder)) {
        const std::optional<FileIdentity> cloneId = clone->identity();
        // Only a copy of what was opened will do: the original must not have
        // changed while it was cloned.
        if (cloneId && cloneId->size == id->size && file->identity() == id) {
            file = std::move(clone);
            copy = true;
        }
    }
    std::shared_ptr<FileBlocks> blocks(new FileBlocks(path, std::move(*file), id->size,
                                                      std::clamp<uint32_t>(blockBytes, 1, 65535), cacheBytes,
                                                      countChunkBytes));
    blocks->opened_ = *blocks->file_.identity();
    blocks->privateCopy_ = copy;
    return blocks;
}

FileBlocks::FileBlocks(std::filesystem::path path, os::File file, int64_t size, uint32_t blockBytes, size_t cacheBytes,
                       size_t countChunkBytes)
    : path_(std::move(path))
    , file_(std::move(file))
    , size_(size)
    , blockBytes_(blockBytes)
    , count_(static_cast<size_t>((size + blockBytes - 1) / blockBytes))
    , chunks_((count_ + kChunkBlocks - 1) / kChunkBlocks)
    , cacheBytes_(cacheBytes)
    , countChunkBytes_(std::max<size_t>(countChunkBytes, blockBytes))
{
    // Zeroed memory that nothing has written stays untouched until the
    // count reaches it: opening a file of any size writes nothing per block.
    counts_.reset(static_cast<int32_t*>(std::calloc(std::max<size_t>(count_, 1), sizeof(int32_t))));
    if (!counts_)
        throw std::bad_alloc();
}

FileBlocks::~FileBlocks()
{
    stopCounting();
}

void FileBlocks::FreeCounts::operator()(int32_t* p) const
{
    std::free(p);
}

int32_t FileBlocks::countState(size_t i) const
{
    return std::atomic_ref<int32_t>(counts_[i]).load(std::memory_order_acquire);
}

void FileBlocks::setCountState(size_t i, int32_t state)
{
    std::atomic_ref<int32_t>(counts_[i]).store(state, std::memory_order_release);
}

const TextBlock& FileBlocks::block(size_t i)
{
    std::unique_ptr<TextBlock[]>& chunk = chunks_[i / kChunkBlocks];
    if (!chunk) {
        const size_t first = i / kChunkBlocks * kChunkBlocks;
        const size_t n = std::min(kChunkBlocks, count_ - first);
        auto made = std::make_unique<TextBlock[]>(n);
        for (size_t j = 0; j < n; ++j) {
            made[j].file = this;
            made[j].origin = blockOrigin(first + j);
            made[j].size = blockSize(first + j);
        }
        chunk = std::move(made);
    }
    return chunk[i % kChunkBlocks];
}

std::shared_ptr<const TextBlock> FileBlocks::share(size_t i)
{
    return std::shared_ptr<const TextBlock>(shared_from_this(), &block(i));
}

void FileBlocks::shareAll(std::vector<std::shared_ptr<const TextBlock>>& out, size_t from, size_t to)
{
    const std::shared_ptr<FileBlocks> self = shared_from_this();
    for (size_t i = from; i < to; ++i)
        out.emplace_back(self, &block(i));
}

void FileBlocks::fail() const
{
    changed_.store(true, std::memory_order_release);
    throw SourceChangedError(path_);
}

void FileBlocks::verify() const
{
    if (changed() || file_.identity() != opened_)
        fail();
}

void FileBlocks::read(int64_t offset, char* out, size_t n) const
{
    if (changed())
        fail();
    const int64_t got = file_.readAt(offset, out, n);
    // Bytes are used only when the file was still what was opened after
    // they were read: a write in between changes its size or its time.
    if (got != static_cast<int64_t>(n) || file_.identity() != opened_)
        fail();
}

void FileBlocks::copyTo(int64_t offset, int64_t n, AtomicFileWriter& writer, AtomicFileWriter::CopyRoute route) const
{
    verify();
    const int64_t copied = writer.copyFrom(file_, offset, n, route);
    // As for reads: the bytes count only when the file was still what was
    // opened after they were copied.
    if (copied != n || file_.identity() != opened_)
        fail();
}

void FileBlocks::unlink(TextBlock& b)
{
    (b.newer ? b.newer->older : newest_) = b.older;
    (b.older ? b.older->newer : oldest_) = b.newer;
    b.newer = b.older = nullptr;
}

void FileBlocks::drop(TextBlock& b)
{
    unlink(b);
    std::free(b.data);
    b.data = nullptr;
    b.capacity = 0;
    std::vector<TextBlock::Offset>().swap(b.ends);
    loadedBytes_ -= b.size;
    --loadedBlocks_;
}

void FileBlocks::dropAll()
{
    while (oldest_)
        drop(*oldest_);
}

void FileBlocks::touch(const TextBlock& cb)
{
    auto& b = const_cast<TextBlock&>(cb); // the list is this object's, not the block's bytes
    if (newest_ == &b)
        return;
    if (b.newer) // in the list (only the newest has nothing newer)
        unlink(b);
    b.older = newest_;
    if (newest_)
        newest_->newer = &b;
    newest_ = &b;
    if (!oldest_)
        oldest_ = &b;
}

void FileBlocks::load(const TextBlock& cb)
{
    auto& b = const_cast<TextBlock&>(cb); // the bytes are a cache of the file
    if (b.data)
        return;
    const bool hasNext = b.origin + b.size < size_;
    char* bytes = static_cast<char*>(std::malloc(b.size + 1));
    if (!bytes)
        throw std::bad_alloc();
    try {
        read(b.origin, bytes, b.size + (hasNext ? 1 : 0));
    } catch (...) {
        std::free(bytes);
        throw;
    }
    const char next = hasNext ? bytes[b.size] : '\0';
    std::vector<TextBlock::Offset> ends;
    lineends::scan(bytes, b.size, 0, b.size, ends);
    // A CR split from its LF is listed with the LF, in the next block.
    const bool splitCr = b.size > 0 && bytes[b.size - 1] == '\r' && next == '\n';
    if (splitCr)
        ends.pop_back();
    const int32_t state = stateOf(static_cast<int64_t>(ends.size()), splitCr);
    while (oldest_ && loadedBlocks_ >= kMinHeldBlocks && loadedBytes_ + b.size > cacheBytes_)
        drop(*oldest_);
    b.data = bytes;
    b.capacity = b.size + 1;
    b.ends = std::move(ends);
    setCountState(indexOf(b), state);
    loadedBytes_ += b.size;
    ++loadedBlocks_;
    touch(b);
}

void FileBlocks::countNow(const TextBlock& b)
{
    const size_t i = indexOf(b);
    if (countState(i) != 0)
        return; // held blocks were counted when they were read
    std::vector<char> bytes(b.size + 1);
    const bool hasNext = b.origin + b.size < size_;
    read(b.origin, bytes.data(), b.size + (hasNext ? 1 : 0));
    setCountState(i, countBytes(bytes.data(), b.size, hasNext ? bytes[b.size] : '\0'));
}

void FileBlocks::startCounting()
{
    if (running_.load(std::memory_order_acquire) || changed())
        return;
    if (counter_.joinable())
        counter_.join();
    size_t from = 0;
    while (from < count_ && countState(from) != 0)
        ++from;
    if (from == count_) {
        countedBytes_.store(size_, std::memory_order_release);
        return;
    }
    stop_.store(false, std::memory_order_release);
    running_.store(true, std::memory_order_release);
    counter_ = std::thread([this, from] { countInBackground(from); });
}

void FileBlocks::stopCounting()
{
    stop_.store(true, std::memory_order_release);
    if (counter_.joinable())
        counter_.join();
    running_.store(false, std::memory_order_release);
}

void FileBlocks::countInBackground(size_t from)
{
    std::vector<char> buffer;
    try {
        buffer.resize(countChunkBytes_ + 1);
        size_t i = from;
        countedBytes_.store(blockOrigin(i), std::memory_order_release);
        while (i < count_ && !stop_.load(std::memory_order_acquire)) {
            // Whole blocks up to the chunk's size, and one byte more to tell
            // whether a CR at the end is followed by an LF.
            size_t j = i;
            size_t bytes = 0;
            do
                bytes += blockSize(j++);
            while (j < count_ && bytes + blockSize(j) <= countChunkBytes_);
            const bool hasNext = j < count_;
            read(blockOrigin(i), buffer.data(), bytes + (hasNext ? 1 : 0));
            size_t at = 0;
            for (size_t k = i; k < j; ++k) {
                const uint32_t size = blockSize(k);
                if (countState(k) == 0) {
                    const char next = at + size < bytes || hasNext ? buffer[at + size] : '\0';
                    setCountState(k, countBytes(buffer.data() + at, size, next));
                }
                at += size;
            }
            countedBytes_.store(blockOrigin(j), std::memory_order_release);
            i = j;
        }
    } catch (...) {
        // The file changed (changed() tells) or memory ran out: what is
        // counted stays counted; the rest is counted when it is read.
    }
    running_.store(false, std::memory_order_release);
}

} // namespace yb
