// Program entry: the command line, the folders the program uses, the
// application object, the main window, the message loop.
#include "app/command_line.h"
#include "app/main_window.h"
#include "common/app_paths.h"
#include "platform/file_errors.h"
#include "platform/fonts.h"
#include "platform/real_ui_services.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QSessionManager>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Where an installed program's libraries and data files lie, relative to
// its own folder; set by the build from the installation layout.
#ifndef YB_INSTALLED_LIBRARY_DIR
#define YB_INSTALLED_LIBRARY_DIR "../lib/yamabuki"
#endif
#ifndef YB_INSTALLED_DATA_DIR
#define YB_INSTALLED_DATA_DIR "../share/yamabuki"
#endif
#ifndef YB_VERSION
#define YB_VERSION "0"
#endif

yb::PathChoice chooseProgramPaths()
{
    yb::PathEnvironment env;
    env.installedLibraryDir = QStringLiteral(YB_INSTALLED_LIBRARY_DIR);
    env.installedDataDir = QStringLiteral(YB_INSTALLED_DATA_DIR);
    env.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    env.home = QDir::homePath();
    return yb::choosePaths(QApplication::applicationDirPath(), env);
}

void reportPathProblems(yb::UiServices& ui, const QList<yb::PathProblem>& problems)
{
    if (problems.isEmpty())
        return;
    QString text = QStringLiteral("設定ファイルとリストファイルのフォルダを用意できませんでした。");
    for (const yb::PathProblem& p : problems)
        text += QStringLiteral("\r\n\r\n") + yb::createFailureText(p.path, p.reason);
    ui.message(nullptr, {yb::MsgKind::Warning, text, yb::MsgButtons::Ok, std::nullopt});
}

} // namespace

int main(int argc, char** argv)
{
    // The command line is read before the window system is touched, so
    // --help and --version work without a display.
    const yb::CommandLine line = yb::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case yb::CommandLine::Action::Help:
        std::fputs(yb::helpText(YB_VERSION).c_str(), stdout);
        return yb::ExitOk;
    case yb::CommandLine::Action::Version:
        std::fputs(yb::versionText(YB_VERSION).c_str(), stdout);
        return yb::ExitOk;
    case yb::CommandLine::Action::Error:
        std::fputs(yb::commandLineErrorText(line).c_str(), stderr);
        return yb::ExitUsage;
    case yb::CommandLine::Action::Run:
        break;
    }

    // Qt sees the program's name only: a file named after one of its own
    // options ("-style", after "--") must not be taken away from the list.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Yamabuki"));
    // The desktop entry and icon an installation puts in place; desktops find
    // the window's entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.hotarusoft.yamabuki"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("jp.hotarusoft.yamabuki")));
    yb::installFontSubstitutions();
    // Qt's own dialogs (files, fonts, folders) speak Japanese like the rest.
    QTranslator qtJapanese;
    if (qtJapanese.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);

    yb::RealUiServices ui;
    const yb::PathChoice paths = chooseProgramPaths();
    reportPathProblems(ui, paths.problems);

    QStringList fileWords;
    for (const std::string& word : line.fileWords)
        fileWords.append(QString::fromLocal8Bit(word));
    yb::MainWindow window(ui, paths.paths, fileWords);

    // Logging off or shutting down: a changed document gets the save
    // question and the settings are written; Cancel stops the log-off. The
    // program does not quit here: the session manager ends it if the
    // session really ends.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager& session) {
            if (!window.commitSession(session.allowsInteraction()))
                session.cancel();
            session.release();
        },
        Qt::DirectConnection);
    // The program keeps no session state of its own, so a session that is
    // restored does not start it again.
    QObject::connect(
        &app, &QGuiApplication::saveStateRequest, &window,
        [](QSessionManager& session) { session.setRestartHint(QSessionManager::RestartNever); },
        Qt::DirectConnection);

    window.show();
    return app.exec();
}
