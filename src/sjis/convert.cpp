// CP932 <-> Unicode through ICU's windows-31j converter, and the per-character
// decoding tables the editor view draws from.
#include "sjis/sjis.h"
#include "sjis/icu_converter.h"
#include "sjis/utf8_decoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sjis {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Undecodable input becomes U+FFFD. ICU's own choice would be U+001A for some
// illegal bytes, which is a real control character.
void U_CALLCONV writeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                                 UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close or clone: nothing to write
    *err = U_ZERO_ERROR;
    const UChar replacement = kReplacement;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

IcuConverterPtr openSjisForConversion()
{
    IcuConverterPtr conv = openIcuConverter("windows-31j");
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setSubstChars(conv.get(), "?", 1, &err);
    ucnv_setToUCallBack(conv.get(), writeReplacement, nullptr, nullptr, nullptr, &err);
    if (U_FAILURE(err))
        throw std::runtime_error(std::string("ICU converter set-up failed: ") + u_errorName(err));
    return conv;
}

// ICU converters are not thread-safe, so each thread keeps its own.
UConverter* sjisConverter()
{
    thread_local IcuConverterPtr conv = openSjisForConversion();
    return conv.get();
}

UConverter* utf8Converter()
{
    thread_local IcuConverterPtr conv = openIcuConverter("UTF-8");
    return conv.get();
}

// ICU's windows-31j table carries an IBM rotation of three control codes
// (0x1A -> U+001C -> ...). Code page 932 keeps every ASCII byte as it is, so
// the rotation is undone on the way in and out. These bytes never occur
// inside a double-byte character, so fixing them wherever they appear is safe.
char16_t undoControlRotation(char16_t c)
{
    switch (c) {
    case 0x001C: return 0x001A;
    case 0x007F: return 0x001C;
    case 0x001A: return 0x007F;
    default: return c;
    }
}

} // namespace

char redoControlRotation(char b)
{
    switch (b) {
    case 0x7F: return 0x1A;
    case 0x1A: return 0x1C;
    case 0x1C: return 0x7F;
    default: return b;
    }
}

namespace {

// ICU takes less than 2 GB of input or output per call, so long texts go
// through it in steps; the converter carries a character split between two.
constexpr size_t kIcuStep = size_t(1) << 28;
constexpr size_t kIcuRoom = size_t(1) << 30; // bytes of output room per call

std::u16string decodeWith(UConverter* conv, std::string_view bytes)
{
    ucnv_resetToUnicode(conv);
    // One input byte never yields more than one code unit here; the loop
    // below still copes if it does.
    std::u16string out(bytes.size() + 16, u'\0');
    const char* src = bytes.data();
    const char* const srcEnd = src + bytes.size();
    size_t used = 0;
    for (;;) {
        const char* stepEnd = static_cast<size_t>(srcEnd - src) > kIcuStep ? src + kIcuStep : srcEnd;
        UChar* target = out.data() + used;
        UChar* targetLimit = target + std::min(out.size() - used, kIcuRoom / sizeof(UChar));
        UErrorCode err = U_ZERO_ERROR;
        ucnv_toUnicode(conv, &target, targetLimit, &src, stepEnd, nullptr, stepEnd == srcEnd, &err);
        used = static_cast<size_t>(target - out.data());
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            if (out.size() - used < kIcuRoom / sizeof(UChar))
                out.resize(out.size() + out.size() / 2 + 16);
            continue;
        }
        if (U_FAILURE(err))
            throw std::runtime_error(std::string("ICU decoding failed: ") + u_errorName(err));
        if (stepEnd == srcEnd)
            break;
    }
    out.resize(used);
    return out;
}

