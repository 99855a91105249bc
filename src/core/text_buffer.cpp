// The document held as a list of small blocks (4 KiB by default). Each block
// keeps its bytes and the offsets of its line ends. The blocks are grouped in
// pages, and Fenwick trees over the blocks of a page and over the pages turn
// positions into lines and back in logarithmic time. An edit touches one
// block (or the few it spans) and at most one page's list of blocks, so its
// cost follows the size of the edit, not of the document.
//
// A block boundary never falls between the CR and the LF of a CR LF, so every
// line end lies wholly inside one block and a block's line ends depend on its
// own bytes only.
#include "core/text_buffer.h"

#include "core/file_access.h"
#include "core/file_blocks.h"
#include "core/file_io.h"
#include "core/line_ends.h"
#include "sjis/sjis.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace yb {

namespace {

constexpr size_t kDefaultMaxBlock = 4096;

// Shorter runs are copied into a snapshot rather than shared: a deleted
// character or a short selection should not keep a whole block from being
// edited in place.
constexpr int64_t kShareFrom = 4096;

using Block = TextBlock;
using Offset = TextBlock::Offset;
// The buffer's blocks are shared with snapshots; see writable() for how one
// is changed.
using BlockPtr = std::shared_ptr<const Block>;
using Piece = TextSnapshot::Piece;

void scanLineEnds(const char* data, uint32_t size, uint32_t from, uint32_t to, std::vector<Offset>& out)
{
    lineends::scan(data, size, from, to, out);
}

void indexBlock(Block& b, std::vector<Offset>& scratch)
{
    scratch.clear();
    scanLineEnds(b.data, b.size, 0, b.size, scratch);
    b.ends.assign(scratch.begin(), scratch.end());
}

std::shared_ptr<Block> makeBlock(std::string_view bytes, uint32_t capacity = 0)
{
    auto b = std::make_shared<Block>();
    b->reserve(std::max(capacity, static_cast<uint32_t>(bytes.size())));
    std::memcpy(b->data, bytes.data(), bytes.size());
    b->size = static_cast<uint32_t>(bytes.size());
    return b;
}

// n empty blocks, their objects made one after the other before any of
// their bytes, so that they lie side by side: a walk over many blocks (a
// snapshot of a huge range, its deletion, its return) then reads memory in
// order instead of one scattered place per block.
std::vector<std::shared_ptr<Block>> newBlocks(size_t n)
{
    std::vector<std::shared_ptr<Block>> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(std::make_shared<Block>());
    return out;
}

// Bytes, line ends and blocks of one block or of a run of blocks, and how
// many of those blocks are file blocks whose line ends are not counted yet
// (they count no line ends until they are).
struct Sums {
    int64_t bytes = 0;
    int64_t lines = 0;
    int64_t blocks = 0;
    int64_t uncounted = 0;

    Sums& operator+=(const Sums& o)
    {
        bytes += o.bytes;
        lines += o.lines;
        blocks += o.blocks;
        uncounted += o.uncounted;
        return *this;
    }
    Sums& operator-=(const Sums& o)
    {
        bytes -= o.bytes;
        lines -= o.lines;
        blocks -= o.blocks;
        uncounted -= o.uncounted;
        return *this;
    }
    Sums operator-() const { return {-bytes, -lines, -blocks, -uncounted}; }
};

Sums sumsOf(const Block& b)
{
    const int64_t ends = b.lineEnds();
    return ends < 0 ? Sums{b.size, 0, 1, 1} : Sums{b.size, ends, 1, 0};
}

inline Sums operator+(Sums a, const Sums& b)
{
    return a += b;
}

// A Fenwick tree over Sums: point changes, prefix sums and searches by
// prefix, all in O(log n).
class SumTree {
public:
    void build(const std::vector<Sums>& values)
    {
        n_ = values.size();
        tree_.assign(n_ + 1, Sums{});
        for (size_t i = 1; i <= n_; ++i) {
            tree_[i] += values[i - 1];
            const size_t parent = i + (i & (~i + 1));
            if (parent <= n_)
                tree_[parent] += tree_[i];
        }
        top_ = 1;
        while (top_ * 2 <= n_)
            top_ *= 2;
    }

    void add(size_t index, const Sums& delta)
    {
        for (size_t i = index + 1; i <= n_; i += i & (~i + 1))
            tree_[i] += delta;
    }

    // The entry holding position pos and the sums before it. With atEnd, a
    // position on a boundary belongs to the entry it ends; otherwise to the
    // entry it starts (n when pos is the very end).
    size_t findPosition(int64_t pos, bool atEnd, Sums& before) const
    {
        return descend(pos, atEnd, &Sums::bytes, before);
    }

    // The entry holding line end number `end` (0-based).
    size_t findLineEnd(int64_t end, Sums& before) const { return descend(end, false, &Sums::lines, before); }

    // The entry holding block number `block` (0-based).
    size_t findBlock(int64_t block, Sums& before) const { return descend(block, false, &Sums::blocks, before); }

    // The first entry with a block not counted (n when none).
    size_t findUncounted(Sums& before) const { return descend(0, false, &Sums::uncounted, before); }

private:
    // The largest prefix whose sum of `field` stays below (strict) or at
    // `target`; its length is the index of the entry found.
    size_t descend(int64_t target, bool strict, int64_t Sums::*field, Sums& before) const
    {
        size_t idx = 0;
        before = Sums{};
        for (size_t step = top_; step; step >>= 1) {
            const size_t next = idx + step;
            if (next > n_)
                continue;
            const int64_t v = tree_[next].*field;
            if (strict ? v < target : v <= target) {
                idx = next;
                target -= v;
                before += tree_[next];
            }
        }
        return idx;
    }

    std::vector<Sums> tree_{Sums{}};
    size_t n_ = 0;
    size_t top_ = 1;
};

// The blocks in order, addressed by number. They are grouped in pages of a
// few hundred, each with its own sum tree, under a sum tree over the pages;
// so adding or removing a block costs the size of one page, not a rebuild
// over every block of the document.
//
// The pages of a file opened lazily stand for runs of its blocks, with sums
// from the blocks' sizes and the lines the count found, and are filled in
// (a pointer and the sums for each block) when something first looks
// inside: opening costs the number of pages, not of blocks.
class BlockList {
public:
    static constexpr size_t kPageBlocks = 256; // a page splits at twice this

    size_t size() const { return static_cast<size_t>(total_.blocks); }
    const Sums& total() const { return total_; }

    const BlockPtr& ptr(size_t k) const
    {
        const auto [p, l] = where(k);
        return filled(p).blocks[l];
    }
    // Block k, for a change of its bytes: a block that a snapshot also holds
    // is copied first, so the snapshot keeps what it was taken of.
    Block& writable(size_t k)
    {
        const auto [p, l] = where(k);
        BlockPtr& slot = filled(p).blocks[l];
        // File blocks are replaced, never changed (see Impl::isFixed).
        if (slot.use_count() > 1) {
            std::shared_ptr<Block> copy = makeBlock(slot->view(), slot->size + 64);
            copy->ends = slot->ends;
            slot = std::move(copy);
        }
        // Only this buffer holds it now, and it was made mutable.
        return const_cast<Block&>(*slot);
    }
    // Block k with its bytes (a file block's are read when not held).
    const Block& block(size_t k) const
    {
        const auto [p, l] = where(k);
        const Block& b = *filled(p).blocks[l];
        if (b.file)
            (void)b.view();
        return b;
    }
    // Block k as it is: a file block's bytes may not be there.
    const Block& peek(size_t k) const
    {
        const auto [p, l] = where(k);
        return *filled(p).blocks[l];
    }
    const Sums& count(size_t k) const
    {
        const auto [p, l] = where(k);
        return filled(p).values[l];
    }

    // fn(const BlockPtr&) for blocks first..last (inclusive), in order.
    template <class Fn>
    void forRange(size_t first, size_t last, Fn fn) const
    {
        auto [p, l] = where(first);
        for (size_t n = last - first + 1; n > 0; ++p, l = 0) {
            const Page& page = filled(p);
            for (; l < page.blocks.size() && n > 0; ++l, --n)
                fn(page.blocks[l]);
        }
    }

