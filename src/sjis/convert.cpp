// CP932 <-> Unicode through ICU's windows-31j converter, and the per-character
// decoding tables the editor view draws from.
#include "sjis/sjis.h"
#include "sjis/icu_converter.h"
#include "sjis/utf8_decoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <bit>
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

// ---- decoding in blocks of 64 bytes -----------------------------------------
//
// Text that mixes kana, kanji and ASCII at random defeats a loop that decides
// byte by byte whether a pair begins: the branch is mispredicted and every
// step waits for the last. So 64 bytes at a time are classified first (lead
// and trail values as bit masks), the bytes that begin a pair are found from
// the masks alone, and then each character of the block is one look-up in a
// table indexed by its first byte and the byte after it, with nothing that
// depends on what an earlier look-up gave. A block of ASCII is copied as it is.

namespace {

constexpr size_t kBlock = 64;
constexpr uint64_t kEvenBits = 0x5555555555555555ull;

// Bit i of each mask describes block[i].
struct BlockMasks {
    uint64_t lead = 0;  // a lead-byte value
    uint64_t trail = 0; // a trail-byte value
    uint64_t high = 0;  // 0x80 or above
};

#if defined(__SSE2__) || defined(_M_X64)

// The 16 bytes' classes through signed comparisons of b ^ 0x80, which puts
// the unsigned order of the bytes into signed order.
inline void classify16(const unsigned char* in, unsigned shift, BlockMasks& m)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i x = _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0x80)));
    const auto within = [&](int lo, int hi) { // lo <= x <= hi, signed
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(lo - 1))),
                             _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(hi + 1)), x));
    };
    // lead: 0x81..0x9F, 0xE0..0xFC; trail: 0x40..0x7E, 0x80..0xFC
    const __m128i lead = _mm_or_si128(within(0x01, 0x1F), within(0x60, 0x7C));
    const __m128i trail = _mm_or_si128(within(-0x40, -0x02), within(0x00, 0x7C));
    m.lead |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(lead))) << shift;
    m.trail |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(trail))) << shift;
    m.high |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(v))) << shift;
}

inline BlockMasks classifyBlock(const unsigned char* in)
{
    BlockMasks m;
    for (unsigned i = 0; i < kBlock; i += 16)
        classify16(in + i, i, m);
    return m;
}

#else

inline BlockMasks classifyBlock(const unsigned char* in)
{
    BlockMasks m;
    for (unsigned i = 0; i < kBlock; ++i) {
        m.lead |= uint64_t(kClasses.lead[in[i]]) << i;
        m.trail |= uint64_t(kClasses.trail[in[i]]) << i;
        m.high |= uint64_t(in[i] >> 7) << i;
    }
    return m;
}

#endif

// The bytes of a block that begin a double-byte character, for a block that
// begins a character: a lead-byte value followed by a trail-byte value,
// unless it is itself the trail of a pair. In a run of such candidates the
// pairs therefore begin at the run's first byte and every second one after
// it. `trailAfter` is whether the byte after the block has a trail value.
inline uint64_t pairStarts(const BlockMasks& m, bool trailAfter)
{
    const uint64_t candidates = m.lead & ((m.trail >> 1) | (uint64_t(trailAfter) << 63));
    const uint64_t runStarts = candidates & ~(candidates << 1);
    // Adding a run's first bit carries through the run and clears it: what
    // the sum clears are the runs that begin at an even position.
    const uint64_t evenRuns = candidates & ~(candidates + (runStarts & kEvenBits));
    return (evenRuns & kEvenBits) | (candidates & ~evenRuns & ~kEvenBits);
}

// Set bits of m. Without the processor's own count (x86-64 before POPCNT,
// our baseline) std::popcount is a library call per block, which took a
// third of the length count's time; these few steps inline do not.
inline size_t bitCount(uint64_t m)
{
#if defined(__POPCNT__) || defined(__aarch64__)
    return static_cast<size_t>(std::popcount(m));
#else
    m -= (m >> 1) & 0x5555555555555555ull;
    m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<size_t>((m * 0x0101010101010101ull) >> 56);
#endif
}

inline size_t lowestBit(uint64_t m)
{
    return static_cast<size_t>(std::countr_zero(m));
}

} // namespace

