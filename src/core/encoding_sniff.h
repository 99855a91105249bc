// What the bytes of a file seem to be when they are not Shift-JIS text: a
// byte-order mark, UTF-8, EUC-JP or binary content. Plain C++, no Qt.
//
// Only a judgement for a notice: the document keeps its bytes whatever the
// answer. Plain ASCII, and anything that fits none of the other kinds, is
// Shift-JIS.
#pragma once

#include <string_view>

namespace yb {

enum class SniffedEncoding {
    ShiftJis,
    Utf8Bom,    // EF BB BF at the start
    Utf16LeBom, // FF FE at the start
    Utf16BeBom, // FE FF at the start
    Utf8,       // valid UTF-8 with at least one character beyond ASCII
    EucJp,      // valid EUC-JP with Japanese in it, and not Shift-JIS text
    Binary,     // a NUL byte (and no UTF-16 mark)
};

// Judges `sample`, the first bytes of a file; `complete` says the sample is
// the whole file, so that a character cut in two at its end counts against
// it.
SniffedEncoding sniffEncoding(std::string_view sample, bool complete);

// How much of a file sniffEncoding needs to judge it well.
inline constexpr size_t kSniffSampleBytes = 1 << 20;

} // namespace yb