    // fn(const Block&) for every block, in order; a file block's bytes may
    // not be there.
    template <class Fn>
    void forEach(Fn fn) const
    {
        for (size_t p = 0; p < pages_.size(); ++p)
            for (const BlockPtr& b : filled(p).blocks)
                fn(*b);
    }

    // Takes in the line ends counted (by the background count or a read)
    // since the last call; true when there were any.
    bool absorbCounts()
    {
        bool any = false;
        for (size_t p = 0; p < pages_.size(); ++p) {
            Page& page = pages_[p];
            if (page.total.uncounted == 0)
                continue;
            if (page.file) {
                any = absorbCountsOfUnfilled(page) || any;
                continue;
            }
            for (size_t l = 0; l < page.blocks.size(); ++l) {
                if (!page.values[l].uncounted)
                    continue;
                const Block& b = *page.blocks[l];
                const int64_t ends = b.lineEnds();
                if (ends < 0) {
                    // Blocks lie in file order, mostly: past one the
                    // background count has not reached, the rest of the
                    // page waits for the next call.
                    if (b.file->isCounting() && b.origin >= b.file->countedBytes())
                        break;
                    continue;
                }
                const Sums delta{0, ends, 0, -1};
                page.values[l] += delta;
                page.total += delta;
                total_ += delta;
                absorbed_ += ends;
                page.stale = true;
                topStale_ = true;
                any = true;
            }
        }
        return any;
    }

    // Takes in the line ends of block k once they are counted.
    void absorbCount(size_t k)
    {
        const auto [p, l] = where(k);
        Page& page = filled(p);
        const int64_t ends = page.blocks[l]->lineEnds();
        if (!page.values[l].uncounted || ends < 0)
            return;
        const Sums delta{0, ends, 0, -1};
        page.values[l] += delta;
        page.total += delta;
        total_ += delta;
        absorbed_ += ends;
        if (!page.stale)
            page.tree.add(l, delta);
        if (!topStale_)
            top_.add(p, delta);
    }

    // Line ends taken in by counting so far.
    int64_t absorbedLines() const { return absorbed_; }

    // The first block not counted (size() when all are) and the sums of
    // the blocks before it.
    size_t findUncounted(Sums& before) const
    {
        if (total_.uncounted == 0) {
            before = total_;
            return size();
        }
        Sums outer;
        const size_t p = topSums().findUncounted(outer);
        const Page& page = pages_[p];
        Sums inner;
        size_t l;
        if (page.file) {
            // An unfilled page's counted blocks are the ones taken in, a
            // run from its start, and hold all of its lines taken in.
            l = page.absorbedBlocks;
            inner = {page.file->blockOrigin(page.fileFirst + l) - page.file->blockOrigin(page.fileFirst),
                     page.total.lines, static_cast<int64_t>(l), 0};
        } else {
            l = page.sums().findUncounted(inner);
        }
        before = outer + inner;
        return static_cast<size_t>(outer.blocks) + l;
    }

    // Block k changed its bytes and line ends by the given amounts.
    void change(size_t k, int64_t bytes, int64_t lines)
    {
        const auto [p, l] = where(k);
        Page& page = filled(p);
        const Sums delta{bytes, lines, 0, 0};
        page.values[l] += delta;
        page.total += delta;
        total_ += delta;
        if (!page.stale)
            page.tree.add(l, delta);
        if (!topStale_)
            top_.add(p, delta);
    }

    void erase(size_t first, size_t last)
    {
        while (first < last) {
            const auto [p, l] = where(first);
            if (l == 0 && eraseWholePages(p, last - first, last))
                continue;
            Page& page = filled(p);
            const size_t n = std::min(last - first, page.blocks.size() - l);
            Sums removed;
            for (size_t i = l; i < l + n; ++i)
                removed += page.values[i];
            page.blocks.erase(page.blocks.begin() + static_cast<ptrdiff_t>(l),
                              page.blocks.begin() + static_cast<ptrdiff_t>(l + n));
            page.values.erase(page.values.begin() + static_cast<ptrdiff_t>(l),
                              page.values.begin() + static_cast<ptrdiff_t>(l + n));
            page.stale = true;
            page.total -= removed;
            total_ -= removed;
            if (!topStale_)
                top_.add(p, -removed);
            memo_.valid = false;
            last -= n;
            if (page.blocks.empty()) {
                pages_.erase(pages_.begin() + static_cast<ptrdiff_t>(p));
                topStale_ = true;
            } else {
                joinSmallPage(p);
            }
        }
    }

    // Removes the pages from p on that lie wholly within the next `count`
    // blocks, all in one step (a large deletion spans many); lowers `last`
    // by the blocks removed. False when page p is not wholly within.
    bool eraseWholePages(size_t p, size_t count, size_t& last)
    {
        size_t q = p, removedBlocks = 0;
        Sums removed;
        while (q < pages_.size() && removedBlocks + pageBlocks(q) <= count) {
            removedBlocks += pageBlocks(q);
            removed += pages_[q].total;
            ++q;
        }
        if (q == p)
            return false;
        pages_.erase(pages_.begin() + static_cast<ptrdiff_t>(p), pages_.begin() + static_cast<ptrdiff_t>(q));
        total_ -= removed;
        topStale_ = true;
        memo_.valid = false;
        last -= removedBlocks;
        return true;
    }

    // Inserts fresh blocks before block `at` (at == size() appends).
    void insert(size_t at, std::vector<BlockPtr>& fresh)
    {
        if (fresh.empty())
            return;
        std::vector<Sums> values;
        values.reserve(fresh.size());
        Sums added;
        for (const BlockPtr& b : fresh) {
            values.push_back(sumsOf(*b));
            added += values.back();
        }
        const auto [p, l] = insertionPoint(at);
        Page& page = pages_[p];
        page.blocks.reserve(page.blocks.size() + fresh.size()); // allocate before changing anything
        page.values.reserve(page.values.size() + fresh.size());
        page.blocks.insert(page.blocks.begin() + static_cast<ptrdiff_t>(l), std::make_move_iterator(fresh.begin()),
                           std::make_move_iterator(fresh.end()));
        page.values.insert(page.values.begin() + static_cast<ptrdiff_t>(l), values.begin(), values.end());
        page.stale = true;
        page.total += added;
        total_ += added;
        if (!topStale_)
            top_.add(p, added);
        memo_.valid = false;
        if (page.blocks.size() > 2 * kPageBlocks)
            splitPage(p);
    }

    // The page and the place in it where blocks go in front of block `at`
    // (behind the last block for `at` past the end), that page filled;
    // makes the first page of an empty list.
    std::pair<size_t, size_t> insertionPoint(size_t at)
    {
        if (pages_.empty())
            pages_.emplace_back();
        if (at >= size())
            return {pages_.size() - 1, filled(pages_.size() - 1).blocks.size()};
        const auto [p, l] = where(at);
        filled(p);
        return {p, l};
    }

