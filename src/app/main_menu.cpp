// The tables of the main menu, the editor's pop-up menu and the action list:
// what each item is called, shows and runs. MainWindowUi::setupUi builds from
// them; wireMainMenu connects the built items to the commands.
#include "app/main_menu.h"

#include "app/documents.h"
#include "app/font_commands.h"
#include "app/image_list.h"
#include "app/keyboard_commands.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "dialogs/settings_dialogs.h"
#include "print/printing.h"
#include "search/bulk_search.h"
#include "search/replace_commands.h"
#include "search/search_box.h"
#include "tools/date_format.h"
#include "tools/palettes.h"
#include "tools/text_tools.h"

#include <functional>

namespace yb {

namespace {

using Ui = MainWindowUi;
using R = MenuRow;

// Ctrl plus the key: ctrl(Qt::Key_X) gives the Ctrl+X of the cut action.
QKeySequence ctrl(Qt::Key k) { return QKeySequence(Qt::CTRL | k); }
// The key alone, for the function-key rows such as F1, F2, F3 and F5.
QKeySequence plain(Qt::Key k) { return QKeySequence(k); }

// Only the kind, Ui member and object name are set; the caption and key stay empty and run stays
// unset, so wireMainMenu connects nothing for a separator.
MenuRow separator(QAction* Ui::* item, const char* name) { return {R::Separator, item, name, u"", {}}; }

// An item that is the action list's `action` itself.
MenuRow shows(QAction* Ui::* item, QAction* Ui::* action)
{
    // A shows row has no name or caption of its own, and wireMainMenu skips it, so the command is
    // connected only through the action's own listed row.
    MenuRow r{R::Shows, item, "", u"", {}};
    r.action = action;
    return r;
}

// An action of the action list: its picture shows on the tool bar and the
// pop-up menu; its hint is its tool tip.
MenuRow listed(QAction* Ui::* item, const char* name, const char16_t* caption, const char16_t* hint, int image,
               const QKeySequence& key, MenuCommand run)
{
    // The brace list fills kind through run; the picture number is set after it, and -1 (select
    // all, redo) lies outside ImageList1, for which imageListPixmap gives a null pixmap.
    MenuRow r{R::Item, item, name, caption, key, hint, run};
    r.image = image;
    return r;
}

// An item of its own whose trigger runs the action list's `action`.
MenuRow forwards(QAction* Ui::* item, const char* name, const char16_t* caption, const QKeySequence& key,
                 QAction* Ui::* action)
{
    // run stays empty, so wireMainMenu connects no command for this row; the link to `action` is
    // held only in r.action.
    MenuRow r{R::Forwards, item, name, caption, key};
    r.action = action;
    return r;
}

// A row whose key is given only once the settings are read.
MenuRow keyAtStartUp(MenuRow r)
{
    // Only the flag changes; the key written in the row is kept as it is.
    r.keyAtStartUp = true;
    return r;
}

// The item's tag as the form has it, kept as data: the command names its
// variant itself.
MenuRow withTag(MenuRow r, int tag)
{
    // The tags in these tables: address open 200 and copy 100, palette kinds 1 to 9 without 5,
    // bookmark jumps 201 to 205, bookmark sets 101 to 105, and dates 0 to 2.
    r.tag = tag;
    return r;
}

// A pop-up item with a picture and its key shown beside it.
MenuRow pictured(QAction* Ui::* item, const char* name, const char16_t* caption, int image, const QKeySequence& key,
                 MenuCommand run)
{
    // The hint is passed as nullptr, so unlike a listed row this item gets no tool tip text from
    // its row.
    MenuRow r{R::Pictured, item, name, caption, key, nullptr, run};
    r.image = image;
    return r;
}

// A pop-up item that shows the action list's `action` with the picture
// `image` and runs it.
MenuRow mirrors(QAction* Ui::* item, const char* name, QAction* Ui::* action, int image)
{
    // The caption and key are left empty because the shown action supplies them; only the Ui
    // member, object name, action and picture come from the row.
    MenuRow r{R::Mirrors, item, name, u"", {}};
    r.action = action;
    r.image = image;
    return r;
}

// The row keeps a pointer to the table, not a copy; each table passed in is a function-local
// static, so the pointer stays valid for the rest of the program.
MenuRow submenu(const MenuTable& table)
{
    MenuRow r{R::Submenu, nullptr, "", u"", {}};
    r.submenu = &table;
    return r;
}

// The bookmark items: one command per slot, for the rows' plain function pointers.
template <int Slot>
void setBookmark(MainWindow& m)
{
    // Slot counts from 0: the first set item uses setBookmark<0> and has tag 101.
    m.navigation().setBookmark(Slot);
}

// Each Slot value makes a separate function, so jumpToBookmark<4> serves the fifth jump item, tag
// 205.
template <int Slot>
void jumpToBookmark(MainWindow& m)
{
    m.navigation().jumpToBookmark(Slot);
}

// The table is built on the first call and reused after that; editorPopupMenu nests it through
// submenu().
const MenuTable& addressMenu()
{
    // Both items call copyOrOpenAddress and differ only in the Action they pass; Open has tag 200
    // and Copy has tag 100.
    static const MenuTable table{&Ui::addressMenu, "POP_MN_AD_COPY", u"アドレス", {
        withTag({R::Item, &Ui::openAddressItem, "POP_AD_EXE", u"ソフト起動", {}, nullptr,
                 [](MainWindow& m) { m.textTools().addresses.copyOrOpenAddress(AddressCommands::Action::Open); }},
                200),
        separator(&Ui::addressSeparator, "N22"),
        withTag({R::Item, &Ui::copyAddressItem, "POP_AD_COPY", u"コピー", {}, nullptr,
                 [](MainWindow& m) { m.textTools().addresses.copyOrOpenAddress(AddressCommands::Action::Copy); }},
                100),
    }};
    return table;
}

// The tool bar's palette buttons show the same palettes (wirePalettes).
const MenuTable& paletteKindMenu()
{
    // The row order is not the tag order: Registered1 comes first with tag 8, while
    // CircledNumbers, tag 1, is seventh, and no row has tag 5.
    static const MenuTable table{&Ui::paletteKindMenu, "N15", u"ボタンの種類", {
        withTag({R::Item, &Ui::registered1Item, "N30", u"登録１", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::Registered1); }}, 8),
        withTag({R::Item, &Ui::registered2Item, "N1", u"登録２", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::Registered2); }}, 9),
        withTag({R::Item, &Ui::wordsItem, "N18", u"単語", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::Words); }}, 7),
        withTag({R::Item, &Ui::symbols1Item, "N25", u"記号１", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::Symbols1); }}, 3),
        withTag({R::Item, &Ui::symbols2Item, "POP_KIGO2", u"記号２", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::Symbols2); }}, 4),
        withTag({R::Item, &Ui::boxDrawingItem, "N27", u"罫線", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::BoxDrawing); }}, 2),
        withTag({R::Item, &Ui::circledNumbersItem, "N28", u"丸付数字", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::CircledNumbers); }}, 1),
        withTag({R::Item, &Ui::faceMarksItem, "N29", u"顔", {}, nullptr,
                 [](MainWindow& m) { m.palettes().showPalette(PaletteKind::FaceMarks); }}, 6),
    }};
    return table;
}

