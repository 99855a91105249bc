// TUndouRichEd: the editing component with a multi-level undo journal.
//
// Every way text enters or leaves the control (typing, Enter, Backspace,
// Delete, cut, paste, clear, replacing the selection, input-method commits)
// is recorded in the journal, so callers that edit through setSelText, cut,
// paste or clearSelection get undo for free. Each edit is recorded at one
// place only, where the bytes it removes and inserts are certain:
//  - replaceSelectionBytes: everything that replaces the selection
//    (setSelText, typed characters, Enter's CR LF, paste and Ctrl+V);
//  - keyDownHook: Delete and Ctrl+X (after the host's handler, so a key the
//    host swallows records nothing), and Ctrl+Z, which undoes;
//  - keyPressHook: Backspace (after the host's handler, which may empty it);
//  - cut, clearSelection: the selection;
//  - the composition hooks: the selection replaced by a composition, and
//    each committed piece.
// Deletions record the range the control itself removes (a lone CR or LF is
// one byte, CR LF two); a selection a program left inside a character is
// first moved to whole characters (snapSelection), as the control does. Undo and redo replay the journal through the
// control's own selection operations; the journal is locked meanwhile so
// replays record nothing. Removed and inserted text is recorded as snapshots
// that share the document's blocks (text_snapshot.h): deleting a huge
// selection and undoing it copy none of its bytes.
#pragma once

#include "editor/sjis_edit.h"
#include "editor/undo_journal.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace yb {

class TUndouRichEd : public SjisEdit, public UndoEditor {
    Q_OBJECT
public:
    explicit TUndouRichEd(QWidget* parent = nullptr);
    ~TUndouRichEd() override;

    // Empties the journal, then the text.
    void clear() override;
    // Loading replaces the whole text, so the journal starts empty. These
    // hide the base versions: call them through TUndouRichEd.
    void loadFromFile(const QString& path, const std::function<void(int64_t done)>& progress = {});
    void setText(std::string_view bytes);
    // Forgets every undo and redo step; the text is unchanged.
    void emptyUndoBuffer();

    bool CanUndoEdit() const;
    void RedoEdit();
    bool CanRedoEdit() const;

    // Journalled editing commands. paste() needs no override: it replaces
    // the selection through replaceSelectionBytes, which records.
    void undo() override;           // one journal step back
    void cut() override;
    void clearSelection() override;

    // UndoEditor: the control's own selection operations. setSelText is the
    // journalled path (it records unless the journal is locked).
    bool isReadOnly() const override;
    void setSelStart(int64_t p) override;
    void setSelLength(int64_t n) override;
    void setSelText(std::string_view bytes) override;
    void setSelSnapshot(const TextSnapshot& bytes) override;
    void beginUpdate() override;
    void endUpdate() override;

    // For tests and diagnostics.
    const T_Undo& journal() const { return FUndo; }
    int64_t imePos() const { return FImePos; }
    bool ctrlDown() const { return FCtrlDown; }

protected:
    void replaceSelectionBytes(const TextSnapshot& bytes) override;
    void keyDownHook(KeyDownEvent& e) override;
    void keyPressHook(std::string& ch) override;
    void keyUpHook(KeyDownEvent& e) override;
    void compositionStarted() override;
    void compositionCommitted(int64_t pos, std::string_view bytes) override;
    void compositionEnded() override;

private:
    // Records the current selection as deleted (nothing when it is empty).
    void recordSelectionDeleted();
    // Records what Backspace (forward = false) or Delete would remove now.
    void recordKeyDeletion(bool forward);

    bool FCtrlDown = false;          // Ctrl held at the last key-down
    int64_t FImePos = -1;            // where the running composition inserts; -1: none
    T_Undo FUndo;
    // The next typed character overwrites the character at the caret (the
    // control selects it just before typing), so its deletion is recorded
    // like a Delete-key deletion: undo puts the caret in front of it.
    bool m_typingOverwrites = false;
    bool m_replacingContent = false;  // inside loadFromFile / setText
};

} // namespace yb
