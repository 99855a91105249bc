// Character-by-character comparison of two lines of Shift-JIS text, as the
// string comparison command reports it. Plain C++.
//
// Each character is decoded to its UTF-16 unit, so a double-byte character
// counts as one, like a single-byte one. A byte that does not decode (alone
// or as part of a pair without a code) counts as one character of its own,
// equal only to the same byte, and is shown as its two hex digits in
// brackets, "[80]". The comparison is exact: case, full and half width and
// spaces all count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace yb {

struct LineComparison {
    enum class Result { Equal, LengthDiffers, DiffersAt };
    Result result = Result::Equal;
    int64_t position = 0;   // DiffersAt: the 1-based character number
    std::string first;      // DiffersAt: that character of each line, as
    std::string second;     // Shift-JIS bytes, or "[XX]" for an undecodable byte
};

LineComparison compareLines(std::string_view line1, std::string_view line2);

} // namespace yb
