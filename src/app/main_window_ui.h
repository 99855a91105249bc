// The widgets of the main window, built in one place like a
// designer-generated form: tool bar, status bar under it, gutter and editor,
// splitter and palette strip, the main menu, the editor's pop-up menu and the
// action list. Behaviour is wired by the main window; this only builds.
//
// Shortcut ownership. Qt fires no shortcut that two enabled actions of one
// window share, so every key has exactly one owner, the main menu's item:
//   - an item that shows an action with the same caption IS that action
//     (newItem == newAction, saveItem == saveAction, cutItem == cutAction,
//     copyItem == copyAction, deleteItem == deleteAction,
//     selectAllItem == selectAllAction); its picture is hidden in the menu;
//   - openItem shows a caption of its own ("開く(&O)..."), so it is a separate
//     action that owns Ctrl+O and forwards its trigger to openAction;
//   - the pop-up menu's items carry their keys for display only: a stand-alone
//     pop-up menu gives its actions no live shortcut in Qt. popupCutItem, popupCopyItem,
//     popupDeleteItem and popupSelectAllItem forward their trigger to the action they show and follow
//     its enabled state;
//   - the actions undoAction and pasteAction carry their keys but are attached to
//     no widget, so their keys never fire (the menu items come first);
//   - searchDownKey is in no menu (a hidden item's key would not fire); it is attached
//     to the window itself so that F3 works from every control;
//   - the search box's text field would take the standard editing keys
//     (Ctrl+V, Ctrl+Z, ...) for itself; it leaves every key that an enabled
//     action of the window owns to that action.
// The action list, the main menu and the pop-up menu are built from the
// tables of main_menu.h, whose rows also name each item's command; the main
// window connects them from the same rows. The undo command also runs from popupUndoItem and
// undoButton and the paste command from popupPasteItem and pasteButton
// (enabled separately, so none forwards to another); the edit actions run
// from popupCutItem, popupCopyItem, popupDeleteItem, popupSelectAllItem,
// copyButton and cutButton. Never attach a display-only item to a widget: its
// key would then clash with the owner's and neither would run.
#pragma once

// Like a generated form header it includes every widget class it names, so
// code that reaches the widgets through it needs nothing else.
#include "platform/page_scroller.h"
#include "app/status_panels.h"
#include "app/tool_bar_row.h"
#include "app/up_down.h"
#include "editor/gutter.h"
#include "editor/editor_view.h"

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
struct MenuRow;

