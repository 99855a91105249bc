// Text the user typed, as the Shift-JIS bytes the list files and the
// registered lists hold, and whether every character had a code of its own
// (a character without one becomes "?" in the bytes).
#pragma once

#include <string>

class QString;

namespace yb {

struct SjisInput {
    std::string bytes;
    bool exact = true;   // no character was replaced by "?"
};

SjisInput toSjisInput(const QString& text);

} // namespace yb
