/*
 * Keeps five bookmarks, each a line number plus the start of that line's text, and writes their
 * captions into the set and jump menu items. It also moves the caret to a bookmark or to the first
 * or last line, selects or copies the caret's line or all text, and enables the undo items from
 * the editor's canUndo. Every change of a bookmark goes through showBookmark, so the two item
 * lists always match bookmarks_.
 */
#include "app/navigation.h"

#include "common/qt_sjis.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "platform/status_services.h"
#include "sjis/sjis.h"

#include <QAction>

namespace yb {

namespace {

// Caption of a set-item whose slot holds no bookmark.
const char16_t kUnset[] = u"なし";
constexpr size_t kHeadBytes = 20;

// Doubles each '&' so Qt shows it instead of taking it as a mnemonic marker: "A&B" stays "A&B".
QString menuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

} // namespace

std::string bookmarkHead(const std::string& line)
{
    std::string head = line.substr(0, kHeadBytes);
    // If the 20th byte starts a double-byte character, its second byte was cut off, so the lead
    // byte goes too and 19 bytes remain.
    if (!head.empty() && sjis::isLeadByte(head, head.size() - 1))
        head.pop_back();
    return head;
}

Navigation::Navigation(EditorView* editor, const Items& makeItems, const Items& jumpItems, QAction* menuUndo,
                       QAction* popupUndo, StatusServices& status)
    : ed_(editor), makeItems_(makeItems), jumpItems_(jumpItems), menuUndo_(menuUndo), popupUndo_(popupUndo),
      status_(status)
{
}

void Navigation::showBookmark(int slot)
{
    const Bookmark& b = bookmarks_[slot];
    if (!b.isSet()) {
        makeItems_[slot]->setText(QString::fromUtf16(kUnset));
        // An unset jump item shows only its 1-based number, e.g. slot 2 gives "3.".
        jumpItems_[slot]->setText(QString::number(slot + 1) + QLatin1Char('.'));
        return;
    }
    makeItems_[slot]->setText(QString::number(b.line + 1));
    jumpItems_[slot]->setText(QString::number(b.line + 1) + QStringLiteral("行　") + menuText(toQString(b.head)));
}

void Navigation::resetBookmarks()
{
    for (int slot = 0; slot < BookmarkCount; ++slot) {
        bookmarks_[slot] = Bookmark{};
        showBookmark(slot);
    }
}

void Navigation::setBookmark(int slot)
{
    // Out-of-range slots are ignored here, but bookmark() and showBookmark do not check.
    if (slot < 0 || slot >= BookmarkCount)
        return;
    const int64_t line = ed_->caretPos().y();
    bookmarks_[slot] = Bookmark{line, bookmarkHead(ed_->line(line))};
    showBookmark(slot);
}

void Navigation::jumpToBookmark(int slot)
{
    if (slot < 0 || slot >= BookmarkCount || !bookmarks_[slot].isSet())
        return;
    ed_->setSelStart(ed_->lineIndex(bookmarks_[slot].line));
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
    // Subtracting the caret's column from the selection's end moves the start to the beginning of
    // that line.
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

// Checked each time the menu opens, so the item follows the editor's undo state.
void Navigation::editMenuOpening() { menuUndo_->setEnabled(ed_->canUndo()); }

void Navigation::popupOpening() { popupUndo_->setEnabled(ed_->canUndo()); }

} // namespace yb
