// One command's work on the editor, seen by the screen and the status bar as
// one step: while the session lasts nothing is painted and the editor's
// change and selection events are held back; when it ends (also by an
// exception) the events are on again, what the command asked to keep is put
// back, the caret is brought into view, and the view sends one
// editSessionEnded signal saying whether the text changed, which the status
// bar and the gutter follow. Sessions nest: an inner one puts back what it
// was asked to keep; only the outermost one sends the signal.
#pragma once

#include <cstdint>

namespace yb {

class EditorView;

class EditSession {
public:
    enum Option : unsigned {
        // The modified flag as it was at the start: colours and fonts are
        // not edits.
        KeepModified = 0x1,
        // The caret back at the start of the selection as it was, and no
        // scrolling to it.
        KeepCaret = 0x2,
        // The same first visible line as at the start (implies no scrolling
        // to the caret).
        KeepTopLine = 0x4,
    };

    explicit EditSession(EditorView& view, unsigned options = 0);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

private:
    EditorView& view_;
    unsigned options_;
    unsigned mask_;
    bool modified_;
    int64_t caret_;
    int64_t topLine_;
    uint64_t revision_;
};

} // namespace yb
