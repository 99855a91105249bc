#include "core/encoding_sniff.h"

#include <cstdint>
#include <cstring>

namespace yb {

namespace {

using Bytes = std::string_view;

inline unsigned char byteAt(Bytes s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Strict UTF-8: no over-long forms, no surrogates, nothing beyond U+10FFFF.
// `beyondAscii` tells whether any character took more than one byte.
bool isValidUtf8(Bytes s, bool complete, bool& beyondAscii)
{
    beyondAscii = false;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char b = byteAt(s, i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if (i + k >= n)
                return !complete; // cut at the end of the sample
            const unsigned char c = byteAt(s, i + k);
            if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF))
                return false;
        }
        beyondAscii = true;
        i += length;
    }
    return true;
}

inline bool isEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

// EUC-JP: JIS X 0208 pairs, half-width kana after SS2, JIS X 0212 after SS3.
// `characters` counts the multi-byte characters, `kana` the hiragana and
// katakana among them (rows 4 and 5), which Japanese text is rarely without.
bool isValidEucJp(Bytes s, bool complete, size_t& characters, size_t& kana)
{
    characters = kana = 0;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char b = byteAt(s, i);
        size_t length;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b == 0x8E)
            length = 2;
        else if (b == 0x8F)
            length = 3;
        else if (isEucByte(b))
            length = 2;
        else
            return false;
        if (i + length > n)
            return !complete;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char c = byteAt(s, i + k);
            const bool ok = b == 0x8E ? (c >= 0xA1 && c <= 0xDF) : isEucByte(c);
            if (!ok)
                return false;
        }
        ++characters;
        if (b == 0xA4 || b == 0xA5)
            ++kana;
        i += length;
    }
    return true;
}

// Code page 932 as it is defined: lead bytes with a trail byte, ASCII,
// half-width kana; 0x80, 0xA0 and 0xFD..0xFF are no characters.
bool isValidShiftJis(Bytes s, bool complete)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char b = byteAt(s, i);
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            if (i + 1 >= n)
                return !complete;
            const unsigned char t = byteAt(s, i + 1);
            if (t < 0x40 || t == 0x7F || t > 0xFC)
                return false;
            i += 2;
            continue;
        }
        if (b == 0x80 || b == 0xA0 || b >= 0xFD)
            return false;
        ++i;
    }
    return true;
}

} // namespace

SniffedEncoding sniffEncoding(std::string_view sample, bool complete)
{
    if (sample.starts_with("\xEF\xBB\xBF"))
        return SniffedEncoding::Utf8Bom;
    if (sample.starts_with("\xFF\xFE"))
        return SniffedEncoding::Utf16LeBom;
    if (sample.starts_with("\xFE\xFF"))
        return SniffedEncoding::Utf16BeBom;
    if (std::memchr(sample.data(), 0, sample.size()))
        return SniffedEncoding::Binary;

    bool beyondAscii = false;
    if (isValidUtf8(sample, complete, beyondAscii))
        return beyondAscii ? SniffedEncoding::Utf8 : SniffedEncoding::ShiftJis;

    // Shift-JIS text with full-width characters has lead bytes 0x81..0x9F,
    // which EUC-JP never has, so both readings are valid only for text of
    // half-width kana and a few kanji. Then the EUC reading must be made of
    // kana in good part, as Japanese prose is (half-width text gives a kana
    // pair only where a comma or middle dot leads).
    size_t characters = 0, kana = 0;
    if (isValidEucJp(sample, complete, characters, kana) && characters > 0
        && (kana * 10 >= characters * 3 || !isValidShiftJis(sample, complete)))
        return SniffedEncoding::EucJp;
    return SniffedEncoding::ShiftJis;
}

} // namespace yb
