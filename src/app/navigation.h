// Bookmarks, first and last line, the line commands of the pop-up menu,
// copying everything, and the enabling of the undo items.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class QAction;

namespace yb {

class EditorView;
class StatusServices;

// One bookmark: the line it marks and the start of that line's text as it
// was when the mark was set, for the jump item's caption.
struct Bookmark {
    int64_t line = -1;  // 0-based; -1 while unset
    std::string head;   // Shift-JIS, at most 20 bytes, no half character

    bool isSet() const { return line >= 0; }
};

// The first 20 bytes of a line, leaving out a double-byte character that
// the cut would halve.
std::string bookmarkHead(const std::string& line);

class Navigation {
public:
    static constexpr int BookmarkCount = 5;
    using Items = std::array<QAction*, BookmarkCount>;
    // makeItems: setBookmark1Item to setBookmark5Item; jumpItems:
    // jumpToBookmark1Item to jumpToBookmark5Item, the same bookmark at the
    // same place. Their captions are made from the bookmarks. The undo
    // items are enabled by the journal when their menu opens (undoItem,
    // popupUndoItem).
    Navigation(EditorView* editor, const Items& makeItems, const Items& jumpItems, QAction* menuUndo,
               QAction* popupUndo, StatusServices& status);

    void resetBookmarks();
    // slot: 0 to BookmarkCount - 1, the place of the item in makeItems or jumpItems.
    void setBookmark(int slot);
    void jumpToBookmark(int slot);
    const Bookmark& bookmark(int slot) const { return bookmarks_[slot]; }
    void goToFirstLine();
    void goToLastLine();
    void selectLine();
    void copyLine();
    void copyAll();
    void editMenuOpening();
    void popupOpening();

private:
    void selectCaretLine(bool lineOfCaret);
    void jumpToEnd(bool top);
    void showBookmark(int slot);

    EditorView* ed_;
    Items makeItems_;
    Items jumpItems_;
    std::array<Bookmark, BookmarkCount> bookmarks_;
    QAction* menuUndo_;
    QAction* popupUndo_;
    StatusServices& status_;
};

} // namespace yb
