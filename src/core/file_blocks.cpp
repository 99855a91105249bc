#include "core/file_blocks.h"

#include "core/line_ends.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace yb {

namespace {

// The table of blocks starts on a large-page boundary (see allocateBlocks).
constexpr size_t kBlocksAlignment = size_t(2) << 20;
// The background count reads this much at a time.
constexpr size_t kCountChunk = size_t(4) << 20;
// Bytes of at least this many blocks stay held however small the budget, so
// that whoever looks at two blocks side by side never loses the first.
constexpr size_t kMinHeldBlocks = 4;

int32_t countState(const char* data, uint32_t size, char next)
{
    const int64_t ends = lineends::count(data, size, next);
    const bool splitCr = size > 0 && data[size - 1] == '\r' && next == '\n';
    return static_cast<int32_t>((ends << 1) | (splitCr ? 1 : 0));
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
                                             size_t cacheBytes)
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
                                                      std::clamp<uint32_t>(blockBytes, 1, 65535), cacheBytes));
    blocks->opened_ = *blocks->file_.identity();
    blocks->privateCopy_ = copy;
    return blocks;
}

FileBlocks::FileBlocks(std::filesystem::path path, os::File file, int64_t size, uint32_t blockBytes, size_t cacheBytes)
    : path_(std::move(path))
    , file_(std::move(file))
    , size_(size)
    , blockBytes_(blockBytes)
    , count_(static_cast<size_t>((size + blockBytes - 1) / blockBytes))
    , blocks_(allocateBlocks(count_))
    , cacheBytes_(cacheBytes)
{
    // One pass over the blocks (a 10 GB file has some 175,000): opening
    // costs what writing them once costs.
    int64_t origin = 0;
    for (size_t i = 0; i < count_; ++i, origin += blockBytes) {
        TextBlock* b = new (blocks_ + i) TextBlock();
        b->file = this;
        b->origin = origin;
        b->size = static_cast<uint32_t>(std::min<int64_t>(blockBytes, size - origin));
    }
}

FileBlocks::~FileBlocks()
{
    stopCounting();
    for (size_t i = 0; i < count_; ++i)
        blocks_[i].~TextBlock();
    ::operator delete(blocks_, std::align_val_t(kBlocksAlignment));
}

TextBlock* FileBlocks::allocateBlocks(size_t count)
{
    const size_t bytes = std::max<size_t>(count, 1) * sizeof(TextBlock);
    void* p = ::operator new(bytes, std::align_val_t(kBlocksAlignment));
#if defined(MADV_HUGEPAGE)
    // Large pages where the system has them to give: a table of megabytes
    // is then filled in a few page faults rather than thousands.
    if (bytes >= kBlocksAlignment)
        (void)::madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<TextBlock*>(p);
}

std::shared_ptr<const TextBlock> FileBlocks::share(size_t i)
{
    return std::shared_ptr<const TextBlock>(shared_from_this(), &blocks_[i]);
}

void FileBlocks::shareAll(std::vector<std::shared_ptr<const TextBlock>>& out, size_t from, size_t to)
{
    const std::shared_ptr<FileBlocks> self = shared_from_this();
    for (size_t i = from; i < to; ++i)
        out.emplace_back(self, &blocks_[i]);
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
    const auto state = static_cast<int32_t>((static_cast<int64_t>(ends.size()) << 1) | (splitCr ? 1 : 0));
    while (oldest_ && loadedBlocks_ >= kMinHeldBlocks && loadedBytes_ + b.size > cacheBytes_)
        drop(*oldest_);
    b.data = bytes;
    b.capacity = b.size + 1;
    b.ends = std::move(ends);
    b.counted.store(state, std::memory_order_release);
    loadedBytes_ += b.size;
    ++loadedBlocks_;
    touch(b);
}

void FileBlocks::countNow(const TextBlock& cb)
{
    auto& b = const_cast<TextBlock&>(cb); // only its atomic count is written
    if (b.counted.load(std::memory_order_acquire) >= 0)
        return; // held blocks were counted when they were read
    std::vector<char> bytes(b.size + 1);
    const bool hasNext = b.origin + b.size < size_;
    read(b.origin, bytes.data(), b.size + (hasNext ? 1 : 0));
    b.counted.store(countState(bytes.data(), b.size, hasNext ? bytes[b.size] : '\0'), std::memory_order_release);
}

void FileBlocks::startCounting()
{
    if (running_.load(std::memory_order_acquire) || changed())
        return;
    if (counter_.joinable())
        counter_.join();
    size_t from = 0;
    while (from < count_ && blocks_[from].counted.load(std::memory_order_acquire) >= 0)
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
        buffer.resize(kCountChunk + 1);
        size_t i = from;
        countedBytes_.store(blocks_[i].origin, std::memory_order_release);
        while (i < count_ && !stop_.load(std::memory_order_acquire)) {
            // Whole blocks up to the chunk's size, and one byte more to tell
            // whether a CR at the end is followed by an LF.
            size_t j = i;
            size_t bytes = 0;
            do
                bytes += blocks_[j++].size;
            while (j < count_ && bytes + blocks_[j].size <= kCountChunk);
            const bool hasNext = j < count_;
            read(blocks_[i].origin, buffer.data(), bytes + (hasNext ? 1 : 0));
            size_t at = 0;
            for (size_t k = i; k < j; ++k) {
                TextBlock& b = blocks_[k];
                if (b.counted.load(std::memory_order_acquire) < 0) {
                    const char next = at + b.size < bytes || hasNext ? buffer[at + b.size] : '\0';
                    b.counted.store(countState(buffer.data() + at, b.size, next), std::memory_order_release);
                }
                at += b.size;
            }
            countedBytes_.store(j < count_ ? blocks_[j].origin : size_, std::memory_order_release);
            i = j;
        }
    } catch (...) {
        // The file changed (changed() tells) or memory ran out: what is
        // counted stays counted; the rest is counted when it is read.
    }
    running_.store(false, std::memory_order_release);
}

} // namespace yb
