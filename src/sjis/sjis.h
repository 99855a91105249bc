// Shift-JIS (code page 932) double-byte rules and conversion. Every other
// module calls these; none re-implements them. Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sjis {

// A byte has a lead-byte value when it lies in 0x81..0x9F or 0xE0..0xFC.
constexpr bool isLeadValue(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True when text[pos] is the trail byte of a double-byte character: the run
// of lead-byte values directly in front of it has odd length.
bool isTrailByte(std::string_view text, size_t pos);

// True when text[pos] has a lead-byte value and is not a trail byte.
bool isLeadByte(std::string_view text, size_t pos);

// Byte length (1 or 2) of the character starting at pos, which must not be a
// trail byte. A lead byte at the very end of the text is one byte long.
size_t charLength(std::string_view text, size_t pos);

// Position of the next character after the one at pos (pos < size).
size_t nextChar(std::string_view text, size_t pos);

// Position of the character in front of pos (pos > 0): pos - 2 when the byte
// at pos - 1 is a trail byte, else pos - 1.
size_t prevChar(std::string_view text, size_t pos);

// Byte offset of the first occurrence of needle lying wholly inside
// [start, end) that does not begin on a trail byte, or -1. An empty needle
// never matches.
int64_t find(std::string_view text, std::string_view needle, size_t start, size_t end);

// The same search over text that continues earlier bytes held elsewhere (a
// block of a larger buffer): leadRunBeforeText is the length of the run of
// lead-byte values that directly precedes text[0] (see leadRunBefore).
int64_t find(std::string_view text, std::string_view needle, size_t start, size_t end,
             size_t leadRunBeforeText);

// Number of bytes with a lead-byte value directly in front of pos, counting
// backwards and stopping at the first other byte or at the start of text.
size_t leadRunBefore(std::string_view text, size_t pos);

// Upper-cases a..z and the double-byte characters whose upper-case form is
// again one double-byte character (full-width Latin, Greek, Cyrillic); the
// byte length of every character is kept and no trail byte is touched.
std::string toUpperKeepLength(std::string_view text);

// CP932 bytes to UTF-16 through ICU's windows-31j converter. Undecodable
// bytes become U+FFFD.
std::u16string toUnicode(std::string_view bytes);

// ---- Long texts in pieces ---------------------------------------------------
// A text held in pieces (a document's blocks, where a double-byte character
// may be split between two) is decoded into one buffer the caller sizes
// beforehand: DecodedLength gives the sizes, Decoder fills the buffer piece
// by piece with exactly what toUnicode would give for the whole.

// Code units toUnicode gives for the pieces added so far (exact: one per
// character, a character being a lead-byte value with the byte after it when
// that byte has a trail-byte value, else a single byte), and an upper bound
// of its UTF-8 length (three bytes for every character outside ASCII).
class DecodedLength {
public:
    void add(std::string_view piece);
    size_t utf16() const { return utf16_; }
    size_t utf8() const { return utf8_; }

private:
    bool pendingLead_ = false;
    size_t utf16_ = 0;
    size_t utf8_ = 0;
};

class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    // A moved-from decoder may only be assigned to or destroyed.
    Decoder(Decoder&&) noexcept;
    Decoder& operator=(Decoder&&) noexcept;

    // Decodes as much of [src, srcEnd) as fits into [dst, dstEnd), advancing
    // both; `last` with the final piece (which may be empty) ends the text.
    // Returns false when the output filled up before the input was used up.
    bool decode(const char*& src, const char* srcEnd, char16_t*& dst, char16_t* dstEnd, bool last);
    // Whether a lead byte that ended the last piece waits for the next.
    bool holdsLead() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes the UTF-8 form of UTF-16 text at out and returns the end; a lone
// surrogate becomes U+FFFD. Room for three bytes per code unit suffices.
char* writeUtf8(std::u16string_view text, char* out);

// UTF-16 to CP932 bytes; a character with no Shift-JIS code becomes "?".
std::string fromUnicode(std::u16string_view text);

// UTF-8 convenience wrappers for literals and paths.
std::string fromUtf8(std::string_view utf8);
std::string toUtf8(std::string_view bytes);

// Decoding of one character by table: the UTF-16 code unit of a single byte
// or of a lead/trail pair, or 0 when it has none (drawn as a placeholder).
// Bytes 0x00..0x7F, control codes included, decode to themselves (so NUL
// also reads 0); a lead-byte value on its own has no code.
char16_t decodeSingle(unsigned char b);
char16_t decodePair(unsigned char lead, unsigned char trail);

} // namespace sjis
