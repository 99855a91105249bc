// The checks the folder picker makes on the folder the user chose, before
// handing it back: it must fit the result buffer as Shift-JIS, must not be
// the program's own folder (compared after lower-casing, and as the same
// folder on disk: links, "." and ".." resolved), and must hold the file to
// be imported.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

namespace yb::plugin {

enum class FolderVerdict { Accepted, NotSjis, TooLong, OwnFolder, FileMissing };

struct FolderCheck {
    FolderVerdict verdict = FolderVerdict::Accepted;
    std::string sjisPath;   // the folder as it goes into the result, when accepted
};

// `chosen` and `ownFolder` end in one separator; maxBytes is the room for
// the path in the result buffer, its terminating zero not counted.
FolderCheck checkChosenFolder(const QString& chosen, const QString& ownFolder, const QString& fileName,
                              std::size_t maxBytes);

// Whether the two name the same folder.
bool isSameFolder(const QString& a, const QString& b);

// The warning for a refused folder, empty for an accepted one.
QString refusalText(FolderVerdict verdict, const QString& chosen, const QString& fileName, std::size_t maxBytes);

} // namespace yb::plugin
