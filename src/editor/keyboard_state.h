// What keyboard editing remembers between keys, shared by the commands that
// read it: the typing mode, the anchor of block commands, where Enter was
// typed, and whether Esc was typed (long commands stop on it).
#pragma once

#include <cstdint>

namespace yb {

struct KeyboardState {
    bool insertMode = true;
    int64_t selectionAnchor = 0;
    int64_t enterColumn = 0;
    int64_t enterLine = 0;
    bool escPressed = false;
};

} // namespace yb
