#include "editor/undo_journal.h"

namespace yb {

namespace {

int ringNext(int i) { return (i + 1) % T_Undo::UndoRingSize; }
int ringPrev(int i) { return i == 0 ? T_Undo::UndoRingSize - 1 : i - 1; }
int ringDistance(int from, int to)
{
    return (to - from + T_Undo::UndoRingSize) % T_Undo::UndoRingSize;
}

// Keeps the journal's lock and the editor's update bracket balanced when a
// replay throws half-way.
class LockGuard {
public:
    explicit LockGuard(T_Undo& u) : m_u(u) { m_u.Lock(); }
    ~LockGuard() { m_u.Unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
private:
    T_Undo& m_u;
};

class UpdateGuard {
public:
    explicit UpdateGuard(UndoEditor& e) : m_e(e) { m_e.beginUpdate(); }
    ~UpdateGuard() { m_e.endUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;
private:
    UndoEditor& m_e;
};

int64_t byteLength(const TextSnapshot& s) { return s.size(); }

} // namespace

T_Undo::T_Undo(UndoEditor& editor) : FEditor(editor)
{
    Reset();
}

// Returns the slot written, or -1 when nothing was recorded.
static int recordInto(std::array<TUndoEntry, T_Undo::UndoRingSize>& entries, int& current,
                      int& top, int& bottom, UndoKind kind, int64_t pos, int64_t selLen,
                      const TextSnapshot& text)
{
    const int slot = current;
    TUndoEntry& e = entries[slot];
    e.Kind = kind;
    e.SelLen = selLen;
    e.StartPos = pos;
    e.Text = text;
    current = ringNext(current);
    top = current;               // whatever could be redone is gone
    if (bottom == current)       // full: one slot always stays free
        bottom = ringNext(bottom);
    return slot;
}

void T_Undo::RecordDelete(int64_t pos, int64_t selLen, std::string_view text)
{
    if (FLockDepth > 0 || text.empty())
        return;
    RecordDelete(pos, selLen, TextSnapshot(text));
}

void T_Undo::RecordDelete(int64_t pos, int64_t selLen, const TextSnapshot& text)
{
    if (FLockDepth > 0 || text.empty())
        return;
    recordInto(FEntries, FCurrent, FTop, FBottom, ukDelete, pos, selLen, text);
}

void T_Undo::RecordBackDelete(int64_t pos, int64_t selLen, std::string_view text)
{
    if (FLockDepth > 0 || text.empty())
        return;
    RecordBackDelete(pos, selLen, TextSnapshot(text));
}

void T_Undo::RecordBackDelete(int64_t pos, int64_t selLen, const TextSnapshot& text)
{
    if (FLockDepth > 0 || text.empty())
        return;
    const int slot = recordInto(FEntries, FCurrent, FTop, FBottom, ukDelete, pos, selLen, text);
    FEntries[slot].Kind = ukBackDelete;
}

void T_Undo::RecordInsert(int64_t pos, std::string_view text)
{
    if (FLockDepth > 0 || text.empty())
        return;
    RecordInsert(pos, TextSnapshot(text));
}

void T_Undo::RecordInsert(int64_t pos, const TextSnapshot& text)
{
    if (FLockDepth > 0 || text.empty())
        return;
    recordInto(FEntries, FCurrent, FTop, FBottom, ukInsert, pos, 0, text);
}

bool T_Undo::CanUndo() const
{
    return !FEditor.isReadOnly() && FCurrent != FBottom;
}

bool T_Undo::CanRedo() const
{
    return !FEditor.isReadOnly() && FTop != FCurrent;
}

void T_Undo::Reset()
{
    // Old texts stay in their slots until overwritten; the indices alone
    // decide what can be replayed.
    FTop = 0;
    FBottom = 0;
    FCurrent = 0;
}

void T_Undo::Undo()
{
    if (!CanUndo())
        return;
    LockGuard lock(*this);
    // The cursor moves back before the replay, so a failed replay does not
    // leave the entry to be undone again.
    FCurrent = ringPrev(FCurrent);
    const TUndoEntry& e = FEntries[FCurrent];
    if (e.Kind == ukDelete || e.Kind == ukBackDelete) {
        FEditor.setSelStart(e.StartPos);
        FEditor.setSelSnapshot(e.Text);
        if (e.Kind == ukBackDelete && e.SelLen == 0) {
            // Backspace: the caret returns behind the restored character.
            FEditor.setSelStart(e.StartPos + byteLength(e.Text));
        } else {
            // A deleted selection comes back selected; a Delete-key
            // character comes back with the caret in front of it.
            FEditor.setSelStart(e.StartPos);
            FEditor.setSelLength(e.SelLen);
        }
    } else {
        UpdateGuard update(FEditor);
        FEditor.setSelStart(e.StartPos);
        FEditor.setSelLength(byteLength(e.Text));
        FEditor.setSelText({});
    }
}

void T_Undo::Redo()
{
    if (!CanRedo())
        return;
    LockGuard lock(*this);
    const TUndoEntry& e = FEntries[FCurrent];
    if (e.Kind == ukInsert) {
        FEditor.setSelStart(e.StartPos);
        FEditor.setSelLength(0);
        FEditor.setSelSnapshot(e.Text);
    } else {
        UpdateGuard update(FEditor);
        FEditor.setSelStart(e.StartPos);
        FEditor.setSelLength(byteLength(e.Text));
        FEditor.setSelText({});
    }
    // Only after the edit: a failed redo can be tried again.
    FCurrent = ringNext(FCurrent);
}

int T_Undo::count() const { return ringDistance(FBottom, FCurrent); }

int T_Undo::redoCount() const { return ringDistance(FCurrent, FTop); }

const TUndoEntry& T_Undo::entryBeforeCursor(int back) const
{
    int i = FCurrent;
    for (int k = 0; k < back; ++k)
        i = ringPrev(i);
    return FEntries[i];
}

} // namespace yb
