// Bookmarks, first and last line, the line commands of the pop-up menu,
// copying everything, and the enabling of the undo items.
#pragma once

#include <array>

class QAction;

namespace yb {

class EditorView;
class StatusServices;

class Navigation {
public:
    using Items = std::array<QAction*, 5>;
    // makeItems: setBookmark1Item to setBookmark5Item (tags 101..105);
    // jumpItems: jumpToBookmark1Item to jumpToBookmark5Item (tags 201..205); undoItems: the undo items enabled by the journal when
    // their menu opens (undoItem, popupUndoItem).
    Navigation(EditorView* editor, const Items& makeItems, const Items& jumpItems, QAction* menuUndo,
               QAction* popupUndo, StatusServices& status);

    void resetBookmarks();
    void setBookmark(QAction* sender);   // set a bookmark
    void jumpToBookmark(QAction* sender);        // jump to a bookmark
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
    QAction* makeItemForTag(int tag) const;
    QAction* jumpItemForTag(int tag) const;

    EditorView* ed_;
    Items makeItems_;
    Items jumpItems_;
    QAction* menuUndo_;
    QAction* popupUndo_;
    StatusServices& status_;
};

} // namespace yb
