// Works the real modal windows a test brings up, one after another, as a
// user would: each new active modal widget is handed to the next step,
// queued, so that a window the step opens runs its own loop while this
// script stays free to answer it. A modal window with no step left is closed
// and counted as unexpected, so a test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace yb::testing {

class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalScript(std::initializer_list<Step> steps = {}) : steps_(steps)
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
        timer_.start(10);
    }

    void add(Step step) { steps_.push_back(std::move(step)); }
    int unexpected() const { return unexpected_; }
    size_t stepsLeft() const { return steps_.size(); }

    // Closes a window as its close box does.
    static void close(QWidget* window)
    {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

private:
    void tick()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || seen_.contains(window))
            return;
        seen_.append(window);
        if (steps_.empty()) {
            ++unexpected_;
            close(window);
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        QTimer::singleShot(0, window, [step, window] { step(window); });
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QList<QPointer<QWidget>> seen_;
    int unexpected_ = 0;
};

} // namespace yb::testing
