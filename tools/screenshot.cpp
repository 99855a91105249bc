// Development tool used by scripts/run.sh on a machine without a display:
// starts the main window as the program does (under a virtual X server),
// draws it, saves a picture of it and quits. Not part of the program.
//
//   yamabk30_screenshot OUTPUT.png [FILE...]
#include "app/main_window.h"
#include "editor/editor_view.h"
#include "platform/fonts.h"
#include "platform/real_ui_services.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Yamabuki"));
    yb::installFontSubstitutions();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: yamabk30_screenshot OUTPUT.png [FILE...]\n");
        return 2;
    }
    const QString shot = arguments.takeFirst();

    yb::RealUiServices ui;
    yb::MainWindow window(ui, QApplication::applicationDirPath(), arguments);
    window.show();
    int status = 0;
    QTimer::singleShot(1500, &window, [&] {
        if (!window.grab().save(shot))
            status = 1;
        // The picture is all that was wanted: leave without questions or
        // settings written.
        QApplication::exit(status);
    });
    return app.exec();
}