// The form's tags (palette buttons, date items, bookmarks, print buttons,
// address items) are kept as the property "tag" of the control, and actions
// hold them as their data(), as data only: no command reads them, each is
// wired to its variant by name.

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
    QToolBar* toolBar = nullptr;
    ToolBarRow* toolBarRow = nullptr;    // holds the controls below
    QToolButton* newButton = nullptr;   // new
    QToolButton* openButton = nullptr;   // open
    QToolButton* saveButton = nullptr;   // save
    QWidget* fileButtonsGap = nullptr;       // separator
    QToolButton* printButton = nullptr;    // tag 100
    QPushButton* printSettingsButton = nullptr;
    QToolButton* previewButton = nullptr;  // tag 200
    QWidget* printButtonsGap = nullptr;      // separator
    QToolButton* copyButton = nullptr;   // copy
    QToolButton* pasteButton = nullptr;   // paste
    QToolButton* cutButton = nullptr;   // cut
    QToolButton* undoButton = nullptr;
    QWidget* editButtonsGap = nullptr;       // separator
    QComboBox* searchField = nullptr;
    QPushButton* searchDownButton = nullptr;
    QPushButton* searchUpButton = nullptr;
    QWidget* searchButtonsGap = nullptr;      // separator
    QPushButton* faceMarksButton = nullptr;
    QPushButton* circledNumbersButton = nullptr;
    QPushButton* boxDrawingButton = nullptr;
    QPushButton* symbols1Button = nullptr;
    QPushButton* symbols2Button = nullptr;
    QPushButton* wordsButton = nullptr;
    QPushButton* registered1Button = nullptr;
    QPushButton* registered2Button = nullptr;
    QWidget* paletteButtonsGap = nullptr;       // separator
    UpDown* sizeStep = nullptr;
    QPushButton* lineNumbersButton = nullptr;

    // ---- the window's areas -------------------------------------------
    StatusPanels* statusPanels = nullptr;
    QWidget* editArea = nullptr;          // gutter and editor side by side
    GutterWidget* gutter = nullptr;
    EditorView* editor = nullptr;
    QSplitter* splitter = nullptr;
    PageScroller* paletteStrip = nullptr;

    // ---- action list ACT_LST ------------------------------------------
    QAction* cutAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* selectAllAction = nullptr;
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;

    // ---- main menu menuBar -----------------------------------------------
    QMenuBar* menuBar = nullptr;

    QMenu* fileMenu = nullptr;
    QAction* newItem = nullptr;                // == newAction
    QAction* openItem = nullptr;             // forwards to openAction
    QAction* openFromFolderItem = nullptr;
    QAction* afterOpenSeparator = nullptr;
    QAction* saveItem = nullptr;             // == saveAction
    QAction* saveAsItem = nullptr;
    QAction* afterSaveSeparator = nullptr;
    QAction* printItem = nullptr;
    QAction* afterPrintSeparator = nullptr;
    QAction* exitItem = nullptr;
    QAction* historySeparator = nullptr;                // recent files follow this separator

    QMenu* editMenu = nullptr;
    QAction* undoItem = nullptr;
    QAction* afterUndoSeparator = nullptr;
    QAction* cutItem = nullptr;            // == cutAction
    QAction* copyItem = nullptr;             // == copyAction
    QAction* pasteItem = nullptr;
    QAction* deleteItem = nullptr;           // == deleteAction
    QAction* selectAllItem = nullptr;        // == selectAllAction
    QAction* beforeIndentSeparator = nullptr;
    QAction* indentItem = nullptr;
    QAction* unindentItem = nullptr;
    QAction* beforeColoursSeparator = nullptr;
    QAction* tagColourItem = nullptr;
    QAction* clearColoursItem = nullptr;
    QAction* wordWrap = nullptr;

    QMenu* searchMenu = nullptr;
    QAction* bulkSearchIgnoringCaseItem = nullptr;
    QAction* bulkSearchMatchingCaseItem = nullptr;
    QAction* replaceItem = nullptr;
    QAction* beforeLineJumpsSeparator = nullptr;
    QAction* firstLineItem = nullptr;
    QAction* lastLineItem = nullptr;
    QAction* searchDownKey = nullptr;                // in no menu; attached to the window
    QAction* beforeCompareSeparator = nullptr;
    QAction* compareItem = nullptr;

    QMenu* viewMenu = nullptr;
    QAction* openInBrowserItem = nullptr;
    QAction* popupGuideItem = nullptr;

    QMenu* insertMenu = nullptr;
    QAction* westernDateItem = nullptr;         // tag 0
    QAction* japaneseDateItem = nullptr;                // tag 1
    QAction* timeItem = nullptr;                // tag 2
    QAction* quickInsertItem = nullptr;

    QMenu* settingsMenu = nullptr;
    QAction* fontItem = nullptr;
    QAction* charRegistrationItem = nullptr;
    QAction* beforeIndentOptionsSeparator = nullptr;
    QAction* autoIndent = nullptr;
    QAction* byteSpaces = nullptr;
    QAction* beforeHistoryClearSeparator = nullptr;
    QAction* clearFileHistoryItem = nullptr;
    QAction* clearSearchHistoryItem = nullptr;
    QAction* beforeEnvironmentSeparator = nullptr;
    QAction* environmentItem = nullptr;

    QMenu* helpMenu = nullptr;
    QAction* manualItem = nullptr;
    QAction* readmeItem = nullptr;
    QAction* beforeAboutSeparator = nullptr;
    QAction* aboutItem = nullptr;

    // ---- the editor's pop-up menu editorPopup ----------------------------
    QMenu* editorPopup = nullptr;
    QAction* copyLineItem = nullptr;
    QAction* selectLineItem = nullptr;
    QAction* copyAllItem = nullptr;
    QMenu* addressMenu = nullptr;
    QAction* openAddressItem = nullptr;        // tag 200
    QAction* addressSeparator = nullptr;
    QAction* copyAddressItem = nullptr;       // tag 100
    QMenu* paletteKindMenu = nullptr;
    QAction* registered1Item = nullptr;               // tag 8
    QAction* registered2Item = nullptr;                // tag 9
    QAction* wordsItem = nullptr;               // tag 7
    QAction* symbols1Item = nullptr;               // tag 3
    QAction* symbols2Item = nullptr;         // tag 4
    QAction* boxDrawingItem = nullptr;               // tag 2
    QAction* circledNumbersItem = nullptr;               // tag 1
    QAction* faceMarksItem = nullptr;               // tag 6
    QAction* beforePopupUndoSeparator = nullptr;
    QAction* popupUndoItem = nullptr;
    QAction* afterPopupUndoSeparator = nullptr;
    QAction* popupCutItem = nullptr;              // shows cutAction
    QAction* popupCopyItem = nullptr;             // shows copyAction
    QAction* popupPasteItem = nullptr;
    QAction* popupDeleteItem = nullptr;           // shows deleteAction
    QAction* popupSelectAllItem = nullptr;                // shows selectAllAction
    QAction* beforeBookmarksSeparator = nullptr;
    QMenu* bookmarkJumpMenu = nullptr;
    QAction* jumpToBookmark1Item = nullptr;       // tags 201 to 205
    QAction* jumpToBookmark2Item = nullptr;
    QAction* jumpToBookmark3Item = nullptr;
    QAction* jumpToBookmark4Item = nullptr;
    QAction* jumpToBookmark5Item = nullptr;
    QMenu* bookmarkSetMenu = nullptr;
    QAction* setBookmark1Item = nullptr;  // tags 101 to 105
    QAction* setBookmark2Item = nullptr;
    QAction* setBookmark3Item = nullptr;
    QAction* setBookmark4Item = nullptr;
    QAction* setBookmark5Item = nullptr;

private:
    void setupActions(QMainWindow* window);
    void setupToolBar(QMainWindow* window);
    void nameToolBarControls();
    void setupAreas(QMainWindow* window, Document& document);
    void setupMainMenu(QMainWindow* window);
    void addMenuRow(QMainWindow* window, QMenu* menu, const MenuRow& row);
    void setupPopupMenu(QMainWindow* window);
    void setupKeyRouting(QMainWindow* window);
};

} // namespace yb
