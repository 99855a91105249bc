// The search box searchField with its two buttons: the downward search (▼, F3,
// Enter in the box), the upward search (▲), the history of search texts kept
// in the box's list and in "ymbkseek.txt", and the command that clears it.
//
// The history is held as Shift-JIS bytes beside the items, so an entry the
// user did not touch is written back byte for byte, undecodable bytes and
// characters with two codes included. An entry chosen from the list searches
// for its own bytes. The box's text is converted to Shift-JIS when a search
// starts; a text Shift-JIS cannot hold finds nothing and enters no history
// (it could not be written back as itself).
#pragma once

#include "search/directional_search.h"
#include "search/search_history.h"

#include <QObject>

#include <filesystem>

class QComboBox;

namespace yb {

class Document;
class EditorView;
class StatusServices;
class CommandUi;
struct AppPaths;

class SearchBox : public QObject {
public:
    SearchBox(Document& doc, EditorView* view, QComboBox* box, StatusServices& status, const AppPaths& paths,
              CommandUi& ui);

    // Set by every search with a text; the history is written at closing
    // only when it is set.
    bool searchHistoryDirty = false;

    // Both throw FileError; the write happens only when searchHistoryDirty
    // is set, crash-safely.
    void loadSearchHistory();
    void writeSearchHistory();

    void searchDown();   // also F3 (searchDownKey) and Enter in the box
    void searchUp();
    void clearSearchHistory();

    // The box's items as Shift-JIS bytes, top first.
    HistoryEntries history() const;

protected:
    // CBO_SEEKKeyPress: Enter searches down and never reaches the box.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The box's text; a non-empty one goes to the top of the history.
    SearchText takeSearchText();
    void showHistory(const HistoryEntries& entries);
    std::filesystem::path historyPath() const;

    QComboBox* box_;
    const AppPaths& paths_;
    CommandUi& ui_;
    DirectionalSearch search_;
};

} // namespace yb
