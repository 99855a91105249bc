// T_Undo: the 64-slot ring of elementary edits behind undo and redo.
// No grouping, no merging: one entry is one step; at most 63 are held.
// Replays go through the editor's selection operations, so the journal keeps
// no copy of the document. An entry's text is a snapshot: the deleted or
// inserted bytes shared with the document's blocks (see text_snapshot.h), so
// recording the deletion of a huge selection copies none of its bytes, and
// undoing it puts the same blocks back. Plain C++, no Qt.
#pragma once

#include "core/text_snapshot.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace yb {

// What the journal needs of its editor.
class UndoEditor {
public:
    virtual ~UndoEditor() = default;
    virtual bool isReadOnly() const = 0;
    virtual void setSelStart(int64_t p) = 0;
    virtual void setSelLength(int64_t n) = 0;
    virtual void setSelText(std::string_view bytes) = 0;
    // The same with bytes held as a snapshot. An editor that can take the
    // snapshot's blocks as they are overrides this; the default copies.
    virtual void setSelSnapshot(const TextSnapshot& bytes) { setSelText(bytes.toString()); }
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
};

enum UndoKind : uint8_t { ukInsert = 0, ukDelete = 1, ukBackDelete = 2 };

struct TUndoEntry {
    UndoKind Kind = ukInsert;
    int64_t SelLen = 0;
    int64_t StartPos = 0;
    TextSnapshot Text;
};

class T_Undo {
public:
    static constexpr int UndoRingSize = 64;

    explicit T_Undo(UndoEditor& editor);

    // The text is kept as a copy (string_view) or shared (TextSnapshot).
    void RecordDelete(int64_t pos, int64_t selLen, std::string_view text);
    void RecordDelete(int64_t pos, int64_t selLen, const TextSnapshot& text);
    void RecordBackDelete(int64_t pos, int64_t selLen, std::string_view text);
    void RecordBackDelete(int64_t pos, int64_t selLen, const TextSnapshot& text);
    void RecordInsert(int64_t pos, std::string_view text);
    void RecordInsert(int64_t pos, const TextSnapshot& text);

    void Lock() { ++FLockDepth; }
    void Unlock() { --FLockDepth; }
    // While locked (during a replay) nothing is recorded, so a caller need
    // not gather what it would record.
    bool isLocked() const { return FLockDepth > 0; }
    bool CanUndo() const;
    bool CanRedo() const;
    void Reset();
    void Redo();
    void Undo();

    // For tests and diagnostics.
    int count() const;                 // entries that can be undone
    int redoCount() const;             // entries that can be redone
    const TUndoEntry& entryBeforeCursor(int back) const; // back = 1: newest undoable

private:
    int FTop = 0;
    UndoEditor& FEditor;
    int FBottom = 0;
    int FCurrent = 0;
    std::array<TUndoEntry, UndoRingSize> FEntries;
    int FLockDepth = 0;
};

} // namespace yb