std::string encodeWith(UConverter* conv, std::u16string_view text)
{
    ucnv_resetFromUnicode(conv);
    std::string out(text.size() * 2 + 16, '\0');
    const UChar* src = text.data();
    const UChar* const srcEnd = src + text.size();
    size_t used = 0;
    for (;;) {
        const UChar* stepEnd = static_cast<size_t>(srcEnd - src) > kIcuStep ? src + kIcuStep : srcEnd;
        char* target = out.data() + used;
        char* targetLimit = target + std::min(out.size() - used, kIcuRoom);
        UErrorCode err = U_ZERO_ERROR;
        ucnv_fromUnicode(conv, &target, targetLimit, &src, stepEnd, nullptr, stepEnd == srcEnd, &err);
        used = static_cast<size_t>(target - out.data());
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            if (out.size() - used < kIcuRoom)
                out.resize(out.size() + out.size() / 2 + 16);
            continue;
        }
        if (U_FAILURE(err))
            throw std::runtime_error(std::string("ICU encoding failed: ") + u_errorName(err));
        if (stepEnd == srcEnd)
            break;
    }
    out.resize(used);
    return out;
}

struct DecodeTables {
    char16_t single[256] = {};
    std::unique_ptr<char16_t[]> pair{new char16_t[65536]()};
    // What toUnicode gives for a byte on its own: as `single`, with U+FFFD
    // where that has no code (a lead-byte value alone included).
    char16_t singleOrReplacement[256] = {};
};

// Exactly one BMP code unit for the bytes, or 0.
char16_t decodeStrict(UConverter* conv, const char* bytes, int32_t len)
{
    UChar out[4];
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, out, 4, bytes, len, &err);
    if (U_FAILURE(err) || n != 1 || U16_IS_SURROGATE(out[0]))
        return 0;
    return out[0];
}

DecodeTables buildDecodeTables()
{
    DecodeTables t;
    IcuConverterPtr conv = openIcuConverter("windows-31j");
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int b = 0; b < 0x80; ++b)
        t.single[b] = static_cast<char16_t>(b); // ASCII, controls included, as is
    for (int b = 0x80; b < 0x100; ++b) {
        if (isLeadValue(static_cast<unsigned char>(b)))
            continue;
        const char byte = static_cast<char>(b);
        t.single[b] = decodeStrict(conv.get(), &byte, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadValue(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t.pair[(lead << 8) | trail] = decodeStrict(conv.get(), bytes, 2);
        }
    }
    for (int b = 0; b < 0x100; ++b)
        t.singleOrReplacement[b] = b == 0 || t.single[b] ? t.single[b] : kReplacement;
    return t;
}

const DecodeTables& decodeTables()
{
    static const DecodeTables tables = buildDecodeTables();
    return tables;
}

} // namespace

std::u16string toUnicode(std::string_view bytes)
{
    std::u16string out = decodeWith(sjisConverter(), bytes);
    for (char16_t& c : out)
        c = undoControlRotation(c);
    return out;
}

// Characters that other Japanese systems (the JIS tables used by input
// methods on Linux and macOS) give where code page 932 has a look-alike of
// its own: typed or pasted, they take that code instead of becoming "?".
char16_t foldJisVariant(char16_t c)
{
    switch (c) {
    case u'\u301C': return u'\uFF5E'; // wave dash -> full-width tilde (81 60)
    case u'\u2016': return u'\u2225'; // double vertical line -> parallel to (81 61)
    case u'\u2212': return u'\uFF0D'; // minus sign -> full-width hyphen-minus (81 7C)
    case u'\u2014': return u'\u2015'; // em dash -> horizontal bar (81 5C)
    case u'\u00A2': return u'\uFFE0'; // cent (81 91)
    case u'\u00A3': return u'\uFFE1'; // pound (81 92)
    case u'\u00AC': return u'\uFFE2'; // not sign (81 CA)
    case u'\u00A5': return u'\\';     // yen sign: byte 5C, drawn as a yen sign by Japanese fonts
    case u'\u203E': return u'~';       // overline: byte 7E
    default: return c;
    }
}

std::string fromUnicode(std::u16string_view text)
{
    std::u16string folded(text);
    for (char16_t& c : folded)
        c = foldJisVariant(c);
    std::string out = encodeWith(sjisConverter(), folded);
    for (char& b : out)
        b = redoControlRotation(b);
    return out;
}

