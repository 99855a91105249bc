// The widgets of the main window TF_MAIN, built in one place like a
// designer-generated form: tool bar, status bar under it, gutter and editor,
// splitter and palette strip, the main menu, the editor's pop-up menu and the
// action list. Behaviour is wired by the main window; this only builds.
//
// Shortcut ownership. Qt fires no shortcut that two enabled actions of one
// window share, so every key has exactly one owner, the main menu's item:
//   - an item that shows an action with the same caption IS that action
//     (N3 == ACT_NEW, Save1 == ACT_SAVE, MN_CUT == EditCut1,
//     Copy2 == EditCopy1, Delete1 == EditDelete1,
//     SelectAll1 == EditSelectAll1); its picture is hidden in the menu;
//   - Open1 shows a caption of its own ("開く(&O)..."), so it is a separate
//     action that owns Ctrl+O and forwards its trigger to ACT_OPEN;
//   - the pop-up menu's items carry their keys for display only: a stand-alone
//     pop-up menu gives its actions no live shortcut in Qt. Cut1, Copy1,
//     Delete2 and A1 forward their trigger to the action they show and follow
//     its enabled state;
//   - the actions ACT_UNDO and EditPaste1 carry their keys but are attached to
//     no widget, so their keys never fire (the menu items come first);
//   - N8 is in no menu (a hidden item's key would not fire); it is attached
//     to the window itself so that F3 works from every control;
//   - the search box's text field would take the standard editing keys
//     (Ctrl+V, Ctrl+Z, ...) for itself; it leaves every key that an enabled
//     action of the window owns to that action.
// What the main window connects: ACT_NEW, ACT_OPEN and ACT_SAVE (their menu
// items and buttons are or forward to them); the Edit* actions (Cut1, Copy1,
// Delete2, A1 and ToolButton1/3 run them); ACT_UNDOExecute to each of
// ACT_UNDO, MN_UNDO, Undo1 and TOOL_UNDO, and MN_PASTEClick to each of
// MN_PASTE, Paste1 and ToolButton2 (enabled separately, so none forwards to
// another); every other item directly. Never attach a display-only item to
// a widget: its key would then clash with the owner's and neither would run.
#pragma once

// Like a generated form header it includes every widget class it names, so
// code that reaches the widgets through it needs nothing else.
#include "platform/page_scroller.h"
#include "app/status_panels.h"
#include "app/tool_bar_row.h"
#include "app/up_down.h"
#include "editor/gutter.h"
#include "editor/sjis_edit.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

namespace yb {

class Document;

// Tags (palette buttons, date items, bookmarks, print buttons, address
// items) are kept as the property "tag" of the control; actions also hold
// them as their data().

struct MainWindowUi {
    void setupUi(QMainWindow* window, Document& document);

    // Gives block indent and unindent their keys (Ctrl+Shift+I and
    // Ctrl+Shift+U); start-up calls it once the settings are read.
    void assignIndentShortcuts();

    // The enabled actions of `window` that Qt would run for `key` right now
    // (focus and visibility as they stand). More than one means the key is
    // ambiguous and runs nothing.
    static QList<QAction*> actionsForKey(QWidget* window, const QKeySequence& key);

    // ---- tool bar -----------------------------------------------------
    QToolBar* ToolBar2 = nullptr;
    ToolBarRow* ToolBar2Row = nullptr;    // holds the controls below
    QToolButton* ToolButton6 = nullptr;   // new
    QToolButton* ToolButton7 = nullptr;   // open
    QToolButton* ToolButton8 = nullptr;   // save
    QWidget* ToolButton9 = nullptr;       // separator
    QToolButton* TOOL_PRINT = nullptr;    // tag 100
    QPushButton* BTN_PRN_SET = nullptr;
    QToolButton* TOOL_PRTVIEW = nullptr;  // tag 200
    QWidget* ToolButton10 = nullptr;      // separator
    QToolButton* ToolButton1 = nullptr;   // copy
    QToolButton* ToolButton2 = nullptr;   // paste
    QToolButton* ToolButton3 = nullptr;   // cut
    QToolButton* TOOL_UNDO = nullptr;
    QWidget* ToolButton5 = nullptr;       // separator
    QComboBox* CBO_SEEK = nullptr;
    QPushButton* BTN_SEEK_DOWN = nullptr;
    QPushButton* BTN_SEEK_UP = nullptr;
    QWidget* ToolButton11 = nullptr;      // separator
    QPushButton* BTN_KAO = nullptr;
    QPushButton* BTN_SUUJI = nullptr;
    QPushButton* BTN_KEISEN = nullptr;
    QPushButton* BTN_KIGO1 = nullptr;
    QPushButton* BTN_KIGO2 = nullptr;
    QPushButton* BTN_TANGO = nullptr;
    QPushButton* BTN_TOU1 = nullptr;
    QPushButton* BTN_TOU2 = nullptr;
    QWidget* ToolButton4 = nullptr;       // separator
    UpDown* UD_FS = nullptr;
    QPushButton* BTN_KETA = nullptr;

    // ---- the window's areas -------------------------------------------
    StatusPanels* StatusBar1 = nullptr;
    QWidget* EditArea = nullptr;          // Image1 and RichEdit1 side by side
    GutterWidget* Image1 = nullptr;
    SjisEdit* RichEdit1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    PageScroller* PageScroller1 = nullptr;

    // ---- action list ACT_LST ------------------------------------------
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditDelete1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* EditSelectAll1 = nullptr;
    QAction* ACT_NEW = nullptr;
    QAction* ACT_OPEN = nullptr;
    QAction* ACT_SAVE = nullptr;
    QAction* ACT_UNDO = nullptr;
    QAction* ACT_REDO = nullptr;

