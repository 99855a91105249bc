// The view as screen readers read it: the text model, the accessible
// interface and the events the view fires.
#include "editor/view_accessibility.h"

#include "core/text_buffer.h"
#include "sjis/sjis.h"
#include "editor/line_layout.h"
#include "editor/editor_view_impl.h"
#include "editor/view_positions.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>

namespace yb {

namespace {

constexpr char16_t kUndecodable = 0xFFFD;

char16_t readAs(char16_t unit) { return unit != 0 ? unit : kUndecodable; }

// Calls f(byte, length, unit) for each character of the line bytes [from,
// to) of the buffer, stepping from the line's start `from`; f returns false
// to stop. The bytes are read a piece at a time, so a line of any length
// costs no copy of it.
template <class F>
void walkLine(const TextBuffer& buf, int64_t from, int64_t to, F&& f)
{
    constexpr int64_t kPiece = 1 << 16;
    int64_t p = from;
    while (p < to) {
        const int64_t n = std::min(kPiece, to - p);
        // One byte more where the line goes on, for a lead byte at the cut.
        const std::string piece = buf.substr(p, n + (p + n < to ? 1 : 0));
        size_t i = 0;
        while (i < static_cast<size_t>(n)) {
            const ShownChar c = shownCharAt(piece, i);
            if (!f(p + static_cast<int64_t>(i) - from, static_cast<int64_t>(c.length), c.unit))
                return;
            i += c.length;
        }
        p += static_cast<int64_t>(i);
    }
}

QAccessible::UpdateHandler installedHandler()
{
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    return handler;
}

// Whether anyone hears the events: the platform's bridge to screen readers,
// or a handler installed in the program itself (a test harness, an
// in-process client). Until then edits cost nothing here.
bool someoneListens() { return QAccessible::isActive() || installedHandler() != nullptr; }

// Qt hands events on only while the platform's accessibility is on; a
// handler in the program hears them also on a platform without any (the
// offscreen one).
void tell(QAccessibleEvent* e)
{
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(e);
    else if (const QAccessible::UpdateHandler handler = installedHandler())
        handler(e);
}

} // namespace

// ===========================================================================
// AccessibleText

const AccessibleText::Decoded* AccessibleText::decoded(int64_t line)
{
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if (it->line == line) {
            if (it != lines_.begin()) {
                Decoded d = std::move(*it);
                lines_.erase(it);
                lines_.push_front(std::move(d));
            }
            return &lines_.front();
        }
    }
    const int64_t start = buf_.lineStart(line);
    const int64_t size = buf_.lineEnd(line) - start;
    if (size > kDecodedLineLimit)
        return nullptr;
    Decoded d;
    d.line = line;
    const std::string bytes = buf_.substr(start, size);
    const auto n = static_cast<size_t>(size);
    d.charOfByte.resize(n + 1);
    d.byteOfChar.reserve(n + 1);
    d.text.reserve(static_cast<qsizetype>(n));
    int32_t k = 0;
    for (size_t i = 0; i < n;) {
        const ShownChar c = shownCharAt(bytes, i);
        d.text += QChar(readAs(c.unit));
        d.byteOfChar.push_back(static_cast<int32_t>(i));
        for (size_t j = 0; j < c.length; ++j)
            d.charOfByte[i + j] = k;
        i += c.length;
        ++k;
    }
    d.charOfByte[n] = k;
    d.byteOfChar.push_back(static_cast<int32_t>(n));
    lines_.push_front(std::move(d));
    if (lines_.size() > kDecodedLines)
        lines_.pop_back();
    return &lines_.front();
}

int64_t AccessibleText::charInLine(int64_t line, int64_t b)
{
    const int64_t start = buf_.lineStart(line);
    const int64_t size = buf_.lineEnd(line) - start;
    b = std::clamp<int64_t>(b, 0, size);
    if (const Decoded* d = decoded(line))
        return d->charOfByte[static_cast<size_t>(b)];
    int64_t k = 0;
    walkLine(buf_, start, start + size, [&](int64_t at, int64_t length, char16_t) {
        if (at + length > b)
            return false;
        ++k;
        return true;
    });
    return k;
}

