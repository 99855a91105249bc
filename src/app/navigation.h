// Bookmarks, first and last line, the line commands of the pop-up menu,
// copying everything, and the enabling of the undo items.
#pragma once

#include <array>

class QAction;

namespace yb {

class SjisEdit;
class StatusServices;

class Navigation {
public:
    using Items = std::array<QAction*, 5>;
    // makeItems: POP_SHIORI1_MAKE..5 (tags 101..105); jumpItems: POP_SHIORI1..5
    // (tags 201..205); undoItems: the undo items enabled by the journal when
    // their menu opens (MN_UNDO, Undo1).
    Navigation(SjisEdit* editor, const Items& makeItems, const Items& jumpItems, QAction* menuUndo,
               QAction* popupUndo, StatusServices& status);

    void resetBookmarks();
    void POP_SHIORI1_MAKEClick(QAction* sender);   // set a bookmark
    void POP_SHIORI1Click(QAction* sender);        // jump to a bookmark
    void MN_TOPClick();
    void MN_ENDClick();
    void POP_LINE_SELClick();
    void POP_LINE_COPYClick();
    void POP_ALL_COPYClick();
    void MN_EDITClick();
    void POP_EDITPopup();

private:
    void selectCaretLine(bool lineOfCaret);
    void jumpToEnd(bool top);
    QAction* makeItemForTag(int tag) const;
    QAction* jumpItemForTag(int tag) const;

    SjisEdit* ed_;
    Items makeItems_;
    Items jumpItems_;
    QAction* menuUndo_;
    QAction* popupUndo_;
    StatusServices& status_;
};

} // namespace yb
