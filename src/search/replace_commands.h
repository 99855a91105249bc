// The replace command replaceItem and the buttons of its dialog replaceDialog:
// find-next (the downward search of the search box, without the history),
// replace and replace-all. Replaced text is shown in fuchsia. A replacement
// is one undo step, and so is a whole replace-all (see replace_all.h).
//
// Replace-all runs in an edit session (edit_session.h). While it looks for
// the occurrences, pending events are handled every few milliseconds: an
// Esc key press stops it, the occurrences found so far are replaced, and any
// other input is dropped, so nothing else changes the document meanwhile. Replace and replace-all show
// the hourglass, and a long run its progress ("置換中 n%").
#pragma once

#include "search/directional_search.h"
#include "search/find_in_text.h"

#include <QColor>

#include <cstdint>
#include <string>

namespace yb {

class Document;
class EditorView;
class StatusServices;
class CommandUi;
class ReplaceDialog;
struct KeyboardState;

inline QColor replacedColor() { return QColor(255, 0, 255); }

class ReplaceCommands {
public:
    // The dialog is created here, owned by ui.owner(), and lives as long
    // as it.
    // Replaces in doc; the view (over doc) shows the selection and hits.
    ReplaceCommands(Document& doc, EditorView* view, KeyboardState& keys, StatusServices& status, CommandUi& ui);

    ReplaceDialog* replaceDialog = nullptr;

    // A selection becomes the find text; the dialog opens (through the
    // seam's showModeless) when the selection is shorter than 256 positions.
    void showReplaceDialog();
    void findNext();
    void replaceFound(bool all);

    // How many the last replace-all replaced, and whether Esc stopped it.
    int64_t lastCount() const { return lastCount_; }
    bool lastStopped() const { return lastStopped_; }

private:
    struct Run {
        int64_t after = 0;        // where the caret goes when nothing is left to replace
        int64_t count = 0;        // replacements made by replace-all
        bool stopped = false;     // Esc stopped replace-all before the end
        bool replacedOne = false; // replace (not all) made its replacement
    };
    // From the selection on, under the hourglass and the progress display.
    Run replaceRun(const SearchText& find, const std::string& by, bool all);

    Document& doc_;
    EditorView* ed_;
    KeyboardState& keys_;
    StatusServices& status_;
    CommandUi& ui_;
    DirectionalSearch search_;
    int64_t lastCount_ = 0;
    bool lastStopped_ = false;
};

} // namespace yb
