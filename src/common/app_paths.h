// Where the program's files are: the folder that holds the settings file and
// the list files (`appDir`, "the program's folder" of every rule about it),
// the folder the plug-in libraries are loaded from, and the folder of the
// readme and the manual pages. Chosen once at start-up and never changed.
//
// A portable copy (the program with its libraries and data files in one
// folder, as every build folder is) keeps everything in that folder while it
// can be written. An installed program (bin/ with lib/yamabuki and
// share/yamabuki beside it), and a portable copy in a folder that cannot be
// written, keep the settings and list files in the user's configuration
// folder ($XDG_CONFIG_HOME/yamabuki, else ~/.config/yamabuki), filled from the
// program's defaults at every start: missing files are copied, existing ones
// are never touched.
#pragma once

#include "common/folder_path.h"

#include <QString>
#include <QStringList>

namespace yb {

struct AppPaths {
    QString appDir;      // settings and list files, with one trailing separator
    QString iniPath;     // appDir + "yamabk.ini"
    QString libraryDir;  // the plug-in libraries, with one trailing separator
    QString docDir;      // the readme and the manual pages, with one trailing separator

    // Everything in one folder: a portable copy whose folder can be written.
    static AppPaths in(const QString& folder)
    {
        const QString dir = withOneTrailingSeparator(folder);
        return {dir, dir + QStringLiteral("yamabk.ini"), dir, dir};
    }
    // A settings or list file.
    QString file(const QString& name) const { return appDir + name; }
    // The readme or a manual page.
    QString docFile(const QString& name) const { return docDir + name; }
    // Unsaved edits kept for recovery after a crash, beside the settings file.
    QString recoveryDir() const { return appDir + QStringLiteral("recovery") + QDir::separator(); }
};

// The files a new configuration folder is filled with where the defaults
// folder has them: the six list files, and a settings file (a portable copy
// on read-only media carries its own; an installation may ship one).
const QStringList& defaultDataFiles();

// What the choice of folders depends on besides the program's own folder.
struct PathEnvironment {
    // Relative to the program's folder: where an installed program keeps its
    // plug-in libraries and its data files.
    QString installedLibraryDir = QStringLiteral("../lib/yamabuki");
    QString installedDataDir = QStringLiteral("../share/yamabuki");
    QString xdgConfigHome;  // the variable's value, possibly empty
    QString home;           // the user's home folder
    // Whether files can be created in a folder; folderIsWritable by default.
    bool (*isWritable)(const QString& folder) = nullptr;
};

// A folder or file that could not be created, and the system's reason.
struct PathProblem {
    QString path;
    QString reason;
    bool operator==(const PathProblem&) const = default;
};

struct PathChoice {
    AppPaths paths;
    bool perUser = false;          // appDir is the user's configuration folder
    QString defaultsDir;           // where the list files' defaults come from
    QList<PathProblem> problems;   // what could not be made on the way
};

// Whether a file can really be created in `folder` (a probe file is made and
// removed): permission bits alone do not tell for a read-only file system,
// and not at all for root.
bool folderIsWritable(const QString& folder);

// The user's configuration folder for the program, with one trailing separator.
QString userConfigFolder(const PathEnvironment& env);

// Chooses the folders for the program file in `programDir` and, for a
// per-user choice, creates the folder and copies the missing list files into
// it. A problem on the way is reported in `problems`; the paths are still
// the ones to use (reads then find no file, writes report their error).
PathChoice choosePaths(const QString& programDir, const PathEnvironment& env);

// Copies each of defaultDataFiles() that `defaultsDir` has and `folder`
// lacks, whole or not at all; an existing entry of that name is never
// touched, and a default that is not there is skipped (the program starts
// without that file, as it does in a portable copy).
QList<PathProblem> fillMissingListFiles(const QString& defaultsDir, const QString& folder);

} // namespace yb