int64_t AccessibleText::byteOfCharInLine(int64_t line, int64_t k)
{
    const int64_t start = buf_.lineStart(line);
    const int64_t size = buf_.lineEnd(line) - start;
    if (const Decoded* d = decoded(line))
        return d->byteOfChar[static_cast<size_t>(std::clamp<int64_t>(k, 0, static_cast<int64_t>(d->text.size())))];
    int64_t found = size;
    int64_t i = 0;
    walkLine(buf_, start, start + size, [&](int64_t at, int64_t, char16_t) {
        if (i++ < k)
            return true;
        found = at;
        return false;
    });
    return found;
}

QString AccessibleText::lineText(int64_t line, int64_t k0, int64_t k1)
{
    if (k1 <= k0)
        return {};
    if (const Decoded* d = decoded(line))
        return d->text.mid(static_cast<qsizetype>(k0), static_cast<qsizetype>(k1 - k0));
    const int64_t start = buf_.lineStart(line);
    QString out;
    int64_t i = 0;
    walkLine(buf_, start, buf_.lineEnd(line), [&](int64_t, int64_t, char16_t unit) {
        if (i >= k1)
            return false;
        if (i++ >= k0)
            out += QChar(readAs(unit));
        return true;
    });
    return out;
}

int64_t AccessibleText::offsetOf(int64_t pos)
{
    pos = std::clamp<int64_t>(pos, 0, buf_.length());
    const int64_t line = buf_.lineFromPosition(pos);
    const int64_t start = buf_.lineStart(line);
    const int64_t inLine = pos >= buf_.lineEnd(line) ? offsets_.lineCharacters(line) : charInLine(line, pos - start);
    return offsets_.lineOffset(line) + inLine;
}

int64_t AccessibleText::positionOf(int64_t offset)
{
    offset = std::clamp<int64_t>(offset, 0, offsets_.total());
    const int64_t line = offsets_.lineAtOffset(offset);
    const int64_t k = offset - offsets_.lineOffset(line);
    if (k >= offsets_.lineCharacters(line))
        return buf_.lineEnd(line); // its line end, or the end of the text
    return buf_.lineStart(line) + byteOfCharInLine(line, k);
}

QString AccessibleText::text(int64_t from, int64_t to)
{
    from = std::clamp<int64_t>(from, 0, offsets_.total());
    to = std::clamp<int64_t>(to, from, offsets_.total());
    QString out;
    if (from >= to)
        return out;
    out.reserve(static_cast<qsizetype>(to - from));
    int64_t line = offsets_.lineAtOffset(from);
    int64_t start = offsets_.lineOffset(line);
    while (from < to && line < buf_.lineCount()) {
        const int64_t chars = offsets_.lineCharacters(line);
        if (from - start < chars) {
            const int64_t k1 = std::min(chars, to - start);
            out += lineText(line, from - start, k1);
            from = start + k1;
        }
        if (from < to) {
            if (!offsets_.hasLineEnd(line))
                break;
            out += u'\n';
            ++from;
        }
        start += chars + 1;
        ++line;
    }
    return out;
}

AccessibleText::LineSpan AccessibleText::lineAt(int64_t offset)
{
    LineSpan s;
    s.line = offsets_.lineAtOffset(offset);
    s.start = offsets_.lineOffset(s.line);
    s.length = offsets_.lineCharacters(s.line);
    s.end = s.start + s.length + (offsets_.hasLineEnd(s.line) ? 1 : 0);
    return s;
}