    // Inserts many blocks before block `at`, each page's worth as a page of
    // its own, so that no list of them all is ever made: produce(out,
    // sums, n) appends about n blocks to out and returns false after the
    // last; it may append their sums too (else they are taken from the
    // blocks).
    template <class Produce>
    void insertRun(size_t at, Produce produce)
    {
        const auto [p, l] = insertionPoint(at);
        // The page is cut at the insertion point; its tail follows the new pages.
        std::vector<Page> added;
        Page tail;
        Page& head = pages_[p];
        tail.blocks.assign(std::make_move_iterator(head.blocks.begin() + static_cast<ptrdiff_t>(l)),
                           std::make_move_iterator(head.blocks.end()));
        tail.values.assign(head.values.begin() + static_cast<ptrdiff_t>(l), head.values.end());
        head.blocks.resize(l);
        head.values.resize(l);
        for (const Sums& v : tail.values)
            tail.total += v;
        head.total -= tail.total;
        head.stale = true;
        for (bool more = true; more;) {
            Page page;
            more = produce(page.blocks, page.values, kPageBlocks);
            if (page.blocks.empty())
                continue;
            if (page.values.size() != page.blocks.size()) {
                page.values.clear();
                page.values.reserve(page.blocks.size());
                for (const BlockPtr& b : page.blocks)
                    page.values.push_back(sumsOf(*b));
            }
            for (const Sums& v : page.values)
                page.total += v;
            total_ += page.total;
            added.push_back(std::move(page));
        }
        if (!tail.blocks.empty())
            added.push_back(std::move(tail));
        pages_.insert(pages_.begin() + static_cast<ptrdiff_t>(p + 1), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        if (pages_[p].blocks.empty())
            pages_.erase(pages_.begin() + static_cast<ptrdiff_t>(p));
        topStale_ = true;
        memo_.valid = false;
    }

    void clear()
    {
        pages_.clear();
        total_ = Sums{};
        topStale_ = true;
        memo_.valid = false;
    }

    // Makes the list the blocks of a file opened lazily, none of them
    // counted yet, in pages filled in when first looked into (see fill).
    void assignFile(const std::shared_ptr<FileBlocks>& file)
    {
        clear();
        const size_t count = file->blockCount();
        pages_.reserve((count + kPageBlocks - 1) / kPageBlocks);
        for (size_t first = 0; first < count; first += kPageBlocks) {
            const size_t n = std::min(kPageBlocks, count - first);
            Page& page = pages_.emplace_back();
            page.file = file;
            page.fileFirst = first;
            const auto blocks = static_cast<int64_t>(n);
            page.total = {file->blockOrigin(first + n) - file->blockOrigin(first), 0, blocks, blocks};
            total_ += page.total;
        }
    }

    // See SumTree::findPosition; returns the block number.
    size_t findPosition(int64_t pos, bool atEnd, Sums& before) const
    {
        if (pages_.empty()) {
            before = Sums{};
            return 0;
        }
        Sums outer;
        const size_t p = topSums().findPosition(pos, atEnd, outer);
        if (p >= pages_.size()) {
            before = total_;
            return size();
        }
        Sums inner;
        const size_t l = filled(p).sums().findPosition(pos - outer.bytes, atEnd, inner);
        before = outer + inner;
        memo_ = {true, p, static_cast<size_t>(outer.blocks)};
        return static_cast<size_t>(outer.blocks) + l;
    }

    size_t findLineEnd(int64_t end, Sums& before) const
    {
        Sums outer;
        const size_t p = topSums().findLineEnd(end, outer);
        Sums inner;
        const size_t l = filled(p).sums().findLineEnd(end - outer.lines, inner);
        before = outer + inner;
        return static_cast<size_t>(outer.blocks) + l;
    }

private:
    struct Page {
        std::vector<BlockPtr> blocks;
        std::vector<Sums> values; // one per block
        Sums total;
        mutable SumTree tree;
        mutable bool stale = true;
        // An unfilled page: it stands for blocks [fileFirst, fileFirst +
        // total.blocks) of this file, and `blocks` and `values` are empty.
        // The line ends of its first absorbedBlocks blocks are in `total`.
        std::shared_ptr<FileBlocks> file;
        size_t fileFirst = 0;
        size_t absorbedBlocks = 0;

        const SumTree& sums() const
        {
            if (stale) {
                tree.build(values);
                stale = false;
            }
            return tree;
        }
    };

    size_t pageBlocks(size_t p) const { return static_cast<size_t>(pages_[p].total.blocks); }

    // Page p with its blocks and their sums: an unfilled page is filled in
    // first. Filling changes no sum, so const look-ups may do it.
    Page& filled(size_t p) const
    {
        Page& page = const_cast<Page&>(pages_[p]); // the list itself is never const
        if (page.file)
            fill(page);
        return page;
    }

    static void fill(Page& page)
    {
        FileBlocks& f = *page.file;
        const size_t n = static_cast<size_t>(page.total.blocks);
        std::vector<BlockPtr> blocks;
        std::vector<Sums> values;
        blocks.reserve(n);
        values.reserve(n);
        f.shareAll(blocks, page.fileFirst, page.fileFirst + n);
        // The blocks taken in keep their lines; the others are taken in later
        // (absorbCounts), even those counted meanwhile.
        for (size_t l = 0; l < n; ++l) {
            const size_t i = page.fileFirst + l;
            values.push_back(l < page.absorbedBlocks ? Sums{f.blockSize(i), f.countedEnds(i), 1, 0}
                                                     : Sums{f.blockSize(i), 0, 1, 1});
        }
        page.blocks = std::move(blocks);
        page.values = std::move(values);
        page.stale = true;
        page.file.reset();
    }

    // Takes in the counts of an unfilled page's blocks, from the first not
    // taken in; true when there were any.
    bool absorbCountsOfUnfilled(Page& page)
    {
        const FileBlocks& f = *page.file;
        const auto n = static_cast<size_t>(page.total.blocks);
        Sums delta;
        for (; page.absorbedBlocks < n; ++page.absorbedBlocks) {
            const int32_t ends = f.countedEnds(page.fileFirst + page.absorbedBlocks);
            if (ends < 0)
                break;
            delta += Sums{0, ends, 0, -1};
        }
        if (delta.uncounted == 0)
            return false;
        page.total += delta;
        total_ += delta;
        absorbed_ += delta.lines;
        topStale_ = true;
        return true;
    }

    const SumTree& topSums() const
    {
        if (topStale_) {
            std::vector<Sums> totals;
            totals.reserve(pages_.size());
            for (const Page& page : pages_)
                totals.push_back(page.total);
            top_.build(totals);
            topStale_ = false;
        }
        return top_;
    }

    // Page and index in it of block k. Walking the blocks in order stays in
    // one page for a long while, so the last page found is tried first.
    std::pair<size_t, size_t> where(size_t k) const
    {
        if (memo_.valid && k >= memo_.first && k - memo_.first < pageBlocks(memo_.page))
            return {memo_.page, k - memo_.first};
        Sums before;
        const size_t p = topSums().findBlock(static_cast<int64_t>(k), before);
        memo_ = {true, p, static_cast<size_t>(before.blocks)};
        return {p, k - static_cast<size_t>(before.blocks)};
    }

    void splitPage(size_t p)
    {
        std::vector<Page> parts;
        Page& page = pages_[p];
        for (size_t from = 0; from < page.blocks.size(); from += kPageBlocks) {
            const size_t to = std::min(page.blocks.size(), from + kPageBlocks);
            Page part;
            part.blocks.assign(std::make_move_iterator(page.blocks.begin() + static_cast<ptrdiff_t>(from)),
                               std::make_move_iterator(page.blocks.begin() + static_cast<ptrdiff_t>(to)));
            part.values.assign(page.values.begin() + static_cast<ptrdiff_t>(from),
                               page.values.begin() + static_cast<ptrdiff_t>(to));
            for (const Sums& v : part.values)
                part.total += v;
            parts.push_back(std::move(part));
        }
        pages_.erase(pages_.begin() + static_cast<ptrdiff_t>(p));
        pages_.insert(pages_.begin() + static_cast<ptrdiff_t>(p), std::make_move_iterator(parts.begin()),
                      std::make_move_iterator(parts.end()));
        topStale_ = true;
        memo_.valid = false;
    }

    // A page that lost most of its blocks joins a neighbour, so the pages
    // stay few.
    void joinSmallPage(size_t p)
    {
        if (pageBlocks(p) >= kPageBlocks / 8)
            return;
        size_t into;
        if (p + 1 < pages_.size() && pageBlocks(p) + pageBlocks(p + 1) <= 2 * kPageBlocks)
            into = p;
        else if (p > 0 && pageBlocks(p - 1) + pageBlocks(p) <= 2 * kPageBlocks)
            into = p - 1;
        else
            return;
        Page& a = filled(into);
        Page& b = filled(into + 1);
        a.blocks.insert(a.blocks.end(), std::make_move_iterator(b.blocks.begin()), std::make_move_iterator(b.blocks.end()));
        a.values.insert(a.values.end(), b.values.begin(), b.values.end());
        a.total += b.total;
        a.stale = true;
        pages_.erase(pages_.begin() + static_cast<ptrdiff_t>(into + 1));
        topStale_ = true;
        memo_.valid = false;
    }

    std::vector<Page> pages_;
    Sums total_;
    int64_t absorbed_ = 0;
    mutable SumTree top_;
    mutable bool topStale_ = true;
    struct Memo {
        bool valid = false;
        size_t page = 0;
        size_t first = 0; // number of the page's first block
    };
    mutable Memo memo_;
};

} // namespace

struct TextBuffer::Impl {
    Impl(size_t maxBlockBytes, LazyLoading lazyLoading)
        : maxBlock(static_cast<uint32_t>(std::clamp<size_t>(maxBlockBytes, 4, 60000)))
        , lazy(lazyLoading)
    {
    }
    ~Impl()
    {
        // Snapshots may keep the file's blocks; its count has no reader left.
        if (file)
            file->stopCounting();
    }

