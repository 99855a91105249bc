// Program entry: the application object, the main window, the message loop.
#include "app/main_window.h"
#include "platform/fonts.h"
#include "platform/real_ui_services.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Yamabuki"));
    yb::installFontSubstitutions();

    yb::RealUiServices ui;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    yb::TF_MAIN window(ui, QApplication::applicationDirPath(), arguments);
    window.show();

    // Without a display the run script asks for a picture of the window
    // instead of a session: draw it, save it, close.
    const QString shot = qEnvironmentVariable("YB_SCREENSHOT");
    if (!shot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, shot] {
            window.grab().save(shot);
            window.editor()->setModified(false);
            QApplication::quit();
        });
    }
    return app.exec();
}