namespace {

// Reads bytes as the view steps them, fed in pieces from a character's
// start: a line end (CR LF, a lone CR or LF) is one character read as
// "\n", a lead-byte value takes the next byte unless that is a line end,
// and what the view draws as a placeholder reads as U+FFFD.
class ByteReader {
public:
    explicit ByteReader(bool keepText) : keepText_(keepText) {}

    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (pendingCr_) {
                pendingCr_ = false;
                if (c == '\n')
                    continue;
            }
            if (pendingLead_) {
                pendingLead_ = false;
                if (c != '\r' && c != '\n') {
                    const char pair[2] = {lead_, c};
                    put(shownCharAt(std::string_view(pair, 2), 0).unit);
                    continue;
                }
                put(0); // a lead byte in front of a line end stands alone
            }
            if (c == '\r' || c == '\n') {
                put(u'\n');
                pendingCr_ = c == '\r';
            } else if (sjis::isLeadValue(static_cast<unsigned char>(c))) {
                pendingLead_ = true;
                lead_ = c;
            } else {
                put(shownCharAt(std::string_view(&c, 1), 0).unit);
            }
        }
    }
    void feed(const TextSnapshot& bytes)
    {
        bytes.forEachRun([this](std::string_view run) { feed(run); });
    }
    // The end of the bytes: a lead byte still waiting stands alone.
    void finish()
    {
        if (pendingLead_)
            put(0);
        pendingLead_ = false;
    }
    int64_t count() const { return count_; }
    const QString& text() const { return text_; }

private:
    void put(char16_t unit)
    {
        ++count_;
        if (keepText_)
            text_ += QChar(readAs(unit));
    }

    bool keepText_;
    int64_t count_ = 0;
    QString text_;
    bool pendingLead_ = false;
    bool pendingCr_ = false;
    char lead_ = 0;
};

} // namespace

AccessibleText::Change AccessibleText::edited(const DocumentChange& c)
{
    Change change;
    // The replaced lines go from the decoded ones; those after them move
    // with the line count.
    std::erase_if(lines_, [&](const Decoded& d) { return d.line >= c.firstLine && d.line <= c.lastLine; });
    for (Decoded& d : lines_) {
        if (d.line > c.lastLine)
            d.line += c.lineDelta;
    }
    if (!offsets_.counted())
        return change;
    offsets_.edited(c);

    // The span that reads differently. It starts at the character holding
    // the byte in front of the edit, which starts there in both texts (the
    // bytes in front are the same), whether or not that character ran into
    // the edited bytes. It ends where both texts are at a character's start
    // again behind the edit: after the first byte behind it that is no
    // lead-byte value (it ends a character either way), or at a line end.
    // The ends are then narrowed to what reads differently.
    const int64_t from = c.position > 0 ? snapToCharacter(buf_, c.position - 1) : 0;
    const int64_t behind = c.position + c.inserted;
    int64_t to = behind;
    while (to < buf_.length()) {
        const char b = buf_.at(to);
        if (b == '\r')
            break;
        ++to;
        if (b == '\n' || !sjis::isLeadValue(static_cast<unsigned char>(b)))
            break;
    }
    change.position = offsetOf(from);
    change.tooLong = c.removed > kChangeTextLimit || to - from > kChangeTextLimit;
    ByteReader before(!change.tooLong);
    ByteReader after(!change.tooLong);
    before.feed(buf_.substr(from, c.position - from));
    before.feed(c.removedBytes);
    before.feed(buf_.substr(behind, to - behind));
    before.finish();
    after.feed(buf_.snapshot(from, to - from));
    after.finish();
    change.removedCount = before.count();
    change.insertedCount = after.count();
    if (change.tooLong)
        return change;
    // What reads the same at either end is no change.
    QString removed = before.text();
    QString inserted = after.text();
    qsizetype head = 0;
    while (head < removed.size() && head < inserted.size() && removed[head] == inserted[head])
        ++head;
    qsizetype tail = 0;
    while (tail < removed.size() - head && tail < inserted.size() - head
           && removed[removed.size() - 1 - tail] == inserted[inserted.size() - 1 - tail])
        ++tail;
    change.position += head;
    change.removed = removed.mid(head, removed.size() - head - tail);
    change.inserted = inserted.mid(head, inserted.size() - head - tail);
    change.removedCount = change.removed.size();
    change.insertedCount = change.inserted.size();
    return change;
}

void AccessibleText::reset()
{
    offsets_.reset();
    lines_.clear();
}

// ===========================================================================
// The view's events

