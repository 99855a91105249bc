// Folder paths as the program keeps them: native separators and exactly one
// trailing separator, so that a file name can be appended directly.
#pragma once

#include <QDir>
#include <QString>

namespace yb {

inline QString withOneTrailingSeparator(const QString& path)
{
    QString p = QDir::toNativeSeparators(path);
    const QChar sep = QDir::separator();
    while (p.endsWith(sep))
        p.chop(1);
    return p + sep;
}

} // namespace yb
