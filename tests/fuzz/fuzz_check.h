// What every fuzz target shares: a check that stops the run with a message
// (libFuzzer then keeps the input that failed), and slow, obviously correct
// double-byte rules to compare the real ones against.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

namespace reference {

inline bool isLeadValue(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Walks the text from its start one character at a time: a lead-byte value
// takes the byte after it, if there is one. The result holds, for each
// position, whether a character starts there (size + 1 entries; the end
// counts as a start).
inline std::vector<bool> charStarts(std::string_view text)
{
    std::vector<bool> starts(text.size() + 1, false);
    size_t i = 0;
    while (i < text.size()) {
        starts[i] = true;
        i += (isLeadValue(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    }
    starts[text.size()] = true;
    return starts;
}

inline bool isTrail(const std::vector<bool>& starts, size_t pos) { return pos + 1 < starts.size() && !starts[pos]; }

// First match of needle inside [start, end) that begins where a character
// starts, by trying every position.
inline long long find(std::string_view text, const std::vector<bool>& starts, std::string_view needle,
                      size_t start, size_t end)
{
    if (end > text.size())
        end = text.size();
    if (needle.empty())
        return -1;
    for (size_t at = start; at < end && at + needle.size() <= end; ++at)
        if (starts[at] && text.substr(at, needle.size()) == needle)
            return static_cast<long long>(at);
    return -1;
}

} // namespace reference