// Navigation gives the bookmark items their captions once a bookmark is set.
const MenuTable& bookmarkJumpMenu()
{
    // The captions start as 1. to 5.; the slot and the tag move together, so slot 0 has tag 201
    // and slot 4 has tag 205.
    static const MenuTable table{&Ui::bookmarkJumpMenu, "POP_SHIORI", u"しおりへ移動", {
        withTag({R::Item, &Ui::jumpToBookmark1Item, "POP_SHIORI1", u"1.", {}, nullptr, jumpToBookmark<0>}, 201),
        withTag({R::Item, &Ui::jumpToBookmark2Item, "POP_SHIORI2", u"2.", {}, nullptr, jumpToBookmark<1>}, 202),
        withTag({R::Item, &Ui::jumpToBookmark3Item, "POP_SHIORI3", u"3.", {}, nullptr, jumpToBookmark<2>}, 203),
        withTag({R::Item, &Ui::jumpToBookmark4Item, "POP_SHIORI4", u"4.", {}, nullptr, jumpToBookmark<3>}, 204),
        withTag({R::Item, &Ui::jumpToBookmark5Item, "POP_SHIORI5", u"5.", {}, nullptr, jumpToBookmark<4>}, 205),
    }};
    return table;
}

const MenuTable& bookmarkSetMenu()
{
    // All five set items start with the same caption; tags 101 to 105 go with slots 0 to 4.
    static const MenuTable table{&Ui::bookmarkSetMenu, "POP_SHIORI_MAKE", u"しおりをはさむ", {
        withTag({R::Item, &Ui::setBookmark1Item, "POP_SHIORI1_MAKE", u"なし", {}, nullptr, setBookmark<0>}, 101),
        withTag({R::Item, &Ui::setBookmark2Item, "POP_SHIORI2_MAKE", u"なし", {}, nullptr, setBookmark<1>}, 102),
        withTag({R::Item, &Ui::setBookmark3Item, "POP_SHIORI3_MAKE", u"なし", {}, nullptr, setBookmark<2>}, 103),
        withTag({R::Item, &Ui::setBookmark4Item, "POP_SHIORI4_MAKE", u"なし", {}, nullptr, setBookmark<3>}, 104),
        withTag({R::Item, &Ui::setBookmark5Item, "POP_SHIORI5_MAKE", u"なし", {}, nullptr, setBookmark<4>}, 105),
    }};
    return table;
}

} // namespace

