// Shift-JIS text written in tests as UTF-8 literals: J("日本語") is the
// bytes the program holds for that text, for fixtures and expectations.
// Plain C++ over the sjis module, so the tests that run without Qt use it
// too.
#pragma once

#include "sjis/sjis.h"

#include <string>
#include <string_view>

namespace yb::testing {

// Characters Shift-JIS lacks become "?", as the conversion makes them.
inline std::string J(std::string_view utf8)
{
    return sjis::fromUtf8(utf8);
}

} // namespace yb::testing
