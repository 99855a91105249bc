/*
 * Names the two list files, copies one between folders by reading it whole and writing it
 * atomically, and tells whether a chosen folder is the program's folder.
 */
#include "dialogs/registered_list_files.h"

#include "common/folder_path.h"
#include "common/qt_sjis.h"
#include "core/file_io.h"

namespace yb {

QString registeredListFile(int list)
{
    return list == 2 ? QStringLiteral("ymbktomo2.txt") : QStringLiteral("ymbktomo1.txt");
}

void copyListFile(const QString& fromFolder, const QString& toFolder, const QString& name)
{
    const std::string bytes = readWholeFile(toFsPath(withOneTrailingSeparator(fromFolder) + name));
    writeFileAtomically(toFsPath(withOneTrailingSeparator(toFolder) + name), bytes);
}

bool isProgramFolder(const QString& chosen, const QString& appDir)
{
    // Any error from the file-system check counts as not the same folder.
    if (chosen.toLower() == appDir.toLower())
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(toFsPath(chosen), toFsPath(appDir), ec) && !ec;
}

} // namespace yb
