// Shortening a full path to fit a caption of a given byte length, as the File
// menu's history entries and the history deletion dialog show it. Works on
// Shift-JIS bytes; a separator byte that is the second byte of a double-byte
// character (表 is 0x95 0x5C) is no separator. Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace yb {

#ifdef _WIN32
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr char kNativeSeparator = '/';
#endif

// The path cut to at most `limit` bytes where possible: folders are replaced,
// from the front, by "..." plus `sep`; a drive ("C:", only when `sep` is a
// backslash) goes last. The result can still be longer than `limit`: the last
// candidates are "..." + sep + name and the name alone.
std::string shortenPath(std::string_view path, size_t limit, char sep = kNativeSeparator);

// The same steps, stopping at the first candidate that `fits` accepts (a
// width in pixels, say); the last candidate when none does.
std::string shortenPath(std::string_view path, const std::function<bool(std::string_view)>& fits,
                        char sep = kNativeSeparator);

// One step of shortenPath on a folder part: replaces its first folder (after a
// leading separator, and after a "..." marker left by an earlier step) by
// "..." + sep. A lone separator, or a folder part with no separator left,
// gives the empty string.
std::string dropFirstFolder(std::string_view s, char sep = kNativeSeparator);

} // namespace yb
