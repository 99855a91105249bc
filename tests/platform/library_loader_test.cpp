/*
 * Checks loadSharedLibrary and sharedLibraryPath against a test plugin whose path is set by the
 * build. The tests cover loading by full path, calling an export, unloading when the handle is
 * destroyed, and failing with a message that names the path. Failing cases are a missing file, a
 * file that is no library, and a path that is not full. Each LibraryLoad carries the library
 * handle, the path in native separators and an error text. On Linux the unload tests read
 * /proc/self/maps to see whether the plugin is still mapped.
 */
#include "platform/library_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace yb;

namespace {

using CountFn = int();

const QString pluginPath = QString::fromUtf8(YB_TEST_PLUGIN);

// Whether the process has the file mapped, that is, still loaded.
bool isMapped(const QString& path)
{
    // Compares against the canonical path because the maps file lists resolved file names. An
    // unreadable maps file counts as not mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(QFile::encodeName(QFileInfo(path).canonicalFilePath()));
}

} // namespace

TEST(LibraryLoader, LoadsByFullPathCallsAnExportAndFindsNoMissingOne)
{
    LibraryLoad load = loadSharedLibrary(pluginPath);
    ASSERT_TRUE(load.library) << load.error.toStdString();
    EXPECT_TRUE(load.error.isEmpty());
    EXPECT_EQ(load.path, QDir::toNativeSeparators(pluginPath));
    // The first call returns 1 and the second 2, so both calls reach the same loaded instance and
    // its counter.
    CountFn* count = load.library->function<CountFn>("yb_test_count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(), 2);
    // An unknown symbol and an empty name both give nullptr.
    EXPECT_EQ(load.library->find("FormView"), nullptr);
    EXPECT_EQ(load.library->find(""), nullptr);
}

TEST(LibraryLoader, DestroyingTheHandleUnloadsTheLibraryEveryTime)
{
    // Each LibraryLoad is destroyed at the end of its round, and that destruction must unload the
    // library before the next load.
    for (int i = 0; i < 50; ++i) {
        LibraryLoad load = loadSharedLibrary(pluginPath);
        ASSERT_TRUE(load.library) << i << load.error.toStdString();
        // A library left loaded would keep counting from the last round.
        EXPECT_EQ(load.library->function<CountFn>("yb_test_count")(), 1) << i;
    }
#ifdef __linux__
    EXPECT_FALSE(isMapped(pluginPath));
    {
        LibraryLoad load = loadSharedLibrary(pluginPath);
        EXPECT_TRUE(isMapped(pluginPath)) << "the check can see a loaded library";
    }
    EXPECT_FALSE(isMapped(pluginPath));
#endif
}

TEST(LibraryLoader, AMissingFileFailsWithAReasonThatNamesThePath)
{
    QTemporaryDir dir;
    // Passed in native separators, so load.path and the error text can be compared with the input
    // as given.
    const QString path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("ymweb10.so")));
    LibraryLoad load = loadSharedLibrary(path);
    EXPECT_FALSE(load.library);
    EXPECT_EQ(load.path, path);
    EXPECT_TRUE(load.error.contains(path)) << load.error.toStdString();
}

TEST(LibraryLoader, AFileThatIsNoLibraryFailsWithAReasonThatNamesThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ymabt20.so"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text under a library name: loading must fail, and the failure text must still include
    // the path.
    file.write("not a library\r\n");
    file.close();
    LibraryLoad load = loadSharedLibrary(path);
    EXPECT_FALSE(load.library);
    EXPECT_TRUE(load.error.contains(QDir::toNativeSeparators(path))) << load.error.toStdString();
}

TEST(LibraryLoader, ABareOrRelativeNameIsRefusedEvenWhenTheFileIsInTheCurrentFolder)
{
    const QString folder = QFileInfo(pluginPath).absolutePath();
    const QString name = QFileInfo(pluginPath).fileName();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    // A bare name, a dot-relative path, a parent-relative path leading back into the same folder,
    // and an empty string are each refused with a "full path" message. In every case load.path
    // echoes the input.
    for (const QString& path : {name, QStringLiteral("./") + name, QStringLiteral("../") + QFileInfo(folder).fileName()
                                          + QStringLiteral("/") + name, QString()}) {
        LibraryLoad load = loadSharedLibrary(path);
        EXPECT_FALSE(load.library) << path.toStdString();
        EXPECT_TRUE(load.error.contains(QStringLiteral("full path"))) << load.error.toStdString();
        EXPECT_EQ(load.path, QDir::toNativeSeparators(path));
    }
    // Restores the working folder, so later tests run where they started.
    QDir::setCurrent(previous);
#ifdef __linux__
    EXPECT_FALSE(isMapped(pluginPath));
#endif
}

TEST(LibraryLoader, LibraryPathHasThePlatformSuffix)
{
#ifdef _WIN32
    const QString suffix = QStringLiteral(".dll");
#else
    const QString suffix = QStringLiteral(".so");
#endif
    // With or without a trailing slash, folder and name are joined with one separator and get the
    // platform's library suffix.
    for (const QString& folder : {QStringLiteral("/opt/yb"), QStringLiteral("/opt/yb/")})
        EXPECT_EQ(sharedLibraryPath(folder, QStringLiteral("ymweb10")),
                  QDir::toNativeSeparators(QStringLiteral("/opt/yb/ymweb10") + suffix))
            << folder.toStdString();
}
