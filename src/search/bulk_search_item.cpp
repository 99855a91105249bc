/*
 * Builds the prefix of a result-list item and reads an item back. resultItemPrefix joins the line
 * number, kLineMark, the kind mark, the length and the zero-padded position with '%', '!' and '#'
 * between them. parseResultItem finds the first of each mark and reads the two numbers back
 * through number().
 */
#include "search/bulk_search_item.h"

#include "sjis/sjis.h"

#include <charconv>
#include <cstdio>

namespace yb {

namespace {

// "行" in Shift-JIS.
constexpr std::string_view kLineMark = "\x8D\x73";

// Gives a value only when from_chars consumes every byte: "12x" stops at 'x' and gives nothing, as
// do an empty string and a value too large for int64_t.
std::optional<int64_t> number(std::string_view digits)
{
    int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

char resultKindMark(std::string_view searchText)
{
    return sjis::isLeadByte(searchText, 0) ? 'Z' : 'H';
}

std::string resultItemPrefix(int64_t lineNumber, char kind, size_t length, int64_t position)
{
    char pos[32];
    // Pads to ten digits, so 1234 becomes "0000001234"; a longer position keeps all its digits.
    std::snprintf(pos, sizeof pos, "%010lld", static_cast<long long>(position));
    std::string s = std::to_string(lineNumber);
    s += kLineMark;
    s += kind;
    s += '%';
    s += std::to_string(length);
    s += '!';
    s += pos;
    s += '#';
    return s;
}

std::optional<ResultItemFields> parseResultItem(std::string_view item)
{
    const int64_t mark = sjis::find(item, kLineMark, 0, item.size());
    const size_t percent = item.find('%');
    const size_t bang = item.find('!');
    const size_t hash = item.find('#');
    // The first '%', '!' and '#' lie in the prefix, so the same marks in the line text do no harm;
    // they must also come in that order.
    if (mark < 0 || percent == item.npos || bang == item.npos || hash == item.npos ||
        !(percent < bang && bang < hash))
        return std::nullopt;
    const auto length = number(item.substr(percent + 1, bang - percent - 1));
    const auto position = number(item.substr(bang + 1, hash - bang - 1));
    if (!length || !position)
        return std::nullopt;
    return ResultItemFields{std::string(item.substr(0, static_cast<size_t>(mark))), *length, *position, hash + 1};
}

} // namespace yb
