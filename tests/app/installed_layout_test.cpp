// The main window of an installed program, whose folders are three: the
// user's configuration folder (settings and list files, the folder every
// rule about "the program's own folder" means), the private library folder
// and the shared data folder (readme and manual pages). Each command must
// use the right one.
#include "settings_dialogs_fixture.h"

#include "common/app_paths.h"
#include "platform/library_loader.h"
#include "platform/plugin_interface.h"
#include "support/modal_script.h"

#include <QTextBrowser>

#include <cstring>

using namespace yb;
using namespace yb::testing;

namespace {

std::vector<std::string> pickerOwnFolders;

void fakeFolDlgDisp(char* result, plugin::WindowHandle, plugin::Token, const char* ownFolder, const char*,
                    const char*, std::int32_t, const char*)
{
    pickerOwnFolders.emplace_back(ownFolder);
    std::memset(result, 0, plugin::FolderBufferSize);
}

class InstalledLayoutTest : public SettingsDialogsTest {
protected:
    void SetUp() override
    {
        SettingsDialogsTest::SetUp();
        pickerOwnFolders.clear();
        // The data files the fixture put in its folder become the installed
        // defaults; the configuration folder is filled from them as at start.
        for (const char* sub : {"config", "lib", "share"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(sub)));
        const QDir top(dir.path());
        for (const QString& name : top.entryList(QDir::Files))
            ASSERT_TRUE(QFile::rename(top.filePath(name), path(QStringLiteral("share/") + name)));
        paths = AppPaths{withOneTrailingSeparator(path(QStringLiteral("config"))),
                         withOneTrailingSeparator(path(QStringLiteral("config"))) + QStringLiteral("yamabk.ini"),
                         withOneTrailingSeparator(path(QStringLiteral("lib"))),
                         withOneTrailingSeparator(path(QStringLiteral("share")))};
        ASSERT_TRUE(fillMissingListFiles(paths.docDir, paths.appDir).isEmpty());
    }

    void startInstalled()
    {
        win = std::make_unique<MainWindow>(ui, paths, QStringList{});
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    }

    QStringList filesIn(const char* sub) const
    {
        return QDir(path(QString::fromLatin1(sub))).entryList(QDir::Files, QDir::Name);
    }

    AppPaths paths;
};

} // namespace

TEST_F(InstalledLayoutTest, ManualAndLibrariesFromTheirOwnFoldersReadmeFromTheDataFolder)
{
    const QString built = sharedLibraryPath(QString::fromUtf8(YB_PLUGIN_DIR), QStringLiteral("ymweb10"));
    const QString library = sharedLibraryPath(paths.libraryDir, QStringLiteral("ymweb10"));
    ASSERT_TRUE(QFile::copy(built, library));
    startInstalled();

    QString shown;
    ModalScript script{[&](QWidget* w) {
        if (auto* browser = w->findChild<QTextBrowser*>(QStringLiteral("WebBrowser1")))
            shown = browser->toPlainText();
        ModalScript::close(w);
    }};
    ui.answerRealLibrary();
    win->w.manualItem->trigger();
    EXPECT_EQ(script.stepsLeft(), 0u);
    const auto loads = ui.asked(QStringLiteral("loadLibrary"));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].text, library);
    EXPECT_TRUE(shown.contains(QStringLiteral("Yamabuki 説明書"))) << shown.toStdString();

    ui.answerOpenExternally(true);
    win->w.readmeItem->trigger();
    const auto opened = ui.asked(QStringLiteral("openExternally"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, paths.docDir + QStringLiteral("readme09.txt"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(InstalledLayoutTest, SettingsAndListsGoToTheConfigurationFolderOnly)
{
    const QStringList shared = filesIn("share");
    startInstalled();
    win->w.searchField->setEditText(QStringLiteral("needle"));
    win->w.searchDownButton->click();
    EXPECT_TRUE(closeWindow());
    win.reset();
    EXPECT_TRUE(QFile::exists(paths.iniPath));
    EXPECT_EQ(readBytes(QStringLiteral("config/ymbkseek.txt")), "needle\r\n");
    EXPECT_EQ(filesIn("share"), shared);
    EXPECT_TRUE(filesIn("lib").isEmpty());
}

TEST_F(InstalledLayoutTest, TheProgramsOwnFolderIsTheConfigurationFolder)
{
    startInstalled();
    const QString refusal = QStringLiteral("バックアップ\"先\"は、当ソフトとは\r\n\r\n別のフォルダ　を選択して下さい！");
    // A backup into the configuration folder is refused; the installed
    // data folder is not the program's own folder in that sense (copying
    // there fails as any folder that cannot be written does).
    ui.answerMessage(MsgAnswer::Ok);
    ui.answerFolder(paths.appDir);
    ui.answerMessage(MsgAnswer::Ok);
    // The import's folder picker is told the configuration folder.
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerLibrary({{plugin::PickerExport, exportOf(&fakeFolDlgDisp)}});
    runMojiregi([&](CharRegistrationDialog& m) {
        click(m.backupButton);
        click(m.importButton);
    });
    const QStringList shown = messages();
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[1], refusal);
    ASSERT_EQ(pickerOwnFolders.size(), 1u);
    EXPECT_EQ(pickerOwnFolders[0], toSjis(paths.appDir));
    const auto loads = ui.asked(QStringLiteral("loadLibrary"));
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].text, sharedLibraryPath(paths.libraryDir, QStringLiteral("ymfol1")));
}