void EditorView::Impl::accessibleEdited(const DocumentChange& c)
{
    const bool listening = someoneListens();
    if (listening && !accessible.counted()) {
        // The first edit a reader hears of: counting starts from the text
        // as it is now.
        accessible.edited(c);
        accessible.characterCount();
        return;
    }
    const AccessibleText::Change change = accessible.edited(c);
    if (!listening || (change.removedCount == 0 && change.insertedCount == 0))
        return;
    if (updateDepth > 0 || change.tooLong) {
        // Gathered, and told at the end of the update with the removed
        // text as spaces, as any change too long to spell out.
        pendingText.add(change.position, change.removedCount, change.insertedCount);
        if (updateDepth == 0)
            flushAccessibleEvents();
        return;
    }
    fireTextChange(change.position, change.removed, change.inserted);
}

void EditorView::Impl::accessibleReset()
{
    const bool wasCounted = accessible.counted();
    const int64_t before = wasCounted ? accessible.characterCount() : 0;
    accessible.reset();
    if (!someoneListens() || !wasCounted) {
        pendingText = {};
        return;
    }
    pendingText.add(0, before, accessible.characterCount());
    if (updateDepth == 0)
        flushAccessibleEvents();
}

void EditorView::Impl::PendingTextChange::add(int64_t position, int64_t removed, int64_t inserted)
{
    if (!any) {
        any = true;
        from = position;
        to = position + inserted;
        removedBefore = removed;
        return;
    }
    // One change spanning both: the old characters it covers are those the
    // earlier changes replaced and the untouched ones it reaches beyond them.
    const int64_t lo = std::min(from, position);
    const int64_t hi = std::max(to, position + removed);
    removedBefore += (from - lo) + (hi - to);
    from = lo;
    to = hi - removed + inserted;
}

void EditorView::Impl::fireTextChange(int64_t position, const QString& removed, const QString& inserted)
{
    const int at = toAccessibleOffset(position);
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent e(q, at, inserted);
        tell(&e);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent e(q, at, removed);
        tell(&e);
    } else {
        QAccessibleTextUpdateEvent e(q, at, removed, inserted);
        tell(&e);
    }
}

void EditorView::Impl::accessibleSelectionMoved()
{
    if (!someoneListens())
        return;
    if (updateDepth > 0) {
        selectionEventPending = true;
        return;
    }
    selectionEventPending = false;
    const int64_t c = accessible.offsetOf(snap(caret));
    const int64_t a = accessible.offsetOf(snap(anchor));
    if (c != reportedCaret) {
        reportedCaret = c;
        QAccessibleTextCursorEvent e(q, toAccessibleOffset(c));
        tell(&e);
    }
    const std::pair<int64_t, int64_t> range{std::min(a, c), std::max(a, c)};
    if (range != reportedSelection) {
        const bool had = reportedSelection.first != reportedSelection.second;
        reportedSelection = range;
        if (had || range.first != range.second) {
            QAccessibleTextSelectionEvent e(q, toAccessibleOffset(range.first), toAccessibleOffset(range.second));
            tell(&e);
        }
    }
}

void EditorView::Impl::flushAccessibleEvents()
{
    if (pendingText.any) {
        const PendingTextChange p = pendingText;
        pendingText = {};
        // Longer changes are not spelled out: a reader asks for what it needs.
        const int64_t limit = AccessibleText::kChangeTextLimit;
        if (someoneListens() && p.removedBefore <= limit && p.to - p.from <= limit)
            fireTextChange(p.from, QString(static_cast<qsizetype>(p.removedBefore), u' '),
                           accessible.text(p.from, p.to));
    }
    if (selectionEventPending)
        accessibleSelectionMoved();
}

// ===========================================================================
// EditorAccessible

EditorAccessible::EditorAccessible(EditorView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

EditorView* EditorAccessible::view() const { return static_cast<EditorView*>(widget()); }

AccessibleText& EditorAccessible::model() const { return view()->d->accessible; }

void* EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const bool readOnly = view()->isReadOnly();
    s.editable = !readOnly;
    s.readOnly = readOnly;
    s.multiLine = true;
    s.selectableText = true;
    return s;
}

QString EditorAccessible::text(QAccessible::Text t) const
{
    // The document is read through the text interface, never as one value.
    if (t == QAccessible::Value)
        return {};
    return QAccessibleWidget::text(t);
}

void EditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const EditorView::Impl& d = *view()->d;
    if (selectionIndex != 0 || d.anchor == d.caret)
        return;
    *startOffset = toAccessibleOffset(model().offsetOf(d.selStart()));
    *endOffset = toAccessibleOffset(model().offsetOf(d.selEnd()));
}

int EditorAccessible::selectionCount() const
{
    const EditorView::Impl& d = *view()->d;
    return d.anchor != d.caret ? 1 : 0;
}

void EditorAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditorAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    EditorView::Impl& d = *view()->d;
    d.goalX = -1;
    d.select(d.caret, d.caret, false);
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    EditorView::Impl& d = *view()->d;
    d.finishComposition();
    d.goalX = -1;
    d.select(model().positionOf(startOffset), model().positionOf(endOffset), true);
}

int EditorAccessible::cursorPosition() const { return toAccessibleOffset(model().offsetOf(view()->d->caret)); }

void EditorAccessible::setCursorPosition(int position)
{
    EditorView::Impl& d = *view()->d;
    d.finishComposition();
    d.moveTo(model().positionOf(position), false);
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    const int64_t count = model().characterCount();
    return model().text(startOffset, endOffset < 0 ? count : endOffset);
}

int EditorAccessible::characterCount() const { return toAccessibleOffset(model().characterCount()); }

std::pair<int64_t, int64_t> EditorAccessible::itemAt(int64_t offset, QAccessible::TextBoundaryType type) const
{
    AccessibleText& m = model();
    const int64_t count = m.characterCount();
    if (offset >= count)
        return {count, count};
    switch (type) {
    case QAccessible::CharBoundary:
        return {offset, offset + 1};
    case QAccessible::NoBoundary:
        return {0, count};
    case QAccessible::LineBoundary:
        if (view()->wordWrap())
            return rowAt(offset);
        [[fallthrough]];
    case QAccessible::ParagraphBoundary: {
        const AccessibleText::LineSpan line = m.lineAt(offset);
        return {line.start, line.end};
    }
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        break;
    }
    // Words and sentences end at the line's end: the finder looks at the
    // line (a window of a very long one) only.
    const AccessibleText::LineSpan line = m.lineAt(offset);
    if (offset >= line.start + line.length) // the line end is an item of its own
        return {offset, offset + 1};
    constexpr int64_t kWindow = 4096;
    const int64_t from = std::max(line.start, offset - kWindow);
    const int64_t to = std::min(line.start + line.length, offset + kWindow);
    const QString text = m.text(from, to);
    QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                 : QTextBoundaryFinder::Sentence,
                               text);
    const auto isItemEdge = [&] {
        return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
    };
    // As Qt's own text interfaces find them: back to the nearest start or
    // end of an item, then on to the next.
    finder.setPosition(static_cast<qsizetype>(offset - from));
    while (!isItemEdge() && finder.toPreviousBoundary() > 0) {
    }
    const int64_t start = from + std::max<qsizetype>(0, finder.position());
    qsizetype end = finder.toNextBoundary();
    while (end >= 0 && end < text.size() && !isItemEdge())
        end = finder.toNextBoundary();
    return {start, end < 0 ? to : from + end};
}

std::pair<int64_t, int64_t> EditorAccessible::rowAt(int64_t offset) const
{
    // With word wrap a line as the reader moves through it is a row on
    // the screen; the last row of a line takes the line end with it.
    AccessibleText& m = model();
    EditorView::Impl& d = *view()->d;
    const EditorView::Impl::Loc loc = d.locate(m.positionOf(offset), false);
    const QTextLine row = loc.layout->layout().lineAt(loc.localRow);
    const int64_t partStart = d.buf.lineStart(loc.line) + loc.partStart;
    const int64_t from = partStart + loc.layout->byteOf(row.textStart());
    const int64_t to = partStart + loc.layout->byteOf(row.textStart() + row.textLength());
    const AccessibleText::LineSpan line = m.lineAt(offset);
    return {m.offsetOf(from), loc.lastRow ? line.end : m.offsetOf(to)};
}

