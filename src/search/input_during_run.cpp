/*
 * Holds back user input while a long run goes on. The constructor installs an application-wide
 * event filter and starts the timer, and the destructor removes the filter again. pump() lets
 * queued events through only when enough time has passed. eventFilter drops input, shortcuts and
 * close requests, and calls onEsc on an Escape press.
 */
#include "search/input_during_run.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace yb {

namespace {

bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

InputDuringRun::InputDuringRun(std::function<void()> onEsc) : onEsc_(std::move(onEsc))
{
    QCoreApplication::instance()->installEventFilter(this);
    sincePump_.start();
}

InputDuringRun::~InputDuringRun() { QCoreApplication::instance()->removeEventFilter(this); }

void InputDuringRun::pump()
{
    // Returns at once when fewer than PumpIntervalMs (10 ms) have passed since the last pump, so
    // frequent calls stay cheap.
    if (sincePump_.elapsed() < PumpIntervalMs)
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sincePump_.restart();
}

bool InputDuringRun::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::ShortcutOverride) {
        // Claimed, so no shortcut runs; the key press that follows is dropped.
        e->accept();
        return true;
    }
    if (t == QEvent::Close) {
        // Ignoring the close event and returning true keeps the window open.
        e->ignore();
        return true;
    }
    // Events that are not user input, such as paints and timers, pass on, so the windows still
    // repaint.
    if (!isUserInput(t))
        return QObject::eventFilter(watched, e);
    // Escape is recognised before it is dropped: onEsc runs, but the key press still reaches no
    // widget.
    if (t == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && onEsc_)
        onEsc_();
    return true;
}

} // namespace yb