// The same steps as the decoders below, counting instead of looking up: a
// block's characters are its bytes that begin one, the ASCII ones among them
// take one UTF-8 byte, the rest three at most.
void DecodedLength::add(std::string_view piece)
{
    auto* in = reinterpret_cast<const unsigned char*>(piece.data());
    const auto* end = in + piece.size();
    size_t units = 0, asciiAlone = 0;
    if (pendingLead_ && in < end) {
        // Counted already, as the lead byte alone; a trail takes no unit.
        in += kClasses.trail[*in];
        pendingLead_ = false;
    }
    while (end - in > static_cast<ptrdiff_t>(kBlock)) {
        const BlockMasks m = classifyBlock(in);
        if (m.high == 0) {
            units += kBlock;
            asciiAlone += kBlock;
            in += kBlock;
            continue;
        }
        const uint64_t pairs = pairStarts(m, kClasses.trail[in[kBlock]]);
        const uint64_t starts = ~(pairs << 1);
        units += bitCount(starts);
        asciiAlone += bitCount(starts & ~m.high);
        in += kBlock + (pairs >> 63);
    }
    while (end - in >= 2) {
        ++units;
        asciiAlone += in[0] < 0x80;
        in += 1 + (kClasses.lead[in[0]] & kClasses.trail[in[1]]);
    }
    if (end - in == 1) {
        // A lead byte here counts as one unit now (U+FFFD, should the text
        // end on it) and takes the byte after it, if a trail, next time.
        ++units;
        asciiAlone += *in < 0x80;
        pendingLead_ = kClasses.lead[*in] != 0;
    }
    utf16_ += units;
    utf8_ += asciiAlone + 3 * (units - asciiAlone);
}

namespace {

// Index of the tables by a byte and the byte after it.
inline unsigned pairIndex(const unsigned char* at)
{
    return at[0] | (unsigned(at[1]) << 8);
}

// What toUnicode gives for the character that begins with byte `first`
// followed by `second` (whether the character takes it or not).
char16_t unitOf(const DecodeTables& t, unsigned char first, unsigned char second)
{
    if (kClasses.lead[first] && kClasses.trail[second]) {
        const char16_t c = t.pair[(first << 8) | second];
        return c ? c : kReplacement;
    }
    return t.singleOrReplacement[first];
}

// Code units by pairIndex.
struct Utf16Table {
    std::unique_ptr<char16_t[]> unit{new char16_t[65536]};
};

const Utf16Table& utf16Table()
{
    static const Utf16Table table = [] {
        const DecodeTables& t = decodeTables();
        Utf16Table u;
        for (unsigned i = 0; i < 65536; ++i)
            u.unit[i] = unitOf(t, static_cast<unsigned char>(i & 0xFF), static_cast<unsigned char>(i >> 8));
        return u;
    }();
    return table;
}

} // namespace

// Decoding by the tables built from the converter (see decodeTables): the
// same result as toUnicode, which was checked for every one- and two-byte
// sequence, at table-lookup speed.
struct Decoder::State {
    const char16_t* unit = utf16Table().unit.get();
    bool pendingLead = false;
    unsigned char lead = 0;
};

Decoder::Decoder() : state_(std::make_unique<State>()) {}

Decoder::~Decoder() = default;
Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;

bool Decoder::holdsLead() const
{
    return state_->pendingLead;
}

