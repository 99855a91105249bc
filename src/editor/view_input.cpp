// The component's answers to keys, the mouse and input methods.
#include "common/qt_sjis.h"

#include "editor/editor_view_impl.h"

#include "editor/view_positions.h"
#include "editor/view_word_class.h"
#include "sjis/sjis.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace yb {

namespace {

// Keys that move the caret or edit. event() claims them from window shortcuts even though most
// carry no text.
bool isMoveOrEditKey(int key)
{
    switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Delete: case Qt::Key_Insert: case Qt::Key_Backspace:
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// The characters a key stands for when the host replaced the key code.
QString textOfKey(int key, Qt::KeyboardModifiers mods)
{
    // Only printable ASCII codes map to a character. Qt's letter codes are the capitals, so
    // without Shift a letter is lowered: a key replaced by Qt::Key_B without Shift types "b". Any
    // other code types nothing.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        QChar c(key);
        if (c.isLetter() && !(mods & Qt::ShiftModifier))
            c = c.toLower();
        return QString(c);
    }
    return {};
}

// The characters a key event types: its text, or for keys that type a
// control character that character; none while Alt alone is held (menu
// accelerators).
QString keyText(const KeyDownEvent& e, int originalKey, const QString& eventText)
{
    const bool ctrl = e.modifiers & Qt::ControlModifier;
    const bool alt = e.modifiers & Qt::AltModifier;
    switch (e.key) {
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    // Tab types a Tab only without Ctrl and Alt.
    case Qt::Key_Tab: case Qt::Key_Backtab: return !ctrl && !alt ? QStringLiteral("\t") : QString();
    // Delete and Insert act only through actOnKey.
    case Qt::Key_Delete: case Qt::Key_Insert: return {};
    default:
        // Alt without Ctrl types nothing. Ctrl+Alt still types, since it stands for AltGr.
        if (alt && !ctrl)
            return {};
        // If the handler left the key as it was, the event's own text is used. If it replaced the
        // key, the text comes from the new code instead.
        return e.key == originalKey ? eventText : textOfKey(e.key, e.modifiers);
    }
}

} // namespace

// This and the other press, move, double-click and input-method handlers run their bodies through
// unlessSourceLost. The release, focus and query handlers do not.
void EditorView::keyPressEvent(QKeyEvent* ev)
{
    d->unlessSourceLost([&] { keyPressEventBody(ev); });
}

void EditorView::keyPressEventBody(QKeyEvent* ev)
{
    // A key code of 0 becomes Key_unknown, so that 0 after onKeyDown can only mean the host
    // cancelled the key.
    const int original = ev->key() == 0 ? int(Qt::Key_unknown) : ev->key();
    KeyDownEvent e{original, ev->modifiers()};
    // The host's handler sees the selection the key acts on.
    d->snapSelection();
    // The host may change e.key and e.modifiers. Everything after this uses them, except that the
    // event's text is kept only for an unchanged key.
    if (onKeyDown)
        onKeyDown(e);
    // The event is accepted first and ignored below only when the key neither acted nor typed, so
    // it reaches the parent.
    ev->accept();
    if (e.key == 0)
        return;
    d->snapSelection(); // the handler may have set the selection
    const bool handled = d->actOnKey(e.key, e.modifiers);
    const QString text = keyText(e, original, ev->text());
    if (text.isEmpty()) {
        if (!handled)
            ev->ignore();
        return;
    }
    // A character that comes with Ctrl held (without Alt: Ctrl+Alt is AltGr)
    // reaches the host's handler but is not typed.
    const bool withCtrl = (e.modifiers & Qt::ControlModifier) && !(e.modifiers & Qt::AltModifier);
    // The text is walked in UTF-16 units, and a surrogate pair is taken together so that a
    // character outside the BMP converts as one piece. A lone surrogate goes alone.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
    for (size_t i = 0; i < units.size();) {
        size_t n = 1;
        if (QChar::isHighSurrogate(units[i]) && i + 1 < units.size() && QChar::isLowSurrogate(units[i + 1]))
            n = 2;
        const std::u16string_view unit = units.substr(i, n);
        i += n;
        std::optional<std::string> ch;
        // ASCII passes as one byte. Other characters go through incomingText, and a character it
        // yields nothing for is skipped.
        if (unit[0] < 0x80)
            ch = std::string(1, static_cast<char>(unit[0]));
        else
            ch = d->incomingText(QString::fromStdU16String(std::u16string(unit)));
        if (ch && !ch->empty())
            d->characterTyped(std::move(*ch), withCtrl);
    }
}

