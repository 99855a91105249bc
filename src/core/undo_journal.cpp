#include "core/undo_journal.h"

#include <utility>

namespace yb {

namespace {

int ringNext(int i) { return (i + 1) % UndoJournal::RingSize; }
int ringPrev(int i) { return i == 0 ? UndoJournal::RingSize - 1 : i - 1; }
int ringDistance(int from, int to) { return (to - from + UndoJournal::RingSize) % UndoJournal::RingSize; }

} // namespace

void UndoJournal::record(UndoStep step)
{
    // What could be redone is gone: its bytes (a huge paste perhaps) go now.
    if (top_ != current_)
        for (int i = ringNext(current_); i != top_; i = ringNext(i))
            slots_[i] = {};
    slots_[current_] = std::move(step);
    current_ = ringNext(current_);
    top_ = current_;              // whatever could be redone is gone
    if (bottom_ == current_)      // full: one slot always stays free
        bottom_ = ringNext(bottom_);
}

void UndoJournal::clear()
{
    // The steps may hold a previous document's blocks, even the file it
    // read lazily; none of them can be reached again.
    slots_ = {};
    bottom_ = current_ = top_ = 0;
}

const UndoStep& UndoJournal::stepBack()
{
    current_ = ringPrev(current_);
    return slots_[current_];
}

void UndoJournal::stepForward() { current_ = ringNext(current_); }

int UndoJournal::undoCount() const { return ringDistance(bottom_, current_); }

int UndoJournal::redoCount() const { return ringDistance(current_, top_); }

const UndoStep& UndoJournal::stepBeforeCursor(int back) const
{
    int i = current_;
    for (int k = 0; k < back; ++k)
        i = ringPrev(i);
    return slots_[i];
}

} // namespace yb
