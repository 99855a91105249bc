// Double-byte rules: lead/trail tests, character stepping and the search that
// never matches from a trail byte.
#include "sjis/sjis.h"
#include "sjis/find_support.h"

#include <algorithm>
#include <cstring>

namespace sjis {

namespace {

inline unsigned char byteAt(std::string_view text, size_t pos)
{
    return static_cast<unsigned char>(text[pos]);
}

} // namespace

// Counts the bytes with lead values directly before pos, with pos clamped to the text's end; the
// count stops at the text's start or at the first byte that has no lead value.
size_t leadRunBefore(std::string_view text, size_t pos)
{
    if (pos > text.size())
        pos = text.size();
    size_t i = pos;
    while (i > 0 && isLeadValue(byteAt(text, i - 1)))
        --i;
    return pos - i;
}

bool isTrailByte(std::string_view text, size_t pos)
{
    if (pos >= text.size())
        return false;
    // A run of lead values pairs off from its start, so an odd run leaves its last byte leading
    // pos. For example, three lead values before pos make one pair plus a lead whose trail is pos.
    return leadRunBefore(text, pos) % 2 == 1;
}

bool isLeadByte(std::string_view text, size_t pos)
{
    return pos < text.size() && isLeadValue(byteAt(text, pos)) && !isTrailByte(text, pos);
}

size_t charLength(std::string_view text, size_t pos)
{
    // A lead value in the last byte counts as a single byte.
    return (pos + 1 < text.size() && isLeadValue(byteAt(text, pos))) ? 2 : 1;
}

size_t nextChar(std::string_view text, size_t pos)
{
    size_t next = pos + charLength(text, pos);
    return next < text.size() ? next : text.size();
}

size_t prevChar(std::string_view text, size_t pos)
{
    if (pos == 0)
        return 0;
    if (pos > text.size())
        pos = text.size();
    return (pos >= 2 && isTrailByte(text, pos - 1)) ? pos - 2 : pos - 1;
}

int64_t find(std::string_view text, std::string_view needle, size_t start, size_t end,
             size_t leadRunBeforeText)
{
    if (end > text.size())
        end = text.size();
    if (needle.empty() || start >= end || end - start < needle.size())
        return -1;
    // leadRunBeforeText continues a run of lead values that began before the text, so a text cut
    // inside such a run keeps the right parity.
    detail::TrailTester trail(text, leadRunBeforeText);
    const char* base = text.data();
    size_t pos = start;
    while (end - pos >= needle.size()) {
        const char* hit = detail::findBytes(base + pos, end - pos, needle);
        if (!hit)
            return -1;
        size_t at = hit - base;
        if (!trail.isTrail(at))
            return static_cast<int64_t>(at);
        // A hit on a trail byte is no occurrence, so the byte search resumes one byte later. The
        // positions keep rising, which lets the tester avoid rescanning.
        pos = at + 1;
    }
    return -1;
}

int64_t find(std::string_view text, std::string_view needle, size_t start, size_t end)
{
    return find(text, needle, start, end, 0);
}

} // namespace sjis
