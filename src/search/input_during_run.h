// Pending events for a long command that runs on the user-interface thread
// (replace-all): while an InputDuringRun lives, pump() lets waiting events
// through at most every few milliseconds, so the windows repaint and an Esc
// key press is seen, while no user input reaches the program. Keys, mouse,
// wheel, input-method text, drops and shortcuts are dropped and close
// requests refused, so nothing can change the document, open another one or
// close a window in the middle of the run. An Esc key press anywhere in the
// program calls onEsc.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

namespace yb {

class InputDuringRun : public QObject {
public:
    static constexpr int PumpIntervalMs = 10;

    explicit InputDuringRun(std::function<void()> onEsc);
    ~InputDuringRun() override;
    InputDuringRun(const InputDuringRun&) = delete;
    InputDuringRun& operator=(const InputDuringRun&) = delete;

    // Handles pending events when PumpIntervalMs have passed since the last
    // time; cheap otherwise.
    void pump();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::function<void()> onEsc_;
    QElapsedTimer sincePump_;
};

} // namespace yb
