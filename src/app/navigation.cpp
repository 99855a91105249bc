#include "app/navigation.h"

#include "common/qt_sjis.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "platform/status_services.h"
#include "sjis/sjis.h"

#include <QAction>

namespace yb {

namespace {

const char16_t kUnset[] = u"なし";

int tagOf(const QAction* a) { return a->property("tag").toInt(); }

QString menuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

} // namespace

Navigation::Navigation(EditorView* editor, const Items& makeItems, const Items& jumpItems, QAction* menuUndo,
                       QAction* popupUndo, StatusServices& status)
    : ed_(editor), makeItems_(makeItems), jumpItems_(jumpItems), menuUndo_(menuUndo), popupUndo_(popupUndo),
      status_(status)
{
}

QAction* Navigation::makeItemForTag(int tag) const
{
    for (QAction* a : makeItems_)
        if (tagOf(a) == tag)
            return a;
    return nullptr;
}

QAction* Navigation::jumpItemForTag(int tag) const
{
    for (QAction* a : jumpItems_)
        if (tagOf(a) == tag)
            return a;
    return nullptr;
}

void Navigation::resetBookmarks()
{
    for (int n = 0; n < 5; ++n) {
        jumpItems_[n]->setText(QString::number(n + 1) + QLatin1Char('.'));
        makeItems_[n]->setText(QString::fromUtf16(kUnset));
    }
}

void Navigation::setBookmark(QAction* sender)
{
    const int64_t line = ed_->caretPos().y();
    sender->setText(QString::number(line + 1));
    QAction* jump = jumpItemForTag(tagOf(sender) + 100);
    if (!jump)
        return;
    // The first 20 bytes of the line; a double-byte character cut in half at
    // the end is left out rather than shown as a broken character.
    std::string head = ed_->line(line).substr(0, 20);
    if (!head.empty() && sjis::isLeadByte(head, head.size() - 1))
        head.pop_back();
    jump->setText(QString::number(line + 1) + QStringLiteral("行　") + menuText(toQString(head)));
}

void Navigation::jumpToBookmark(QAction* sender)
{
    QAction* make = makeItemForTag(tagOf(sender) - 100);
    if (!make || make->text().contains(QString::fromUtf16(kUnset)))
        return;
    const int64_t n = make->text().toLongLong();
    ed_->setSelStart(ed_->lineIndex(n - 1));
    status_.scrollToCaretLine();
    status_.forceCaretRedraw();
    status_.followSelection();
}

void Navigation::jumpToEnd(bool top)
{
    EditSession session(*ed_);
    ed_->setSelStart(top ? 0 : -1);
    status_.scrollToCaretLine();
}

void Navigation::goToFirstLine() { jumpToEnd(true); }
void Navigation::goToLastLine() { jumpToEnd(false); }

void Navigation::selectCaretLine(bool lineOfCaret)
{
    const QPoint xy = ed_->caretPos();
    ed_->setSelStart(ed_->selStart() + ed_->selLength() - xy.x());
    const int64_t line = lineOfCaret ? ed_->lineFromChar(-1) : xy.y();
    ed_->setSelLength(int64_t(ed_->line(line).size()));
}

void Navigation::selectLine() { selectCaretLine(false); }

void Navigation::copyLine()
{
    selectCaretLine(true);
    ed_->copyRange(ed_->selStart(), ed_->selLength());
}

void Navigation::copyAll()
{
    EditSession session(*ed_, EditSession::KeepCaret);
    ed_->selectAll();
    ed_->copyRange(ed_->selStart(), ed_->selLength());
}

void Navigation::editMenuOpening() { menuUndo_->setEnabled(ed_->canUndo()); }

void Navigation::popupOpening() { popupUndo_->setEnabled(ed_->canUndo()); }

} // namespace yb
