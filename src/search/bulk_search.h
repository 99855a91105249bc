// The bulk search: asks for a text (the selection proposed), colours every
// occurrence in the whole document red and everything else black, lists the
// occurrences in the palette strip and reports how many there are in status
// panel 4. The document's modified flag is kept: colours are no edit.
// A double-click on the list selects that occurrence in the editor.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace yb {

class Document;
class EditorView;
class PageScroller;
class StatusServices;
class CommandUi;
class ResultList;

class BulkSearch {
public:
    // Searches and colours doc; the view (over doc) shows where the hits are.
    BulkSearch(Document& doc, EditorView* view, PageScroller* strip, StatusServices& status, const CommandUi& ui);

    void bulkSearchIgnoringCase();      // letter case ignored
    void bulkSearchMatchingCase();   // letter case significant

    // Colours and lists every occurrence of text; returns their number. The
    // caret goes to the first occurrence, or stays at the selection's start.
    int64_t run(const QString& text, bool matchCase, const QColor& hitColor);

    // Selects the occurrence of the list's selected item.
    void jumpToResult();

    // The result list now in the strip, or nullptr.
    ResultList* resultList() const;

    // The text of the most recent bulk search as the user entered it.
    const QString& bulkSearchText() const { return bulkSearchText_; }

    // The text in Shift-JIS, or nothing when it holds a character Shift-JIS
    // has no code for (such a text cannot occur in a document).
    static std::optional<std::string> searchBytes(const QString& text);

private:
    void command(const QString& prompt, bool matchCase);
    std::optional<QString> askSearchText(const QString& prompt, const QString& proposed);
    ResultList* showEmptyList();

    Document& doc_;
    EditorView* ed_;
    PageScroller* strip_;
    StatusServices& status_;
    const CommandUi& ui_;
    QString bulkSearchText_;
};

} // namespace yb
