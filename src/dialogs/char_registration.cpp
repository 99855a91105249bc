/*
 * Decides whether a catalogue code or typed Shift-JIS bytes may join the registered list,
 * returning the first refusal met and CharRefusal::None when every check passes.
 */
#include "dialogs/char_registration.h"

#include "dialogs/char_catalogue.h"
#include "sjis/sjis.h"

#include <algorithm>

namespace yb {

namespace {

bool holds(const StringList& entries, std::string_view bytes)
{
    return std::find(entries.begin(), entries.end(), bytes) != entries.end();
}

} // namespace

CharRefusal checkCatalogueAdd(const StringList& entries, uint16_t code)
{
    // The limit is checked first, so a full list reports Full even for a duplicate or a
    // non-character.
    if (entries.size() >= kRegisteredCharLimit)
        return CharRefusal::Full;
    if (!isCharacterCode(code))
        return CharRefusal::NotACharacter;
    if (holds(entries, codeBytes(code)))
        return CharRefusal::Duplicate;
    return CharRefusal::None;
}

CharRefusal checkTypedAdd(const StringList& entries, std::string_view bytes)
{
    if (entries.size() >= kRegisteredCharLimit)
        return CharRefusal::Full;
    if (bytes.empty())
        return CharRefusal::Empty;
    // A lone "?" is caught before the size test, which would otherwise report it as NotOneChar;
    // two typed kanji give four bytes and NotOneChar.
    if (bytes == "?")
        return CharRefusal::NoCode;
    if (bytes.size() != 2)
        return CharRefusal::NotOneChar;
    if (!sjis::isLeadValue(static_cast<unsigned char>(bytes[0])))
        return CharRefusal::NotFullWidth;
    if (holds(entries, bytes))
        return CharRefusal::Duplicate;
    return CharRefusal::None;
}

} // namespace yb
