// The list-file reader: any bytes read as the reference reading of the
// format says (lines end at CR LF, CR or LF; a NUL ends the text; no empty
// entry after the last line end), and what the writer makes of those entries
// reads back as the same entries.
#include "fuzz_check.h"
#include "common/list_file.h"

#include <stdexcept>
#include <string>

namespace {

yb::StringList referenceList(std::string_view text)
{
    yb::StringList out;
    std::string cur;
    bool open = false; // a line has begun and not yet ended
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
            open = true;
        }
    }
    if (open)
        out.push_back(cur);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const yb::StringList list = yb::parseList(text);
    FUZZ_CHECK(list == referenceList(text));

    const std::string written = yb::serializeList(list);
    FUZZ_CHECK(yb::parseList(written) == list);
    FUZZ_CHECK(yb::serializeList(yb::parseList(written)) == written);

    // An entry the format cannot hold is refused, not written wrong.
    yb::StringList bad = list;
    bad.push_back(std::string(text.substr(0, 8)));
    bool refused = false;
    try {
        yb::serializeList(bad);
    } catch (const std::invalid_argument&) {
        refused = true;
    }
    FUZZ_CHECK(refused == (bad.back().find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos));
    return 0;
}
