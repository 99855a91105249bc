// The progress scope of long commands: nothing shows for a short one; a long
// one gets the hourglass, the progress text and painting, while input and
// close requests keep away from it; everything is restored on every way out.
#include "platform/progress_scope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <stdexcept>
#include <thread>

using yb::ProgressScope;

namespace {

// Shape of the application's override cursor, or -1 when none is set, so tests can check that the
// cursor was restored.
int overrideShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

// A window that counts what reaches it.
class Probe : public QWidget {
public:
    // Incremented by the event handlers below; keys staying at zero shows that key presses were
    // kept from the window.
    int paints = 0;
    int keys = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

struct ProgressScopeTest : ::testing::Test {
    void SetUp() override
    {
        probe.resize(200, 100);
        probe.show();
        // The window must be exposed and its first paints processed before paint counts are
        // compared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
        QApplication::processEvents();
    }

    // Steps through `total` units, sleeping between steps, until `ms` have
    // passed; calls `during` once the display is up.
    void runCommand(ProgressScope& scope, int ms, const std::function<void()>& during = {})
    {
        const auto start = std::chrono::steady_clock::now();
        bool called = false;
        // done grows by 1000 on each pass, roughly every 2 ms, so 100 ms covers about 50000 units
        // and 900 ms about 450000.
        for (int64_t done = 0;; done += 1000) {
            scope.step(done);
            // during runs at most once, on the first pass after the display is up.
            if (scope.isShown() && !called && during) {
                called = true;
                during();
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    QString panel = QStringLiteral("ready");
    // The scope reads and writes the panel text through these two functions; every text written is
    // recorded, the restored one included.
    ProgressScope::DisplayRegistration display{{[this] { return panel; }, [this](const QString& t) {
                                                    panel = t;
                                                    shownTexts.push_back(t);
                                                }}};
    QStringList shownTexts;
    Probe probe;
};

} // namespace

TEST_F(ProgressScopeTest, AShortCommandShowsOnlyTheHourglass)
{
    {
        ProgressScope scope(QStringLiteral("保存中"), 100000);
        EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
        // 100 ms of stepping through 100000 units must not bring up the display.
        runCommand(scope, 100);
        EXPECT_FALSE(scope.isShown());
    }
    EXPECT_TRUE(shownTexts.isEmpty());
    EXPECT_EQ(panel, QStringLiteral("ready"));
    // Leaving the scope removes the hourglass that the constructor set.
    EXPECT_EQ(overrideShape(), -1);
}

TEST_F(ProgressScopeTest, ALongCommandShowsProgressAndKeepsPainting)
{
    const int paintsBefore = probe.paints;
    {
        ProgressScope scope(QStringLiteral("保存中"), 2000000);
        // A repaint requested once the display is up shows whether paint events are still
        // delivered while the command steps.
        runCommand(scope, 900, [&] { probe.update(); });
        EXPECT_TRUE(scope.isShown());
        ASSERT_FALSE(shownTexts.isEmpty());
        EXPECT_TRUE(shownTexts.front().startsWith(QStringLiteral("保存中 "))) << shownTexts.front().toStdString();
        EXPECT_TRUE(shownTexts.back().endsWith(QLatin1Char('%')));
        EXPECT_GT(probe.paints, paintsBefore) << "paint events get through while the command runs";
        EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
    }
    EXPECT_EQ(panel, QStringLiteral("ready")) << "the panel's text comes back";
    EXPECT_EQ(overrideShape(), -1);
}

TEST_F(ProgressScopeTest, InputAndCloseRequestsDoNotReachTheHalfDoneCommand)
{
    bool timerRan = false;
    {
        ProgressScope scope(QStringLiteral("置換中"), 2000000);
        runCommand(scope, 900, [&] {
            // A posted key press and a zero-delay timer that closes the window both arrive while
            // the command steps.
            QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
            QTimer::singleShot(0, [&] {
                timerRan = true;
                probe.close();
            });
        });
        EXPECT_TRUE(timerRan) << "timers run while the command works";
        EXPECT_EQ(probe.keys, 0);
        EXPECT_TRUE(probe.isVisible()) << "a close request is refused meanwhile";
    }
    // Afterwards input reaches the window again.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QApplication::sendEvent(&probe, &key);
    // After the scope ends, key presses reach the window again and it can be closed.
    EXPECT_EQ(probe.keys, 1);
    EXPECT_TRUE(probe.close());
}

TEST_F(ProgressScopeTest, AnExceptionRestoresEverything)
{
    // The scope is left through an exception once its display is up; the checks that follow show
    // that text, cursor and input were all restored.
    EXPECT_THROW(
        {
            ProgressScope scope(QStringLiteral("保存中"), 2000000);
            runCommand(scope, 700);
            ASSERT_TRUE(scope.isShown());
            throw std::runtime_error("disk full");
        },
        std::runtime_error);
    EXPECT_EQ(panel, QStringLiteral("ready"));
    EXPECT_EQ(overrideShape(), -1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QApplication::sendEvent(&probe, &key);
    EXPECT_EQ(probe.keys, 1) << "input is let through again";
}

TEST_F(ProgressScopeTest, ShowAtOnceShowsTheDisplayAtTheFirstStep)
{
    // Held for the whole test, so the display comes up at the first step whatever the elapsed
    // time.
    const ProgressScope::ShowAtOnce atOnce;
    {
        ProgressScope scope(QStringLiteral("処理中"), 400);
        scope.step(0);
        EXPECT_TRUE(scope.isShown());
        EXPECT_EQ(panel, QStringLiteral("処理中 0%"));
        scope.step(100);
        // 100 of 400 units is 25%.
        EXPECT_EQ(panel, QStringLiteral("処理中 25%"));
    }
    // The last text written is the panel's earlier text, put back when the scope ends.
    EXPECT_EQ(shownTexts, (QStringList{QStringLiteral("処理中 0%"), QStringLiteral("処理中 25%"), QStringLiteral("ready")}));
}

// A command that lets events through on its own (replace-all waits for
// Esc) and watches input with a filter made after the scope began: that
// filter sees the input first, before the display is up and after.
TEST_F(ProgressScopeTest, AFilterMadeInsideTheScopeSeesInputBeforeTheBlock)
{
    struct Watch : QObject {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            keys << static_cast<QKeyEvent*>(e)->key();
            // Returning true swallows the key, so the window's count must stay at zero.
            return true;
        }
    };
    const ProgressScope::ShowAtOnce atOnce;
    ProgressScope scope(QStringLiteral("置換中"), 100);
    Watch watch;
    QCoreApplication::instance()->installEventFilter(&watch);
    // The first Esc arrives before the display is up; the second arrives after step(50) of 100 has
    // shown it.
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QApplication::processEvents();
    scope.step(50);
    ASSERT_TRUE(scope.isShown());
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&watch);
    EXPECT_EQ(watch.keys, (QList<int>{Qt::Key_Escape, Qt::Key_Escape}));
    EXPECT_EQ(probe.keys, 0);
}

TEST_F(ProgressScopeTest, InputKeepsAwayFromTheScopesStartOn)
{
    {
        ProgressScope scope(QStringLiteral("保存中"), 100);
        // Input is held back from construction on, before any display.
        QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QApplication::processEvents();
        EXPECT_FALSE(scope.isShown());
        EXPECT_EQ(probe.keys, 0);
    }
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QApplication::processEvents();
    EXPECT_EQ(probe.keys, 1);
}

TEST_F(ProgressScopeTest, ABoxTheCommandOpensItselfTakesItsInput)
{
    ProgressScope scope(QStringLiteral("保存中"), 100);
    QDialog box;
    box.setModal(true);
    box.show();
    // A modal box opened within the scope is exempt from the hold while it is up.
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible()) << "Esc reached the box and closed it";
    EXPECT_EQ(box.result(), QDialog::Rejected);
    // Once it is gone, input is held back again.
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QApplication::processEvents();
    EXPECT_EQ(probe.keys, 0);
}
