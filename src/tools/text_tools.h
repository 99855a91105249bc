// The insertion and text tools of the main window, one object per command
// group: the date, time and one-shot insertion, tag colouring, string
// comparison, and the address and browser commands. Each group gets only
// what it uses.
#pragma once

#include "tools/address_commands.h"
#include "tools/date_insert.h"
#include "tools/string_compare.h"
#include "tools/tag_colour.h"

namespace yb {

struct TextTools {
    TextTools(Document& doc, EditorView* view, CommandUi& ui, StatusServices& status, const AppPaths& paths,
              const DocumentState& document)
        : dates(view, ui, paths), tags(doc, view, status), compare(doc, ui, status),
          addresses(doc, view, ui, status, document)
    {
    }

    DateInsert dates;
    TagColour tags;
    StringCompare compare;
    AddressCommands addresses;
};

} // namespace yb
