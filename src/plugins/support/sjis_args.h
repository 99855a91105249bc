// The Shift-JIS texts of an export's arguments and results. The conversions
// run on a short-lived thread of their own: the sjis module keeps one
// converter per thread, and one kept for the caller's thread would leave a
// destructor of this library registered with that thread, which keeps the
// library from ever being unloaded.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace yb::plugin {

// A zero-terminated argument; null reads as empty.
QString argumentText(const char* sjis);

// Shift-JIS bytes as text; bytes that do not decode become U+FFFD.
QString decodeSjis(std::string_view bytes);

// The Shift-JIS form of text, or nothing when Shift-JIS cannot hold it
// exactly (a character without a code, or a NUL).
std::optional<std::string> exactSjis(const QString& text);

} // namespace yb::plugin