// The list has no Ui menu member, so it builds actions only; every row in it is a listed row, and
// the menus reach these actions through shows, forwards and mirrors rows.
const MenuTable& actionList()
{
    // Delete has no key, and redo has neither a picture nor a hint, so redo gets no tool tip from
    // its row.
    static const MenuTable table{nullptr, "ACT_LST", u"", {
        listed(&Ui::cutAction, "EditCut1", u"切り取り(&T)", u"切り取り", ImgCut, ctrl(Qt::Key_X),
               [](MainWindow& m) { m.cutSelection(); }),
        listed(&Ui::copyAction, "EditCopy1", u"コピー(&C)", u"コピー", ImgCopy, ctrl(Qt::Key_C),
               [](MainWindow& m) { m.copySelection(); }),
        listed(&Ui::deleteAction, "EditDelete1", u"削除(&D)", u"削除", ImgDelete, {},
               [](MainWindow& m) { m.deleteSelection(); }),
        listed(&Ui::pasteAction, "EditPaste1", u"貼り付け(&P)", u"貼り付け", ImgPaste, ctrl(Qt::Key_V),
               [](MainWindow& m) { m.keyboard().paste(); }),
        listed(&Ui::selectAllAction, "EditSelectAll1", u"すべて選択(&L)", u"すべて選択", -1, ctrl(Qt::Key_A),
               [](MainWindow& m) { m.selectAllText(); }),
        listed(&Ui::newAction, "ACT_NEW", u"新規(&N)", u"新規", ImgNew, ctrl(Qt::Key_N),
               [](MainWindow& m) { m.documents().newDocument(); }),
        listed(&Ui::openAction, "ACT_OPEN", u"開く(&O)", u"開く", ImgOpen, ctrl(Qt::Key_O),
               [](MainWindow& m) { m.documents().openDocument(); }),
        listed(&Ui::saveAction, "ACT_SAVE", u"上書き保存(&S)", u"上書き保存", ImgSave, ctrl(Qt::Key_S),
               [](MainWindow& m) { m.documents().saveDocument(); }),
        listed(&Ui::undoAction, "ACT_UNDO", u"元に戻す(&U)", u"元に戻す", ImgUndo, ctrl(Qt::Key_Z),
               [](MainWindow& m) { m.keyboard().undo(); }),
        listed(&Ui::redoAction, "ACT_REDO", u"やり直し", nullptr, -1, ctrl(Qt::Key_Y),
               [](MainWindow& m) { m.keyboard().redo(); }),
    }};
    return table;
}

