/*
 * Describes five fixed ranges of two-byte codes, hands out each range as consecutive codes, splits
 * a code into its two bytes, and decides which codes are characters by checking the lead and trail
 * bytes and then asking sjis to decode the pair.
 */
#include "dialogs/char_catalogue.h"

#include "sjis/sjis.h"

namespace yb {

const CatalogueCategory& catalogueCategory(int index)
{
    // Built once, on the first call; the index must be 0..4, which catalogueCategory itself does
    // not check.
    static const CatalogueCategory categories[kCatalogueCategoryCount] = {
        {"囲み文字/単位/数学等", 0x8740, 99},
        {"記号", 0x8140, 199},
        {"ギリシャ文字", 0x839F, 99},
        {"ロシア文字", 0x8440, 95},
        {"外字", 0xF040, 2493},
    };
    return categories[index];
}

namespace {

std::vector<uint16_t> codesFrom(uint16_t first, int count)
{
    std::vector<uint16_t> codes;
    codes.reserve(static_cast<size_t>(count));
    // Codes run straight across byte boundaries: 0x8140 plus 198 ends at 0x8206, so the fill
    // includes trail bytes 0xFD..0xFF and 0x00..0x3F.
    for (int i = 0; i < count; ++i)
        codes.push_back(static_cast<uint16_t>(first + i));
    return codes;
}

} // namespace

std::vector<uint16_t> catalogueCodes(int index)
{
    if (index < 0 || index >= kCatalogueCategoryCount)
        return {};
    const CatalogueCategory& c = catalogueCategory(index);
    return codesFrom(c.first, c.count);
}

std::vector<uint16_t> openingCatalogueCodes()
{
    const CatalogueCategory& c = catalogueCategory(0);
    // With count 99 this gives 100 codes, 0x8740 through 0x87A3.
    return codesFrom(c.first, c.count + 1);
}

std::string codeBytes(uint16_t code)
{
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

bool isCharacterCode(uint16_t code)
{
    const auto lead = static_cast<unsigned char>(code >> 8);
    const auto trail = static_cast<unsigned char>(code & 0xFF);
    if (!sjis::isLeadValue(lead) || trail < 0x40 || trail > 0xFC || trail == 0x7F)
        return false;
    return sjis::decodePair(lead, trail) != 0;
}

} // namespace yb
