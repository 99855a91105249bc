// The small list files beside the program: one Shift-JIS entry per line.
// Plain C++, no Qt.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

using StringList = std::vector<std::string>;

// A line ends at CR LF, a lone CR or a lone LF; a line end after the last
// entry adds no empty entry; a NUL byte ends the text.
StringList parseList(std::string_view text);
// Every entry followed by CR LF; an empty list gives an empty text. An entry
// holding CR, LF or NUL would not read back as itself (a NUL would even hide
// every later entry): it throws std::invalid_argument.
std::string serializeList(const StringList& list);

// Throws FileError(Open) for a missing or unreadable file.
StringList loadList(const std::filesystem::path& path);
// Crash-safe; throws FileError(Create), or std::invalid_argument as
// serializeList before the file is touched.
void saveList(const StringList& list, const std::filesystem::path& path);

} // namespace yb
