#include "common/app_paths.h"

#include "common/qt_sjis.h"
#include "core/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <system_error>

namespace yb {

namespace fs = std::filesystem;

namespace {

QString absoluteFolder(const QString& base, const QString& relative)
{
    return withOneTrailingSeparator(QDir::cleanPath(QDir(base).absoluteFilePath(relative)));
}

// Any entry counts, a dangling link or a folder too: it is the user's.
bool entryExists(const QString& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(toFsPath(path), ec));
}

QString reasonText(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message()); }

// Creates the folder (and the folders above it); a folder made here is the
// user's alone, as configuration folders are.
std::optional<PathProblem> makeFolder(const QString& folder)
{
    const fs::path path = toFsPath(folder);
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return std::nullopt;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path))
        return PathProblem{folder, ec ? reasonText(ec) : reasonText(std::make_error_code(std::errc::not_a_directory))};
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    return std::nullopt;
}

} // namespace

const QStringList& defaultDataFiles()
{
    static const QStringList names{QStringLiteral("yamabk.ini"),    QStringLiteral("ymbkseek.txt"),
                                   QStringLiteral("ymbkkao.txt"),   QStringLiteral("ymbktang.txt"),
                                   QStringLiteral("ymbkext.txt"),   QStringLiteral("ymbktomo1.txt"),
                                   QStringLiteral("ymbktomo2.txt")};
    return names;
}

bool folderIsWritable(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(withOneTrailingSeparator(folder) + QStringLiteral(".yamabuki-probe-XXXXXX"));
    return probe.open();
}

QString userConfigFolder(const PathEnvironment& env)
{
    // A relative value is no configuration folder: it would depend on where
    // the program was started from.
    const QString base = !env.xdgConfigHome.isEmpty() && QDir::isAbsolutePath(env.xdgConfigHome)
                             ? env.xdgConfigHome
                             : withOneTrailingSeparator(env.home) + QStringLiteral(".config");
    return withOneTrailingSeparator(withOneTrailingSeparator(base) + QStringLiteral("yamabuki"));
}

QList<PathProblem> fillMissingListFiles(const QString& defaultsDir, const QString& folder)
{
    QList<PathProblem> problems;
    const QString from = withOneTrailingSeparator(defaultsDir);
    const QString to = withOneTrailingSeparator(folder);
    for (const QString& name : defaultDataFiles()) {
        if (entryExists(to + name) || !QFileInfo(from + name).isFile())
            continue;
        try {
            // Whole or not at all: a copy cut short by a crash would
            // otherwise stay, since an existing file is never replaced.
            writeFileAtomically(toFsPath(to + name), readWholeFile(toFsPath(from + name)));
        } catch (const FileError& e) {
            problems.append({QFile::decodeName(QByteArray::fromStdString(e.path().string())),
                             QString::fromLocal8Bit(e.reason())});
        }
    }
    return problems;
}

PathChoice choosePaths(const QString& programDir, const PathEnvironment& env)
{
    const QString programFolder = withOneTrailingSeparator(programDir);
    const QString installedData = absoluteFolder(programDir, env.installedDataDir);
    const bool installed = QFileInfo(installedData).isDir();
    const auto writable = env.isWritable ? env.isWritable : folderIsWritable;

    PathChoice choice;
    // An installed program never writes into its own folders, even where it
    // could (root, or a prefix in the user's home): they are shared and
    // replaced by the next installation.
    if (!installed && writable(programFolder)) {
        choice.paths = AppPaths::in(programFolder);
        choice.defaultsDir = programFolder;
        return choice;
    }
    choice.perUser = true;
    choice.defaultsDir = installed ? installedData : programFolder;
    const QString userFolder = userConfigFolder(env);
    choice.paths = {userFolder, userFolder + QStringLiteral("yamabk.ini"),
                    installed ? absoluteFolder(programDir, env.installedLibraryDir) : programFolder,
                    choice.defaultsDir};
    if (const auto problem = makeFolder(userFolder)) {
        choice.problems.append(*problem);
        return choice;
    }
    choice.problems.append(fillMissingListFiles(choice.defaultsDir, userFolder));
    return choice;
}

} // namespace yb
