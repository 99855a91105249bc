// Bookmarks, first and last line, the line commands of the pop-up menu,
// copying everything, and the enabling of the undo items.
#pragma once

#include <array>

class QAction;

namespace yb {

class TF_MAIN;

class Navigation {
public:
    explicit Navigation(TF_MAIN& main);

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

    TF_MAIN& m;
    std::array<QAction*, 5> makeItems_{};
    std::array<QAction*, 5> jumpItems_{};
};

} // namespace yb
