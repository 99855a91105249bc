// Program entry: the application object, the main window, the message loop.
#include "app/main_window.h"
#include "platform/fonts.h"
#include "platform/real_ui_services.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QSessionManager>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Yamabuki"));
    yb::installFontSubstitutions();
    // Qt's own dialogs (files, fonts, folders) speak Japanese like the rest.
    QTranslator qtJapanese;
    if (qtJapanese.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtJapanese);

    yb::RealUiServices ui;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    yb::TF_MAIN window(ui, QApplication::applicationDirPath(), arguments);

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

    window.show();
    return app.exec();
}
