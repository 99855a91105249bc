// Dragging the selection out of the view, and text dropped on it.
#include "editor/editor_view_impl.h"

#include "core/text_buffer.h"
#include "editor/snapshot_mime_data.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <string>

namespace yb {

namespace {

// A file manager's drag names files; it is not text for the document (its
// text is the files' names). The window opens such a drop.
bool namesFiles(const QMimeData* data)
{
    if (!data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

bool isTextDrop(const QMimeData* data)
{
    return data && !namesFiles(data) && (SnapshotMimeData::ours(data) || data->hasText());
}

// a followed by b, as one snapshot. Long runs stay shared: a scratch buffer
// takes their blocks as they are and hands them out again.
TextSnapshot joined(const TextSnapshot& a, const TextSnapshot& b)
{
    constexpr int64_t kCopyLimit = 1 << 16;
    if (a.size() + b.size() <= kCopyLimit)
        return TextSnapshot(a.toString() + b.toString());
    TextBuffer scratch;
    scratch.insert(0, a);
    scratch.insert(scratch.length(), b);
    return scratch.snapshot(0, scratch.length());
}

} // namespace

bool EditorView::Impl::overSelection(QPointF pt)
{
    const int64_t from = snap(selStart());
    const int64_t to = snap(selEnd());
    if (from >= to)
        return false;
    const Hit hit = hitTest(pt, QTextLine::CursorOnCharacter);
    return hit.charStart >= from && hit.charStart < to;
}

void EditorView::Impl::startDrag()
{
    dragArmed = false;
    dragging = false;
    const int64_t from = snap(selStart());
    const int64_t to = snap(selEnd());
    if (from >= to)
        return;
    const uint64_t revision = doc.revision();
    auto* drag = new QDrag(q); // Qt deletes it when the drag ends
    drag->setMimeData(SnapshotMimeData::forDrag(buf.snapshot(from, to - from), {q, from, to, revision}));
    droppedHere = false;
    const QPointer<EditorView> alive(q);
    const Qt::DropAction done = readOnly ? drag->exec(Qt::CopyAction, Qt::CopyAction)
                                         : drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!alive)
        return;
    // Moved into another program: the text leaves this one. A drop on this
    // view has done its own move already.
    if (done == Qt::MoveAction && !droppedHere && !readOnly && doc.revision() == revision)
        edit(from, to - from, {}, EditKind::Cut);
    droppedHere = false;
}

void EditorView::Impl::moveText(int64_t from, int64_t to, int64_t pos)
{
    const int64_t length = to - from;
    // One replacement of the span from the selection to the drop point: the
    // text in between and the moved text change places, so one undo step
    // takes it back. Removing and inserting separately would leave a move
    // half undone.
    if (pos < from) {
        edit(pos, to - pos, joined(buf.snapshot(from, length), buf.snapshot(pos, from - pos)), EditKind::Paste);
        select(pos, pos + length, true);
    } else {
        edit(from, pos - from, joined(buf.snapshot(to, pos - to), buf.snapshot(from, length)), EditKind::Paste);
        select(pos - length, pos, true);
    }
}

void EditorView::Impl::showDropPoint(int64_t pos)
{
    if (pos == dropPos)
        return;
    dropPos = pos;
    q->viewport()->update();
}

void EditorView::dragEnterEvent(QDragEnterEvent* ev)
{
    if (d->readOnly || !isTextDrop(ev->mimeData())) {
        ev->ignore();
        return;
    }
    ev->acceptProposedAction();
}

void EditorView::dragMoveEvent(QDragMoveEvent* ev)
{
    if (d->readOnly || !isTextDrop(ev->mimeData())) {
        ev->ignore();
        return;
    }
    // Near the top or bottom edge the text scrolls towards the pointer.
    const QPointF pt = ev->position();
    const int pitch = d->rowPitch();
    if (pt.y() < pitch / 2)
        lineScroll(-1);
    else if (pt.y() > viewport()->height() - pitch / 2)
        lineScroll(1);
    const int64_t pos = d->snap(d->hitTest(pt).pos);
    const SnapshotMimeData* own = SnapshotMimeData::ours(ev->mimeData());
    const bool ontoItself = own && own->origin().source == this && ev->dropAction() == Qt::MoveAction
                            && pos >= own->origin().from && pos <= own->origin().to;
    d->showDropPoint(ontoItself ? -1 : pos);
    ev->acceptProposedAction();
}

void EditorView::dragLeaveEvent(QDragLeaveEvent* ev)
{
    d->showDropPoint(-1);
    ev->accept();
}

void EditorView::dropEvent(QDropEvent* ev)
{
    d->showDropPoint(-1);
    const QMimeData* data = ev->mimeData();
    if (d->readOnly || !isTextDrop(data)) {
        ev->ignore();
        return;
    }
    d->finishComposition();
    const int64_t pos = d->snap(d->hitTest(ev->position()).pos);
    const SnapshotMimeData* own = SnapshotMimeData::ours(data);
    // A drag out of this view over the text as it still is.
    const bool fromHere = own && own->origin().source == this && own->origin().revision == d->doc.revision();
    d->goalX = -1;
    if (fromHere && ev->dropAction() == Qt::MoveAction) {
        const int64_t from = own->origin().from;
        const int64_t to = own->origin().to;
        if (pos < from || pos > to)
            d->moveText(from, to, pos);
        d->droppedHere = true;
        ev->setDropAction(Qt::MoveAction);
        ev->accept();
    } else {
        const std::optional<TextSnapshot> bytes = own ? std::optional(own->bytes()) : d->textFromOutside(data->text());
        if (bytes && !bytes->empty()) {
            d->edit(pos, 0, *bytes, EditKind::Paste);
            d->select(pos, pos + bytes->size(), true);
        }
        d->droppedHere = fromHere;
        ev->acceptProposedAction();
    }
    setFocus(Qt::OtherFocusReason);
}

} // namespace yb
