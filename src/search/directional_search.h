// The downward and upward searches as they act on the editor and the status
// bar; the search box runs both, the replace dialog's find-next the
// downward one. A hit is selected, its line becomes the second visible line
// and it turns red. Nothing found: panel 4 says so (never a box). A document
// that was not modified is still not modified afterwards, and its marker
// stays empty. Both show the hourglass while they scan the text, and a
// long scan its progress ("検索中 n%").
#pragma once

#include "search/search_text.h"

#include <QColor>

#include <cstdint>

namespace yb {

class Document;
class EditorView;
class StatusServices;

inline QColor hitColor() { return QColor(255, 0, 0); }

// The editor takes the focus, its window becoming the active one.
void focusEditor(EditorView* editor);

QString notFoundBelow(const QString& text);   // "これより下に  T  はありません"
QString notFoundAbove(const QString& text);   // "これより上に  T  はありません"

class DirectionalSearch {
public:
    // Searches doc; the view (over doc) shows the hit.
    DirectionalSearch(Document& doc, EditorView* view, StatusServices& status);

    // From the end of the selection to the end of the text. A hit is left
    // red with the caret right behind it and nothing selected, so the next
    // downward search continues after it. Nothing found: the caret goes to
    // where the search began; focusEditorOnMiss tells whether the editor
    // then takes the focus (it always does on a hit). Returns whether found.
    bool down(const SearchText& text, bool focusEditorOnMiss);

    // The last hit ending at or before the selection start (see
    // findBackward); it stays selected, so the next upward search finds the
    // one before it. Nothing found: the caret goes to the selection start.
    bool up(const SearchText& text);

private:
    // After the search: the document's modified state as it was before it.
    void keepModifiedState(bool wasModified, bool found);
    // Selects the hit, scrolls it to the second visible line and colours it.
    void showHit(int64_t hit, int64_t length);

    Document& doc_;
    EditorView* ed_;
    StatusServices& status_;
};

} // namespace yb
