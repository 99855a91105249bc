// The document the view and print benchmarks work on: numbered lines of
// Japanese and ASCII text with CR LF, cut to exactly `bytes` bytes.
#pragma once

#include "sjis/sjis.h"

#include <string>

namespace yb::bench {

inline std::string makeDocument(size_t bytes)
{
    const std::string a = sjis::fromUtf8("日本語のテキストと");
    const std::string b = sjis::fromUtf8("カタカナ、ひらがな。");
    std::string doc;
    doc.reserve(bytes + 128);
    for (size_t n = 0; doc.size() < bytes; ++n) {
        doc += std::to_string(n);
        doc += ": ";
        doc += a;
        doc += " ASCII words and digits ";
        doc += b;
        doc += "\r\n";
    }
    doc.resize(bytes);
    return doc;
}

} // namespace yb::bench