    const uint32_t maxBlock;
    const LazyLoading lazy;
    BlockList blocks;
    // The file the text was read from lazily, while the text came from it.
    std::shared_ptr<FileBlocks> file;
    // Whether its background count is still to start (see startCountWhenAsked).
    bool countWaiting = false;
    // The block found last, so that look-ups near the last one (typing,
    // stepping through search hits) skip the trees.
    struct Hint {
        bool valid = false;
        size_t block = 0;
        Sums before;
    };
    mutable Hint hint;
    std::vector<Offset> scratch;

    int64_t totalBytes() const { return blocks.total().bytes; }
    int64_t totalEnds() const { return blocks.total().lines; }

    // The block holding pos (see SumTree::findPosition) and the sums of the
    // blocks before it.
    size_t locate(int64_t pos, bool atEnd, Sums& before) const
    {
        if (hint.valid) {
            const int64_t start = hint.before.bytes;
            const int64_t end = start + blocks.count(hint.block).bytes;
            const bool inside = atEnd ? (pos > start && pos <= end) || (pos == 0 && hint.block == 0)
                                      : (pos >= start && pos < end);
            if (inside) {
                before = hint.before;
                return hint.block;
            }
        }
        const size_t k = blocks.findPosition(pos, atEnd, before);
        if (k < blocks.size())
            hint = {true, k, before};
        return k;
    }

    void eraseBlocks(size_t first, size_t last)
    {
        blocks.erase(first, last);
        hint.valid = false;
    }

    void insertBlocks(size_t at, std::vector<BlockPtr>& fresh)
    {
        blocks.insert(at, fresh);
        hint.valid = false;
    }

    void replaceAll(std::vector<BlockPtr>& fresh)
    {
        forgetFile();
        blocks.clear();
        hint.valid = false;
        blocks.insert(0, fresh);
    }

    void forgetFile()
    {
        if (file)
            file->stopCounting();
        file.reset();
        countWaiting = false;
    }

    // Makes the text the blocks of a file opened lazily: no byte is read
    // but those of the first blocks, which the first screen shows, and
    // nothing is made for the blocks of the rest (see BlockList::assignFile).
    // The background count waits until it is first asked for (see
    // startCountWhenAsked).
    void openLazily(std::shared_ptr<FileBlocks> opened)
    {
        forgetFile();
        hint.valid = false;
        blocks.assignFile(opened);
        file = std::move(opened);
        // The first screen's bytes are read now, and kept for its painting;
        // nothing else is, so that a cold file costs one read before the
        // first screen (a block holds hundreds of lines).
        constexpr int64_t kFirstScreen = 16 << 10;
        for (size_t k = 0; k < blocks.size() && blocks.peek(k).origin < kFirstScreen; ++k) {
            const Block& b = blocks.peek(k);
            b.file->load(b);
            countBlock(k);
        }
        countWaiting = lazy.countInBackground;
    }

    // The background count of a file just opened starts when it is first
    // asked for: the view's first look at what was counted comes after its
    // first screen is painted, which then has the machine to itself.
    void startCountWhenAsked()
    {
        if (!countWaiting)
            return;
        countWaiting = false;
        if (file)
            file->startCounting();
    }

    void blockChanged(size_t k, int64_t bytes, int64_t lines)
    {
        blocks.change(k, bytes, lines);
        // A block's start moves only with edits in front of it.
        if (hint.block > k)
            hint.valid = false;
    }

    // Splits bytes into new blocks of about three quarters of the maximum,
    // leaving room to type, never cutting a CR LF apart.
    std::vector<BlockPtr> makeBlocks(std::string_view bytes)
    {
        std::vector<BlockPtr> out;
        if (bytes.empty())
            return out;
        const size_t target = std::max<size_t>(maxBlock * 3 / 4, 2);
        const size_t count = (bytes.size() + target - 1) / target;
        const size_t chunk = (bytes.size() + count - 1) / count;
        std::vector<std::shared_ptr<Block>> fresh = newBlocks(count);
        out.reserve(count);
        size_t pos = 0;
        for (size_t i = 0; pos < bytes.size(); ++i) {
            size_t cut = std::min(bytes.size(), pos + chunk);
            if (cut < bytes.size() && bytes[cut - 1] == '\r' && bytes[cut] == '\n')
                ++cut;
            Block& b = *fresh[i];
            b.reserve(static_cast<uint32_t>(cut - pos));
            std::memcpy(b.data, bytes.data() + pos, cut - pos);
            b.size = static_cast<uint32_t>(cut - pos);
            indexBlock(b, scratch);
            out.push_back(std::move(fresh[i]));
            pos = cut;
        }
        return out;
    }

    // Inserts into one block and updates its line ends; returns the change
    // in their number.
    int64_t insertInBlock(Block& b, uint32_t at, std::string_view bytes)
    {
        const uint32_t n = static_cast<uint32_t>(bytes.size());
        b.reserve(b.size + n);
        std::memmove(b.data + at + n, b.data + at, b.size - at);
        std::memcpy(b.data + at, bytes.data(), n);
        b.size += n;

        // The byte before the insertion may be a CR whose pairing changed.
        const uint32_t from = at > 0 ? at - 1 : 0;
        auto first = std::lower_bound(b.ends.begin(), b.ends.end(), static_cast<Offset>(from));
        auto last = std::lower_bound(first, b.ends.end(), static_cast<Offset>(at));
        for (auto it = last; it != b.ends.end(); ++it)
            *it = static_cast<Offset>(*it + n);
        scratch.clear();
        scanLineEnds(b.data, b.size, from, at + n, scratch);
        return splice(b, first, last);
    }

    int64_t eraseInBlock(Block& b, uint32_t at, uint32_t n)
    {
        std::memmove(b.data + at, b.data + at + n, b.size - at - n);
        b.size -= n;

        const uint32_t from = at > 0 ? at - 1 : 0;
        auto first = std::lower_bound(b.ends.begin(), b.ends.end(), static_cast<Offset>(from));
        auto last = std::lower_bound(first, b.ends.end(), static_cast<Offset>(at + n));
        for (auto it = last; it != b.ends.end(); ++it)
            *it = static_cast<Offset>(*it - n);
        scratch.clear();
        if (at > 0)
            scanLineEnds(b.data, b.size, at - 1, at, scratch);
        return splice(b, first, last);
    }

    // Replaces the line ends [first, last) by those in scratch.
    int64_t splice(Block& b, std::vector<Offset>::iterator first, std::vector<Offset>::iterator last)
    {
        const int64_t removed = last - first;
        const size_t common = std::min<size_t>(static_cast<size_t>(removed), scratch.size());
        std::copy_n(scratch.begin(), common, first);
        if (scratch.size() > common)
            b.ends.insert(first + static_cast<ptrdiff_t>(common), scratch.begin() + static_cast<ptrdiff_t>(common), scratch.end());
        else
            b.ends.erase(first + static_cast<ptrdiff_t>(common), last);
        return static_cast<int64_t>(scratch.size()) - removed;
    }

    // Whether block `right` follows block `left` in their file: such a join
    // may part the CR and LF of a CR LF (see text_block.h).
    static bool followsInFile(const Block& left, const Block& right)
    {
        return left.file && left.file == right.file && right.origin == left.origin + left.size;
    }

