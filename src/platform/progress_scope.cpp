/*
 * Implements ProgressScope. step's cheap checks call look, which reads the clock and acts only
 * once kShowAfter has passed, or at once under ShowAtOnce. It then writes the percent to the
 * registered display and runs the event loop without user input. InputBlock, an application-wide
 * event filter that lives as long as the scope, drops the input and close events that still get
 * delivered. The display and the test flag are file-wide globals set by RAII objects.
 */
#include "platform/progress_scope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace yb {

namespace {

// Points into the latest DisplayRegistration's own member; null when none is registered.
const ProgressScope::Display* registeredDisplay = nullptr;
bool showAtOnce = false;

bool isUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress: case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: case QEvent::Shortcut:
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: case QEvent::Wheel: case QEvent::ContextMenu:
    case QEvent::NonClientAreaMouseButtonPress: case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick: case QEvent::NonClientAreaMouseMove:
    case QEvent::InputMethod:
    case QEvent::TouchBegin: case QEvent::TouchUpdate: case QEvent::TouchEnd: case QEvent::TouchCancel:
    case QEvent::TabletPress: case QEvent::TabletMove: case QEvent::TabletRelease:
    case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

// Stops what still reaches the windows while events are let through:
// input the event loop was told to leave queued comes no further, and a
// close request is refused.
class ProgressScope::InputBlock : public QObject {
public:
    // The modal widget active when the scope begins counts as part of the blocked state. Only a
    // different modal, opened during the command, gets its input.
    InputBlock() : modalAtStart_(QApplication::activeModalWidget())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputBlock() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        // A box the command opens itself (an error, say) runs an event loop
        // of its own, and the user must be able to answer it.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != modalAtStart_)
            return false;
        // The close request is marked ignored and consumed, so the window stays open.
        if (ev->type() == QEvent::Close) {
            ev->ignore();
            return true;
        }
        // Everything that is not user input, painting and timers included, passes through.
        return isUserInput(ev->type());
    }

private:
    QPointer<QWidget> modalAtStart_;
};

ProgressScope::DisplayRegistration::DisplayRegistration(Display display) : display_(std::move(display))
{
    registeredDisplay = &display_;
}

ProgressScope::DisplayRegistration::~DisplayRegistration()
{
    // An older registration ending after a newer one leaves the newer one in place.
    if (registeredDisplay == &display_)
        registeredDisplay = nullptr;
}

ProgressScope::ShowAtOnce::ShowAtOnce() { showAtOnce = true; }
ProgressScope::ShowAtOnce::~ShowAtOnce() { showAtOnce = false; }

// The total is raised to at least 1, so `done * 100 / total_` never divides by zero. The input
// block starts here, with the scope.
ProgressScope::ProgressScope(QString label, int64_t total)
    : label_(std::move(label)), total_(std::max<int64_t>(total, 1)), inputBlock_(std::make_unique<InputBlock>())
{
}

ProgressScope::~ProgressScope()
{
    // Input delivery resumes before the display text is put back.
    inputBlock_.reset();
    if (shown_ && registeredDisplay)
        registeredDisplay->setText(savedText_);
}

void ProgressScope::look(int64_t done)
{
    // The next look comes after 256 more steps, or once `done` has advanced by a 1/1024 of the
    // total, at least 1. A total of 10,000 gives steps of 9.
    stepsLeft_ = 256;
    nextLook_ = done + std::max<int64_t>(total_ / 1024, 1);
    const Clock::time_point now = Clock::now();
    // Before half a second nothing happens; once shown, events are let through at most every 50
    // ms.
    if (!showAtOnce && (now - start_ < kShowAfter || (shown_ && now - lastPump_ < kPumpEvery)))
        return;
    if (!shown_)
        show();
    // `done` past the total reads as 100. For example, 5,000 of 20,000 gives 25.
    showPercent(static_cast<int>(std::clamp<int64_t>(done * 100 / total_, 0, 100)));
    // User input stays queued here; InputBlock catches what is delivered anyway.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Taken after the event pump, so time spent painting does not count toward the next 50 ms.
    lastPump_ = Clock::now();
}

void ProgressScope::show()
{
    shown_ = true;
    // Saved only at the first show, so the destructor restores the text from before the command.
    if (registeredDisplay)
        savedText_ = registeredDisplay->text();
}

void ProgressScope::showPercent(int percent)
{
    // percent_ starts at -1, so the first call always writes. Without a display, nothing is
    // stored.
    if (percent == percent_ || !registeredDisplay)
        return;
    percent_ = percent;
    registeredDisplay->setText(label_ + QLatin1Char(' ') + QString::number(percent) + QLatin1Char('%'));
}

} // namespace yb
