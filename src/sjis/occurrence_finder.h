// Finding one needle again and again in a text, front to back, as the bulk
// search does over a whole document. With letter case significant it
// compares bytes as find() does; with letter case ignored it gives what
// find() over both texts passed through toUpperKeepLength gives, without
// making that upper-cased copy: a character of the text is upper-cased only
// where a candidate is checked. Plain C++, no Qt.
//
// Letter case ignored: candidates come from a scan for the bytes that can
// begin an occurrence (both cases of a letter; for a double-byte first
// character, the lead and trail bytes of every code that upper-cases to it,
// so ａ and Ａ, or ⅰ's two codes and Ⅰ), sixteen bytes at a time; each
// candidate is then compared character by character through the same
// upper-case table toUpperKeepLength uses. An occurrence never begins on a
// trail byte.
#pragma once

#include "sjis/find_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sjis {

class OccurrenceFinder {
public:
    OccurrenceFinder(std::string_view needle, bool matchCase);

    // Byte length of the needle (upper-casing keeps it).
    size_t size() const { return needle_.size(); }

    // The text to search from now on; its first byte begins a character.
    // It is not copied and must outlive the searches in it.
    void setText(std::string_view text);

    // The first occurrence lying wholly inside [from, end) of the text, or -1
    // (always -1 for an empty needle). Letter case significant: the same as
    // find(text, needle, from, end). Ignored: the same as
    // find(toUpperKeepLength(text), toUpperKeepLength(needle), from, end),
    // so a double-byte character that straddles `end` is upper-cased whole.
    // Calls with rising `from` read the text once between them.
    int64_t next(size_t from, size_t end);

private:
    // The bytes that can stand at one offset of an occurrence.
    struct ByteSet {
        bool has[256] = {};
        unsigned char values[4] = {};
        int count = 0;          // distinct values, while they fit in `values`
        bool overflow = false;  // more than fit

        void add(unsigned char b);
    };

    int64_t nextIgnoringCase(size_t from, size_t end);
    bool sameUpperCaseAt(size_t pos) const;
    void addPairsUpperCasingTo(uint16_t upper, ByteSet& leads, ByteSet* trails);
    void addLeadsUpperCasingTo(unsigned char lead, ByteSet& leads);

    bool matchCase_;
    std::string needle_;  // upper-cased when letter case is ignored
    std::string_view text_;
    detail::TrailTester trail_;
    const uint16_t* upper_ = nullptr;  // the double-byte upper-case table
    ByteSet first_;   // bytes an occurrence can begin with
    ByteSet second_;  // bytes its second byte can be (needles of two bytes or more)
};

} // namespace sjis
