#include "sjis/find_support.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sjis::detail {

namespace {

const char* searchedWhole(const char* hay, size_t len, std::string_view needle)
{
#if defined(__GLIBC__)
    return static_cast<const char*>(memmem(hay, len, needle.data(), needle.size()));
#else
    const char* end = hay + len;
    const char* hit = std::search(hay, end, needle.begin(), needle.end());
    return hit == end ? nullptr : hit;
#endif
}

} // namespace

const char* findBytes(const char* hay, size_t len, std::string_view needle)
{
    const size_t m = needle.size();
    if (m == 0)
        return hay;
    if (len < m)
        return nullptr;
    if (m == 1)
        return static_cast<const char*>(std::memchr(hay, needle[0], len));
#if defined(__SSE2__)
    // Sixteen places at a time: those whose first and last bytes are the
    // needle's, then the bytes between compared.
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    const char* middle = needle.data() + 1;
    const size_t middleLength = m - 2;
    const size_t starts = len - m + 1; // places an occurrence can begin
    size_t failed = 0;
    size_t i = 0;
    for (; starts - i >= 16; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + i + m - 1));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (std::memcmp(hay + at + 1, middle, middleLength) == 0)
                return hay + at;
            mask &= mask - 1;
            // Text made of the needle's own bytes: comparing every place
            // could cost the needle's length per byte.
            if (++failed > 64 + i / 8)
                return searchedWhole(hay + at + 1, len - at - 1, needle);
        }
    }
    return searchedWhole(hay + i, len - i, needle);
#else
    return searchedWhole(hay, len, needle);
#endif
}

} // namespace sjis::detail