// There is one table for each top-level menu, in this order: file, edit, search, view, insert,
// settings and help.
const std::vector<MenuTable>& mainMenus()
{
    // Open is a forwards row with its own Ctrl+O, the same key as openAction, while new and save
    // show their actions directly. The edit menu's undo and paste are plain items with the same
    // Ctrl+Z and Ctrl+V as the action list and call the same commands. shows(nullptr, redoAction)
    // has no item, so wireMainMenu would skip it even without its Shows test. In the Check rows
    // the last value is true only for autoIndent.
    static const std::vector<MenuTable> menus{
        {&Ui::fileMenu, "MN_File", u"ファイル(&F)", {
            shows(&Ui::newItem, &Ui::newAction),
            forwards(&Ui::openItem, "Open1", u"開く(&O)...", ctrl(Qt::Key_O), &Ui::openAction),
            {R::Item, &Ui::openFromFolderItem, "MN_FOL_OPEN", u"フォルダを指定して開く...", {}, nullptr,
             [](MainWindow& m) { m.documents().openFromFolder(); }},
            separator(&Ui::afterOpenSeparator, "N4"),
            shows(&Ui::saveItem, &Ui::saveAction),
            {R::Item, &Ui::saveAsItem, "MN_SAVEAS", u"名前を付けて保存(&A)...", {}, nullptr,
             [](MainWindow& m) { m.documents().saveDocumentAs(); }},
            separator(&Ui::afterSaveSeparator, "N2"),
            {R::Item, &Ui::printItem, "MN_PRINT", u"印刷２", {}, nullptr,
             [](MainWindow& m) { m.printing().plainPrint(); }},
            separator(&Ui::afterPrintSeparator, "N10"),
            {R::Item, &Ui::exitItem, "MN_EXIT", u"終了(&X)", {}, nullptr,
             [](MainWindow& m) { m.exitProgram(); }},
            // The recent files follow this separator (Documents::rebuildHistoryItems).
            separator(&Ui::historySeparator, "N7"),
        }},
        {&Ui::editMenu, "MN_EDIT", u"編集(&E)", {
            {R::Item, &Ui::undoItem, "MN_UNDO", u"元に戻す(&U)", ctrl(Qt::Key_Z), nullptr,
             [](MainWindow& m) { m.keyboard().undo(); }},
            shows(nullptr, &Ui::redoAction),
            separator(&Ui::afterUndoSeparator, "N5"),
            shows(&Ui::cutItem, &Ui::cutAction),
            shows(&Ui::copyItem, &Ui::copyAction),
            {R::Item, &Ui::pasteItem, "MN_PASTE", u"貼り付け(&P)", ctrl(Qt::Key_V), nullptr,
             [](MainWindow& m) { m.keyboard().paste(); }},
            shows(&Ui::deleteItem, &Ui::deleteAction),
            shows(&Ui::selectAllItem, &Ui::selectAllAction),
            separator(&Ui::beforeIndentSeparator, "N6"),
            keyAtStartUp({R::Item, &Ui::indentItem, "MN_INDE", u"インデント",
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), u"選択範囲ごと2文字分右へ",
                          [](MainWindow& m) { m.keyboard().indentBlock(); }}),
            keyAtStartUp({R::Item, &Ui::unindentItem, "MN_UNINDE", u"アンインデント",
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), nullptr,
                          [](MainWindow& m) { m.keyboard().unindentBlock(); }}),
            separator(&Ui::beforeColoursSeparator, "N17"),
            {R::Item, &Ui::tagColourItem, "MN_TAG", u"タグの色付け", ctrl(Qt::Key_T), nullptr,
             [](MainWindow& m) { m.textTools().tags.colourTags(); }},
            {R::Item, &Ui::clearColoursItem, "MN_COLOR_CL", u"色のクリア", ctrl(Qt::Key_L), nullptr,
             [](MainWindow& m) { m.textTools().tags.clearColours(); }},
            {R::Check, &Ui::wordWrap, "MN_WORDWRAP", u"右端で折り返す", {}, nullptr,
             [](MainWindow& m) { m.fonts().toggleWordWrap(); }, false},
        }},
        {&Ui::searchMenu, "Find1", u"検索(&S)", {
            {R::Item, &Ui::bulkSearchIgnoringCaseItem, "MN_IKKATSU_KEN2", u"一括検索 : 区別なし(&G)...",
             ctrl(Qt::Key_F), nullptr, [](MainWindow& m) { m.bulkSearch().bulkSearchIgnoringCase(); }},
            {R::Item, &Ui::bulkSearchMatchingCaseItem, "MN_IKKATSU_KENSAKU", u"一括検索 : 区別あり(&F)...", {},
             u"検索", [](MainWindow& m) { m.bulkSearch().bulkSearchMatchingCase(); }},
            {R::Item, &Ui::replaceItem, "MN_REP", u"置換(&R)...", ctrl(Qt::Key_R), u"置換",
             [](MainWindow& m) { m.replace().showReplaceDialog(); }},
            separator(&Ui::beforeLineJumpsSeparator, "N14"),
            {R::Item, &Ui::firstLineItem, "MN_TOP", u"先頭行に移動", plain(Qt::Key_F1), nullptr,
             [](MainWindow& m) { m.navigation().goToFirstLine(); }},
            {R::Item, &Ui::lastLineItem, "MN_END", u"最終行に移動", plain(Qt::Key_F2), nullptr,
             [](MainWindow& m) { m.navigation().goToLastLine(); }},
            // Only carries F3: Qt gives a hidden item's key no effect, so it
            // is in no menu and is attached to the window instead.
            {R::WindowKey, &Ui::searchDownKey, "N8", u"検索窓下方向検索（非表示）", plain(Qt::Key_F3), nullptr,
             [](MainWindow& m) { m.searchBox().searchDown(); }},
            separator(&Ui::beforeCompareSeparator, "N16"),
            {R::Item, &Ui::compareItem, "MN_COMPARE", u"文字列比較", {}, nullptr,
             [](MainWindow& m) { m.textTools().compare.compareStrings(); }},
        }},
        {&Ui::viewMenu, "Show1", u"表示(&V)", {
            {R::Item, &Ui::openInBrowserItem, "MN_WWW", u"開いているファイル(保存済)をブラウザで開く", {}, nullptr,
             [](MainWindow& m) { m.textTools().addresses.openInBrowser(); }},
            {R::Item, &Ui::popupGuideItem, "MN_POP_GUIDE", u"ポップアップメニューについて", {}, nullptr,
             [](MainWindow& m) { m.showPopupGuide(); }},
        }},
        {&Ui::insertMenu, "Insert1", u"挿入(&I)", {
            withTag({R::Item, &Ui::westernDateItem, "MN_YMD_HM", u"西暦日付", ctrl(Qt::Key_D), nullptr,
                     [](MainWindow& m) { m.textTools().dates.insertDate(DatePattern::Western); }}, 0),
            withTag({R::Item, &Ui::japaneseDateItem, "W1", u"和暦日付", ctrl(Qt::Key_W), nullptr,
                     [](MainWindow& m) { m.textTools().dates.insertDate(DatePattern::Era); }}, 1),
            withTag({R::Item, &Ui::timeItem, "T1", u"時刻(&T)", {}, nullptr,
                     [](MainWindow& m) { m.textTools().dates.insertDate(DatePattern::Time); }}, 2),
            {R::Item, &Ui::quickInsertItem, "MN_IPPATU", u"一発挿入", plain(Qt::Key_F5), nullptr,
             [](MainWindow& m) { m.textTools().dates.quickInsert(); }},
        }},
        {&Ui::settingsMenu, "Tool1", u"設定(&T)", {
            {R::Item, &Ui::fontItem, "MN_FONT", u"文字フォント...", {}, nullptr,
             [](MainWindow& m) { m.fonts().chooseFont(); }},
            {R::Item, &Ui::charRegistrationItem, "MN_MOJITOU", u"文字登録...", {}, nullptr,
             [](MainWindow& m) { m.settingsDialogs().showCharRegistrationDialog(); }},
            separator(&Ui::beforeIndentOptionsSeparator, "N33"),
            {R::Check, &Ui::autoIndent, "MN_AT_INDE", u"オートインデント(改行後\u3000空白挿入)", ctrl(Qt::Key_I),
             nullptr, [](MainWindow& m) { m.keyboard().autoIndentToggled(); }, true},
            {R::Check, &Ui::byteSpaces, "MN_BYTESP_INS", u"オートインデントで空白を指定数挿入", {}, nullptr,
             [](MainWindow& m) { m.keyboard().byteSpacesToggled(); }, false},
            separator(&Ui::beforeHistoryClearSeparator, "N34"),
            {R::Item, &Ui::clearFileHistoryItem, "MN_FILE_CLR", u"ファイル履歴の削除...", {}, nullptr,
             [](MainWindow& m) { m.documents().clearFileHistory(); }},
            {R::Item, &Ui::clearSearchHistoryItem, "MN_SEEK_CLR", u"検索履歴の消去", {}, nullptr,
             [](MainWindow& m) { m.searchBox().clearSearchHistory(); }},
            separator(&Ui::beforeEnvironmentSeparator, "N35"),
            {R::Item, &Ui::environmentItem, "MN_KANKYO", u"環境...", {}, nullptr,
             [](MainWindow& m) { m.settingsDialogs().showEnvironmentDialog(); }},
        }},
        {&Ui::helpMenu, "Help1", u"ヘルプ(&H)", {
            {R::Item, &Ui::manualItem, "MN_HELP", u"HTMLヘルプ", {}, nullptr,
             [](MainWindow& m) { m.showManual(); }},
            {R::Item, &Ui::readmeItem, "MN_README", u"お読み下さい(readme)", {}, nullptr,
             [](MainWindow& m) { m.showReadme(); }},
            separator(&Ui::beforeAboutSeparator, "N31"),
            {R::Item, &Ui::aboutItem, "MN_ABORT", u"バージョン情報...", {}, nullptr,
             [](MainWindow& m) { m.showAbout(); }},
        }},
    };
    return menus;
}

