// What keyboard editing remembers between keys, shared by the commands that
// read it: the typing mode, the anchor of block commands, where Enter was
// typed, and whether Esc was typed (long commands stop on it).
#pragma once

#include <cstdint>

namespace yb {

struct KeyboardState {
    bool InsertMode = true;
    int64_t SelAnchor = 0;
    int64_t EnterCol = 0;
    int64_t EnterLine = 0;
    bool EscPressed = false;
};

} // namespace yb
