// Double-byte rules: lead/trail tests, character stepping and the search that
// never matches from a trail byte.
#include "sjis/sjis.h"

#include <algorithm>
#include <cstring>

namespace sjis {

namespace {

inline unsigned char byteAt(std::string_view text, size_t pos)
{
    return static_cast<unsigned char>(text[pos]);
}

// Tells for rising positions whether each is a trail byte. It remembers the
// lead-value run it saw last, so a text made only of lead values (every
// kanji whose bytes are both lead values) is scanned once, not once per
// candidate.
class TrailTester {
public:
    TrailTester(std::string_view text, size_t carry) : text_(text), carry_(carry) {}

    bool isTrail(size_t pos)
    {
        size_t i = pos;
        const size_t floor = known_ ? scannedTo_ : 0;
        while (i > floor && isLeadValue(byteAt(text_, i - 1)))
            --i;
        size_t runStart = i;
        if (i == floor && known_)
            runStart = runStart_; // [runStart_, scannedTo_) is all lead values
        size_t run = pos - runStart;
        if (runStart == 0)
            run += carry_;
        known_ = true;
        runStart_ = runStart;
        scannedTo_ = pos;
        return run % 2 == 1;
    }

private:
    std::string_view text_;
    size_t carry_;
    bool known_ = false;
    size_t runStart_ = 0;  // bytes [runStart_, scannedTo_) have lead values,
    size_t scannedTo_ = 0; // and the byte before runStart_ has not
};

// First occurrence of needle in [hay, hay + len). glibc's memmem is far faster
// than a generic search; other C libraries get the standard algorithm.
inline const char* findBytes(const char* hay, size_t len, std::string_view needle)
{
#if defined(__GLIBC__)
    return static_cast<const char*>(memmem(hay, len, needle.data(), needle.size()));
#else
    const char* end = hay + len;
    const char* hit = std::search(hay, end, needle.begin(), needle.end());
    return hit == end ? nullptr : hit;
#endif
}

} // namespace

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
    return leadRunBefore(text, pos) % 2 == 1;
}

bool isLeadByte(std::string_view text, size_t pos)
{
    return pos < text.size() && isLeadValue(byteAt(text, pos)) && !isTrailByte(text, pos);
}

size_t charLength(std::string_view text, size_t pos)
{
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
    TrailTester trail(text, leadRunBeforeText);
    const char* base = text.data();
    size_t pos = start;
    while (end - pos >= needle.size()) {
        const char* hit = findBytes(base + pos, end - pos, needle);
        if (!hit)
            return -1;
        size_t at = hit - base;
        if (!trail.isTrail(at))
            return static_cast<int64_t>(at);
        pos = at + 1;
    }
    return -1;
}

int64_t find(std::string_view text, std::string_view needle, size_t start, size_t end)
{
    return find(text, needle, start, end, 0);
}

} // namespace sjis