    // Restores the rules of a join after block k that an edit made: no
    // boundary between CR and LF, but where the two blocks follow each other
    // in their file; and a file block that ends on the CR of a split CR LF
    // is followed by the rest of its file. Blocks in memory move the LF
    // over; file blocks, which never change, are replaced by blocks in
    // memory. Returns true when the blocks changed structurally.
    bool mendJoin(size_t k)
    {
        if (k >= blocks.size())
            return false;
        if (k + 1 >= blocks.size()) {
            // Its LF is gone: the CR now ends a line of its own.
            if (blocks.peek(k).file && blocks.block(k).endsOnSplitCr()) {
                rebuild(k, k + 1);
                return true;
            }
            return false;
        }
        if (followsInFile(blocks.peek(k), blocks.peek(k + 1)))
            return false;
        const Block& leftBlock = blocks.block(k);
        const Block& rightBlock = blocks.block(k + 1);
        if (leftBlock.back() != '\r' || rightBlock.front() != '\n') {
            if (leftBlock.file && leftBlock.endsOnSplitCr()) {
                rebuild(k, k + 1);
                return true;
            }
            return false;
        }
        if (leftBlock.file || rightBlock.file) {
            rebuild(k, k + 2);
            return true;
        }
        Block& left = blocks.writable(k);
        Block& right = blocks.writable(k + 1);
        blockChanged(k, 1, insertInBlock(left, left.size, "\n"));
        blockChanged(k + 1, -1, eraseInBlock(right, 0, 1));
        if (right.size == 0) {
            eraseBlocks(k + 1, k + 2);
            return true;
        }
        return false;
    }

    // Replaces blocks [first, last) by blocks in memory holding the same
    // bytes (then cut and indexed by the rules of blocks in memory).
    void rebuild(size_t first, size_t last)
    {
        std::string bytes;
        for (size_t k = first; k < last; ++k) {
            // Counted first, so that what leaves the sums is what they held
            // and an edit's change of lines stays exact.
            const std::string_view v = blocks.block(k).view();
            blocks.absorbCount(k);
            bytes.append(v);
        }
        hint.valid = false;
        replaceBlocks(first, last, bytes);
    }

    // Whether the bytes of block k are never changed in place (a file block).
    bool isFixed(size_t k) const { return blocks.peek(k).file != nullptr; }

    // Takes in counted lines; the hint's sums may change with them.
    bool absorb()
    {
        if (blocks.total().uncounted == 0)
            return false;
        const bool any = blocks.absorbCounts();
        if (any)
            hint.valid = false;
        return any;
    }

    // Counts block k's lines now (reading it) and takes them in.
    void countBlock(size_t k)
    {
        const Block& b = blocks.peek(k);
        if (b.lineEnds() < 0)
            b.file->countNow(b);
        blocks.absorbCount(k);
        hint.valid = false;
    }

    // Counts until `enough(sums before the first uncounted block)` holds or
    // every line is counted; gives up after `limit` (negative: never).
    // Blocks near the known part are read here; far ones are left to the
    // background count, waited for.
    template <class Enough>
    void countUntil(Enough enough, std::chrono::milliseconds limit = std::chrono::milliseconds(-1))
    {
        if (blocks.total().uncounted == 0)
            return;
        // Most look-ups ask for what is known already.
        {
            Sums before;
            blocks.findUncounted(before);
            if (enough(before))
                return;
        }
        const auto start = std::chrono::steady_clock::now();
        absorb();
        // At least one step is taken, however short the limit.
        for (bool first = true;; first = false) {
            Sums before;
            const size_t k = blocks.findUncounted(before);
            if (k >= blocks.size() || enough(before))
                return;
            if (!first && limit.count() >= 0 && std::chrono::steady_clock::now() - start >= limit)
                return;
            const Block& b = blocks.peek(k);
            FileBlocks* f = b.file;
            constexpr int64_t kNear = int64_t(1) << 20;
            const bool far = b.lineEnds() < 0 && b.origin > f->countedBytes() + kNear;
            if (far)
                startCountWhenAsked();
            if (far && f->isCounting()) {
                if (f->changed())
                    f->verify(); // throws
                // Taking counts in walks the uncounted blocks: only once the
                // count has passed the block waited for.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (f->countedBytes() > b.origin || !f->isCounting())
                    absorb();
                continue;
            }
            countBlock(k);
        }
    }

    // Until countedLength() > pos, or everything is counted.
    void countTo(int64_t pos) const
    {
        const_cast<Impl*>(this)->countUntil([pos](const Sums& before) { return before.bytes > pos; });
    }
    // Until line end number `end` (0-based) is known, or everything is counted.
    void countToLineEnd(int64_t end) const
    {
        const_cast<Impl*>(this)->countUntil([end](const Sums& before) { return before.lines > end; });
    }

    // Replaces blocks [first, last) by new blocks holding `bytes`, then mends
    // the joins on both sides.
    void replaceBlocks(size_t first, size_t last, std::string_view bytes)
    {
        // The blocks at the ends were read to make `bytes`; their lines are
        // taken in before they go (see rebuild).
        if (first < last) {
            blocks.absorbCount(first);
            blocks.absorbCount(last - 1);
        }
        std::vector<BlockPtr> fresh = makeBlocks(bytes);
        const size_t count = fresh.size();
        eraseBlocks(first, last);
        insertBlocks(first, fresh);
        if (first + count < blocks.size() && first + count > 0)
            mendJoin(first + count - 1);
        if (first > 0)
            mendJoin(first - 1);
    }

    // Puts shared pieces in at pos: a block the pos falls inside is cut in
    // two, whole blocks of the pieces go in as they are (no copy of their
    // bytes), the parts of blocks at the pieces' two ends are copied.
    void insertShared(int64_t pos, const std::vector<Piece>& pieces)
    {
        // File blocks go in counted, so that the sums say what the
        // insertion did to the lines.
        for (const Piece& p : pieces)
            if (p.block->file && p.block->lineEnds() < 0)
                p.block->file->countNow(*p.block);
        size_t at = blocks.size();
        if (pos < totalBytes()) {
            Sums before;
            at = locate(pos, false, before);
            const auto local = static_cast<size_t>(pos - before.bytes);
            if (local > 0) {
                const std::string_view bytes = blocks.block(at).view();
                blocks.absorbCount(at);
                std::vector<BlockPtr> halves = makeBlocks(bytes.substr(0, local));
                const size_t head = halves.size();
                for (BlockPtr& b : makeBlocks(bytes.substr(local)))
                    halves.push_back(std::move(b));
                eraseBlocks(at, at + 1);
                insertBlocks(at, halves);
                at += head; // in front of the second half
            }
        }
        // Whole blocks go in shared; the parts of blocks at the two ends
        // are copied into blocks of their own.
        const auto add = [&](const Piece& p, std::vector<BlockPtr>& out) {
            if (p.wholeBlock() && (p.block->file || p.length <= maxBlock + 1))
                out.push_back(p.block);
            else
                for (BlockPtr& b : makeBlocks(p.view()))
                    out.push_back(std::move(b));
        };
        const size_t before = blocks.size();
        if (pieces.size() <= BlockList::kPageBlocks) {
            std::vector<BlockPtr> fresh;
            fresh.reserve(pieces.size());
            for (const Piece& p : pieces)
                add(p, fresh);
            insertBlocks(at, fresh);
        } else {
            size_t next = 0;
            blocks.insertRun(at, [&](std::vector<BlockPtr>& out, std::vector<Sums>&, size_t n) {
                for (size_t end = std::min(pieces.size(), next + n); next < end; ++next)
                    add(pieces[next], out);
                return next < pieces.size();
            });
            hint.valid = false;
        }
        const size_t count = blocks.size() - before;
        // Whole blocks meet as they met where they were taken from, so only
        // the joins near the two ends can part a CR from its LF: the outer
        // joins, and those of a copied end part with the whole block next
        // to it (a file block may end on a split CR). From the right, so the
        // indices on the left stay valid.
        const size_t after = at + count;
        for (size_t k : {after, after - 1, after - 2, at + 1, at, at - 1, at - 2})
            if (k < blocks.size())
                mendJoin(k);
        // Short pieces and the halves of the cut block join a neighbour;
        // from the right, so the indices on the left stay valid.
        for (size_t k : {after, after - 1, at, at - 1})
            if (k < blocks.size())
                mergeIfSmall(k);
    }

