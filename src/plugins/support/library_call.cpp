/*
 * tokenAccepted compares the tokens and reports a mismatch in an ownerless error box. ownerWindow
 * reinterprets the caller's handle as a widget pointer. runExport catches every exception from the
 * work, turns it into a message and flushes deferred deletions on both sides of the error box.
 */
#include "plugins/support/library_call.h"

#include "plugins/support/library_boxes.h"
#include "plugins/support/library_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <exception>

namespace yb::plugin {

bool tokenAccepted(Token given, Token own, const QString& caption)
{
    if (given == own)
        return true;
    showErrorBox(nullptr, caption, text("使用できません"));
    return false;
}

QWidget* ownerWindow(WindowHandle handle)
{
    return reinterpret_cast<QWidget*>(handle);
}

void runExport(const char* errorPrefix, const std::function<void()>& work)
{
    QString failure;
    try {
        work();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = text("不明なエラー");
    }
    // Deletions are flushed before the box runs its own loop and again after it, so objects
    // scheduled for deletion during that loop are gone as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!failure.isNull())
        showErrorBox(nullptr, QString(), text(errorPrefix) + failure);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace yb::plugin
