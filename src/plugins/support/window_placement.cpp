/*
 * centreOnScreen uses near's screen, else the primary screen, and puts the frame's centre on the
 * centre of that screen's available area. With no screen it does nothing. fitOuterSize gives the
 * client the outer size minus the frame's extra.
 */
#include "plugins/support/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace yb::plugin {

void centreOnScreen(QWidget* window, QWidget* near)
{
    QScreen* screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void fitOuterSize(QWidget* window, QSize outer)
{
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    // A negative frame extra counts as zero: -1 x 8 becomes 0 x 8.
    window->resize(outer - frameExtra.expandedTo(QSize(0, 0)));
}

} // namespace yb::plugin