    // A block that shrank below a quarter of the maximum joins a neighbour
    // when the two fit in three quarters. File blocks stay as they are.
    void mergeIfSmall(size_t k)
    {
        if (k >= blocks.size() || isFixed(k) || blocks.peek(k).size >= maxBlock / 4)
            return;
        const uint32_t limit = maxBlock * 3 / 4;
        size_t first;
        if (k + 1 < blocks.size() && !isFixed(k + 1) && blocks.peek(k).size + blocks.peek(k + 1).size <= limit)
            first = k;
        else if (k > 0 && !isFixed(k - 1) && blocks.peek(k - 1).size + blocks.peek(k).size <= limit)
            first = k - 1;
        else
            return;
        Block& into = blocks.writable(first);
        const Block& from = blocks.block(first + 1);
        const uint32_t base = into.size;
        into.reserve(into.size + from.size);
        std::memcpy(into.data + into.size, from.data, from.size);
        into.size += from.size;
        for (Offset e : from.ends)
            into.ends.push_back(static_cast<Offset>(e + base));
        blockChanged(first, from.size, static_cast<int64_t>(from.ends.size()));
        eraseBlocks(first + 1, first + 2);
    }

    // Number of lead-byte values directly in front of pos, across blocks.
    int64_t leadRunBefore(int64_t pos) const
    {
        if (pos <= 0 || blocks.size() == 0)
            return 0;
        Sums before;
        size_t k = locate(pos, true, before);
        int64_t local = pos - before.bytes;
        int64_t run = 0;
        for (;;) {
            const Block& b = blocks.block(k);
            const size_t r = sjis::leadRunBefore(b.view(), static_cast<size_t>(local));
            run += static_cast<int64_t>(r);
            if (static_cast<int64_t>(r) < local || k == 0)
                return run;
            --k;
            local = blocks.block(k).size;
        }
    }

    // Number of lead-byte values directly in front of block k.
    int64_t leadRunBeforeBlock(size_t k) const
    {
        int64_t run = 0;
        while (k > 0) {
            const Block& b = blocks.block(--k);
            const size_t r = sjis::leadRunBefore(b.view(), b.size);
            run += static_cast<int64_t>(r);
            if (r < b.size)
                break;
        }
        return run;
    }

    // Copies [pos, pos + len) into out.
    void copyOut(int64_t pos, int64_t len, std::string& out) const
    {
        if (len <= 0)
            return;
        Sums before;
        size_t k = locate(pos, false, before);
        size_t local = static_cast<size_t>(pos - before.bytes);
        while (len > 0 && k < blocks.size()) {
            const Block& b = blocks.block(k);
            const size_t take = std::min<size_t>(b.size - local, static_cast<size_t>(len));
            out.append(b.data + local, take);
            len -= static_cast<int64_t>(take);
            local = 0;
            ++k;
        }
    }

