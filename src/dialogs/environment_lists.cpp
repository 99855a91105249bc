/*
 * Holds the three lists' file names and limits, and the checks the dialog runs before rewriting a
 * list file. Each check only inspects the entries and the typed text, returning the first refusal
 * in a fixed order or None.
 */
#include "dialogs/environment_lists.h"

#include <algorithm>

namespace yb {

namespace {

bool protects(EnvList list, std::string_view entry)
{
    // Only the extensions list has a protected entry, matched by exact bytes.
    return list == EnvList::Extensions && entry == kProtectedExtension;
}

} // namespace

const EnvListInfo& envListInfo(EnvList list)
{
    static const EnvListInfo infos[] = {
        {"ymbkkao.txt", 20},
        {"ymbktang.txt", 24},
        {"ymbkext.txt", 10},
    };
    // Indexed by the enumerator's value, so the rows must stay in EnvList order: 0, 1, 2.
    return infos[static_cast<int>(list)];
}

EnvRefusal checkAdd(EnvList list, const StringList& entries, const SjisInput& text)
{
    // The limit is checked before anything else, so a full list refuses even empty input. For
    // words, 24 entries refuse the 25th.
    if (entries.size() >= envListInfo(list).limit)
        return EnvRefusal::Full;
    if (text.bytes.empty())
        return EnvRefusal::Empty;
    if (!text.exact)
        return EnvRefusal::NotEncodable;
    if (protects(list, text.bytes))
        return EnvRefusal::ProtectedAdd;
    if (std::find(entries.begin(), entries.end(), text.bytes) != entries.end())
        return EnvRefusal::Duplicate;
    return EnvRefusal::None;
}

EnvRefusal checkUpdate(EnvList list, const StringList& entries, int current, const SjisInput& text)
{
    // The text is checked before emptiness, so an update of an empty list with text typed stops
    // silently as NothingToDo.
    if (text.bytes.empty())
        return EnvRefusal::NoUpdateText;
    if (entries.empty())
        return EnvRefusal::NothingToDo;
    if (current < 0 || static_cast<size_t>(current) >= entries.size())
        return EnvRefusal::NoCurrent;
    // The entry being replaced is checked, not the new text.
    if (protects(list, entries[static_cast<size_t>(current)]))
        return EnvRefusal::ProtectedUpdate;
    if (!text.exact)
        return EnvRefusal::NotEncodable;
    return EnvRefusal::None;
}

EnvRefusal checkDelete(EnvList list, const StringList& entries, const std::vector<int>& selected)
{
    if (selected.empty())
        return EnvRefusal::NoSelection;
    for (int i : selected) {
        // Indices outside the entries are skipped instead of refused.
        if (i >= 0 && static_cast<size_t>(i) < entries.size() && protects(list, entries[static_cast<size_t>(i)]))
            return EnvRefusal::ProtectedDelete;
    }
    return EnvRefusal::None;
}

} // namespace yb
