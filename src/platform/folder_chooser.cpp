/*
 * Shows the folder tree through the UI services and, when the user picks a non-empty folder,
 * stores it in chosenFolder with one trailing separator; a cancel or empty answer leaves
 * chosenFolder as it was.
 */
#include "platform/folder_chooser.h"

#include "common/folder_path.h"
#include "platform/ui_services.h"

namespace yb {

bool FolderChooser::browseFolder(const QString& title, const QString& initial, QWidget* owner)
{
    // A null owner falls back to the window given at construction.
    const std::optional<QString> chosen = ui_.browseFolder(owner ? owner : owner_, title, initial);
    if (!chosen || chosen->isEmpty())
        return false;
    chosenFolder = withOneTrailingSeparator(*chosen);
    return true;
}

bool FolderChooser::browseBackupFolder(const QString& initial, QWidget* owner)
{
    return browseFolder(QStringLiteral("バックアップ先のフォルダを選択して下さい。"), initial, owner);
}

} // namespace yb
