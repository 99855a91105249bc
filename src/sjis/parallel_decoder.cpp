#include "sjis/parallel_decoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace sjis {

namespace {

// The cores not already busy: measured on a machine whose cores other
// programs kept busy, a second thread made decoding slower at every size
// (it waits for a core, and measuring the parts costs a pass of its own),
// so only cores left idle by the last minute's load are used.
unsigned machineThreads()
{
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
#if defined(__unix__)
    double load = 0;
    if (::getloadavg(&load, 1) == 1) {
        const double idle = static_cast<double>(cores) - load;
        return std::clamp(static_cast<unsigned>(std::max(idle + 0.5, 1.0)), 1u, cores);
    }
#endif
    return cores;
}

// Runs fn(0) .. fn(n - 1) on this thread and up to threads - 1 others, each
// taking the next index left as it finishes one: where another thread is
// slow to start (the machine busy with other work) this one takes its share
// instead of waiting. Rethrows the first exception any call threw.
template <class Fn>
void runAtOnce(size_t n, unsigned threads, Fn&& fn)
{
    std::vector<std::exception_ptr> errors(n);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < n;) {
            try {
                fn(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const size_t helperCount = std::min<size_t>(n, threads) - 1;
    helpers.reserve(helperCount);
    for (size_t i = 0; i < helperCount; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // this thread does the rest
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace

template <class Unit>
ParallelDecoder<Unit>::ParallelDecoder(unsigned threads, size_t minPartBytes)
    : threads_(threads ? threads : machineThreads()), minPartBytes_(std::max<size_t>(minPartBytes, 1))
{
}

template <class Unit>
template <class Fn>
void ParallelDecoder<Unit>::forEachRun(const Part& part, Fn&& fn) const
{
    for (size_t i = part.begin.piece; i < pieces_.size() && i <= part.end.piece; ++i) {
        const size_t from = i == part.begin.piece ? part.begin.offset : 0;
        const size_t to = i == part.end.piece ? part.end.offset : pieces_[i].size();
        if (to > from)
            fn(pieces_[i].substr(from, to - from));
    }
}

template <class Unit>
size_t ParallelDecoder<Unit>::measure(const Part& part, bool first) const
{
    DecodedLength length;
    if (first && carry_.holdsLead())
        length.add("\x81"); // any lead byte stands for the one carried over
    forEachRun(part, [&](std::string_view run) { length.add(run); });
    return std::is_same_v<Unit, char> ? length.utf8() : length.utf16();
}

template <class Unit>
size_t ParallelDecoder<Unit>::plan(std::span<const std::string_view> pieces)
{
    pieces_.assign(pieces.begin(), pieces.end());
    parts_.clear();
    size_t total = 0;
    for (std::string_view p : pieces_)
        total += p.size();
    const Position end{pieces_.size(), 0};
    // A few parts per thread, so that threads that finish early take more.
    const size_t wanted =
        threads_ == 1 ? 1 : std::min<size_t>(size_t(threads_) * kPartsPerThread, std::max<size_t>(1, total / minPartBytes_));
    if (wanted == 1) {
        // One part on this thread: no measuring, the plain bound instead
        // (one unit per byte, three UTF-8 bytes per byte, and the character
        // of a lead byte carried over).
        const size_t room = std::is_same_v<Unit, char> ? 3 * total + 3 : total + 1;
        parts_.push_back({Position{}, end, 0, room, 0});
        return room;
    }
    // Cut near every total / wanted bytes, right after the next byte below
    // 0x40; a text without one from there on is not cut any more.
    Position at;
    size_t before = 0; // bytes of the pieces ahead of at.piece
    size_t global = 0; // at, counted from the start of the batch
    for (size_t k = 1; k < wanted; ++k) {
        size_t target = std::max(global + 1, k * total / wanted);
        bool found = false;
        while (at.piece < pieces_.size()) {
            const std::string_view p = pieces_[at.piece];
            for (size_t i = std::max(target, before + 1) - before - 1; i < p.size(); ++i) {
                if (static_cast<unsigned char>(p[i]) < 0x40) {
                    found = true;
                    at.offset = i + 1;
                    break;
                }
            }
            if (found)
                break;
            before += p.size();
            ++at.piece;
        }
        if (!found)
            break;
        global = before + at.offset;
        if (global >= total)
            break;
        const Position begin = parts_.empty() ? Position{} : parts_.back().end;
        parts_.push_back({begin, at, 0, 0, 0});
    }
    parts_.push_back({parts_.empty() ? Position{} : parts_.back().end, end, 0, 0, 0});
    runAtOnce(parts_.size(), threads_, [&](size_t i) { parts_[i].room = measure(parts_[i], i == 0); });
    size_t room = 0;
    for (Part& p : parts_) {
        p.at = room;
        room += p.room;
    }
    return room;
}

template <class Unit>
void ParallelDecoder<Unit>::decodePart(Part& part, Serial& decoder, Unit* dst) const
{
    Unit* out = dst + part.at;
    Unit* const outEnd = out + part.room;
    forEachRun(part, [&](std::string_view run) {
        const char* src = run.data();
        if (!decoder.decode(src, run.data() + run.size(), out, outEnd, false))
            throw std::logic_error("Shift-JIS decoding wrote more than measured");
    });
    part.written = static_cast<size_t>(out - (dst + part.at));
}

template <class Unit>
size_t ParallelDecoder<Unit>::decode(Unit* dst)
{
    std::vector<Serial> decoders(parts_.size() - 1);
    runAtOnce(parts_.size(), threads_, [&](size_t i) { decodePart(parts_[i], i == 0 ? carry_ : decoders[i - 1], dst); });
    // The first part ended on a character's end; what the last part left
    // over waits for the next batch.
    if (!decoders.empty())
        carry_ = std::move(decoders.back());
    // Parts measured above what they wrote (UTF-8 bounds) are moved up.
    size_t used = 0;
    for (const Part& p : parts_) {
        if (p.at != used)
            std::memmove(dst + used, dst + p.at, p.written * sizeof(Unit));
        used += p.written;
    }
    pieces_.clear();
    parts_.clear();
    return used;
}

template <class Unit>
size_t ParallelDecoder<Unit>::finish(Unit* dst)
{
    const char* none = nullptr;
    Unit* out = dst;
    carry_.decode(none, none, out, dst + 3, true);
    return static_cast<size_t>(out - dst);
}

template class ParallelDecoder<char>;
template class ParallelDecoder<char16_t>;

} // namespace sjis
