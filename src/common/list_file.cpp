/*
 * Splits Shift-JIS list text into entries and joins entries back with CR LF; loadList and saveList
 * only add file reading and atomic writing around those two steps.
 */
#include "common/list_file.h"

#include "core/file_io.h"

#include <stdexcept>

namespace yb {

StringList parseList(std::string_view text)
{
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);

    StringList list;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            list.emplace_back(text.substr(pos));
            // A last line with no line end still counts. A trailing line end leaves pos at the end
            // of the text, so "a\r\nb\r\n" gives {"a","b"} while "a\r\n\r\n" gives {"a",""}.
            break;
        }
        list.emplace_back(text.substr(pos, end - pos));
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return list;
}

std::string serializeList(const StringList& list)
{
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string& entry = list[i];
        // The explicit length of 3 keeps the NUL in the search set; the bare literal would stop at
        // it.
        if (entry.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw std::invalid_argument("list entry " + std::to_string(i + 1)
                                        + " contains a line break or NUL byte");
        out += entry;
        out += "\r\n";
    }
    return out;
}

StringList loadList(const std::filesystem::path& path)
{
    return parseList(readWholeFile(path));
}

void saveList(const StringList& list, const std::filesystem::path& path)
{
    writeFileAtomically(path, serializeList(list));
}

} // namespace yb
