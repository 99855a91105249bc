// The root of the folder tree from a shell folder number. The desktop
// (0) is the top of the shell's namespace, which holds every drive and
// folder: here, the whole file system. A few folders the shell numbers too
// are known; any other number, or such a folder that is not there, has no
// root.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace yb::plugin {

// The folder at the tree's root; an empty string for the whole file system.
std::optional<QString> shellFolderRoot(std::int32_t number);

} // namespace yb::plugin
