// Long commands over the whole text (save, bulk search, replace-all, tag
// colouring, printing): the hourglass at once, and once the command has run
// for half a second a progress display and a window that keeps painting.
//
// How a command uses it:
//  - It creates one ProgressScope on the stack with a label ("保存中") and
//    the total amount of work (bytes of the text, say), and calls
//    step(done) in its loop with the amount done so far, as often as it
//    likes: a step is a compare and a count, and the clock is read only
//    every 256 steps or every 1/1024 of the total.
//  - From half a second on, step() shows "<label> <percent>%" on the
//    registered display and, about every 50 ms, lets paint events, timers
//    and other events that are not user input through. So step() is called
//    only where the document and every widget are in a consistent state.
//  - From the scope's start no key, mouse, wheel, shortcut, input-method,
//    drag or close event reaches any window: input waits in the system's
//    queue and is delivered after the command; a close request is refused.
//    Nothing else the user does can start in the middle of the half-done
//    command. A command that watches input itself while it runs (the Esc
//    key of replace-all, see InputDuringRun) installs its event filter
//    after the scope has begun: Qt asks the filter installed last first,
//    so that one decides about input, and the scope's block sees only what
//    it lets pass.
//  - Neither the scope nor the command keeps a second copy of the document:
//    a command walks the text's blocks (see TextBuffer) instead.
//  - Every way out of the scope (return, exception) restores the cursor,
//    the display's previous text and the delivery of input.
//
// The display is the main window's status bar: it registers a panel's
// reader and writer for as long as a DisplayRegistration lives. With none
// registered only the cursor shows.
#pragma once

#include "platform/busy_cursor.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace yb {

class ProgressScope {
public:
    struct Display {
        std::function<QString()> text;
        std::function<void(const QString&)> setText;
    };
    // Keeps `display` registered while it lives (the latest registration
    // wins; ending it removes only its own display).
    class DisplayRegistration {
    public:
        explicit DisplayRegistration(Display display);
        ~DisplayRegistration();
        DisplayRegistration(const DisplayRegistration&) = delete;
        DisplayRegistration& operator=(const DisplayRegistration&) = delete;

    private:
        Display display_;
    };

    static constexpr std::chrono::milliseconds kShowAfter{500};
    static constexpr std::chrono::milliseconds kPumpEvery{50};

    ProgressScope(QString label, int64_t total);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void step(int64_t done)
    {
        if (done < nextLook_ && --stepsLeft_ > 0)
            return;
        look(done);
    }

    // Whether the progress display is up (half a second has passed).
    bool isShown() const { return shown_; }

    // For tests, which cannot wait half a second: while one lives, every
    // scope shows its display at its first look and lets events through at
    // every look after.
    class ShowAtOnce {
    public:
        ShowAtOnce();
        ~ShowAtOnce();
        ShowAtOnce(const ShowAtOnce&) = delete;
        ShowAtOnce& operator=(const ShowAtOnce&) = delete;
    };

private:
    using Clock = std::chrono::steady_clock;
    class InputBlock;

    void look(int64_t done);
    void show();
    void showPercent(int percent);

    BusyCursor busy_;
    QString label_;
    int64_t total_;
    int64_t nextLook_ = 0;
    int stepsLeft_ = 1;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastPump_;
    bool shown_ = false;
    int percent_ = -1;
    QString savedText_;
    std::unique_ptr<InputBlock> inputBlock_;
};

} // namespace yb
