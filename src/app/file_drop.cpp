/*
 * Lets the watched widgets accept drags that carry local files, and passes the files' native paths
 * to a callback after the drop has finished. watch() installs this object as an event filter.
 * eventFilter accepts enter, move and drop events only when localFiles finds at least one local
 * file, and it queues the callback through the event loop.
 */
#include "app/file_drop.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace yb {

FileDrop::FileDrop(std::function<void(const QStringList&)> opened, QObject* parent)
    : QObject(parent), opened_(std::move(opened))
{
}

void FileDrop::watch(QWidget* target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

QStringList FileDrop::localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    return paths;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (localFiles(e->mimeData()).isEmpty())
            break;
        e->setDropAction(Qt::CopyAction); // the files stay where they are
        e->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QStringList paths = localFiles(e->mimeData());
        if (paths.isEmpty())
            break;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Opened once the drop has returned to the program it came from.
        QTimer::singleShot(0, this, [this, paths] { opened_(paths); });
        return true;
    }
    default:
        break;
    }
    // Drags that name no local file reach this line, so the widget handles them as it normally
    // would.
    return QObject::eventFilter(watched, event);
}

} // namespace yb
