/*
 * Splits each line into decoded Shift-JIS characters and compares the two sequences. The character
 * count is checked first, then the codes position by position. The first mismatch is reported with
 * its 1-based position and the bytes of each side. Each character keeps its byte offset and
 * length, so the report can cut the original bytes back out of the line.
 */
#include "tools/line_compare.h"

#include "sjis/sjis.h"

#include <vector>

namespace yb {

namespace {

// One character of a line: its UTF-16 unit, or an undecodable byte (kept
// apart from every unit by an offset above them), and where its bytes are.
struct Char {
    uint32_t code;
    size_t at;
    size_t length;
};

// One past the largest UTF-16 unit, so a raw byte's code (0x10000 to 0x100FF) can never equal a
// decoded unit.
constexpr uint32_t kRawByte = 0x10000;

void appendBytes(std::vector<Char>& out, std::string_view line, size_t at, size_t length)
{
    for (size_t k = 0; k < length; ++k)
        out.push_back({kRawByte + static_cast<unsigned char>(line[at + k]), at + k, 1});
}

std::vector<Char> characters(std::string_view line)
{
    std::vector<Char> out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        const size_t len = sjis::charLength(line, i);
        const char16_t u = len == 2 ? sjis::decodePair(b, static_cast<unsigned char>(line[i + 1]))
                                    : sjis::decodeSingle(b);
        // A zero decode means no character, unless the byte is NUL itself. A pair that does not
        // decode becomes two raw-byte entries, so it counts as two characters.
        if (u != 0 || b == 0)
            out.push_back({u, i, len});
        else
            appendBytes(out, line, i, len);
        i += len;
    }
    return out;
}

std::string shown(std::string_view line, const Char& c)
{
    if (c.code < kRawByte)
        return std::string(line.substr(c.at, c.length));
    static const char hex[] = "0123456789ABCDEF";
    const uint32_t b = c.code - kRawByte;
    // For example, byte 0x80 has code 0x10080; b is 0x80, which gives hex[8] and hex[0], so
    // "[80]".
    return std::string{'[', hex[b >> 4], hex[b & 15], ']'};
}

} // namespace

LineComparison compareLines(std::string_view line1, std::string_view line2)
{
    const std::vector<Char> a = characters(line1);
    const std::vector<Char> b = characters(line2);
    // This counts characters, not bytes: "あ" and "a" each count one.
    if (a.size() != b.size())
        return {LineComparison::Result::LengthDiffers, 0, {}, {}};
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].code != b[i].code)
            return {LineComparison::Result::DiffersAt, static_cast<int64_t>(i + 1), shown(line1, a[i]),
                    shown(line2, b[i])};
    }
    // A default result is Equal with position 0.
    return {};
}

} // namespace yb
