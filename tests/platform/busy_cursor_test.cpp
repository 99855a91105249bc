/*
 * Checks that the busy-cursor guard sets Qt's application override cursor to the wait shape while
 * it lives, and takes it off again when its scope ends, whether the scope ends normally or by an
 * exception. A nested guard must leave the outer guard's cursor in place, and an earlier override
 * must survive both guards.
 */
#include "platform/busy_cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <stdexcept>

using yb::BusyCursor;

namespace {

// Returns the override cursor's shape as an int, or -1 when no override is set, so the tests can
// see an empty override stack.
int overrideShape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

} // namespace

TEST(BusyCursor, ShowsTheHourglassAndRestoresOnEveryWayOut)
{
    ASSERT_EQ(overrideShape(), -1);
    {
        BusyCursor busy;
        EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
    }
    EXPECT_EQ(overrideShape(), -1);

    EXPECT_THROW(
        {
            BusyCursor busy;
            throw std::runtime_error("failed half-way");
        },
        std::runtime_error);
    EXPECT_EQ(overrideShape(), -1) << "restored after an exception";
}

TEST(BusyCursor, NestsAndRestoresThePreviousCursor)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    {
        BusyCursor outer;
        {
            BusyCursor inner;
            EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
        }
        EXPECT_EQ(overrideShape(), int(Qt::WaitCursor));
    }
    EXPECT_EQ(overrideShape(), int(Qt::IBeamCursor));
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(overrideShape(), -1);
}
