// The catalogue of the character registration dialog: five ranges of
// consecutive double-byte codes, each code shown as the two bytes high then
// low. Not every code of a range is a character; isCharacterCode tells
// which are. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yb {

struct CatalogueCategory {
    const char* name;     // UTF-8, as the category list shows it
    uint16_t first;
    int count;
};

inline constexpr int kCatalogueCategoryCount = 5;

const CatalogueCategory& catalogueCategory(int index);

// The codes of a category in order; an index outside 0..4 gives none.
std::vector<uint16_t> catalogueCodes(int index);
// What the catalogue shows when the dialog opens: the first category and
// one code more.
std::vector<uint16_t> openingCatalogueCodes();

// The two bytes of a code, high byte first.
std::string codeBytes(uint16_t code);

// True when the code is one double-byte Shift-JIS character (the user-defined
// area included): a lead byte, a second byte in 0x40..0xFC other than 0x7F,
// and a character assigned to the pair.
bool isCharacterCode(uint16_t code);

} // namespace yb
