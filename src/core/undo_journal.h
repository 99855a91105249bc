// The ring of undo steps behind a document's undo and redo. Plain C++, no Qt.
//
// A step says which bytes an edit removed and inserted at a position, and
// where the selection goes when the step is undone. The ring has 64 slots
// and one always stays free, so at most 63 steps are held; recording past
// that forgets the oldest. Recording drops whatever could be redone, and
// the bytes its steps held.
//
// The journal keeps no copy of the document. A step's bytes are snapshots
// (text_snapshot.h) that share the document's blocks: recording the deletion
// of a huge selection copies none of its bytes, and undoing it puts the same
// blocks back.
#pragma once

#include "core/color_runs.h"
#include "core/text_snapshot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace yb {

// A selection as anchor and caret; anchor == caret is a caret alone.
struct TextSelection {
    int64_t anchor = 0;
    int64_t caret = 0;
    bool operator==(const TextSelection&) const = default;
};

struct UndoStep {
    using Colors = std::shared_ptr<const std::vector<TextColorRange>>;

    int64_t position = 0;
    TextSnapshot removed;          // the bytes the edit took out at position
    TextSnapshot inserted;         // the bytes it put in their place
    TextSelection selectionBefore; // where undo leaves the selection
    // For an edit that gave its new bytes colours of their own (replace-all):
    // the colours of both sides, so that undo and redo bring them back.
    Colors removedColors;
    Colors insertedColors;
};

class UndoJournal {
public:
    static constexpr int RingSize = 64;

    void record(UndoStep step);
    // Forgets every step and lets go of the bytes they held.
    void clear();

    bool canUndo() const { return current_ != bottom_; }
    bool canRedo() const { return top_ != current_; }

    // The cursor moves back before the step is replayed, so a replay that
    // fails does not leave the step to be undone again.
    const UndoStep& stepBack();
    // The step redo replays; the cursor moves forward only once it has
    // been replayed (stepForward), so a failed redo can be tried again.
    const UndoStep& nextRedo() const { return slots_[current_]; }
    void stepForward();

    int undoCount() const;   // steps that can be undone
    int redoCount() const;   // steps that can be redone
    // back = 1: the newest step that can be undone.
    const UndoStep& stepBeforeCursor(int back) const;

private:
    std::array<UndoStep, RingSize> slots_;
    int bottom_ = 0;  // the oldest step still held
    int current_ = 0; // steps [bottom_, current_) can be undone
    int top_ = 0;     // steps [current_, top_) can be redone
};

} // namespace yb
