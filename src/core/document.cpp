/*
 * Carries out every change of the document's text and colours. replace clamps the range, records
 * an undo step unless it is replaying, then hands over to apply, which changes the buffer and the
 * colour runs together and tells the observers with one DocumentChange. Undo and redo send journal
 * steps back through apply with the removed and inserted sides swapped. Whole-content changes go
 * through contentReplaced, which empties the journal, resets the colours and clears the modified
 * flag. Batch keeps a nesting count so that only the outermost one sends begin and end.
 */
#include "core/document.h"

#include <algorithm>

namespace yb {

// Any kind not listed here counts as a user edit, including kinds added later.
bool isUserEdit(EditKind kind)
{
    switch (kind) {
    case EditKind::Program:
    case EditKind::Undo:
    case EditKind::Redo:
        return false;
    default:
        return true;
    }
}

namespace {

// Where undo leaves the selection after putting `removed` back at `pos`: a
// character deleted with the Delete key (or typed over) comes back with the
// caret in front of it, one deleted with Backspace with the caret behind
// it, and anything else comes back selected.
TextSelection selectionAfterRestoring(EditKind kind, int64_t pos, int64_t removed)
{
    // Example: one byte removed at 5 is restored with the caret at 5 after Delete, at 6 after
    // Backspace, and as the selection {5, 6} after a Cut.
    switch (kind) {
    case EditKind::Delete:
    case EditKind::Overtype:
        return {pos, pos};
    case EditKind::BackDelete:
        return {pos + removed, pos + removed};
    default:
        return {pos, pos + removed};
    }
}

} // namespace

Document::Document() = default;

Document::Document(size_t maxBlockBytes, LazyLoading lazy) : buffer_(maxBlockBytes, lazy) {}

template <class F>
void Document::notify(F&& f)
{
    // A copy: an observer may add or remove observers while it is told.
    const std::vector<DocumentObserver*> observers = observers_;
    for (DocumentObserver* o : observers)
        f(*o);
}

bool Document::clampEdit(int64_t& position, int64_t& length, const TextSnapshot& text) const
{
    // Example: in a 10-byte text, position 12 with length 4 becomes position 10 with length 0, and
    // with empty text nothing is done or recorded.
    position = std::clamp<int64_t>(position, 0, buffer_.length());
    length = std::clamp<int64_t>(length, 0, buffer_.length() - position);
    return length > 0 || !text.empty();
}

void Document::replace(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind)
{
    if (!clampEdit(position, length, text))
        return;
    // The step is recorded before apply because its removed bytes must be read before the erase;
    // replays are not recorded, so undoing never adds steps.
    if (kind != EditKind::Undo && kind != EditKind::Redo)
        journal_.record({position, buffer_.snapshot(position, length), text,
                         selectionAfterRestoring(kind, position, length)});
    apply(position, length, text, kind);
}

void Document::replace(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind,
                       std::vector<TextColorRange> colors)
{
    if (!clampEdit(position, length, text))
        return;
    // The journal step and this call share one vector, so the colours are not copied for undo.
    auto inserted = std::make_shared<const std::vector<TextColorRange>>(std::move(colors));
    if (kind != EditKind::Undo && kind != EditKind::Redo)
        journal_.record({position, buffer_.snapshot(position, length), text,
                         selectionAfterRestoring(kind, position, length),
                         std::make_shared<const std::vector<TextColorRange>>(
                             colors_.runsIn(position, position + length)),
                         inserted});
    apply(position, length, text, kind, inserted.get());
}

void Document::apply(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind,
                     const std::vector<TextColorRange>* colors)
{
    DocumentChange change;
    change.position = position;
    change.removed = length;
    change.inserted = text.size();
    change.kind = kind;
    change.firstLine = buffer_.lineFromPosition(position);
    change.lastLine = buffer_.lineFromPosition(position + length);
    // Asked of the line index and the blocks, so a huge edit reads no bytes.
    change.lineEndsTouched = text.hasLineEnd() || buffer_.hasLineEnd(position, length);
    // A file still being counted need not be waited for: the balance's
    // difference is exact all the same.
    const int64_t linesBefore = buffer_.lineEndBalance();

    // The fallback colour is read before the erase: the first removed byte, else the byte in front
    // of the position. Example: typing at 5 takes the colour of byte 4, and typing at 0 takes that
    // of byte 0.
    const ColorRuns::Color color = colors_.colorAt(length > 0 ? position : std::max<int64_t>(position - 1, 0));
    if (length > 0) {
        // The removed bytes are taken before the erase, for the observers.
        change.removedBytes = buffer_.snapshot(position, length);
        buffer_.erase(position, length);
        colors_.erase(position, length);
    }
    if (!text.empty()) {
        buffer_.insert(position, text);
        if (colors)
            colors_.insertRuns(position, text.size(), *colors);
        else
            colors_.insert(position, text.size(), color);
    }
    // The difference of the balance before and after is the change in line count, e.g. -1 when a
    // single LF is deleted.
    change.lineDelta = buffer_.lineEndBalance() - linesBefore;
    ++revision_;
    modified_ = true;
    notify([&](DocumentObserver& o) { o.documentEdited(change); });
}

bool Document::undo(TextSelection& restore)
{
    if (!journal_.canUndo())
        return false;
    const UndoStep step = journal_.stepBack();
    // The bytes the edit inserted are removed and the removed ones are put back; a step recorded
    // without colours has null here, so the restored bytes take the fallback colour.
    apply(step.position, step.inserted.size(), step.removed, EditKind::Undo, step.removedColors.get());
    restore = step.selectionBefore;
    return true;
}

bool Document::redo(TextSelection& restore)
{
    if (!journal_.canRedo())
        return false;
    const UndoStep step = journal_.nextRedo();
    // The removed bytes are taken out again and the inserted ones put back with their own colours;
    // only then does the journal move forward.
    apply(step.position, step.removed.size(), step.inserted, EditKind::Redo, step.insertedColors.get());
    journal_.stepForward();
    // Example: 3 bytes inserted at 5 leave the caret at 8.
    const int64_t behind = step.position + step.inserted.size();
    restore = {behind, behind};
    return true;
}

void Document::setText(std::string_view bytes)
{
    buffer_.assign(bytes);
    contentReplaced();
}

void Document::load(const std::filesystem::path& path, const TextBuffer::Progress& progress)
{
    buffer_.loadFromFile(path, progress); // a failed load leaves the text as it was
    contentReplaced();
}

SaveMethod Document::save(const std::filesystem::path& path, const TextBuffer::Progress& progress) const
{
    return buffer_.saveToFile(path, progress);
}

void Document::contentReplaced()
{
    journal_.clear();
    // Every byte returns to the default colour as one run over the new length.
    colors_.reset(buffer_.length());
    modified_ = false;
    ++revision_;
    notify([](DocumentObserver& o) { o.documentReset(); });
}

void Document::setColor(int64_t from, int64_t to, ColorRuns::Color color)
{
    colors_.setColor(from, to, color);
    notify([&](DocumentObserver& o) { o.documentColorsChanged(from, to); });
}

void Document::clearColors()
{
    colors_.reset(buffer_.length());
    // -1 tells the observers that colours may have changed anywhere.
    notify([](DocumentObserver& o) { o.documentColorsChanged(0, -1); });
}

void Document::assignColors(const std::vector<TextColorRange>& ranges)
{
    colors_.assign(buffer_.length(), ranges);
    notify([](DocumentObserver& o) { o.documentColorsChanged(0, -1); });
}

void Document::addObserver(DocumentObserver* observer) { observers_.push_back(observer); }

void Document::removeObserver(DocumentObserver* observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

Document::Batch::Batch(Document& doc) : doc_(doc)
{
    // The count is tested before it rises, so only the outermost Batch notifies; the destructor
    // tests it after it falls, for the same reason.
    if (doc_.batchDepth_++ == 0)
        doc_.notify([](DocumentObserver& o) { o.documentBatchBegan(); });
}

Document::Batch::~Batch()
{
    if (--doc_.batchDepth_ == 0)
        doc_.notify([](DocumentObserver& o) { o.documentBatchEnded(); });
}

} // namespace yb
