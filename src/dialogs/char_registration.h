// The checks of the character registration dialog, in the order it makes
// them: a character picked from the catalogue, or typed (after conversion
// to Shift-JIS, where a character without a code is a single "?"), joins
// the registered list only when it passes them all. Plain C++, no Qt.
#pragma once

#include "common/list_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yb {

// A registered list takes no more additions once it holds this many entries
// (a file loaded or imported is taken whole, however long).
inline constexpr size_t kRegisteredCharLimit = 50;

enum class CharRefusal {
    None,
    Full,            // the list holds the limit or more
    NotACharacter,   // a catalogue code that is no character
    Duplicate,       // the same two bytes are an entry already
    Empty,           // nothing typed
    NoCode,          // the typed character has no Shift-JIS code ("?")
    NotOneChar,      // the bytes are not exactly two
    NotFullWidth,    // two bytes that do not begin with a lead byte
};

CharRefusal checkCatalogueAdd(const StringList& entries, uint16_t code);
CharRefusal checkTypedAdd(const StringList& entries, std::string_view bytes);

} // namespace yb