// Cut, copy, delete and select all mirror the action list's actions, while undo and paste are
// pictured items that each run their command through their own connection.
const MenuTable& editorPopupMenu()
{
    // Submenus are nested by pointer: first the address and palette-kind menus, then, after the
    // bookmark separator, the jump and set menus.
    static const MenuTable table{&Ui::editorPopup, "POP_EDIT", u"", {
        {R::Item, &Ui::copyLineItem, "POP_LINE_COPY", u"一行コピー", {}, nullptr,
         [](MainWindow& m) { m.navigation().copyLine(); }},
        {R::Item, &Ui::selectLineItem, "POP_LINE_SEL", u"一行選択", {}, nullptr,
         [](MainWindow& m) { m.navigation().selectLine(); }},
        {R::Item, &Ui::copyAllItem, "POP_ALL_COPY", u"まるごとコピー", {}, nullptr,
         [](MainWindow& m) { m.navigation().copyAll(); }},
        submenu(addressMenu()),
        submenu(paletteKindMenu()),
        separator(&Ui::beforePopupUndoSeparator, "N12"),
        // Undo and paste are enabled on their own (Navigation::popupOpening
        // for undo), so they run the command rather than an action.
        pictured(&Ui::popupUndoItem, "Undo1", u"元に戻す(&U)", ImgUndo, ctrl(Qt::Key_Z),
                 [](MainWindow& m) { m.keyboard().undo(); }),
        separator(&Ui::afterPopupUndoSeparator, "N11"),
        mirrors(&Ui::popupCutItem, "Cut1", &Ui::cutAction, ImgCut),
        mirrors(&Ui::popupCopyItem, "Copy1", &Ui::copyAction, ImgCopy),
        pictured(&Ui::popupPasteItem, "Paste1", u"貼り付け(&P)", ImgPaste, ctrl(Qt::Key_V),
                 [](MainWindow& m) { m.keyboard().paste(); }),
        mirrors(&Ui::popupDeleteItem, "Delete2", &Ui::deleteAction, ImgDelete),
        mirrors(&Ui::popupSelectAllItem, "A1", &Ui::selectAllAction, -1),
        separator(&Ui::beforeBookmarksSeparator, "N19"),
        submenu(bookmarkJumpMenu()),
        submenu(bookmarkSetMenu()),
    }};
    return table;
}