    // Reads the whole file straight into new blocks.
    std::vector<BlockPtr> readBlocks(os::File& file, const std::filesystem::path& path, const TextBuffer::Progress& progress)
    {
        int64_t done = 0;
        std::vector<std::shared_ptr<Block>> out;
        constexpr size_t kBatch = 256;
        std::vector<os::File::Span> iov;
        std::vector<Block*> targets;
        for (;;) {
            iov.clear();
            targets.clear();
            if (!out.empty() && out.back()->size < maxBlock) {
                Block* b = out.back().get();
                iov.push_back({b->data + b->size, maxBlock - b->size});
                targets.push_back(b);
            }
            const size_t firstNew = out.size();
            for (std::shared_ptr<Block>& b : newBlocks(kBatch - iov.size())) {
                b->reserve(maxBlock + 1); // + 1: room for an LF moved over
                iov.push_back({b->data, maxBlock});
                targets.push_back(b.get());
                out.push_back(std::move(b));
            }
            const int64_t n = file.readScattered(iov.data(), iov.size());
            if (n < 0)
                throw FileError(FileError::Kind::Open, path, os::lastErrorCode(), os::lastErrorText());
            done += n;
            if (progress && n > 0)
                progress(done);
            size_t left = static_cast<size_t>(n);
            for (size_t i = 0; i < iov.size() && left > 0; ++i) {
                const size_t got = std::min(left, iov[i].size);
                targets[i]->size += static_cast<uint32_t>(got);
                left -= got;
            }
            // Drop the blocks this read did not reach.
            while (out.size() > firstNew && out.back()->size == 0)
                out.pop_back();
            if (n == 0)
                break;
        }
        while (!out.empty() && out.back()->size == 0)
            out.pop_back();

        for (size_t k = 0; k + 1 < out.size(); ++k) {
            Block& left = *out[k];
            Block& right = *out[k + 1];
            if (left.size > 0 && left.back() == '\r' && right.front() == '\n') {
                left.reserve(left.size + 1);
                left.data[left.size++] = '\n';
                std::memmove(right.data, right.data + 1, --right.size);
            }
        }
        out.erase(std::remove_if(out.begin(), out.end(), [](const auto& b) { return b->size == 0; }), out.end());
        for (const auto& b : out)
            indexBlock(*b, scratch);
        return {std::make_move_iterator(out.begin()), std::make_move_iterator(out.end())};
    }
};

TextBuffer::TextBuffer() : d(new Impl(kDefaultMaxBlock, LazyLoading{})) {}

TextBuffer::TextBuffer(size_t maxBlockBytes, LazyLoading lazy) : d(new Impl(maxBlockBytes, lazy)) {}

TextBuffer::~TextBuffer()
{
    delete d;
}

int64_t TextBuffer::length() const
{
    return d->totalBytes();
}

int64_t TextBuffer::lineCount() const
{
    return d->totalEnds() + 1;
}

int64_t TextBuffer::blockCount() const
{
    return static_cast<int64_t>(d->blocks.size());
}

int64_t TextBuffer::lineStart(int64_t line) const
{
    if (line > 0)
        d->countToLineEnd(line - 1);
    line = std::clamp<int64_t>(line, 0, d->totalEnds());
    if (line == 0)
        return 0;
    Sums before;
    const size_t k = d->blocks.findLineEnd(line - 1, before);
    return before.bytes + d->blocks.block(k).ends[static_cast<size_t>(line - 1 - before.lines)] + 1;
}

int64_t TextBuffer::lineEnd(int64_t line) const
{
    d->countToLineEnd(std::max<int64_t>(line, 0));
    line = std::clamp<int64_t>(line, 0, d->totalEnds());
    if (line == d->totalEnds())
        return d->totalBytes();
    Sums before;
    const size_t k = d->blocks.findLineEnd(line, before);
    const Block& b = d->blocks.block(k);
    const Offset e = b.ends[static_cast<size_t>(line - before.lines)];
    const int64_t end = before.bytes + e;
    if (b.data[e] != '\n')
        return end;
    // The CR of a CR LF may end the block before (a file block's split CR).
    const bool crlf = e > 0 ? b.data[e - 1] == '\r' : k > 0 && d->blocks.block(k - 1).back() == '\r';
    return end - (crlf ? 1 : 0);
}

int64_t TextBuffer::nextLineStart(int64_t line) const
{
    const int64_t end = lineEnd(line);
    if (end >= d->totalBytes())
        return d->totalBytes();
    return end + (at(end) == '\r' && at(end + 1) == '\n' ? 2 : 1);
}

int64_t TextBuffer::lineFromPosition(int64_t pos) const
{
    d->countTo(pos);
    pos = std::clamp<int64_t>(pos, 0, d->totalBytes());
    if (pos == d->totalBytes())
        return d->totalEnds();
    Sums before;
    const size_t k = d->locate(pos, false, before);
    const Block& b = d->blocks.block(k);
    const auto local = static_cast<Offset>(pos - before.bytes);
    return before.lines + (std::lower_bound(b.ends.begin(), b.ends.end(), local) - b.ends.begin());
}

bool TextBuffer::linesCounted() const
{
    d->absorb();
    return d->blocks.total().uncounted == 0;
}

int64_t TextBuffer::countedLength() const
{
    d->absorb();
    Sums before;
    d->blocks.findUncounted(before);
    return before.bytes;
}

int64_t TextBuffer::knownLineCount() const
{
    d->absorb();
    Sums before;
    d->blocks.findUncounted(before);
    return before.lines + 1;
}

bool TextBuffer::takeCountedLines() const
{
    d->startCountWhenAsked();
    return d->absorb();
}

int64_t TextBuffer::countedFileBytes() const
{
    return d->file ? d->file->countedBytes() : 0;
}

int64_t TextBuffer::fileBytesToCount() const
{
    return d->file ? d->file->size() : 0;
}

void TextBuffer::countLinesTo(int64_t pos, int milliseconds) const
{
    d->countUntil([pos](const Sums& before) { return before.bytes > pos; }, std::chrono::milliseconds(milliseconds));
}

void TextBuffer::pauseCounting()
{
    d->countWaiting = false;
    if (d->file)
        d->file->stopCounting();
}

void TextBuffer::resumeCounting()
{
    d->countWaiting = false;
    if (d->file && d->lazy.countInBackground)
        d->file->startCounting();
}

bool TextBuffer::readsFromFile() const
{
    return d->file != nullptr;
}

bool TextBuffer::fileChanged() const
{
    return d->file && d->file->changed();
}

bool TextBuffer::readsPrivateCopy() const
{
    return d->file && d->file->readsPrivateCopy();
}

std::filesystem::path TextBuffer::sourcePath() const
{
    return d->file ? d->file->path() : std::filesystem::path();
}

int64_t TextBuffer::heldFileBytes() const
{
    return d->file ? static_cast<int64_t>(d->file->loadedBytes()) : 0;
}

void TextBuffer::dropHeldFileBytes()
{
    if (d->file)
        d->file->dropAll();
}

int64_t TextBuffer::lineEndBalance() const
{
    return d->totalEnds() - d->blocks.absorbedLines();
}

char TextBuffer::at(int64_t pos) const
{
    if (pos < 0 || pos >= d->totalBytes())
        return '\0';
    Sums before;
    const size_t k = d->locate(pos, false, before);
    return d->blocks.block(k).data[pos - before.bytes];
}

std::string TextBuffer::substr(int64_t pos, int64_t len) const
{
    pos = std::clamp<int64_t>(pos, 0, d->totalBytes());
    len = std::clamp<int64_t>(len, 0, d->totalBytes() - pos);
    std::string out;
    out.reserve(static_cast<size_t>(len));
    d->copyOut(pos, len, out);
    return out;
}

std::string TextBuffer::text() const
{
    std::string out;
    out.reserve(static_cast<size_t>(d->totalBytes()));
    d->blocks.forEach([&](const Block& b) { out.append(b.view()); });
    return out;
}

std::string TextBuffer::line(int64_t i) const
{
    const int64_t start = lineStart(i);
    return substr(start, lineEnd(i) - start);
}

void TextBuffer::insert(int64_t pos, std::string_view bytes)
{
    if (bytes.empty())
        return;
    pos = std::clamp<int64_t>(pos, 0, d->totalBytes());
    if (d->blocks.size() == 0) {
        d->replaceBlocks(0, 0, bytes);
        return;
    }
    Sums before;
    const size_t k = d->locate(pos, true, before);
    const Block& b = d->blocks.block(k);
    const auto local = static_cast<uint32_t>(pos - before.bytes);
    if (!d->isFixed(k) && b.size + bytes.size() <= d->maxBlock) {
        Block& into = d->blocks.writable(k);
        d->blockChanged(k, static_cast<int64_t>(bytes.size()), d->insertInBlock(into, local, bytes));
        // An inserted CR at the end of the block may meet an LF after it.
        d->mendJoin(k);
        return;
    }
    std::string joined;
    joined.reserve(b.size + bytes.size());
    joined.append(b.data, local).append(bytes).append(b.data + local, b.size - local);
    d->replaceBlocks(k, k + 1, joined);
}

void TextBuffer::insert(int64_t pos, const TextSnapshot& bytes)
{
    if (!bytes.isShared()) {
        insert(pos, bytes.ownBytes());
        return;
    }
    d->insertShared(std::clamp<int64_t>(pos, 0, d->totalBytes()), bytes.pieces());
}

TextSnapshot TextBuffer::snapshot(int64_t pos, int64_t len) const
{
    pos = std::clamp<int64_t>(pos, 0, d->totalBytes());
    len = std::clamp<int64_t>(len, 0, d->totalBytes() - pos);
    if (len < kShareFrom)
        return TextSnapshot(substr(pos, len));
    Sums first, last;
    const size_t k1 = d->locate(pos, false, first);
    const size_t k2 = d->locate(pos + len - 1, false, last);
    std::vector<Piece> pieces;
    pieces.reserve(k2 - k1 + 1);
    auto local = static_cast<uint32_t>(pos - first.bytes);
    d->blocks.forRange(k1, k2, [&](const BlockPtr& b) {
        const auto take = static_cast<uint32_t>(std::min<int64_t>(b->size - local, len));
        pieces.push_back({b, local, take});
        len -= take;
        local = 0;
    });
    return TextSnapshot(std::move(pieces));
}

TextBuffer::BlockWriter::BlockWriter(const TextBuffer& buffer)
    : target_(std::max<uint32_t>(buffer.d->maxBlock * 3 / 4, 2))
{
}

void TextBuffer::BlockWriter::appendAcross(std::string_view bytes)
{
    size_ += static_cast<int64_t>(bytes.size());
    while (!bytes.empty()) {
        if (!current_) {
            current_ = std::make_shared<Block>();
            current_->reserve(target_ + 1); // + 1: room for an LF moved over
        }
        const size_t n = std::min<size_t>(target_ - current_->size, bytes.size());
        std::memcpy(current_->data + current_->size, bytes.data(), n);
        current_->size += static_cast<uint32_t>(n);
        bytes.remove_prefix(n);
        if (current_->size == target_)
            seal(false);
    }
}

void TextBuffer::BlockWriter::seal(bool last)
{
    // No block ends between the CR and the LF of a CR LF: a CR at the end
    // starts the next block instead (the buffer mends the outer joins).
    const bool carry = !last && current_->size > 1 && current_->data[current_->size - 1] == '\r';
    if (carry)
        --current_->size;
    indexBlock(*current_, scratch_);
    const uint32_t size = current_->size;
    pieces_.push_back({std::move(current_), 0, size});
    current_.reset();
    if (carry) {
        current_ = std::make_shared<Block>();
        current_->reserve(target_ + 1);
        current_->data[0] = '\r';
        current_->size = 1;
    }
}

TextSnapshot TextBuffer::BlockWriter::finish()
{
    if (current_ && current_->size > 0)
        seal(true);
    current_.reset();
    size_ = 0;
    return TextSnapshot(std::exchange(pieces_, {}));
}

bool TextBuffer::hasLineEnd(int64_t pos, int64_t len) const
{
    pos = std::clamp<int64_t>(pos, 0, d->totalBytes());
    len = std::clamp<int64_t>(len, 0, d->totalBytes() - pos);
    if (len == 0)
        return false;
    // Line ends are listed by their last byte, so the lines of the two ends
    // differ exactly when a listed byte lies in between; what is left is the
    // CR of a CR LF whose LF lies just behind the range.
    return lineFromPosition(pos + len) != lineFromPosition(pos) || at(pos + len - 1) == '\r';
}

void TextBuffer::erase(int64_t pos, int64_t len)
{
    pos = std::clamp<int64_t>(pos, 0, d->totalBytes());
    len = std::clamp<int64_t>(len, 0, d->totalBytes() - pos);
    if (len == 0)
        return;
    Sums first, last;
    const size_t k1 = d->locate(pos, false, first);
    const size_t k2 = d->locate(pos + len - 1, false, last);
    const auto local1 = static_cast<uint32_t>(pos - first.bytes);
    if (k1 == k2) {
        if (local1 == 0 && len == d->blocks.peek(k1).size) {
            d->blocks.absorbCount(k1);
            d->eraseBlocks(k1, k1 + 1);
            if (k1 > 0)
                d->mendJoin(k1 - 1);
            // Its neighbours now meet; keep small blocks from piling up.
            for (size_t k : {k1 > 0 ? k1 - 1 : 0, k1})
                if (k < d->blocks.size())
                    d->mergeIfSmall(k);
            return;
        }
        if (d->isFixed(k1)) {
            const std::string_view bytes = d->blocks.block(k1).view();
            std::string kept;
            kept.reserve(bytes.size() - static_cast<size_t>(len));
            kept.append(bytes.substr(0, local1)).append(bytes.substr(local1 + static_cast<size_t>(len)));
            d->replaceBlocks(k1, k1 + 1, kept);
            if (k1 < d->blocks.size())
                d->mergeIfSmall(k1);
            return;
        }
        Block& b = d->blocks.writable(k1);
        d->blockChanged(k1, -len, d->eraseInBlock(b, local1, static_cast<uint32_t>(len)));
        // Erasing may bring a CR and an LF together across a join.
        d->mendJoin(k1);
        if (k1 > 0)
            d->mendJoin(k1 - 1);
        d->mergeIfSmall(std::min(k1, d->blocks.size() - 1));
        return;
    }
    const auto local2 = static_cast<uint32_t>(pos + len - last.bytes); // one past the last erased byte
    // Only the bytes kept of the two end blocks are read: erasing whole
    // blocks of a file reads nothing of them.
    std::string joined;
    if (local1 > 0)
        joined.append(d->blocks.block(k1).view().substr(0, local1));
    if (local2 < d->blocks.peek(k2).size)
        joined.append(d->blocks.block(k2).view().substr(local2));
    d->replaceBlocks(k1, k2 + 1, joined);
    if (k1 < d->blocks.size())
        d->mergeIfSmall(k1);
}

void TextBuffer::assign(std::string_view bytes)
{
    std::vector<BlockPtr> fresh = d->makeBlocks(bytes);
    d->replaceAll(fresh);
}

void TextBuffer::clear()
{
    std::vector<BlockPtr> none;
    d->replaceAll(none);
}

void TextBuffer::loadFromFile(const std::filesystem::path& path, const Progress& progress)
{
    const std::optional<FileIdentity> id = FileIdentity::of(path);
    if (id && id->size >= d->lazy.from && id->size > 0) {
        std::shared_ptr<FileBlocks> opened;
        try {
            opened = FileBlocks::open(path, d->lazy.blockBytes, d->lazy.cacheBytes, d->lazy.countChunkBytes);
        } catch (const std::bad_alloc&) {
            throw FileError(FileError::Kind::Open, path, ENOMEM, os::outOfMemoryText());
        }
        d->openLazily(std::move(opened));
        return;
    }
    std::optional<os::File> file = os::File::openForReading(path);
    if (!file)
        throw FileError(FileError::Kind::Open, path, os::lastErrorCode(), os::lastErrorText());
    std::vector<BlockPtr> fresh;
    try {
        fresh = d->readBlocks(*file, path, progress);
    } catch (const std::bad_alloc&) {
        throw FileError(FileError::Kind::Open, path, ENOMEM);
    }
    d->replaceAll(fresh);
}

SaveMethod TextBuffer::saveToFile(const std::filesystem::path& path, const Progress& progress) const
{
    // Whatever this save takes from the opened file is checked before and
    // after it is taken (FileBlocks::copyTo): bytes of a file changed since
    // opening never reach the new file, and the save then fails.
    AtomicFileWriter writer(path);
    // Blocks in memory are small; gather them so the file is written in
    // large pieces. Runs of blocks that follow each other in their file are
    // copied from it by the system, in pieces between reports of progress.
    std::string pending;
    constexpr size_t kChunk = 1 << 20;
    constexpr int64_t kCopyPiece = int64_t(64) << 20;
    int64_t done = 0;
    const auto flush = [&] {
        if (pending.empty())
            return;
        writer.write(pending);
        done += static_cast<int64_t>(pending.size());
        pending.clear();
        if (progress)
            progress(done);
    };
    const Block* runStart = nullptr;
    int64_t runBytes = 0;
    const auto copyRun = [&] {
        if (!runStart)
            return;
        flush();
        for (int64_t at = 0; at < runBytes;) {
            const int64_t n = std::min(kCopyPiece, runBytes - at);
            // A file that changed throws here; the writer then removes its
            // temporary file and the old file stays as it was.
            runStart->file->copyTo(runStart->origin + at, n, writer);
            at += n;
            done += n;
            if (progress)
                progress(done);
        }
        runStart = nullptr;
        runBytes = 0;
    };
    d->blocks.forEach([&](const Block& b) {
        // File blocks are copied from the file even when their bytes are
        // held, so that runs stay long; once the file is known to have
        // changed, held bytes (read before the change) are all that is left.
        if (b.file && !(b.data && b.file->changed())) {
            if (runStart && (runStart->file != b.file || runStart->origin + runBytes != b.origin))
                copyRun();
            if (!runStart)
                runStart = &b;
            runBytes += b.size;
            return;
        }
        copyRun();
        pending.append(b.data, b.size);
        if (pending.size() >= kChunk)
            flush();
    });
    copyRun();
    flush();
    return writer.commit();
}

int64_t TextBuffer::find(std::string_view needle, int64_t start, int64_t end) const
{
    start = std::max<int64_t>(start, 0);
    end = std::min<int64_t>(end, d->totalBytes());
    const auto m = static_cast<int64_t>(needle.size());
    if (m == 0 || start >= end || end - start < m)
        return -1;

    Sums before;
    size_t k = d->locate(start, false, before);
    int64_t blockStart = before.bytes;
    int64_t carry = d->leadRunBeforeBlock(k);
    std::string window;
    while (k < d->blocks.size() && blockStart < end) {
        const Block& b = d->blocks.block(k);
        const int64_t blockEnd = blockStart + b.size;
        const size_t lo = static_cast<size_t>(std::max(start, blockStart) - blockStart);
        const size_t hi = static_cast<size_t>(std::min(end, blockEnd) - blockStart);
        const int64_t hit = sjis::find(b.view(), needle, lo, hi, static_cast<size_t>(carry));
        if (hit >= 0)
            return blockStart + hit;

        // Matches that cross into the next block.
        if (blockEnd < end && m > 1) {
            const int64_t from = std::max(start, blockEnd - (m - 1));
            const int64_t to = std::min(end, blockEnd + (m - 1));
            if (to - from >= m) {
                const Block* next = k + 1 < d->blocks.size() ? &d->blocks.block(k + 1) : nullptr;
                if (from >= blockStart && next && to - blockEnd <= static_cast<int64_t>(next->size)) {
                    // The usual case: the match would join the tail of this
                    // block and the head of the next; compare in place.
                    for (int64_t at = from; at + m <= to; ++at) {
                        const auto local = static_cast<size_t>(at - blockStart);
                        const size_t inThis = b.size - local;
                        if (b.data[local] != needle[0] || std::memcmp(b.data + local, needle.data(), inThis) != 0 ||
                            std::memcmp(next->data, needle.data() + inThis, needle.size() - inThis) != 0)
                            continue;
                        const size_t run = sjis::leadRunBefore(b.view(), local);
                        if ((run + (run == local ? carry : 0)) % 2 == 0)
                            return at;
                    }
                } else {
                    window.clear();
                    d->copyOut(from, to - from, window);
                    const int64_t cross = sjis::find(window, needle, 0, window.size(),
                                                     static_cast<size_t>(d->leadRunBefore(from)));
                    if (cross >= 0 && from + cross < blockEnd)
                        return from + cross;
                }
            }
        }

        const auto run = static_cast<int64_t>(sjis::leadRunBefore(b.view(), b.size));
        carry = run == static_cast<int64_t>(b.size) ? carry + run : run;
        blockStart = blockEnd;
        ++k;
    }
    return -1;
}

bool TextBuffer::isTrailByte(int64_t pos) const
{
    if (pos < 0 || pos >= d->totalBytes())
        return false;
    return d->leadRunBefore(pos) % 2 == 1;
}

} // namespace yb
