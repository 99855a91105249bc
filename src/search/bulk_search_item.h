// The string of one result-list item, and reading it back. An item is
//   line number, "行", kind mark, "%", length, "!", position, "#", line text
// e.g. 57行Z%4!0000001234#これは例です: the 1-based line number without
// leading zeros, the kind mark "Z" when the search text begins with a
// double-byte character and "H" otherwise, the search text's byte length,
// the position of the occurrence's first byte as ten digits, and the line's
// text. Everything up to the first "#" is the prefix; the list draws it only
// as a gap. All strings are Shift-JIS. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yb {

// "Z" or "H" for a search text as entered.
char resultKindMark(std::string_view searchText);

// Everything of an item up to and including its "#".
std::string resultItemPrefix(int64_t lineNumber, char kind, size_t length, int64_t position);

struct ResultItemFields {
    std::string lineNumber;  // the text before "行"
    int64_t length = 0;      // between the first "%" and the first "!"
    int64_t position = 0;    // between the first "!" and the first "#"
    size_t prefixLength = 0; // up to and including the first "#"
};

// Reads an item (or just its prefix) back; nothing when a mark is missing or
// a number is not one.
std::optional<ResultItemFields> parseResultItem(std::string_view item);

} // namespace yb
