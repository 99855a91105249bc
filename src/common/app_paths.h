// The program's folder, where every data file lives, and the settings file
// in it. Set once at start-up and never changed.
#pragma once

#include "common/folder_path.h"

#include <QString>

namespace yb {

struct AppPaths {
    QString AppDir;   // the program's folder with one trailing separator
    QString IniPath;  // AppDir + "yamabk.ini"

    static AppPaths in(const QString& folder)
    {
        const QString dir = withOneTrailingSeparator(folder);
        return {dir, dir + QStringLiteral("yamabk.ini")};
    }
    // A data file beside the program.
    QString file(const QString& name) const { return AppDir + name; }
};

} // namespace yb
