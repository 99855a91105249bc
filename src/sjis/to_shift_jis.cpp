/*
 * Converts text from UTF-8, UTF-16 or EUC-JP to Shift-JIS in two ICU steps: feed decodes each
 * piece into a stack buffer of UTF-16 units, and encode turns those units into bytes appended to
 * output_. Both converters stop instead of substituting, so the first bad byte or unencodable
 * character ends the conversion and failed_ makes every later feed return false. countLines
 * carries linesBefore_ and lastWasCr_ across pieces to give a failure its line. Pieces go in
 * order, with last set only on the final one.
 */
#include "sjis/to_shift_jis.h"

#include "sjis/icu_converter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sjis {

namespace {

const char* icuName(SourceEncoding from)
{
    switch (from) {
    case SourceEncoding::Utf8: return "UTF-8";
    case SourceEncoding::Utf16Le: return "UTF-16LE";
    case SourceEncoding::Utf16Be: return "UTF-16BE";
    case SourceEncoding::EucJp: return "EUC-JP";
    }
    return "UTF-8";
}

constexpr char16_t kByteOrderMark = 0xFEFF;

} // namespace

struct ToShiftJis::Converters {
    IcuConverterPtr source;
    IcuConverterPtr target;
};

ToShiftJis::ToShiftJis(SourceEncoding from) : conv_(std::make_unique<Converters>())
{
    conv_->source = openIcuConverter(icuName(from));
    conv_->target = openIcuConverter("windows-31j");
    // err is shared by both callback calls and checked once; an ICU call given an already failed
    // code does nothing.
    UErrorCode err = U_ZERO_ERROR;
    // Stop at the first thing that does not convert, instead of ICU's
    // substitutes (U+FFFD coming in, "?" or 0x1A going out).
    ucnv_setToUCallBack(conv_->source.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(conv_->target.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    if (U_FAILURE(err))
        throw std::runtime_error(std::string("ICU converter set-up failed: ") + u_errorName(err));
}

ToShiftJis::~ToShiftJis() = default;

bool ToShiftJis::feed(std::string_view piece, bool last)
{
    if (failed_)
        return false;
    const char* src = piece.data();
    const char* const srcEnd = src + piece.size();
    // Room for 16384 UTF-16 units; a larger piece takes several rounds, ICU keeping its place in
    // src.
    char16_t units[16384];
    for (;;) {
        char16_t* out = units;
        UErrorCode err = U_ZERO_ERROR;
        ucnv_toUnicode(conv_->source.get(), &out, units + std::size(units), &src, srcEnd, nullptr, last, &err);
        // Overflow only means the buffer is full: the rest is decoded next round, and the encoder
        // is flushed only in the round that used up the input.
        const bool more = err == U_BUFFER_OVERFLOW_ERROR;
        if (U_FAILURE(err) && !more) {
            // Bytes that are no text in the source encoding: what came before
            // them is encoded first, so that their line is known (and an
            // earlier character Shift-JIS lacks is the one reported).
            if (encode(units, out, false)) {
                // A false from encode has already set its own failure; only when everything before
                // the bad bytes converted is the failure the bytes' own, with character 0.
                failed_ = true;
                failure_ = {0, linesBefore_ + 1};
            }
            return false;
        }
        if (!encode(units, out, last && !more))
            return false;
        if (!more)
            return true;
    }
}

bool ToShiftJis::encode(const char16_t* begin, const char16_t* end, bool last)
{
    std::u16string units(begin, end);
    size_t from = 0;
    // Only the first unit of the whole text may be a dropped byte-order mark; atStart_ clears on
    // the first non-empty batch.
    if (atStart_ && !units.empty()) {
        atStart_ = false;
        if (units.front() == kByteOrderMark)
            from = 1;
    }
    for (size_t i = from; i < units.size(); ++i) {
        // ICU drops a zero-width no-break space without a word; Shift-JIS
        // has no such character, so it is refused like any other.
        if (units[i] == kByteOrderMark) {
            countLines(units.data() + from, units.data() + i);
            failed_ = true;
            failure_ = {kByteOrderMark, linesBefore_ + 1};
            return false;
        }
        // Every unit passes through foldJisVariant before the encoder sees it.
        units[i] = foldJisVariant(units[i]);
    }

    const UChar* s = reinterpret_cast<const UChar*>(units.data() + from);
    const UChar* const sEnd = reinterpret_cast<const UChar*>(units.data() + units.size());
    const UChar* const sBegin = s;
    for (;;) {
        const size_t used = output_.size();
        // At most two bytes per unit plus 16 spare: 100 units left add 216 bytes. Each written
        // byte then goes through redoControlRotation, unused room is cut off, and on overflow the
        // loop grows output_ again from where s stopped.
        output_.resize(used + 2 * static_cast<size_t>(sEnd - s) + 16);
        char* t = output_.data() + used;
        UErrorCode err = U_ZERO_ERROR;
        ucnv_fromUnicode(conv_->target.get(), &t, output_.data() + output_.size(), &s, sEnd, nullptr, last, &err);
        for (char* p = output_.data() + used; p < t; ++p)
            *p = redoControlRotation(*p);
        output_.resize(static_cast<size_t>(t - output_.data()));
        if (err == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (U_FAILURE(err)) {
            UChar bad[4];
            int8_t badLength = std::size(bad);
            UErrorCode e2 = U_ZERO_ERROR;
            ucnv_getInvalidUChars(conv_->target.get(), bad, &badLength, &e2);
            char32_t c = badLength > 0 ? bad[0] : 0;
            if (badLength == 2 && U16_IS_LEAD(bad[0]) && U16_IS_TRAIL(bad[1]))
                c = U16_GET_SUPPLEMENTARY(bad[0], bad[1]);
            // The source pointer stands behind the refused character; a
            // surrogate pair may have begun in the piece before.
            const UChar* at = s - std::max<int8_t>(badLength, 0);
            // Only the lines in front of the refused character count, so linesBefore_ + 1 is its
            // own line.
            countLines(reinterpret_cast<const char16_t*>(sBegin), reinterpret_cast<const char16_t*>(std::max(at, sBegin)));
            failed_ = true;
            failure_ = {c, linesBefore_ + 1};
            return false;
        }
        break;
    }
    countLines(reinterpret_cast<const char16_t*>(sBegin), reinterpret_cast<const char16_t*>(sEnd));
    return true;
}

void ToShiftJis::countLines(const char16_t* begin, const char16_t* end)
{
    for (const char16_t* p = begin; p < end; ++p) {
        if (*p == u'\r') {
            ++linesBefore_;
            lastWasCr_ = true;
        } else {
            if (*p == u'\n' && !lastWasCr_)
                ++linesBefore_;
            lastWasCr_ = false;
        }
    }
}

bool toShiftJis(std::string_view bytes, SourceEncoding from, std::string& out, ToShiftJis::Failure* failure)
{
    // The whole text goes in as one last piece; out is untouched on failure, and failure is
    // written only when given.
    ToShiftJis conversion(from);
    const bool ok = conversion.feed(bytes, true);
    if (ok)
        out = std::move(conversion.output());
    else if (failure)
        *failure = conversion.failure();
    return ok;
}

} // namespace sjis
