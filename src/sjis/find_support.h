// What the searches of this module share: telling trail bytes apart while
// candidates come in rising order, the plain byte search, and the table of
// double-byte upper-case forms. Internal to src/sjis.
#pragma once

#include "sjis/sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sjis::detail {

// Tells for rising positions whether each is a trail byte. It remembers the
// lead-value run it saw last, so a text made only of lead values (every
// kanji whose bytes are both lead values) is scanned once, not once per
// candidate. A position before the last one asked starts afresh.
class TrailTester {
public:
    TrailTester() = default;
    TrailTester(std::string_view text, size_t carry) : text_(text), carry_(carry) {}

    bool isTrail(size_t pos)
    {
        if (known_ && pos < scannedTo_)
            known_ = false;
        size_t i = pos;
        const size_t floor = known_ ? scannedTo_ : 0;
        while (i > floor && isLeadValue(static_cast<unsigned char>(text_[i - 1])))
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
    size_t carry_ = 0;
    bool known_ = false;
    size_t runStart_ = 0;  // bytes [runStart_, scannedTo_) have lead values,
    size_t scannedTo_ = 0; // and the byte before runStart_ has not
};

// First occurrence of needle in [hay, hay + len). glibc's memmem is far faster
// than a generic search; other C libraries get the standard algorithm.
// The first place the needle's bytes stand in [hay, hay + len), or null; as
// memmem, without its set-up per call, which costs more than the scan when
// occurrences lie close together (a replace-all). Linear however the text
// and needle look: where candidates keep failing it hands over to memmem.
const char* findBytes(const char* hay, size_t len, std::string_view needle);

// For each double-byte code (lead << 8 | trail) the code of its upper-case
// form as toUpperKeepLength writes it, or 0 when it keeps its own.
const uint16_t* upperPairTable();

} // namespace sjis::detail