bool Decoder::decode(const char*& src, const char* srcEnd, char16_t*& dst, char16_t* dstEnd, bool last)
{
    State& st = *state_;
    const char16_t* const unit = st.unit;
    auto* in = reinterpret_cast<const unsigned char*>(src);
    const auto* end = reinterpret_cast<const unsigned char*>(srcEnd);
    char16_t* out = dst;
    if (st.pendingLead && in < end && out < dstEnd) {
        // The lead byte that ended the last piece, with the byte after it.
        *out++ = unit[st.lead | (unsigned(*in) << 8)];
        in += kClasses.trail[*in];
        st.pendingLead = false;
    }
    if (!st.pendingLead) {
        // Whole blocks while the byte after the block is there too (a pair
        // may end on it) and the output has room for a unit per byte.
        while (end - in > static_cast<ptrdiff_t>(kBlock) && dstEnd - out >= static_cast<ptrdiff_t>(kBlock)) {
            const BlockMasks m = classifyBlock(in);
            if (m.high == 0) {
#if defined(__SSE2__) || defined(_M_X64)
                const __m128i zero = _mm_setzero_si128();
                for (size_t i = 0; i < kBlock; i += 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
                }
#else
                for (size_t i = 0; i < kBlock; ++i)
                    out[i] = in[i];
#endif
                in += kBlock;
                out += kBlock;
                continue;
            }
            const uint64_t pairs = pairStarts(m, kClasses.trail[in[kBlock]]);
            // Every byte but the trail of a pair begins a character; a pair
            // that begins on the last byte takes the first of the next block.
            for (uint64_t starts = ~(pairs << 1); starts; starts &= starts - 1)
                *out++ = unit[pairIndex(in + lowestBit(starts))];
            in += kBlock + (pairs >> 63);
        }
        while (end - in >= 2 && out < dstEnd) {
            *out++ = unit[pairIndex(in)];
            in += 1 + (kClasses.lead[in[0]] & kClasses.trail[in[1]]);
        }
        if (end - in == 1 && out < dstEnd) {
            if (kClasses.lead[*in]) {
                st.pendingLead = true;
                st.lead = *in;
            } else {
                *out++ = unit[*in];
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

// Packed UTF-8 by pairIndex.
struct Utf8Table {
    std::unique_ptr<uint32_t[]> unit{new uint32_t[65536]};
};

const Utf8Table& utf8Table()
{
    static const Utf8Table table = [] {
        const char16_t* units = utf16Table().unit.get();
        Utf8Table u;
        for (unsigned i = 0; i < 65536; ++i)
            u.unit[i] = packUtf8(units[i]);
        return u;
    }();
    return table;
}

inline char* put(char* out, uint32_t packed)
{
    // Four bytes stored at once; the unused ones are overwritten next.
    std::memcpy(out, &packed, 4);
    return out + (packed >> 24);
}

// put() where the output may end sooner: the character's own bytes only
// when fewer than four are left, null when even those do not fit.
inline char* putWithin(char* out, const char* outEnd, uint32_t packed)
{
    const ptrdiff_t room = outEnd - out, length = packed >> 24;
    if (room >= 4)
        return put(out, packed);
    if (room < length)
        return nullptr;
    std::memcpy(out, &packed, static_cast<size_t>(length));
    return out + length;
}

// Output room a block needs: three bytes per input byte, and the fourth byte
// of the last store.
constexpr ptrdiff_t kUtf8BlockRoom = 3 * kBlock + 1;

} // namespace

bool Utf8Decoder::decode(const char*& src, const char* srcEnd, char*& dst, char* dstEnd, bool last)
{
    const uint32_t* const unit = utf8Table().unit.get();
    auto* in = reinterpret_cast<const unsigned char*>(src);
    const auto* end = reinterpret_cast<const unsigned char*>(srcEnd);
    char* out = dst;
    const auto finish = [&] {
        src = reinterpret_cast<const char*>(in);
        dst = out;
        return in == end && !(last && pendingLead_);
    };
    if (pendingLead_ && in < end) {
        char* next = putWithin(out, dstEnd, unit[lead_ | (unsigned(*in) << 8)]);
        if (!next)
            return finish();
        out = next;
        in += kClasses.trail[*in];
        pendingLead_ = false;
    }
    while (end - in > static_cast<ptrdiff_t>(kBlock) && dstEnd - out >= kUtf8BlockRoom) {
        const BlockMasks m = classifyBlock(in);
        if (m.high == 0) {
            std::memcpy(out, in, kBlock);
            in += kBlock;
            out += kBlock;
            continue;
        }
        const uint64_t pairs = pairStarts(m, kClasses.trail[in[kBlock]]);
        for (uint64_t starts = ~(pairs << 1); starts; starts &= starts - 1)
            out = put(out, unit[pairIndex(in + lowestBit(starts))]);
        in += kBlock + (pairs >> 63);
    }
    while (end - in >= 2) {
        char* next = putWithin(out, dstEnd, unit[pairIndex(in)]);
        if (!next)
            return finish();
        out = next;
        in += 1 + (kClasses.lead[in[0]] & kClasses.trail[in[1]]);
    }
    if (end - in == 1) {
        if (kClasses.lead[*in]) {
            pendingLead_ = true;
            lead_ = *in;
        } else {
            char* next = putWithin(out, dstEnd, unit[*in]);
            if (!next)
                return finish();
            out = next;
        }
        ++in;
    }
    if (in == end && last && pendingLead_) {
        if (char* next = putWithin(out, dstEnd, packUtf8(kReplacement))) {
            out = next;
            pendingLead_ = false;
        }
    }
    return finish();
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
