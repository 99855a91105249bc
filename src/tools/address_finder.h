// Finding the web or mail address on a line of Shift-JIS text. Plain C++.
//
// A line holding "://" has a web address, else one holding "@" a mail
// address; only the first occurrence of the marker counts, and markers are
// found only where a character starts (the second byte of a double-byte
// character, such as that of the ideographic space, is no "@"). The address
// starts after a backward scan, by whole characters, from just before the
// marker over address characters: the single bytes * + , - . / 0-9 and
// A-Z [ \ ] ^ _ ` a-z; any other byte and every double-byte character stop
// it. It ends before the first space, double quote, ">" or double-byte
// character from the marker on, or at the end of the line.
#pragma once

#include <optional>
#include <string_view>

namespace yb {

struct FoundAddress {
    size_t start = 0;   // offsets into the line: [start, end)
    size_t end = 0;
    bool mail = false;  // found by "@" rather than "://"
};

std::optional<FoundAddress> findAddress(std::string_view line);

// Whether a byte may stand in an address before its marker.
constexpr bool isAddressByte(unsigned char b)
{
    return (b >= 0x2A && b <= 0x39) || (b >= 0x41 && b <= 0x7A);
}

// Whether a found web address may be handed to the desktop: only http,
// https and ftp addresses are (a file: or other scheme taken from a
// document could start a program or open a local file).
bool isOpenableWebAddress(std::string_view address);

} // namespace yb
