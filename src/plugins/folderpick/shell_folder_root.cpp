/*
 * Maps a shell folder number to the root of the folder tree. Both whole-file-system numbers give
 * an empty string. Three numbers give a standard folder, with native separators, when it exists as
 * a directory. Any other number gives nullopt.
 */
#include "plugins/folderpick/shell_folder_root.h"

#include "platform/plugin_interface.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace yb::plugin {

namespace {

std::optional<QString> existingFolder(const QString& path)
{
    // An empty location, a missing path and a path that is not a directory all give no root.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<QString> shellFolderRoot(std::int32_t number)
{
    switch (number) {
    case DesktopRoot:
    case DrivesRoot:
        return QString();
    case DocumentsRoot:
        return existingFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case DesktopFolderRoot:
        return existingFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case ProfileRoot:
        return existingFolder(QDir::homePath());
    default:
        return std::nullopt;
    }
}

} // namespace yb::plugin
