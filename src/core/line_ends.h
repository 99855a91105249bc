// Finding and counting line ends in a run of bytes: the text buffer's index
// of a block, and the count of a whole file's lines in the background.
// Plain C++, no Qt.
//
// A line ends at CR LF, at a lone CR or at a lone LF, and is listed by its
// last byte (the LF of a CR LF). Whether a CR at the very end of a run is
// lone depends on the byte after the run, which the caller passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yb::lineends {

// Whether the byte at q ends a line, given the bytes of its run of `size`
// bytes: a CR at the end counts as lone.
inline bool endsLine(const char* data, uint32_t size, uint32_t q)
{
    return data[q] == '\n' || (data[q] == '\r' && (q + 1 == size || data[q + 1] != '\n'));
}

// Appends the offsets of the line ends among [from, to) of the run.
template <class Offset>
void scan(const char* data, uint32_t size, uint32_t from, uint32_t to, std::vector<Offset>& out)
{
    uint32_t q = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; q + 16 <= to; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + q));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        while (mask) {
            const uint32_t at = q + static_cast<uint32_t>(__builtin_ctz(mask));
            if (endsLine(data, size, at))
                out.push_back(static_cast<Offset>(at));
            mask &= mask - 1;
        }
    }
#endif
    for (; q < to; ++q)
        if ((data[q] == '\n' || data[q] == '\r') && endsLine(data, size, q))
            out.push_back(static_cast<Offset>(q));
}

// The number of line ends whose last byte lies in [data, data + n), where
// `next` is the byte after the run (anything but LF when there is none): a
// CR just before an LF is no line end of its own, the LF is.
inline int64_t count(const char* data, size_t n, char next)
{
    int64_t ends = 0;
    size_t q = 0;
#if defined(__SSE2__)
    // Sixteen bytes a step, each lane counting its LF bytes and its CR
    // bytes that no LF follows (the bytes one further on tell); the lanes'
    // counts are added up before a lane can pass 255.
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i lanes = zero;
    int steps = 0;
    const auto addUp = [&] {
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        ends += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
        lanes = zero;
        steps = 0;
    };
    for (; q + 17 <= n; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + q));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + q + 1));
        const __m128i lf = _mm_cmpeq_epi8(v, lfs);
        const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(after, lfs), _mm_cmpeq_epi8(v, crs));
        // A matching lane holds 0xFF, that is -1: subtracting counts it.
        lanes = _mm_sub_epi8(lanes, _mm_or_si128(lf, loneCr));
        if (++steps == 255)
            addUp();
    }
    addUp();
#endif
    for (; q < n; ++q) {
        if (data[q] == '\n')
            ++ends;
        else if (data[q] == '\r' && (q + 1 < n ? data[q + 1] : next) != '\n')
            ++ends;
    }
    return ends;
}

} // namespace yb::lineends