// Connects each row's command to its QAction's triggered signal. It reads the items through w, so
// w's actions must already be built, and calling it a second time would connect every command
// again, so that one trigger would run the command twice.
void MainWindow::wireMainMenu()
{
    // The std::function lets the lambda call itself for submenu rows through the captured
    // reference, which stays valid because wire lives until the function returns.
    std::function<void(const MenuTable&)> wire = [this, &wire](const MenuTable& table) {
        for (const MenuRow& row : table.rows) {
            // A submenu row has no item of its own here; the rows of its table are wired by the
            // recursive call.
            if (row.kind == MenuRow::Submenu) {
                wire(*row.submenu);
                continue;
            }
            // An item that shows an action runs through that action's row.
            if (row.kind == MenuRow::Separator || row.kind == MenuRow::Shows || !row.item)
                continue;
            // Reads the QAction stored in the Ui member that the row names.
            QAction* a = w.*row.item;
            // Rows without run, such as forwards and mirrors rows, get no connection here. The
            // lambda copies the function pointer, so the connection does not depend on the table
            // row.
            if (row.run)
                connect(a, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        }
    };
    // The action list is wired first, then the main menus, then the pop-up menu; the edit menu's
    // undo and paste and the pop-up's undo and paste each get their own connection to the same
    // commands.
    wire(actionList());
    for (const MenuTable& menu : mainMenus())
        wire(menu);
    wire(editorPopupMenu());
}

} // namespace yb
