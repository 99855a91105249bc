#include "sjis/occurrence_finder.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sjis {

namespace {

inline unsigned char upperSingle(unsigned char b) { return b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b; }

#if defined(__SSE2__)
// One bit per byte of v that equals one of the set's values.
inline __m128i matching(__m128i v, const unsigned char* values, int count)
{
    __m128i hit = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(values[0])));
    for (int i = 1; i < count; ++i)
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(values[i]))));
    return hit;
}
#endif

} // namespace

void OccurrenceFinder::ByteSet::add(unsigned char b)
{
    if (has[b])
        return;
    has[b] = true;
    if (count < 4)
        values[count++] = b;
    else
        overflow = true;
}

OccurrenceFinder::OccurrenceFinder(std::string_view needle, bool matchCase)
    : matchCase_(matchCase), needle_(matchCase ? std::string(needle) : toUpperKeepLength(needle))
{
    if (matchCase_ || needle_.empty())
        return;
    upper_ = detail::upperPairTable();
    const size_t m = needle.size();
    const auto raw = [&](size_t i) { return static_cast<unsigned char>(needle[i]); };
    const auto upper = [&](size_t i) { return static_cast<unsigned char>(needle_[i]); };
    // The needle's own characters say what each text byte must upper-case
    // to: a double-byte character to the needle's pair, a lead byte that
    // ends the needle (it stays as it is there) to a lead byte, a single
    // byte to a single byte. Upper-casing keeps lead bytes lead bytes and
    // other bytes other bytes, so the text's characters line up with the
    // needle's wherever it matches.
    if (isLeadValue(raw(0))) {
        if (m >= 2)
            addPairsUpperCasingTo(static_cast<uint16_t>(upper(0) << 8 | upper(1)), first_, &second_);
        else
            addLeadsUpperCasingTo(raw(0), first_);
        return;
    }
    first_.add(upper(0));
    if (upper(0) >= 'A' && upper(0) <= 'Z')
        first_.add(upper(0) + ('a' - 'A'));
    if (m < 2)
        return;
    if (isLeadValue(raw(1))) {
        if (m >= 3)
            addPairsUpperCasingTo(static_cast<uint16_t>(upper(1) << 8 | upper(2)), second_, nullptr);
        else
            addLeadsUpperCasingTo(raw(1), second_);
        return;
    }
    second_.add(upper(1));
    if (upper(1) >= 'A' && upper(1) <= 'Z')
        second_.add(upper(1) + ('a' - 'A'));
}

void OccurrenceFinder::addPairsUpperCasingTo(uint16_t upper, ByteSet& leads, ByteSet* trails)
{
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadValue(static_cast<unsigned char>(lead)))
            continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const auto code = static_cast<uint16_t>(lead << 8 | trail);
            if ((upper_[code] ? upper_[code] : code) != upper)
                continue;
            leads.add(static_cast<unsigned char>(lead));
            if (trails)
                trails->add(static_cast<unsigned char>(trail));
        }
    }
}

void OccurrenceFinder::addLeadsUpperCasingTo(unsigned char lead, ByteSet& leads)
{
    // A lead byte the text ends with stays as it is; one that begins a pair
    // takes the first byte of the pair's upper-case form.
    leads.add(lead);
    for (unsigned code = 0x8100; code < 0x10000; ++code)
        if (upper_[code] && upper_[code] >> 8 == lead)
            leads.add(static_cast<unsigned char>(code >> 8));
}

void OccurrenceFinder::setText(std::string_view text)
{
    text_ = text;
    trail_ = detail::TrailTester(text, 0);
}

int64_t OccurrenceFinder::next(size_t from, size_t end)
{
    const size_t m = needle_.size();
    end = std::min(end, text_.size());
    if (m == 0 || from >= end || end - from < m)
        return -1;
    if (!matchCase_)
        return nextIgnoringCase(from, end);
    const char* base = text_.data();
    size_t pos = from;
    while (end - pos >= m) {
        const char* hit = detail::findBytes(base + pos, end - pos, needle_);
        if (!hit)
            return -1;
        const auto at = static_cast<size_t>(hit - base);
        if (!trail_.isTrail(at))
            return static_cast<int64_t>(at);
        pos = at + 1;
    }
    return -1;
}

int64_t OccurrenceFinder::nextIgnoringCase(size_t from, size_t end)
{
    const auto* t = reinterpret_cast<const unsigned char*>(text_.data());
    const size_t n = text_.size();
    const bool two = needle_.size() >= 2;
    const size_t last = end - needle_.size();  // the last place an occurrence can begin
    size_t q = from;
#if defined(__SSE2__)
    if (!first_.overflow && !second_.overflow) {
        // Sixteen places at a time; with a second byte to test, the load
        // that tests it reaches one byte further.
        const size_t reach = two ? 17 : 16;
        while (q <= last && n - q >= reach) {
            __m128i hit = matching(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + q)), first_.values, first_.count);
            if (two)
                hit = _mm_and_si128(hit, matching(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + q + 1)),
                                                  second_.values, second_.count));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
            if (last - q < 15)
                mask &= (2u << (last - q)) - 1;
            while (mask) {
                const size_t at = q + static_cast<size_t>(__builtin_ctz(mask));
                if (sameUpperCaseAt(at) && !trail_.isTrail(at))
                    return static_cast<int64_t>(at);
                mask &= mask - 1;
            }
            q += 16;
        }
    }
#endif
    for (; q <= last; ++q) {
        if (first_.has[t[q]] && (!two || second_.has[t[q + 1]]) && sameUpperCaseAt(q) && !trail_.isTrail(q))
            return static_cast<int64_t>(q);
    }
    return -1;
}

// Whether the text from pos, taken character by character from there and
// upper-cased as toUpperKeepLength does, begins with the needle.
bool OccurrenceFinder::sameUpperCaseAt(size_t pos) const
{
    const auto* t = reinterpret_cast<const unsigned char*>(text_.data()) + pos;
    const auto* k = reinterpret_cast<const unsigned char*>(needle_.data());
    const size_t m = needle_.size();
    const size_t left = text_.size() - pos;
    size_t j = 0;
    while (j < m) {
        const unsigned char b = t[j];
        if (isLeadValue(b) && j + 1 < left) {
            const auto code = static_cast<uint16_t>(b << 8 | t[j + 1]);
            const uint16_t upper = upper_[code] ? upper_[code] : code;
            if ((upper >> 8) != k[j] || (j + 1 < m && (upper & 0xFF) != k[j + 1]))
                return false;
            j += 2;
        } else {
            if (upperSingle(b) != k[j])
                return false;
            ++j;
        }
    }
    return true;
}

} // namespace sjis
