// The double-byte rules against the slow reference: trail and lead tests,
// character stepping, the search that never matches from a trail byte (also
// over text that continues earlier bytes), the upper-case conversion that
// keeps every character's length, checked per character through ICU, and
// the occurrence finder against the search over upper-cased copies, and the
// decoders of texts in pieces (one thread and several) against the
// conversion of the whole.
#include "fuzz_check.h"
#include "sjis/occurrence_finder.h"
#include "sjis/parallel_decoder.h"
#include "sjis/sjis.h"
#include "sjis/utf8_decoder.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <string>
#include <vector>

namespace {

void checkStepping(std::string_view text)
{
    const std::vector<bool> starts = reference::charStarts(text);
    for (size_t pos = 0; pos <= text.size() + 1; ++pos) {
        const bool trail = reference::isTrail(starts, pos);
        FUZZ_CHECK(sjis::isTrailByte(text, pos) == trail);
        const bool lead = pos < text.size() && !trail && reference::isLeadValue(static_cast<unsigned char>(text[pos]));
        FUZZ_CHECK(sjis::isLeadByte(text, pos) == lead);
        if (pos < text.size() && starts[pos]) {
            size_t next = pos + 1;
            while (!starts[next])
                ++next;
            FUZZ_CHECK(sjis::charLength(text, pos) == next - pos);
            FUZZ_CHECK(sjis::nextChar(text, pos) == next);
        }
        if (pos > 0 && pos <= text.size()) {
            size_t prev = pos - 1;
            while (!starts[prev])
                --prev;
            FUZZ_CHECK(sjis::prevChar(text, pos) == prev);
        }
    }
    FUZZ_CHECK(sjis::prevChar(text, 0) == 0);
}

void checkFind(std::string_view text, std::string_view needle, size_t start, size_t end, size_t carry)
{
    // The carried lead bytes stand in front of the text in the reference.
    const std::string carried = std::string(carry, '\x81') + std::string(text);
    const std::vector<bool> starts = reference::charStarts(carried);
    long long want = -1;
    if (start <= text.size())
        want = reference::find(carried, starts, needle, start + carry, std::min(end, text.size()) + carry);
    if (want >= 0)
        want -= static_cast<long long>(carry);
    FUZZ_CHECK(sjis::find(text, needle, start, end, carry) == want);
    if (carry == 0)
        FUZZ_CHECK(sjis::find(text, needle, start, end) == want);
}

// One double-byte character's upper-case form, straight from ICU: decode the
// pair, upper-case the one code unit, encode it again; kept only when it is
// again a single double-byte character.
std::string upperPair(UConverter* conv, std::string_view pair)
{
    UChar u[4];
    UErrorCode err = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_toUChars(conv, u, 4, pair.data(), 2, &err);
    if (U_FAILURE(err) || n != 1)
        return std::string(pair);
    const UChar32 upper = u_toupper(u[0]);
    if (upper == u[0] || upper > 0xFFFF)
        return std::string(pair);
    const UChar in = static_cast<UChar>(upper);
    char out[8];
    err = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t m = ucnv_fromUChars(conv, out, 8, &in, 1, &err);
    if (U_FAILURE(err) || m != 2 || !reference::isLeadValue(static_cast<unsigned char>(out[0])))
        return std::string(pair);
    return std::string(out, 2);
}

UConverter* strictConverter()
{
    static UConverter* conv = [] {
        UErrorCode err = U_ZERO_ERROR;
        UConverter* c = ucnv_open("windows-31j", &err);
        ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        FUZZ_CHECK(U_SUCCESS(err));
        return c;
    }();
    return conv;
}

void checkUpper(std::string_view text)
{
    const std::vector<bool> starts = reference::charStarts(text);
    std::string want;
    for (size_t i = 0; i < text.size();) {
        size_t next = i + 1;
        while (!starts[next])
            ++next;
        if (next - i == 2) {
            want += upperPair(strictConverter(), text.substr(i, 2));
        } else {
            const char c = text[i];
            want += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        i = next;
    }
    const std::string got = sjis::toUpperKeepLength(text);
    FUZZ_CHECK(got == want);
    // The characters keep their places, so positions found in the copy hold
    // in the original.
    FUZZ_CHECK(reference::charStarts(got) == starts);
}

// Every occurrence through rising calls, as the search over the texts
// upper-cased whole (letter case ignored) or as they are finds them.
void checkOccurrences(std::string_view text, std::string_view needle, size_t from, size_t end)
{
    for (bool matchCase : {false, true}) {
        const std::string hay = matchCase ? std::string(text) : sjis::toUpperKeepLength(text);
        const std::string key = matchCase ? std::string(needle) : sjis::toUpperKeepLength(needle);
        sjis::OccurrenceFinder finder(needle, matchCase);
        finder.setText(text);
        int64_t want = sjis::find(hay, key, from, end);
        int64_t got = finder.next(from, end);
        while (true) {
            FUZZ_CHECK(got == want);
            if (got < 0)
                break;
            want = sjis::find(hay, key, size_t(got) + key.size(), end);
            got = finder.next(size_t(got) + needle.size(), end);
        }
    }
}

// The text cut every `step` bytes, each piece in an allocation of its own
// (a read past a piece's end is caught), decoded into outputs of `room`
// units at a time: exactly toUnicode's text, and its UTF-8.
void checkDecoders(std::string_view text, size_t step, size_t room)
{
    std::vector<std::vector<char>> pieces;
    for (size_t at = 0; at < text.size(); at += step)
        pieces.emplace_back(text.begin() + at, text.begin() + std::min(text.size(), at + step));
    pieces.emplace_back(); // the end of the text, as the clipboard gives it
    std::u16string utf16;
    std::string utf8;
    sjis::Decoder decoder;
    sjis::Utf8Decoder utf8Decoder;
    std::vector<char16_t> units(room);
    std::vector<char> bytes(room + 3); // room for at least one character
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        const char* const end = pieces[i].data() + pieces[i].size();
        const char* src = pieces[i].data();
        for (bool done = false; !done;) {
            char16_t* dst = units.data();
            done = decoder.decode(src, end, dst, units.data() + units.size(), last);
            utf16.append(units.data(), static_cast<size_t>(dst - units.data()));
        }
        src = pieces[i].data();
        for (bool done = false; !done;) {
            char* dst = bytes.data();
            done = utf8Decoder.decode(src, end, dst, bytes.data() + bytes.size(), last);
            utf8.append(bytes.data(), static_cast<size_t>(dst - bytes.data()));
        }
    }
    FUZZ_CHECK(utf16 == sjis::toUnicode(text));
    FUZZ_CHECK(utf8 == sjis::toUtf8(text));
}

// The same text decoded on `threads` threads in parts from `minPart` bytes,
// in batches of `batch` bytes cut into pieces of `step`, each batch's output
// exactly as large as the room asked for.
template <class Unit>
std::basic_string<Unit> decodeInParallel(std::string_view text, size_t batch, size_t step, unsigned threads,
                                         size_t minPart)
{
    sjis::ParallelDecoder<Unit> decoder(threads, minPart);
    std::basic_string<Unit> out;
    for (size_t from = 0; from < text.size(); from += batch) {
        const std::string_view part = text.substr(from, batch);
        std::vector<std::vector<char>> storage;
        for (size_t at = 0; at < part.size(); at += step)
            storage.emplace_back(part.begin() + at, part.begin() + std::min(part.size(), at + step));
        std::vector<std::string_view> pieces;
        for (const std::vector<char>& s : storage)
            pieces.emplace_back(s.data(), s.size());
        std::vector<Unit> room(decoder.plan(pieces));
        const size_t written = decoder.decode(room.data());
        FUZZ_CHECK(written <= room.size());
        out.append(room.data(), written);
    }
    std::vector<Unit> last(3);
    out.append(last.data(), decoder.finish(last.data()));
    return out;
}

void checkParallelDecoders(std::string_view text, size_t batch, size_t step, unsigned threads, size_t minPart)
{
    FUZZ_CHECK(decodeInParallel<char16_t>(text, batch, step, threads, minPart) == sjis::toUnicode(text));
    FUZZ_CHECK(decodeInParallel<char>(text, batch, step, threads, minPart) == sjis::toUtf8(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const size_t carry = in.ConsumeIntegralInRange<size_t>(0, 5);
    const size_t start = in.ConsumeIntegralInRange<size_t>(0, 300);
    const size_t end = in.ConsumeIntegralInRange<size_t>(0, 300);
    const size_t step = in.ConsumeIntegralInRange<size_t>(1, 200);
    const size_t room = in.ConsumeIntegralInRange<size_t>(1, 300);
    const size_t batch = in.ConsumeIntegralInRange<size_t>(1, 400);
    const unsigned threads = in.ConsumeIntegralInRange<unsigned>(1, 4);
    const size_t minPart = in.ConsumeIntegralInRange<size_t>(1, 100);
    const std::string needle = in.ConsumeRandomLengthString(8);
    const std::string text = in.ConsumeRemainingBytesAsString();

    checkStepping(text);
    checkDecoders(text, step, room);
    checkParallelDecoders(text, batch, step, threads, minPart);
    checkFind(text, needle, start, end, carry);
    // Needles taken from the text itself find something far more often.
    for (size_t at = 0; at + 1 < text.size() && at < 64; at += 7)
        checkFind(text, std::string_view(text).substr(at, 1 + at % 3), start % (text.size() + 1), end, carry);
    checkUpper(text);
    checkOccurrences(text, needle, start, end);
    for (size_t at = 0; at + 1 < text.size() && at < 64; at += 5)
        checkOccurrences(text, sjis::toUpperKeepLength(std::string_view(text).substr(at, 1 + at % 4)), 0, text.size());
    return 0;
}
