// The document: its bytes, their colours, the undo journal, the modified
// flag and a revision number. Plain C++, no Qt.
//
// Every change of the text goes through replace(): it records the undo
// step, changes the buffer and the colours, bumps the revision, sets the
// modified flag and tells the observers what changed. Undo and redo replay
// through the same path (without recording) and return the selection to
// restore. Views, caches and journals hang on the observers, so no edit can
// miss them.
//
// Undo: each edit is one step, also one that removes and inserts (typing
// over a selection, a replacement, a replace-all made as one edit), so undo
// never stops in a state that never existed. Undoing puts the removed bytes
// back with the selection the edit's kind implies (see EditKind): what was
// removed comes back selected, or with the caret where it stood before a
// Delete or Backspace; with nothing removed the caret goes where the edit
// began. Redoing leaves the caret behind what was put back.
#pragma once

#include "core/color_runs.h"
#include "core/text_buffer.h"
#include "core/text_snapshot.h"
#include "core/undo_journal.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace yb {

// What caused an edit.
enum class EditKind : uint8_t {
    Program,         // a command replaced a range
    Typing,          // a typed character replaced the selection (or nothing)
    Overtype,        // a typed character replaced the one under the caret (overwrite mode)
    Enter,           // the line end of the Enter key
    Paste,           // the clipboard's text
    Cut,             // the selection cut to the clipboard
    DeleteSelection, // the selection removed by Delete, Backspace or a clear
    Delete,          // the Delete key: the character after the caret
    BackDelete,      // Backspace: the character before the caret
    InputMethod,     // a piece of text an input method committed
    Undo,            // a replay of undo (never recorded)
    Redo,            // a replay of redo (never recorded)
};

// Whether the user made the edit (a key, the mouse, the clipboard, an input
// method), as opposed to a command or a replay.
bool isUserEdit(EditKind kind);

// One change of the text, told to observers after the buffer has changed.
// The line numbers describe the text as it was before the edit.
struct DocumentChange {
    int64_t position = 0;
    int64_t removed = 0;   // bytes taken out at position
    int64_t inserted = 0;  // bytes put in their place
    EditKind kind = EditKind::Program;
    int64_t firstLine = 0; // the line that held position
    int64_t lastLine = 0;  // the line that held position + removed
    int64_t lineDelta = 0; // lines after the edit less lines before
    bool lineEndsTouched = false; // a CR or LF was removed or inserted
    // The bytes taken out, shared with the text they came from (no copy).
    TextSnapshot removedBytes;
};

class DocumentObserver {
public:
    // After each edit (also undo and redo replays).
    virtual void documentEdited(const DocumentChange& change) {}
    // After the whole text was replaced (set, loaded, cleared).
    virtual void documentReset() {}
    // After colours changed in [from, to) (to = -1: anywhere).
    virtual void documentColorsChanged(int64_t from, int64_t to) {}
    // Around the outermost Batch: edits in between belong together.
    virtual void documentBatchBegan() {}
    virtual void documentBatchEnded() {}

protected:
    ~DocumentObserver() = default;
};

class Document {
public:
    Document();
    // Blocks of about maxBlockBytes (tests use tiny blocks; see TextBuffer),
    // large files read as `lazy` says.
    explicit Document(size_t maxBlockBytes, LazyLoading lazy = {});
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const TextBuffer& buffer() const { return buffer_; }
    int64_t length() const { return buffer_.length(); }

    // ---- the one edit --------------------------------------------------
    // Replaces [position, position + length) (clamped to the text) with
    // `text`; nothing happens when both are empty.
    void replace(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind);
    void replace(int64_t position, int64_t length, std::string_view text, EditKind kind)
    {
        replace(position, length, TextSnapshot(text), kind);
    }
    // The same, with the new bytes in colours of their own: `colors` in
    // positions after the edit (see ColorRuns::insertRuns). Undo and redo
    // bring back the colours of both sides.
    void replace(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind,
                 std::vector<TextColorRange> colors);

    // ---- whole content ---------------------------------------------------
    // Each of these empties the journal, clears the modified flag and the
    // colours, and tells observers documentReset.
    void setText(std::string_view bytes);
    void clear() { setText({}); }
    // Throws FileError; a load that fails leaves everything as it was.
    void load(const std::filesystem::path& path, const TextBuffer::Progress& progress = {});
    // Crash-safe where the folder allows a temporary file (see SaveMethod);
    // throws FileError.
    SaveMethod save(const std::filesystem::path& path, const TextBuffer::Progress& progress = {}) const;

    bool isModified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }
    // Grows with every change of the text (an edit or new content), and
    // with nothing else: what was worked out for one text knows it is out
    // of date without reading the text again.
    uint64_t revision() const { return revision_; }

    // ---- undo ----------------------------------------------------------
    bool canUndo() const { return journal_.canUndo(); }
    bool canRedo() const { return journal_.canRedo(); }
    // One step back or forward; the selection to restore, or false when
    // there was nothing to replay.
    bool undo(TextSelection& restore);
    bool redo(TextSelection& restore);
    // Forgets every step; the text is unchanged.
    void clearUndo() { journal_.clear(); }
    const UndoJournal& undoJournal() const { return journal_; }

    // ---- colours (never saved, not undone, no modified flag) ---------------
    // Inserted text takes the colour of the first byte it replaces, else of
    // the byte in front of it.
    const ColorRuns& colors() const { return colors_; }
    void setColor(int64_t from, int64_t to, ColorRuns::Color color);
    // All text in the default colour.
    void clearColors();
    // All text in the default colour, then each range in its colour (see
    // ColorRuns::assign).
    void assignColors(const std::vector<TextColorRange>& ranges);

    // ---- observers -------------------------------------------------------
    // Observers are told in the order they were added; they must be removed
    // before they go.
    void addObserver(DocumentObserver* observer);
    void removeObserver(DocumentObserver* observer);

    // Groups the edits of one command: observers hear documentBatchBegan
    // before the first and documentBatchEnded after the last. Nestable; only
    // the outermost counts.
    class Batch {
    public:
        explicit Batch(Document& doc);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    private:
        Document& doc_;
    };

private:
    // Changes the buffer and colours and tells observers; records nothing.
    // `colors`: the new bytes' own colours, if they have them.
    void apply(int64_t position, int64_t length, const TextSnapshot& text, EditKind kind,
               const std::vector<TextColorRange>* colors = nullptr);
    // Clamps the range; false when the edit changes nothing.
    bool clampEdit(int64_t& position, int64_t& length, const TextSnapshot& text) const;
    void contentReplaced();
    template <class F>
    void notify(F&& f);

    TextBuffer buffer_;
    ColorRuns colors_;
    UndoJournal journal_;
    bool modified_ = false;
    uint64_t revision_ = 0;
    int batchDepth_ = 0;
    std::vector<DocumentObserver*> observers_;
};

} // namespace yb