// Returns true for every key it claims, even where read-only mode leaves nothing to do, so the
// caller does not ignore them.
bool EditorView::Impl::actOnKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Only these four modifiers count, so the test for Ctrl alone below is exact.
    const auto mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    switch (key) {
    case Qt::Key_Left:
        // Ctrl moves by word. Without Shift, a selection collapses to its start. Otherwise the
        // caret moves one character back. Shift extends the selection.
        moveTo(ctrl ? wordBefore(buf, caret) : (!shift && anchor != caret ? selStart() : charBefore(buf, caret)), shift);
        return true;
    case Qt::Key_Right:
        moveTo(ctrl ? wordAfter(buf, caret) : (!shift && anchor != caret ? selEnd() : charAfter(buf, caret)), shift);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) { // to the start of this / the next logical line
            const int64_t line = lineOf(caret);
            const int64_t ls = buf.lineStart(line);
            int64_t to;
            if (key == Qt::Key_Up)
                to = caret > ls ? ls : (line > 0 ? buf.lineStart(line - 1) : 0);
            else
                to = buf.nextLineStart(line);
            moveTo(to, shift);
        } else {
            moveRows(key == Qt::Key_Up ? -1 : 1, 1, shift);
        }
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // A page is one row fewer than the visible rows, so one row stays in view: 30 visible rows
        // move 29. It is at least 1 row.
        moveRows(key == Qt::Key_PageUp ? -1 : 1, std::max(1, visibleRows() - 1), shift);
        return true;
    case Qt::Key_Home:
        if (ctrl)
            moveTo(0, shift);
        else
            homeEnd(false, shift);
        return true;
    case Qt::Key_End:
        if (ctrl)
            moveTo(buf.length(), shift);
        else
            homeEnd(true, shift);
        return true;
    case Qt::Key_Delete:
        // Shift+Delete is a cut. The copy happens even in read-only mode.
        if (shift && !ctrl)
            q->copy();
        if (!readOnly)
            deleteByKey(true);
        return true;
    case Qt::Key_Insert:
        // Shift+Insert pastes, Ctrl+Insert copies and plain Insert toggles overwrite mode. The
        // other combinations are still claimed.
        if (shift && !ctrl)
            q->paste();
        else if (ctrl && !shift)
            q->copy();
        else if (!shift && !ctrl && !alt)
            insertMode = !insertMode;
        return true;
    default:
        break;
    }
    // The letter shortcuts act only with Ctrl alone, so Ctrl+Shift+Z, for example, returns false.
    if (mods != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_A:
        q->selectAll();
        return true;
    case Qt::Key_C:
        q->copy();
        return true;
    case Qt::Key_X:
        // Nothing is copied unless the selection is non-empty and may be deleted.
        if (!readOnly && selEnd() > selStart()) {
            q->copy();
            deleteSelection(EditKind::Cut);
        }
        return true;
    case Qt::Key_V:
        pasteFromClipboard();
        return true;
    case Qt::Key_Z:
        q->undo();
        return true;
    default:
        return false;
    }
}

void EditorView::Impl::characterTyped(std::string ch, bool withCtrl)
{
    // The host sees every character, including control characters and those typed with Ctrl,
    // before read-only mode is checked.
    if (q->onKeyPress)
        q->onKeyPress(ch);
    if (ch.empty() || readOnly)
        return;
    if (ch == "\r") {
        snapSelection();
        // Enter inserts CR LF in place of the selection.
        replaceSelection(TextSnapshot(std::string_view("\r\n")), EditKind::Enter);
    } else if (ch == "\b") {
        snapSelection();
        deleteByKey(false);
    } else if (ch.size() == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F) && ch[0] != '\t') {
        // Other control characters (Esc, Ctrl+letters) type nothing.
    } else if (!withCtrl) {
        // Printable characters and Tab reach here. Those typed with Ctrl were reported to the host
        // but are not inserted.
        typeBytes(ch);
    }
}

void EditorView::keyReleaseEvent(QKeyEvent* ev)
{
    // Held keys repeat presses only; the release comes once, at the end.
    if (ev->isAutoRepeat()) {
        ev->accept();
        return;
    }
    // The same mapping as for presses, so onKeyUp gets the code onKeyDown got first.
    KeyDownEvent e{ev->key() == 0 ? int(Qt::Key_unknown) : ev->key(), ev->modifiers()};
    if (onKeyUp)
        onKeyUp(e);
    ev->accept();
}

void EditorView::mousePressEvent(QMouseEvent* ev)
{
    d->unlessSourceLost([&] { mousePressEventBody(ev); });
}

