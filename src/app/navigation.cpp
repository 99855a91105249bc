#include "app/navigation.h"

#include "app/main_window.h"
#include "common/qt_sjis.h"
#include "app/status_gutter.h"
#include "editor/undo_rich_edit.h"
#include "sjis/sjis.h"

#include <QAction>

namespace yb {

namespace {

const char16_t kUnset[] = u"なし";

int tagOf(const QAction* a) { return a->property("tag").toInt(); }

QString menuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

} // namespace

Navigation::Navigation(TF_MAIN& main) : m(main)
{
    makeItems_ = {m.w.POP_SHIORI1_MAKE, m.w.POP_SHIORI2_MAKE, m.w.POP_SHIORI3_MAKE, m.w.POP_SHIORI4_MAKE,
                  m.w.POP_SHIORI5_MAKE};
    jumpItems_ = {m.w.POP_SHIORI1, m.w.POP_SHIORI2, m.w.POP_SHIORI3, m.w.POP_SHIORI4, m.w.POP_SHIORI5};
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

void Navigation::POP_SHIORI1_MAKEClick(QAction* sender)
{
    TUndouRichEd* ed = m.editor();
    const int64_t line = ed->caretPos().y();
    sender->setText(QString::number(line + 1));
    QAction* jump = jumpItemForTag(tagOf(sender) + 100);
    if (!jump)
        return;
    // The first 20 bytes of the line; a double-byte character cut in half at
    // the end is left out rather than shown as a broken character.
    std::string head = ed->line(line).substr(0, 20);
    if (!head.empty() && sjis::isLeadByte(head, head.size() - 1))
        head.pop_back();
    jump->setText(QString::number(line + 1) + QStringLiteral("行　") + menuText(toQString(head)));
}

void Navigation::POP_SHIORI1Click(QAction* sender)
{
    QAction* make = makeItemForTag(tagOf(sender) - 100);
    if (!make || make->text().contains(QString::fromUtf16(kUnset)))
        return;
    TUndouRichEd* ed = m.editor();
    const int64_t n = make->text().toLongLong();
    ed->setSelStart(ed->lineIndex(n - 1));
    m.statusGutter().ScrollToCaretLine();
    m.statusGutter().forceCaretRedraw();
    m.statusGutter().RichEdit1SelectionChange();
}

void Navigation::jumpToEnd(bool top)
{
    TUndouRichEd* ed = m.editor();
    const unsigned mask = ed->eventMask();
    ed->setEventMask(0);
    ed->setSelStart(top ? 0 : -1);
    m.statusGutter().ScrollToCaretLine();
    m.statusGutter().forceCaretRedraw();
    m.statusGutter().RichEdit1SelectionChange();
    ed->setEventMask(mask);
}

void Navigation::MN_TOPClick() { jumpToEnd(true); }
void Navigation::MN_ENDClick() { jumpToEnd(false); }

void Navigation::selectCaretLine(bool lineOfCaret)
{
    TUndouRichEd* ed = m.editor();
    const QPoint xy = ed->caretPos();
    ed->setSelStart(ed->selStart() + ed->selLength() - xy.x());
    const int64_t line = lineOfCaret ? ed->lineFromChar(-1) : xy.y();
    ed->setSelLength(int64_t(ed->line(line).size()));
}

void Navigation::POP_LINE_SELClick() { selectCaretLine(false); }

void Navigation::POP_LINE_COPYClick()
{
    selectCaretLine(true);
    TUndouRichEd* ed = m.editor();
    ed->copyRange(ed->selStart(), ed->selLength());
}

void Navigation::POP_ALL_COPYClick()
{
    TUndouRichEd* ed = m.editor();
    const unsigned mask = ed->eventMask();
    ed->setEventMask(0);
    ed->beginUpdate();
    const int64_t p = ed->selStart();
    ed->selectAll();
    ed->copyRange(ed->selStart(), ed->selLength());
    ed->setSelStart(p);
    ed->endUpdate();
    ed->setEventMask(mask);
}

void Navigation::MN_EDITClick() { m.w.MN_UNDO->setEnabled(m.editor()->CanUndoEdit()); }

void Navigation::POP_EDITPopup() { m.w.Undo1->setEnabled(m.editor()->CanUndoEdit()); }

} // namespace yb
