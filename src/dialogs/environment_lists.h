// The three lists the environment dialog edits beside the program (face
// marks, registered words, file extensions): their files and limits, and
// the checks an add, update or delete must pass before the list file is
// rewritten. Entries are Shift-JIS bytes. Plain C++, no Qt.
#pragma once

#include "common/list_file.h"
#include "dialogs/sjis_input.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace yb {

// In the order of the dialog's choice of list.
enum class EnvList { FaceMarks = 0, Words = 1, Extensions = 2 };

struct EnvListInfo {
    const char* fileName;   // in the program's folder
    size_t limit;           // entries the dialog lets the list grow to
};

const EnvListInfo& envListInfo(EnvList list);

// The extension entry the dialog never adds, changes or deletes.
inline constexpr std::string_view kProtectedExtension = "*.*";

// Why an edit is refused; None lets it go ahead.
enum class EnvRefusal {
    None,
    Full,              // add: the list holds its limit or more
    Empty,             // add: nothing typed
    NoUpdateText,      // update: nothing typed
    ProtectedAdd,      // add "*.*" to the extensions
    ProtectedUpdate,   // update the "*.*" entry
    ProtectedDelete,   // delete with "*.*" among the selected
    Duplicate,         // add: the same bytes are an entry already
    NotEncodable,      // a typed character has no Shift-JIS code
    NoCurrent,         // update, move: no current entry
    NoSelection,       // delete: nothing selected
    NothingToDo,       // update of an empty list: stop without a word
};

EnvRefusal checkAdd(EnvList list, const StringList& entries, const SjisInput& text);
// current: the index of the entry to replace, or -1.
EnvRefusal checkUpdate(EnvList list, const StringList& entries, int current, const SjisInput& text);
EnvRefusal checkDelete(EnvList list, const StringList& entries, const std::vector<int>& selected);

} // namespace yb
