// The main menu and the editor's pop-up menu as tables, one per menu or
// sub-menu, and the action list as one more: each row is one item with its
// object name, caption, shortcut, hint and the command it runs. MainWindowUi
// builds the actions, the menu bar and the pop-up menu from the rows;
// MainWindow connects each built item to its row's command. To find what an
// item runs, find its row in main_menu.cpp.
#pragma once

#include <QKeySequence>

#include <vector>

class QAction;
class QMenu;

namespace yb {

class MainWindow;
struct MainWindowUi;
struct MenuTable;

// A command receives the window, which reaches every subsystem.
using MenuCommand = void (*)(MainWindow& window);

struct MenuRow {
    enum Kind {
        Item,       // an action of its own, made for this menu
        Check,      // the same, checkable; `checked` is its state at start
        Separator,  // only `item` and `name`
        Shows,      // shows the action list's `action` as it is (its caption, key and command)
        Forwards,   // an action of its own whose trigger runs `action`, enabled with it
        WindowKey,  // in no menu: carries a key and is attached to the window
        Submenu,    // opens `submenu`; the sub-menu's table names it
        // Pop-up menu only; the key is shown beside the caption, for display
        // (a stand-alone pop-up menu gives it no live shortcut):
        Pictured,   // an action of its own with the picture `image`
        Mirrors,    // an action of its own with `action`'s caption, hint and key and the
                    // picture `image`; its trigger runs `action`, enabled with it
    };
    Kind kind = Item;
    QAction* MainWindowUi::* item = nullptr;  // where MainWindowUi keeps the built action
    const char* name = "";                    // objectName
    const char16_t* caption = u"";
    QKeySequence key;
    const char16_t* hint = nullptr;  // tool tip and status tip
    MenuCommand run = nullptr;
    bool checked = false;
    int tag = -1;  // the form's tag, kept as data; -1 none
    QAction* MainWindowUi::* action = nullptr;  // Shows, Forwards, Mirrors
    int image = -1;              // action list, Pictured, Mirrors: the picture (ImageListIndex), -1 none
    bool keyAtStartUp = false;   // `key` is given by MainWindowUi::assignIndentShortcuts
    const MenuTable* submenu = nullptr;  // Submenu
};

struct MenuTable {
    QMenu* MainWindowUi::* menu;  // null for the action list, which is in no menu
    const char* name;             // the QMenu's objectName
    const char16_t* title;
    std::vector<MenuRow> rows;
};

// The action list: actions that a menu item, a tool-bar button or a pop-up
// item shares, made before the tool bar.
const MenuTable& actionList();
// The menus of the menu bar, left to right.
const std::vector<MenuTable>& mainMenus();
// The editor's pop-up menu (POP_EDIT); its sub-menus are tables of their own,
// reached through its Submenu rows.
const MenuTable& editorPopupMenu();

} // namespace yb
