// The folder chooser: a modal folder tree through the UI seam. On success the
// chosen folder, with exactly one trailing separator, goes to `chosenFolder`;
// a cancel leaves it unchanged.
#pragma once

#include <QString>

class QWidget;

namespace yb {

class UiServices;

// `path` without trailing separators, then exactly one native separator.
QString withOneTrailingSeparator(const QString& path);

bool BrowseFolder(UiServices& ui, QWidget* owner, const QString& title, const QString& initial,
                  QString& chosenFolder);
bool BrowseBackupFolder(UiServices& ui, QWidget* owner, const QString& initial, QString& chosenFolder);

} // namespace yb
