#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace yb {

// Override cursors stack, so nested busy sections restore correctly.
BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace yb
