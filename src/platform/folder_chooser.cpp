#include "platform/folder_chooser.h"

#include "platform/ui_services.h"

#include <QDir>

namespace yb {

QString withOneTrailingSeparator(const QString& path)
{
    QString p = QDir::toNativeSeparators(path);
    const QChar sep = QDir::separator();
    while (p.endsWith(sep))
        p.chop(1);
    return p + sep;
}

bool BrowseFolder(UiServices& ui, QWidget* owner, const QString& title, const QString& initial,
                  QString& chosenFolder)
{
    const std::optional<QString> chosen = ui.browseFolder(owner, title, initial);
    if (!chosen || chosen->isEmpty())
        return false;
    chosenFolder = withOneTrailingSeparator(*chosen);
    return true;
}

bool BrowseBackupFolder(UiServices& ui, QWidget* owner, const QString& initial, QString& chosenFolder)
{
    return BrowseFolder(ui, owner, QStringLiteral("バックアップ先のフォルダを選択して下さい。"), initial,
                        chosenFolder);
}

} // namespace yb