namespace {

int64_t fromAccessibleOffset(int offset, int64_t cursor, int64_t count)
{
    if (offset == -2) // the caret, by convention
        return cursor;
    if (offset == -1) // the end of the text
        return count;
    return offset;
}

} // namespace

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                       int* endOffset) const
{
    const int64_t count = model().characterCount();
    const int64_t at = fromAccessibleOffset(offset, cursorPosition(), count);
    if (at < 0 || at > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const auto [s, e] = itemAt(at, type);
    *startOffset = toAccessibleOffset(s);
    *endOffset = toAccessibleOffset(e);
    return model().text(s, e);
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                           int* endOffset) const
{
    const int64_t count = model().characterCount();
    const int64_t at = fromAccessibleOffset(offset, cursorPosition(), count);
    if (at < 0 || at > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const int64_t here = at < count ? itemAt(at, type).first : (count > 0 ? itemAt(count - 1, type).second : 0);
    if (here <= 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    const auto [s, e] = itemAt(here - 1, type);
    *startOffset = toAccessibleOffset(s);
    *endOffset = toAccessibleOffset(e);
    return model().text(s, e);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                          int* endOffset) const
{
    const int64_t count = model().characterCount();
    const int64_t at = fromAccessibleOffset(offset, cursorPosition(), count);
    if (at < 0 || at > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const int64_t next = itemAt(at, type).second;
    const auto [s, e] = itemAt(next, type);
    *startOffset = toAccessibleOffset(s);
    *endOffset = toAccessibleOffset(e);
    return model().text(s, e);
}

QRect EditorAccessible::characterRect(int offset) const
{
    EditorView* v = view();
    EditorView::Impl& d = *v->d;
    const int64_t pos = model().positionOf(offset);
    const QPoint top = v->pixelPosOf(pos);
    const QPoint next = v->pixelPosOf(charAfter(d.buf, pos));
    // The character's own width where the next one follows on its row.
    const int width = next.y() == top.y() && next.x() > top.x() ? next.x() - top.x()
                                                                : QFontMetrics(d.font).averageCharWidth();
    const QRect local(top, QSize(width, d.rowPitch()));
    return QRect(v->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int EditorAccessible::offsetAtPoint(const QPoint& point) const
{
    EditorView* v = view();
    const QPoint local = v->viewport()->mapFromGlobal(point);
    if (!v->viewport()->rect().contains(local))
        return -1;
    const EditorView::Impl::Hit hit = v->d->hitTest(local, QTextLine::CursorOnCharacter);
    return toAccessibleOffset(model().offsetOf(hit.charStart));
}

void EditorAccessible::scrollToSubstring(int startIndex, int)
{
    EditorView::Impl& d = *view()->d;
    const int64_t line = d.lineOf(model().positionOf(startIndex));
    if (line < d.first() || line >= d.first() + d.visibleRows())
        d.setTop(line);
}

QString EditorAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    // One run without attributes: the colours are not the text's.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void EditorAccessible::replace(int startOffset, int endOffset, const QString& text)
{
    EditorView::Impl& d = *view()->d;
    if (d.readOnly)
        return;
    d.finishComposition();
    const int64_t from = model().positionOf(std::min(startOffset, endOffset));
    const int64_t to = model().positionOf(std::max(startOffset, endOffset));
    const std::optional<TextSnapshot> bytes = d.textFromOutside(text);
    if (!bytes || (to == from && bytes->empty()))
        return;
    d.edit(from, to - from, *bytes, bytes->empty() ? EditKind::DeleteSelection : EditKind::Paste);
}

void EditorAccessible::deleteText(int startOffset, int endOffset) { replace(startOffset, endOffset, {}); }

void EditorAccessible::insertText(int offset, const QString& text) { replace(offset, offset, text); }

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    replace(startOffset, endOffset, text);
}

// ===========================================================================

namespace {

QAccessibleInterface* editorAccessibleFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<EditorView*>(object))
        return new EditorAccessible(view);
    return nullptr;
}

} // namespace

void installEditorAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(editorAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace yb