// ---- long texts in pieces ---------------------------------------------------

namespace {

constexpr bool isTrailValue(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Byte classes as 0 or 1, for loops without branches (text mixing kana,
// kanji and ASCII at random defeats branch prediction).
struct ByteClasses {
    uint8_t lead[256] = {};
    uint8_t trail[256] = {};
    constexpr ByteClasses()
    {
        for (int b = 0; b < 256; ++b) {
            lead[b] = isLeadValue(static_cast<unsigned char>(b)) ? 1 : 0;
            trail[b] = isTrailValue(static_cast<unsigned char>(b)) ? 1 : 0;
        }
    }
};
constexpr ByteClasses kClasses;

} // namespace

void DecodedLength::add(std::string_view piece)
{
    // One code unit per character: every byte but those that complete a
    // pair. ASCII bytes that stand alone take one UTF-8 byte, the rest three.
    unsigned pending = pendingLead_ ? 1 : 0;
    size_t pairs = 0, ascii = 0, asciiInPairs = 0;
    for (const char c : piece) {
        const auto b = static_cast<unsigned char>(c);
        const unsigned ends = pending & kClasses.trail[b];
        const unsigned low = b < 0x80 ? 1 : 0;
        pairs += ends;
        ascii += low;
        asciiInPairs += ends & low;
        pending = kClasses.lead[b] & (ends ^ 1);
    }
    pendingLead_ = pending != 0;
    const size_t units = piece.size() - pairs;
    const size_t asciiAlone = ascii - asciiInPairs;
    utf16_ += units;
    utf8_ += asciiAlone + 3 * (units - asciiAlone);
}

// Decoding by the tables built from the converter (see decodeTables): the
// same result as toUnicode, which was checked for every one- and two-byte
// sequence, at table-lookup speed.
struct Decoder::State {
    const DecodeTables& tables = decodeTables();
    bool pendingLead = false;
    unsigned char lead = 0;
};

Decoder::Decoder() : state_(std::make_unique<State>()) {}

Decoder::~Decoder() = default;

bool Decoder::decode(const char*& src, const char* srcEnd, char16_t*& dst, char16_t* dstEnd, bool last)
{
    State& st = *state_;
    const DecodeTables& t = st.tables;
    auto* in = reinterpret_cast<const unsigned char*>(src);
    const auto* end = reinterpret_cast<const unsigned char*>(srcEnd);
    char16_t* out = dst;
    const auto pairOf = [&](unsigned char lead, unsigned char trail) {
        const char16_t c = t.pair[(lead << 8) | trail];
        return c ? c : kReplacement;
    };
    if (st.pendingLead && in < end && out < dstEnd) {
        // The lead byte that ended the last piece, with the byte after it.
        if (kClasses.trail[*in])
            *out++ = pairOf(st.lead, *in++);
        else
            *out++ = kReplacement;
        st.pendingLead = false;
    }
    if (!st.pendingLead) {
        // Two bytes at a time are looked at; one or both are used.
        while (end - in >= 2 && out < dstEnd) {
            const unsigned char b = in[0], next = in[1];
            const unsigned pair = kClasses.lead[b] & kClasses.trail[next];
            const char16_t single = t.singleOrReplacement[b];
            *out++ = pair ? pairOf(b, next) : single;
            in += 1 + pair;
        }
        if (end - in == 1 && out < dstEnd) {
            if (kClasses.lead[*in]) {
                st.pendingLead = true;
                st.lead = *in;
            } else {
                *out++ = t.singleOrReplacement[*in];
            }
            ++in;
        }
    }
    if (in == end && last && st.pendingLead && out < dstEnd) {
        *out++ = kReplacement;
        st.pendingLead = false;
    }
    src = reinterpret_cast<const char*>(in);
    dst = out;
    return in == end && !(last && st.pendingLead);
}

namespace {

// A character's UTF-8 bytes in the low three bytes, their number in the top.
uint32_t packUtf8(char16_t c)
{
    if (c < 0x80)
        return (1u << 24) | c;
    if (c < 0x800)
        return (2u << 24) | (0xC0u | (c >> 6)) | ((0x80u | (c & 0x3F)) << 8);
    return (3u << 24) | (0xE0u | (c >> 12)) | ((0x80u | ((c >> 6) & 0x3F)) << 8) | ((0x80u | (c & 0x3F)) << 16);
}

struct Utf8Tables {
    uint32_t single[256];
    std::unique_ptr<uint32_t[]> pair{new uint32_t[65536]};
    uint32_t replacement;
};

Utf8Tables buildUtf8Tables()
{
    const DecodeTables& t = decodeTables();
    Utf8Tables u;
    for (int b = 0; b < 256; ++b)
        u.single[b] = packUtf8(t.singleOrReplacement[b]);
    for (int i = 0; i < 65536; ++i)
        u.pair[i] = packUtf8(t.pair[i] ? t.pair[i] : kReplacement);
    u.replacement = packUtf8(kReplacement);
    return u;
}

const Utf8Tables& utf8Tables()
{
    static const Utf8Tables tables = buildUtf8Tables();
    return tables;
}

inline char* put(char* out, uint32_t packed)
{
    // Four bytes stored at once; the unused ones are overwritten next.
    std::memcpy(out, &packed, 4);
    return out + (packed >> 24);
}

} // namespace

bool Utf8Decoder::decode(const char*& src, const char* srcEnd, char*& dst, char* dstEnd, bool last)
{
    const Utf8Tables& t = utf8Tables();
    auto* in = reinterpret_cast<const unsigned char*>(src);
    const auto* end = reinterpret_cast<const unsigned char*>(srcEnd);
    char* out = dst;
    if (pendingLead_ && in < end && dstEnd - out >= 4) {
        out = put(out, kClasses.trail[*in] ? t.pair[(lead_ << 8) | *in++] : t.replacement);
        pendingLead_ = false;
    }
    if (!pendingLead_) {
        while (end - in >= 2 && dstEnd - out >= 4) {
#if defined(__SSE2__)
            // Runs of ASCII: sixteen bytes at a time, copied as they are.
            while (end - in >= 16 && dstEnd - out >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                if (_mm_movemask_epi8(v) != 0)
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
                in += 16;
                out += 16;
            }
            if (end - in < 2 || dstEnd - out < 4)
                break;
#endif
            const unsigned char b = in[0], next = in[1];
            if (kClasses.lead[b] & kClasses.trail[next]) {
                out = put(out, t.pair[(b << 8) | next]);
                in += 2;
            } else {
                out = put(out, t.single[b]);
                ++in;
            }
        }
        if (end - in == 1 && dstEnd - out >= 4) {
            if (kClasses.lead[*in]) {
                pendingLead_ = true;
                lead_ = *in;
            } else {
                out = put(out, t.single[*in]);
            }
            ++in;
        }
    }
    if (in == end && last && pendingLead_ && dstEnd - out >= 4) {
        out = put(out, t.replacement);
        pendingLead_ = false;
    }
    src = reinterpret_cast<const char*>(in);
    dst = out;
    return in == end && !(last && pendingLead_);
}

char* writeUtf8(std::u16string_view text, char* out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (U16_IS_LEAD(c) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, text[++i]);
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (U16_IS_SURROGATE(c))
            c = kReplacement;
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string fromUtf8(std::string_view utf8)
{
    return fromUnicode(decodeWith(utf8Converter(), utf8));
}

std::string toUtf8(std::string_view bytes)
{
    return encodeWith(utf8Converter(), toUnicode(bytes));
}

char16_t decodeSingle(unsigned char b)
{
    return decodeTables().single[b];
}

char16_t decodePair(unsigned char lead, unsigned char trail)
{
    return decodeTables().pair[(lead << 8) | trail];
}

} // namespace sjis
