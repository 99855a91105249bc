#include "tools/address_finder.h"

#include "sjis/sjis.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace yb {

namespace {

size_t scanBack(std::string_view line, size_t marker)
{
    size_t start = marker;
    while (start > 0) {
        const size_t prev = sjis::prevChar(line, start);
        if (start - prev != 1 || !isAddressByte(static_cast<unsigned char>(line[prev])))
            break;
        start = prev;
    }
    return start;
}

// Japanese text written straight after an address ("…jpまでどうぞ") is no
// part of it: the first double-byte character ends it, as do a space, a
// double quote and ">".
size_t scanForward(std::string_view line, size_t marker)
{
    // The marker starts a character and the scan stops at the first lead
    // byte, so every byte it passes is a character of its own.
    size_t at = marker;
    while (at < line.size()) {
        const auto b = static_cast<unsigned char>(line[at]);
        if (b == ' ' || b == '"' || b == '>' || sjis::isLeadValue(b))
            break;
        ++at;
    }
    return at;
}

} // namespace

std::optional<FoundAddress> findAddress(std::string_view line)
{
    bool mail = false;
    int64_t marker = sjis::find(line, "://", 0, line.size());
    if (marker < 0) {
        marker = sjis::find(line, "@", 0, line.size());
        mail = true;
    }
    if (marker < 0)
        return std::nullopt;
    const auto at = static_cast<size_t>(marker);
    return FoundAddress{scanBack(line, at), scanForward(line, at), mail};
}

bool isOpenableWebAddress(std::string_view address)
{
    std::string lower(address.substr(0, address.find("://")));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return address.find("://") != std::string_view::npos && (lower == "http" || lower == "https" || lower == "ftp");
}

} // namespace yb
