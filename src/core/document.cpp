#include "core/document.h"

#include <algorithm>

namespace yb {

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

void Document::replace(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind)
{
    position = std::clamp<int64_t>(position, 0, buffer_.length());
    length = std::clamp<int64_t>(length, 0, buffer_.length() - position);
    if (length == 0 && text.empty())
        return;
    if (kind != EditKind::Undo && kind != EditKind::Redo) {
        if (length > 0)
            journal_.record({position, buffer_.snapshot(position, length), {},
                             selectionAfterRestoring(kind, position, length)});
        if (!text.empty())
            journal_.record({position, {}, text, {position, position}});
    }
    apply(position, length, text, kind);
}

void Document::apply(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind)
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

    const ColorRuns::Color color = colors_.colorAt(length > 0 ? position : std::max<int64_t>(position - 1, 0));
    if (length > 0) {
        buffer_.erase(position, length);
        colors_.erase(position, length);
    }
    if (!text.empty()) {
        buffer_.insert(position, text);
        colors_.insert(position, text.size(), color);
    }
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
    apply(step.position, step.inserted.size(), step.removed, EditKind::Undo);
    restore = step.selectionBefore;
    return true;
}

bool Document::redo(TextSelection& restore)
{
    if (!journal_.canRedo())
        return false;
    const UndoStep step = journal_.nextRedo();
    apply(step.position, step.removed.size(), step.inserted, EditKind::Redo);
    journal_.stepForward();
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

void Document::save(const std::filesystem::path& path, const TextBuffer::Progress& progress) const
{
    buffer_.saveToFile(path, progress);
}

void Document::contentReplaced()
{
    journal_.clear();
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
    if (doc_.batchDepth_++ == 0)
        doc_.notify([](DocumentObserver& o) { o.documentBatchBegan(); });
}

Document::Batch::~Batch()
{
    if (--doc_.batchDepth_ == 0)
        doc_.notify([](DocumentObserver& o) { o.documentBatchEnded(); });
}

} // namespace yb