void EditorView::mousePressEventBody(QMouseEvent* ev)
{
    // Any press first ends an input-method composition and disarms a pending drag.
    d->finishComposition();
    d->dragArmed = false;
    if (ev->button() == Qt::LeftButton) {
        const bool extend = ev->modifiers() & Qt::ShiftModifier;
        d->snapSelection();
        if (!extend && d->overSelection(ev->position())) {
            // Perhaps the start of a drag of the selection: the caret stays
            // until the button comes up without one.
            d->dragArmed = true;
            d->pressPoint = ev->position();
        } else {
            // Anywhere else, or with Shift, the caret goes to the press, and further moves with
            // the button held extend from the anchor.
            const auto hit = d->hitTest(ev->position());
            d->moveTo(hit.pos, extend, hit.atRowEnd);
            d->dragging = true;
            d->dragPoint = ev->position();
        }
    }
    // The host hears of every button after the caret has moved.
    if (onMouseDown)
        onMouseDown(ev->button(), ev->position().toPoint());
    ev->accept();
}

void EditorView::mouseMoveEvent(QMouseEvent* ev)
{
    d->unlessSourceLost([&] { mouseMoveEventBody(ev); });
}

void EditorView::mouseMoveEventBody(QMouseEvent* ev)
{
    if (d->dragArmed && (ev->buttons() & Qt::LeftButton)) {
        // A drag starts only after the pointer moves at least startDragDistance by Manhattan
        // length from the press. For example, with a distance of 10, moving 6 right and 5 down
        // (11) starts it. Smaller moves do nothing.
        if ((ev->position() - d->pressPoint).manhattanLength() >= QApplication::startDragDistance())
            d->startDrag();
        ev->accept();
        return;
    }
    if (!d->dragging || !(ev->buttons() & Qt::LeftButton))
        return;
    d->dragPoint = ev->position();
    const QRect r = viewport()->rect();
    // Outside the viewport the timer scrolls on. Back inside, it stops.
    if (!r.contains(ev->position().toPoint())) {
        if (!d->dragScroll.isActive())
            d->dragScroll.start();
    } else {
        d->dragScroll.stop();
    }
    const auto hit = d->hitTest(ev->position());
    // The anchor stays where the press put it.
    d->select(d->anchor, hit.pos, true, hit.atRowEnd);
    ev->accept();
}

void EditorView::mouseReleaseEvent(QMouseEvent* ev)
{
    if (ev->button() == Qt::LeftButton) {
        d->dragging = false;
        d->dragScroll.stop();
        if (d->dragArmed) { // a click on the selection, not a drag: the caret goes there
            d->dragArmed = false;
            const auto hit = d->hitTest(ev->position());
            d->moveTo(hit.pos, false, hit.atRowEnd);
        }
    }
    ev->accept();
}

void EditorView::mouseDoubleClickEvent(QMouseEvent* ev)
{
    d->unlessSourceLost([&] { mouseDoubleClickEventBody(ev); });
}

void EditorView::mouseDoubleClickEventBody(QMouseEvent* ev)
{
    if (ev->button() != Qt::LeftButton) {
        // A double click of any other button acts as a press.
        mousePressEvent(ev);
        return;
    }
    d->finishComposition();
    // The word of the character under the pointer (not of the nearer gap),
    // looked for within the row's part of the line.
    const auto hit = d->hitTest(ev->position(), QTextLine::CursorOnCharacter);
    // For example, with partFrom 100 and charStart 107, wordAt looks at offset 7. If it returns
    // 5..9, the selection is 105..109.
    const std::string text = d->buf.substr(hit.partFrom, hit.partTo - hit.partFrom);
    const auto [from, to] = wordAt(text, static_cast<size_t>(hit.charStart - hit.partFrom));
    d->goalX = -1;
    d->select(hit.partFrom + static_cast<int64_t>(from), hit.partFrom + static_cast<int64_t>(to), true);
    // A double click does not start a mouse selection, so later moves do not change the word
    // chosen.
    d->dragging = false;
    if (onMouseDown)
        onMouseDown(ev->button(), ev->position().toPoint());
    ev->accept();
}

void EditorView::inputMethodEvent(QInputMethodEvent* ev)
{
    d->unlessSourceLost([&] { inputMethodEventBody(ev); });
}