    // ---- main menu MN_1 -----------------------------------------------
    QMenuBar* MN_1 = nullptr;

    QMenu* MN_File = nullptr;
    QAction* N3 = nullptr;                // == ACT_NEW
    QAction* Open1 = nullptr;             // forwards to ACT_OPEN
    QAction* MN_FOL_OPEN = nullptr;
    QAction* N4 = nullptr;
    QAction* Save1 = nullptr;             // == ACT_SAVE
    QAction* MN_SAVEAS = nullptr;
    QAction* N2 = nullptr;
    QAction* MN_PRINT = nullptr;
    QAction* N10 = nullptr;
    QAction* MN_EXIT = nullptr;
    QAction* N7 = nullptr;                // recent files follow this separator

    QMenu* MN_EDIT = nullptr;
    QAction* MN_UNDO = nullptr;
    QAction* N5 = nullptr;
    QAction* MN_CUT = nullptr;            // == EditCut1
    QAction* Copy2 = nullptr;             // == EditCopy1
    QAction* MN_PASTE = nullptr;
    QAction* Delete1 = nullptr;           // == EditDelete1
    QAction* SelectAll1 = nullptr;        // == EditSelectAll1
    QAction* N6 = nullptr;
    QAction* MN_INDE = nullptr;
    QAction* MN_UNINDE = nullptr;
    QAction* N17 = nullptr;
    QAction* MN_TAG = nullptr;
    QAction* MN_COLOR_CL = nullptr;
    QAction* MN_WORDWRAP = nullptr;

    QMenu* Find1 = nullptr;
    QAction* MN_IKKATSU_KEN2 = nullptr;
    QAction* MN_IKKATSU_KENSAKU = nullptr;
    QAction* MN_REP = nullptr;
    QAction* N14 = nullptr;
    QAction* MN_TOP = nullptr;
    QAction* MN_END = nullptr;
    QAction* N8 = nullptr;                // in no menu; attached to the window
    QAction* N16 = nullptr;
    QAction* MN_COMPARE = nullptr;

    QMenu* Show1 = nullptr;
    QAction* MN_WWW = nullptr;
    QAction* MN_POP_GUIDE = nullptr;

    QMenu* Insert1 = nullptr;
    QAction* MN_YMD_HM = nullptr;         // tag 0
    QAction* W1 = nullptr;                // tag 1
    QAction* T1 = nullptr;                // tag 2
    QAction* MN_IPPATU = nullptr;

    QMenu* Tool1 = nullptr;
    QAction* MN_FONT = nullptr;
    QAction* MN_MOJITOU = nullptr;
    QAction* N33 = nullptr;
    QAction* MN_AT_INDE = nullptr;
    QAction* MN_BYTESP_INS = nullptr;
    QAction* N34 = nullptr;
    QAction* MN_FILE_CLR = nullptr;
    QAction* MN_SEEK_CLR = nullptr;
    QAction* N35 = nullptr;
    QAction* MN_KANKYO = nullptr;

    QMenu* Help1 = nullptr;
    QAction* MN_HELP = nullptr;
    QAction* MN_README = nullptr;
    QAction* N31 = nullptr;
    QAction* MN_ABORT = nullptr;

    // ---- the editor's pop-up menu POP_EDIT ----------------------------
    QMenu* POP_EDIT = nullptr;
    QAction* POP_LINE_COPY = nullptr;
    QAction* POP_LINE_SEL = nullptr;
    QAction* POP_ALL_COPY = nullptr;
    QMenu* POP_MN_AD_COPY = nullptr;
    QAction* POP_AD_EXE = nullptr;        // tag 200
    QAction* N22 = nullptr;
    QAction* POP_AD_COPY = nullptr;       // tag 100
    QMenu* N15 = nullptr;
    QAction* N30 = nullptr;               // tag 8
    QAction* N1 = nullptr;                // tag 9
    QAction* N18 = nullptr;               // tag 7
    QAction* N25 = nullptr;               // tag 3
    QAction* POP_KIGO2 = nullptr;         // tag 4
    QAction* N27 = nullptr;               // tag 2
    QAction* N28 = nullptr;               // tag 1
    QAction* N29 = nullptr;               // tag 6
    QAction* N12 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* N11 = nullptr;
    QAction* Cut1 = nullptr;              // shows EditCut1
    QAction* Copy1 = nullptr;             // shows EditCopy1
    QAction* Paste1 = nullptr;
    QAction* Delete2 = nullptr;           // shows EditDelete1
    QAction* A1 = nullptr;                // shows EditSelectAll1
    QAction* N19 = nullptr;
    QMenu* POP_SHIORI = nullptr;
    QAction* POP_SHIORI1 = nullptr;       // tags 201 to 205
    QAction* POP_SHIORI2 = nullptr;
    QAction* POP_SHIORI3 = nullptr;
    QAction* POP_SHIORI4 = nullptr;
    QAction* POP_SHIORI5 = nullptr;
    QMenu* POP_SHIORI_MAKE = nullptr;
    QAction* POP_SHIORI1_MAKE = nullptr;  // tags 101 to 105
    QAction* POP_SHIORI2_MAKE = nullptr;
    QAction* POP_SHIORI3_MAKE = nullptr;
    QAction* POP_SHIORI4_MAKE = nullptr;
    QAction* POP_SHIORI5_MAKE = nullptr;

private:
    void setupActions(QMainWindow* window);
    void setupToolBar(QMainWindow* window);
    void nameToolBarControls();
    void setupAreas(QMainWindow* window, Document& document);
    void setupMainMenu(QMainWindow* window);
    void setupPopupMenu(QMainWindow* window);
    void setupKeyRouting(QMainWindow* window);
};

} // namespace yb
