// Upper-case conversion that keeps every character's byte length, so byte
// offsets found in the converted copy are valid in the original.
#include "sjis/sjis.h"
#include "sjis/find_support.h"
#include "sjis/icu_converter.h"

#include <unicode/uchar.h>

#include <memory>

namespace sjis {

namespace {

// For each double-byte code (lead << 8 | trail) the code of its upper-case
// form, or 0 when it has none that is again one double-byte character.
std::unique_ptr<uint16_t[]> buildUpperTable()
{
    std::unique_ptr<uint16_t[]> table(new uint16_t[65536]());
    IcuConverterPtr conv = openIcuConverter("windows-31j");
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int code = 0x8100; code < 0x10000; ++code) {
        const char16_t c = decodePair(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF));
        if (c == 0)
            continue;
        const UChar32 upper = u_toupper(c);
        if (upper == c || upper > 0xFFFF)
            continue;
        const UChar in = static_cast<UChar>(upper);
        char out[4];
        err = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(conv.get(), out, 4, &in, 1, &err);
        if (U_FAILURE(err) || n != 2 || !isLeadValue(static_cast<unsigned char>(out[0])))
            continue;
        table[code] = static_cast<uint16_t>((static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]));
    }
    return table;
}

} // namespace

const uint16_t* detail::upperPairTable()
{
    static const std::unique_ptr<uint16_t[]> table = buildUpperTable();
    return table.get();
}

std::string toUpperKeepLength(std::string_view text)
{
    std::string out(text);
    const uint16_t* table = nullptr;
    const size_t n = out.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(out[i]);
        if (isLeadValue(b) && i + 1 < n) {
            if (!table)
                table = detail::upperPairTable();
            const uint16_t upper = table[(b << 8) | static_cast<unsigned char>(out[i + 1])];
            if (upper) {
                out[i] = static_cast<char>(upper >> 8);
                out[i + 1] = static_cast<char>(upper & 0xFF);
            }
            i += 2;
        } else {
            if (b >= 'a' && b <= 'z')
                out[i] = static_cast<char>(b - 'a' + 'A');
            ++i;
        }
    }
    return out;
}

} // namespace sjis