void EditorView::inputMethodEventBody(QInputMethodEvent* ev)
{
    // In read-only mode no composition starts or commits.
    if (d->readOnly) {
        ev->ignore();
        return;
    }
    const QString commit = ev->commitString();
    const QString pre = ev->preeditString();
    // The first non-empty event of a composition replaces the selection, and the composition sits
    // where the selection started.
    if (!d->composing) {
        if (commit.isEmpty() && pre.isEmpty()) {
            ev->accept();
            return;
        }
        d->snapSelection();
        d->composing = true;
        d->deleteSelection(EditKind::DeleteSelection);
        d->imePos = d->selStart();
    }
    if (!commit.isEmpty()) {
        if (const std::optional<std::string> bytes = d->incomingText(commit)) {
            const int64_t pos = d->imePos;
            // The caret is put at imePos before the edit, so after the edit imePos can follow it
            // to behind the inserted text.
            d->anchor = d->caret = pos;
            d->edit(pos, 0, TextSnapshot(*bytes), EditKind::InputMethod);
            d->imePos = d->caret; // behind the piece, where the caret could stand
        }
    }
    d->preedit = pre;
    d->preeditAttrs = ev->attributes();
    // The preedit cursor defaults to the end and is visible. A Cursor attribute moves it, and a
    // length of 0 hides it.
    d->preeditCursor = static_cast<int>(pre.size());
    d->preeditCursorVisible = true;
    for (const auto& a : d->preeditAttrs) {
        if (a.type == QInputMethodEvent::Cursor) {
            d->preeditCursor = a.start;
            d->preeditCursorVisible = a.length != 0;
        }
    }
    d->preeditLayout.reset();
    // An empty preedit ends the composition, and imePos -1 marks that none is open.
    if (pre.isEmpty() && d->composing) {
        d->composing = false;
        d->imePos = -1;
        d->preeditAttrs.clear();
    } else if (!pre.isEmpty()) {
        d->ensureCaretVisible();
    }
    d->repaint();
    ev->accept();
}

QVariant EditorView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !d->readOnly;
    case Qt::ImCursorRectangle: {
        const QPoint pt = d->caretPoint();
        // The caret rectangle is in viewport coordinates and is shifted into the widget's, so the
        // candidate window lines up with the caret.
        return QRect(pt, QSize(kCaretWidth, d->rowPitch())).translated(viewport()->pos());
    }
    case Qt::ImFont:
        return d->font;
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCurrentSelection: {
        const int64_t n = selLength();
        // The selection is offered only when it is non-empty and shorter than 4096.
        return n > 0 && n < 4096 ? toQString(selText()) : QString();
    }
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        // Offered only for the selection above; input methods then do not
        // try to replace text around the caret.
        return QVariant();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void EditorView::scrollContentsBy(int, int dy)
{
    // settingScroll tells the view's own scrolling apart from the scroll bar and the wheel.
    if (dy != 0 && !d->settingScroll) // the scroll bar or the wheel: whole lines
        d->topByte = 0;
    d->repaint();
    // Only vertical scrolling is reported.
    if (dy != 0)
        emit scrolled();
}

void EditorView::focusInEvent(QFocusEvent* ev)
{
    QAbstractScrollArea::focusInEvent(ev);
    d->restartBlink();
    d->repaint();
}

void EditorView::focusOutEvent(QFocusEvent* ev)
{
    QAbstractScrollArea::focusOutEvent(ev);
    d->finishComposition();
    // Losing focus commits any composition and leaves the caret hidden until focus returns.
    d->blink.stop();
    d->caretOn = false;
    d->repaint();
}

bool EditorView::event(QEvent* ev)
{
    if (ev->type() == QEvent::ShortcutOverride) {
        // Take plain typing and editing keys before any plain-key shortcut of
        // the window; keys with Ctrl, Alt or Meta, function keys, Esc and
        // Shift+Insert / Shift+Delete stay available to the window's shortcuts.
        auto* ke = static_cast<QKeyEvent*>(ev);
        // Shift is not counted here, so Shift+letter is still claimed as typing.
        const auto mods = ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const int key = ke->key();
        const bool fkey = key >= Qt::Key_F1 && key <= Qt::Key_F35;
        const bool shiftClip = (key == Qt::Key_Insert || key == Qt::Key_Delete) && (ke->modifiers() & Qt::ShiftModifier);
        if (!mods && !fkey && !shiftClip && key != Qt::Key_Escape
            && (isMoveOrEditKey(key) || !ke->text().isEmpty())) {
            ke->accept();
            return true;
        }
        return QAbstractScrollArea::event(ev);
    }
    if (ev->type() == QEvent::KeyPress) {
        // Tab types a Tab instead of moving the focus.
        auto* ke = static_cast<QKeyEvent*>(ev);
        // Otherwise QAbstractScrollArea::event would use these keys to move the focus. Ctrl+Tab
        // and Alt+Tab keep that default.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QAbstractScrollArea::event(ev);
}

} // namespace yb
