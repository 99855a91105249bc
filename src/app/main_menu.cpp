// The main menu's tables and the action list: what each item is called,
// shows and runs. MainWindowUi::setupUi builds from them; wireMainMenu
// connects the built items to the commands.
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
#include "tools/text_tools.h"

namespace yb {

namespace {

using Ui = MainWindowUi;
using R = MenuRow;

QKeySequence ctrl(Qt::Key k) { return QKeySequence(Qt::CTRL | k); }
QKeySequence plain(Qt::Key k) { return QKeySequence(k); }

MenuRow separator(QAction* Ui::* item, const char* name) { return {R::Separator, item, name, u"", {}}; }

// An item that is the action list's `action` itself.
MenuRow shows(QAction* Ui::* item, QAction* Ui::* action)
{
    MenuRow r{R::Shows, item, "", u"", {}};
    r.action = action;
    return r;
}

// An action of the action list: its picture shows on the tool bar and the
// pop-up menu; its hint is its tool tip.
MenuRow listed(QAction* Ui::* item, const char* name, const char16_t* caption, const char16_t* hint, int image,
               const QKeySequence& key, MenuCommand run)
{
    MenuRow r{R::Item, item, name, caption, key, hint, run};
    r.image = image;
    return r;
}

// An item of its own whose trigger runs the action list's `action`.
MenuRow forwards(QAction* Ui::* item, const char* name, const char16_t* caption, const QKeySequence& key,
                 QAction* Ui::* action)
{
    MenuRow r{R::Forwards, item, name, caption, key};
    r.action = action;
    return r;
}

// A row whose key is given only once the settings are read.
MenuRow keyAtStartUp(MenuRow r)
{
    r.keyAtStartUp = true;
    return r;
}

// The item's tag as the form has it, kept as data: the command names its
// variant itself.
MenuRow withTag(MenuRow r, int tag)
{
    r.tag = tag;
    return r;
}

} // namespace

const MenuTable& actionList()
{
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

const std::vector<MenuTable>& mainMenus()
{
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

void MainWindow::wireMainMenu()
{
    auto wire = [this](const MenuTable& table) {
        for (const MenuRow& row : table.rows) {
            // An item that shows an action runs through that action's row.
            if (row.kind == MenuRow::Separator || row.kind == MenuRow::Shows || !row.item)
                continue;
            QAction* a = w.*row.item;
            if (row.run)
                connect(a, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        }
    };
    wire(actionList());
    for (const MenuTable& menu : mainMenus())
        wire(menu);
}

} // namespace yb
