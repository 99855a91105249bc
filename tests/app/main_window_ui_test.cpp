/*
 * Tests the main window that MainWindowUi builds, using GoogleTest and QTest. They check menu
 * object names, captions, shortcuts and order, the tool bar's widget order and geometry, and the
 * stacking of status panels, gutter, editor, splitter and palette strip. They also check which
 * action owns each key from different focus widgets, and test the small widgets (UpDown,
 * StatusPanels, the image list, PageScroller) on their own. The Window fixture pairs a Document
 * with a QMainWindow passed through setupUi, while TriggerLog and WarningCatcher record which
 * actions fire and whether Qt warns. Geometry and key tests show the window and process events
 * first, because layout and focus settle only then.
 */
#include "app/main_window_ui.h"
#include "core/document.h"

#include "app/image_list.h"
#include "platform/page_scroller.h"
#include "app/status_panels.h"
#include "app/up_down.h"
#include "editor/gutter.h"
#include "editor/editor_view.h"
#include "platform/fonts.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

// Readable failure messages for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using yb::testing::J;
using yb::MainWindowUi;
using yb::StatusPanel;

// Parses portable key text such as "Ctrl+Shift+I". An empty string gives an empty sequence, so
// comparing it with shortcut() also checks that an item has no key at all.
QKeySequence key(const char* text) { return QKeySequence(QString::fromLatin1(text)); }

// One main window built by MainWindowUi.
struct Window {
    // Declared before main and w, so it already exists when the constructor passes it to setupUi.
    // Members are destroyed in reverse order, so it also outlives the UI built over it.
    yb::Document document;
    QMainWindow main;
    // The generated UI whose pointer members every test reads; it only has widgets after setupUi
    // has run on main.
    MainWindowUi w;
    Window() { w.setupUi(&main, document); }

    void showActive()
    {
        // Shortcuts and focus are delivered only to an active window, so the key tests call this
        // first. A failed ASSERT inside this void helper returns only from the helper, not from
        // the calling test.
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void focus(QWidget* widget)
    {
        // processEvents lets the focus change be delivered before the check. Otherwise
        // focusWidget() could still report the previous widget.
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    QList<QAction*> allActions() const
    {
        // findChildren finds the actions parented below the window. main.actions() adds those
        // attached with addAction but owned elsewhere, and the contains check keeps each one once
        // so TriggerLog connects to it only once.
        QList<QAction*> all = main.findChildren<QAction*>();
        for (QAction* a : main.actions())
            if (!all.contains(a))
                all.append(a);
        return all;
    }
};

// Counts the triggers of every action of a window.
struct TriggerLog {
    // Trigger counts keyed by action. An action gets an entry only when it fires, so every entry
    // is at least one.
    QMap<QAction*, int> count;
    // Kept so the destructor can cut every connection. The lambdas capture this, and a log is made
    // and destroyed per key in a loop, so a connection left behind would later write into a
    // destroyed object.
    std::vector<QMetaObject::Connection> connections;
    explicit TriggerLog(const QList<QAction*>& actions)
    {
        for (QAction* a : actions)
            connections.push_back(QObject::connect(a, &QAction::triggered, [this, a] { ++count[a]; }));
    }
    ~TriggerLog()
    {
        for (auto& c : connections)
            QObject::disconnect(c);
    }
    // Returns the object names of the actions that fired. Being a set, two fired actions with the
    // same name, or with empty names, count as one entry.
    std::set<QString> fired() const
    {
        std::set<QString> names;
        for (auto it = count.begin(); it != count.end(); ++it)
            if (it.value() > 0)
                names.insert(it.key()->objectName());
        return names;
    }
};

// Collects Qt's warnings (an ambiguous shortcut is reported as one).
struct WarningCatcher {
    // A function-local static, because the handler below must be a captureless lambda: only such a
    // lambda converts to the QtMessageHandler function pointer, so it cannot hold a reference to a
    // member.
    static QStringList& warnings()
    {
        static QStringList list;
        return list;
    }
    // The handler that was active before construction; the destructor puts it back so later tests
    // log normally.
    QtMessageHandler previous;
    WarningCatcher()
    {
        warnings().clear();
        // Only warnings are kept; every other message type is dropped here and not passed on to
        // the previous handler.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtWarningMsg)
                warnings().append(msg);
        });
    }
    ~WarningCatcher() { qInstallMessageHandler(previous); }
};

// Renders the icon at 16×16 and compares pixels with the image-list entry. Both sides are
// converted to ARGB32 first so a format difference alone cannot make equal pixels compare unequal.
// A null icon never matches.
bool sameImage(const QIcon& icon, int index)
{
    return !icon.isNull() &&
           icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32) ==
               yb::imageListPixmap(index).toImage().convertToFormat(QImage::Format_ARGB32);
}

// ---- menus ------------------------------------------------------------------

struct Row {
    // Separators are matched by object name and the separator flag only; caption and keys are
    // ignored for them.
    const char* name;     // object name; "-" rows are separators named so
    const char16_t* caption;
    const char* keys;     // "" = no key
    bool separator = false;
};
// Builds a separator row; only the name matters to expectMenu.
Row sep(const char* name) { return Row{name, u"", "", true}; }

// Compares a menu's actions row by row with the table: object name, separator flag, then caption
// and shortcut for ordinary rows.
void expectMenu(QMenu* menu, const std::vector<Row>& rows)
{
    const QList<QAction*> actions = menu->actions();
    // The size is asserted first so the indexing in the loop below stays in range; on a mismatch
    // the helper returns, and the trace names the menu.
    ASSERT_EQ(actions.size(), int(rows.size())) << menu->objectName().toStdString();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        QAction* a = actions[int(i)];
        // Each failure then reports the menu, the row index and the expected object name.
        SCOPED_TRACE(menu->objectName().toStdString() + " row " + std::to_string(i) + " " + r.name);
        EXPECT_EQ(a->objectName().toStdString(), r.name);
        EXPECT_EQ(a->isSeparator(), r.separator);
        if (r.separator)
            continue;
        EXPECT_EQ(a->text(), QString::fromUtf16(r.caption));
        EXPECT_EQ(a->shortcut(), key(r.keys));
    }
}

// Walks the menu bar's top-level actions and checks that each opens the expected menu object with
// the expected title, in order.
TEST(MainWindowUiMenus, MenuBarHoldsTheSixMenusInOrder)
{
    Window win;
    const QList<QAction*> top = win.w.menuBar->actions();
    const std::vector<std::pair<QMenu*, const char16_t*>> expected = {
        {win.w.fileMenu, u"ファイル(&F)"}, {win.w.editMenu, u"編集(&E)"}, {win.w.searchMenu, u"検索(&S)"},
        {win.w.viewMenu, u"表示(&V)"},       {win.w.insertMenu, u"挿入(&I)"}, {win.w.settingsMenu, u"設定(&T)"},
        {win.w.helpMenu, u"ヘルプ(&H)"},
    };
    ASSERT_EQ(top.size(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(top[int(i)]->menu(), expected[i].first);
        EXPECT_EQ(expected[i].first->title(), QString::fromUtf16(expected[i].second));
    }
    // Confirms setupUi installed this menu bar on the window rather than only creating it.
    EXPECT_EQ(win.main.menuBar(), win.w.menuBar);
}

TEST(MainWindowUiMenus, EveryMenuHasItsCaptionsKeysAndOrder)
{
    Window win;
    auto& w = win.w;
    // Each row gives object name, caption with its & mnemonic, and shortcut; separators carry
    // their own object names.
    expectMenu(w.fileMenu, {
                              {"ACT_NEW", u"新規(&N)", "Ctrl+N"},
                              {"Open1", u"開く(&O)...", "Ctrl+O"},
                              {"MN_FOL_OPEN", u"フォルダを指定して開く...", ""},
                              sep("N4"),
                              {"ACT_SAVE", u"上書き保存(&S)", "Ctrl+S"},
                              {"MN_SAVEAS", u"名前を付けて保存(&A)...", ""},
                              sep("N2"),
                              {"MN_PRINT", u"印刷２", ""},
                              sep("N10"),
                              {"MN_EXIT", u"終了(&X)", ""},
                              sep("N7"),
                          });
    expectMenu(w.editMenu, {
                              {"MN_UNDO", u"元に戻す(&U)", "Ctrl+Z"},
                              {"ACT_REDO", u"やり直し", "Ctrl+Y"},
                              sep("N5"),
                              {"EditCut1", u"切り取り(&T)", "Ctrl+X"},
                              {"EditCopy1", u"コピー(&C)", "Ctrl+C"},
                              {"MN_PASTE", u"貼り付け(&P)", "Ctrl+V"},
                              {"EditDelete1", u"削除(&D)", ""},
                              {"EditSelectAll1", u"すべて選択(&L)", "Ctrl+A"},
                              sep("N6"),
                              {"MN_INDE", u"インデント", ""},
                              {"MN_UNINDE", u"アンインデント", ""},
                              sep("N17"),
                              {"MN_TAG", u"タグの色付け", "Ctrl+T"},
                              {"MN_COLOR_CL", u"色のクリア", "Ctrl+L"},
                              {"MN_WORDWRAP", u"右端で折り返す", ""},
                          });
    expectMenu(w.searchMenu, {
                            {"MN_IKKATSU_KEN2", u"一括検索 : 区別なし(&G)...", "Ctrl+F"},
                            {"MN_IKKATSU_KENSAKU", u"一括検索 : 区別あり(&F)...", ""},
                            {"MN_REP", u"置換(&R)...", "Ctrl+R"},
                            sep("N14"),
                            {"MN_TOP", u"先頭行に移動", "F1"},
                            {"MN_END", u"最終行に移動", "F2"},
                            sep("N16"),
                            {"MN_COMPARE", u"文字列比較", ""},
                        });
    expectMenu(w.viewMenu, {
                            {"MN_WWW", u"開いているファイル(保存済)をブラウザで開く", ""},
                            {"MN_POP_GUIDE", u"ポップアップメニューについて", ""},
                        });
    expectMenu(w.insertMenu, {
                              {"MN_YMD_HM", u"西暦日付", "Ctrl+D"},
                              {"W1", u"和暦日付", "Ctrl+W"},
                              {"T1", u"時刻(&T)", ""},
                              {"MN_IPPATU", u"一発挿入", "F5"},
                          });
    expectMenu(w.settingsMenu, {
                            {"MN_FONT", u"文字フォント...", ""},
                            {"MN_MOJITOU", u"文字登録...", ""},
                            sep("N33"),
                            {"MN_AT_INDE", u"オートインデント(改行後\u3000空白挿入)", "Ctrl+I"},
                            {"MN_BYTESP_INS", u"オートインデントで空白を指定数挿入", ""},
                            sep("N34"),
                            {"MN_FILE_CLR", u"ファイル履歴の削除...", ""},
                            {"MN_SEEK_CLR", u"検索履歴の消去", ""},
                            sep("N35"),
                            {"MN_KANKYO", u"環境...", ""},
                        });
    expectMenu(w.helpMenu, {
                            {"MN_HELP", u"HTMLヘルプ", ""},
                            {"MN_README", u"お読み下さい(readme)", ""},
                            sep("N31"),
                            {"MN_ABORT", u"バージョン情報...", ""},
                        });
}

TEST(MainWindowUiMenus, PopupMenuAndItsSubmenus)
{
    Window win;
    auto& w = win.w;
    // Checked by hand rather than with expectMenu, because the four submenu rows have no expected
    // object name.
    const QList<QAction*> top = w.editorPopup->actions();
    const std::vector<Row> rows = {
        {"POP_LINE_COPY", u"一行コピー", ""},
        {"POP_LINE_SEL", u"一行選択", ""},
        {"POP_ALL_COPY", u"まるごとコピー", ""},
        {"", u"アドレス", ""},
        {"", u"ボタンの種類", ""},
        sep("N12"),
        {"Undo1", u"元に戻す(&U)", "Ctrl+Z"},
        sep("N11"),
        {"Cut1", u"切り取り(&T)", "Ctrl+X"},
        {"Copy1", u"コピー(&C)", "Ctrl+C"},
        {"Paste1", u"貼り付け(&P)", "Ctrl+V"},
        {"Delete2", u"削除(&D)", ""},
        {"A1", u"すべて選択(&L)", "Ctrl+A"},
        sep("N19"),
        {"", u"しおりへ移動", ""},
        {"", u"しおりをはさむ", ""},
    };
    ASSERT_EQ(top.size(), int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("POP_EDIT row " + std::to_string(i));
        QAction* a = top[int(i)];
        EXPECT_EQ(a->isSeparator(), rows[i].separator);
        if (rows[i].separator) {
            EXPECT_EQ(a->objectName().toStdString(), rows[i].name);
            continue;
        }
        EXPECT_EQ(a->text(), QString::fromUtf16(rows[i].caption));
        // An empty name in the table (the submenu rows) skips the name check, since *name is then
        // the terminating zero.
        if (*rows[i].name) {
            EXPECT_EQ(a->objectName().toStdString(), rows[i].name);
        }
        EXPECT_EQ(a->shortcut(), key(rows[i].keys));
    }
    // Indexes 3, 4, 14 and 15 are the four submenu rows of the table above; each must open its own
    // QMenu.
    EXPECT_EQ(top[3]->menu(), w.addressMenu);
    EXPECT_EQ(top[4]->menu(), w.paletteKindMenu);
    EXPECT_EQ(top[14]->menu(), w.bookmarkJumpMenu);
    EXPECT_EQ(top[15]->menu(), w.bookmarkSetMenu);

    expectMenu(w.addressMenu, {
                                     {"POP_AD_EXE", u"ソフト起動", ""},
                                     sep("N22"),
                                     {"POP_AD_COPY", u"コピー", ""},
                                 });
    expectMenu(w.paletteKindMenu, {
                          {"N30", u"登録１", ""},
                          {"N1", u"登録２", ""},
                          {"N18", u"単語", ""},
                          {"N25", u"記号１", ""},
                          {"POP_KIGO2", u"記号２", ""},
                          {"N27", u"罫線", ""},
                          {"N28", u"丸付数字", ""},
                          {"N29", u"顔", ""},
                      });
    expectMenu(w.bookmarkJumpMenu, {
                                 {"POP_SHIORI1", u"1.", ""},
                                 {"POP_SHIORI2", u"2.", ""},
                                 {"POP_SHIORI3", u"3.", ""},
                                 {"POP_SHIORI4", u"4.", ""},
                                 {"POP_SHIORI5", u"5.", ""},
                             });
    expectMenu(w.bookmarkSetMenu, {
                                      {"POP_SHIORI1_MAKE", u"なし", ""},
                                      {"POP_SHIORI2_MAKE", u"なし", ""},
                                      {"POP_SHIORI3_MAKE", u"なし", ""},
                                      {"POP_SHIORI4_MAKE", u"なし", ""},
                                      {"POP_SHIORI5_MAKE", u"なし", ""},
                                  });
}

TEST(MainWindowUiMenus, ItemsThatAreActionsShareTheActionObject)
{
    Window win;
    auto& w = win.w;
    // Equal pointers mean the menu item is the action itself, so caption, enabled state and
    // shortcut are shared with no forwarding.
    EXPECT_EQ(w.newItem, w.newAction);
    EXPECT_EQ(w.saveItem, w.saveAction);
    EXPECT_EQ(w.cutItem, w.cutAction);
    EXPECT_EQ(w.copyItem, w.copyAction);
    EXPECT_EQ(w.deleteItem, w.deleteAction);
    EXPECT_EQ(w.selectAllItem, w.selectAllAction);
    // openItem has its own caption, so it is its own item that runs openAction.
    EXPECT_NE(w.openItem, w.openAction);
}

TEST(MainWindowUiMenus, ActionListCaptionsHintsPicturesAndKeys)
{
    Window win;
    auto& w = win.w;
    struct A {
        QAction* action;
        const char16_t* caption;
        const char16_t* hint;
        int image;
        const char* keys;
    };
    // Per action: caption, tool tip (skipped when nullptr), image-list index (-1 means no icon is
    // expected) and shortcut.
    const A table[] = {
        {w.cutAction, u"切り取り(&T)", u"切り取り", 0, "Ctrl+X"},
        {w.copyAction, u"コピー(&C)", u"コピー", 1, "Ctrl+C"},
        {w.deleteAction, u"削除(&D)", u"削除", 4, ""},
        {w.pasteAction, u"貼り付け(&P)", u"貼り付け", 2, "Ctrl+V"},
        {w.selectAllAction, u"すべて選択(&L)", u"すべて選択", -1, "Ctrl+A"},
        {w.newAction, u"新規(&N)", u"新規", 5, "Ctrl+N"},
        {w.openAction, u"開く(&O)", u"開く", 6, "Ctrl+O"},
        {w.saveAction, u"上書き保存(&S)", u"上書き保存", 7, "Ctrl+S"},
        {w.undoAction, u"元に戻す(&U)", u"元に戻す", 3, "Ctrl+Z"},
        {w.redoAction, u"やり直し", nullptr, -1, "Ctrl+Y"},
    };
    for (const A& a : table) {
        SCOPED_TRACE(a.action->objectName().toStdString());
        EXPECT_EQ(a.action->text(), QString::fromUtf16(a.caption));
        if (a.hint) {
            EXPECT_EQ(a.action->toolTip(), QString::fromUtf16(a.hint));
        }
        EXPECT_EQ(a.action->shortcut(), key(a.keys));
        if (a.image >= 0) {
            EXPECT_TRUE(sameImage(a.action->icon(), a.image));
        }
        else
            EXPECT_TRUE(a.action->icon().isNull());
    }
}

TEST(MainWindowUiMenus, MainMenuShowsNoPicturesPopupShowsImageList)
{
    Window win;
    auto& w = win.w;
    // Main-menu items may carry an icon, but it must not be shown in the menu.
    for (QMenu* m : {w.fileMenu, w.editMenu, w.searchMenu, w.viewMenu, w.insertMenu, w.settingsMenu, w.helpMenu})
        for (QAction* a : m->actions())
            EXPECT_TRUE(a->icon().isNull() || !a->isIconVisibleInMenu()) << a->objectName().toStdString();

    // The popup's edit items show image-list pictures: cut 0, copy 1, paste 2, undo 3, delete 4.
    const std::pair<QAction*, int> pictures[] = {
        {w.popupUndoItem, 3}, {w.popupCutItem, 0}, {w.popupCopyItem, 1}, {w.popupPasteItem, 2}, {w.popupDeleteItem, 4},
    };
    for (auto [a, image] : pictures) {
        EXPECT_TRUE(sameImage(a->icon(), image)) << a->objectName().toStdString();
        EXPECT_TRUE(a->isIconVisibleInMenu()) << a->objectName().toStdString();
    }
    EXPECT_TRUE(w.popupSelectAllItem->icon().isNull());
}

TEST(MainWindowUiMenus, TagsCheckItemsAndHints)
{
    Window win;
    auto& w = win.w;
    // Each object must carry an integer "tag" property.
    const std::pair<QObject*, int> tags[] = {
        {w.printButton, 100}, {w.previewButton, 200}, {w.faceMarksButton, 6},     {w.circledNumbersButton, 1},  {w.boxDrawingButton, 2},
        {w.symbols1Button, 3},    {w.symbols2Button, 4},      {w.wordsButton, 7},   {w.registered1Button, 8},   {w.registered2Button, 9},
        {w.westernDateItem, 0},    {w.japaneseDateItem, 1},             {w.timeItem, 2},          {w.openAddressItem, 200}, {w.copyAddressItem, 100},
        {w.registered1Item, 8},          {w.registered2Item, 9},             {w.wordsItem, 7},         {w.symbols1Item, 3},        {w.symbols2Item, 4},
        {w.boxDrawingItem, 2},          {w.circledNumbersItem, 1},            {w.faceMarksItem, 6},         {w.jumpToBookmark1Item, 201}, {w.jumpToBookmark5Item, 205},
        {w.setBookmark1Item, 101}, {w.setBookmark3Item, 103}, {w.setBookmark5Item, 105},
    };
    // isValid is asserted first, so a missing property fails clearly instead of comparing
    // toInt()'s default of 0.
    for (auto [o, tag] : tags) {
        ASSERT_TRUE(o->property("tag").isValid()) << o->objectName().toStdString();
        EXPECT_EQ(o->property("tag").toInt(), tag) << o->objectName().toStdString();
        // qobject_cast returns null for the tool buttons, so data() is compared with the tag only
        // on actions.
        if (auto* a = qobject_cast<QAction*>(o)) {
            EXPECT_EQ(a->data().toInt(), tag) << o->objectName().toStdString();
        }
    }

    EXPECT_TRUE(w.autoIndent->isCheckable());
    EXPECT_TRUE(w.autoIndent->isChecked());
    EXPECT_TRUE(w.byteSpaces->isCheckable());
    EXPECT_FALSE(w.byteSpaces->isChecked());
    EXPECT_TRUE(w.wordWrap->isCheckable());
    EXPECT_FALSE(w.wordWrap->isChecked());
    // Menu items with a hint of their own, shown by their menus.
    const struct {
        QAction* item;
        QMenu* menu;
        const char16_t* hint;
    } hints[] = {
        {w.indentItem, w.editMenu, u"選択範囲ごと2文字分右へ"},
        {w.replaceItem, w.searchMenu, u"置換"},
        {w.bulkSearchMatchingCaseItem, w.searchMenu, u"検索"},
    };
    for (const auto& h : hints) {
        EXPECT_EQ(h.item->toolTip(), QString::fromUtf16(h.hint)) << h.item->objectName().toStdString();
        EXPECT_EQ(h.item->statusTip(), QString::fromUtf16(h.hint)) << h.item->objectName().toStdString();
        EXPECT_TRUE(h.menu->toolTipsVisible()) << h.item->objectName().toStdString();
    }
    // This hidden action owns F3 (object name N8, as the key tests show).
    EXPECT_EQ(w.searchDownKey->text(), QStringLiteral("検索窓下方向検索（非表示）"));
}

// ---- tool bar ---------------------------------------------------------------

TEST(MainWindowUiToolBar, ItemsInOrderWithTipsSizesAndFaces)
{
    Window win;
    auto& w = win.w;
    struct Item {
        QWidget* widget;
        const char* name;
        // For each widget the field used depends on its class: face for push buttons, image for
        // tool buttons.
        const char16_t* tip;   // nullptr: none
        int width;
        const char16_t* face;  // push buttons only
        int image;             // tool buttons only
    };
    const Item items[] = {
        {w.newButton, "ToolButton6", u"新規", 23, nullptr, 5},
        {w.openButton, "ToolButton7", u"開く", 23, nullptr, 6},
        {w.saveButton, "ToolButton8", u"上書き保存", 23, nullptr, 7},
        {w.fileButtonsGap, "ToolButton9", nullptr, 8, nullptr, -1},
        {w.printButton, "TOOL_PRINT", u"印刷", 23, nullptr, 9},
        {w.printSettingsButton, "BTN_PRN_SET", u"印刷設定", 23, u"設", -1},
        {w.previewButton, "TOOL_PRTVIEW", u"印刷プレビュー", 23, nullptr, 8},
        {w.printButtonsGap, "ToolButton10", nullptr, 5, nullptr, -1},
        {w.copyButton, "ToolButton1", u"コピー", 23, nullptr, 1},
        {w.pasteButton, "ToolButton2", u"貼り付け", 23, nullptr, 2},
        {w.cutButton, "ToolButton3", u"切り取り", 23, nullptr, 0},
        {w.undoButton, "TOOL_UNDO", u"元に戻す", 23, nullptr, 3},
        {w.editButtonsGap, "ToolButton5", nullptr, 5, nullptr, -1},
        {w.searchField, "CBO_SEEK", u"検索", 150, nullptr, -1},
        {w.searchDownButton, "BTN_SEEK_DOWN", u"下検索", 17, u"▼", -1},
        {w.searchUpButton, "BTN_SEEK_UP", u"上検索", 17, u"▲", -1},
        {w.searchButtonsGap, "ToolButton11", nullptr, 5, nullptr, -1},
        {w.faceMarksButton, "BTN_KAO", u"顔文字", 23, u"顔", -1},
        {w.circledNumbersButton, "BTN_SUUJI", u"丸付き数字", 23, u"数", -1},
        {w.boxDrawingButton, "BTN_KEISEN", u"罫線", 23, u"線", -1},
        {w.symbols1Button, "BTN_KIGO1", u"記号１", 29, u"記１", -1},
        {w.symbols2Button, "BTN_KIGO2", u"記号２", 29, u"記２", -1},
        {w.wordsButton, "BTN_TANGO", u"単語登録", 23, u"単", -1},
        {w.registered1Button, "BTN_TOU1", u"登録文字１", 29, u"登１", -1},
        {w.registered2Button, "BTN_TOU2", u"登録文字２", 29, u"登２", -1},
        {w.paletteButtonsGap, "ToolButton4", nullptr, 8, nullptr, -1},
        {w.sizeStep, "UD_FS", u"文字サイズ", 17, nullptr, -1},
        {w.lineNumbersButton, "BTN_KETA", nullptr, 52, u"桁表示", -1},
    };
    // The window is shown and events are processed so the tool bar lays out and positions and
    // sizes are real.
    win.main.show();
    QApplication::processEvents();

    // Left to right as laid out.
    int lastRight = -1;
    for (const Item& it : items) {
        SCOPED_TRACE(it.name);
        ASSERT_NE(it.widget, nullptr);
        EXPECT_EQ(it.widget->objectName().toStdString(), it.name);
        EXPECT_TRUE(w.toolBar->isAncestorOf(it.widget));
        // Positions are mapped into tool-bar coordinates because the widgets may sit inside nested
        // containers such as toolBarRow.
        const QRect g(it.widget->mapTo(w.toolBar, QPoint(0, 0)), it.widget->size());
        if (lastRight >= 0) {
            EXPECT_EQ(g.left(), lastRight + 1);
        }
        lastRight = g.right();
        EXPECT_EQ(g.width(), it.width);
        EXPECT_EQ(it.widget->toolTip(), it.tip ? QString::fromUtf16(it.tip) : QString());
        // The combo box, the gap widgets and the UpDown match neither cast below, so only their
        // name, position, width and tip are checked.
        if (auto* b = qobject_cast<QPushButton*>(it.widget)) {
            EXPECT_EQ(b->text(), QString::fromUtf16(it.face));
            EXPECT_EQ(b->height(), 22);
        }
        if (auto* b = qobject_cast<QToolButton*>(it.widget)) {
            EXPECT_TRUE(sameImage(b->icon(), it.image));
            EXPECT_EQ(b->height(), 22);
        }
    }
    EXPECT_EQ(w.toolBar->height(), 29);
    EXPECT_FALSE(w.toolBar->isMovable());
    EXPECT_FALSE(w.undoButton->isEnabled());
    EXPECT_EQ(w.sizeStep->height(), 22);
}

TEST(MainWindowUiToolBar, SearchBoxAndTabStops)
{
    Window win;
    auto& w = win.w;
    EXPECT_TRUE(w.searchField->isEditable());
    EXPECT_EQ(w.searchField->completer(), nullptr);
    EXPECT_EQ(w.searchField->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(w.searchField->font().pixelSize(), 13);
    EXPECT_EQ(w.searchDownButton->font().pixelSize(), 11);
    EXPECT_EQ(w.searchUpButton->font().pixelSize(), 11);
    // The casts give the initializer list a single element type; these widgets must not be
    // reachable with Tab.
    for (QWidget* b : {static_cast<QWidget*>(w.printSettingsButton), static_cast<QWidget*>(w.faceMarksButton),
                       static_cast<QWidget*>(w.circledNumbersButton), static_cast<QWidget*>(w.boxDrawingButton),
                       static_cast<QWidget*>(w.symbols1Button), static_cast<QWidget*>(w.symbols2Button),
                       static_cast<QWidget*>(w.wordsButton), static_cast<QWidget*>(w.registered1Button),
                       static_cast<QWidget*>(w.registered2Button), static_cast<QWidget*>(w.lineNumbersButton),
                       static_cast<QWidget*>(w.paletteStrip)})
        EXPECT_FALSE(b->focusPolicy() & Qt::TabFocus) << b->objectName().toStdString();
    // The search-down button, unlike the palette buttons, keeps tab focus.
    EXPECT_TRUE(w.searchDownButton->focusPolicy() & Qt::TabFocus);
}

// ---- layout -----------------------------------------------------------------

TEST(MainWindowUiLayout, StatusBarDirectlyUnderToolBarThenGutterEditorSplitterStrip)
{
    Window win;
    auto& w = win.w;
    win.main.show();
    QApplication::processEvents();
    // Maps a widget's rectangle into main-window coordinates so widgets from different parents can
    // be compared.
    auto inWindow = [&](QWidget* wd) { return QRect(wd->mapTo(&win.main, QPoint(0, 0)), wd->size()); };
    const QRect tool = inWindow(w.toolBar);
    const QRect status = inWindow(w.statusPanels);
    const QRect gutter = inWindow(w.gutter);
    const QRect editor = inWindow(w.editor);
    const QRect strip = inWindow(w.paletteStrip);
    const QRect client = win.main.rect();

    EXPECT_EQ(tool.height(), 29);
    // The status panels start on the row right below the tool bar's last row, with no gap between
    // them.
    EXPECT_EQ(status.top(), tool.bottom() + 1);
    EXPECT_EQ(status.height(), 21);
    EXPECT_EQ(status.left(), 0);
    EXPECT_EQ(status.width(), client.width());

    EXPECT_EQ(gutter.top(), status.bottom() + 1);
    EXPECT_EQ(gutter.left(), 0);
    EXPECT_EQ(gutter.width(), 31);
    // The editor starts right after the gutter's last column and reaches the window's right edge
    // at the same top and height.
    EXPECT_EQ(editor.left(), gutter.right() + 1);
    EXPECT_EQ(editor.right(), client.right());
    EXPECT_EQ(editor.top(), gutter.top());
    EXPECT_EQ(editor.height(), gutter.height());

    EXPECT_EQ(w.splitter->orientation(), Qt::Vertical);
    EXPECT_EQ(w.splitter->handleWidth(), 2);
    EXPECT_FALSE(w.splitter->childrenCollapsible());
    // The two extra pixels are the splitter handle of width 2. For example, an editor ending at y
    // 300 leaves rows 301 and 302 to the handle, and the strip starts at 303.
    EXPECT_EQ(strip.top(), editor.bottom() + 1 + 2);
    EXPECT_EQ(strip.height(), 53);
    EXPECT_EQ(strip.bottom(), client.bottom());
    EXPECT_EQ(w.paletteStrip->toolTip(), QStringLiteral("右クリックでクリップボードへコピー"));

    // The strip keeps its height when the window grows.
    win.main.resize(win.main.width() + 40, win.main.height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(w.paletteStrip->height(), 53);

    // Dragging the splitter stops at 10 px on either side.
    w.splitter->setSizes({10000, 1});
    EXPECT_EQ(w.paletteStrip->height(), 10);
    w.splitter->setSizes({1, 10000});
    EXPECT_EQ(w.editArea->height(), 10);

    EXPECT_EQ(win.main.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(win.main.font().pixelSize(), 12);
}

TEST(MainWindowUiLayout, ANarrowWindowKeepsItsWidthAndOverflowsTheToolBar)
{
    Window win;
    win.main.show();
    // Resized after show() so the window's requested width of 400 is what gets laid out.
    win.main.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(win.main.width(), 400);
    // The controls that fit stay where they are; the rest wait in the
    // overflow pop-up instead of being cut off at the edge.
    EXPECT_TRUE(win.w.newButton->isVisible());
    EXPECT_FALSE(win.w.lineNumbersButton->isVisible());
    // The last tool-bar widget moves to the overflow list, and the overflow button appears instead
    // of the widget being clipped.
    EXPECT_TRUE(win.w.toolBarRow->overflowItems().contains(win.w.lineNumbersButton));
    EXPECT_TRUE(win.w.toolBarRow->overflowButton()->isVisible());
    EXPECT_EQ(win.w.searchField->width(), 150);
}

TEST(MainWindowUiLayout, HiddenGutterLeavesTheEditorTheWholeWidth)
{
    Window win;
    win.main.show();
    // With the gutter hidden, the editor must start at x 0 and take the full window width.
    win.w.gutter->hide();
    QApplication::processEvents();
    EXPECT_EQ(win.w.editor->mapTo(&win.main, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(win.w.editor->width(), win.main.width());
}

TEST(MainWindowUiLayout, RightClickInTheEditorOpensItsPopupMenu)
{
    Window win;
    win.showActive();
    QWidget* viewport = win.w.editor->viewport();
    // The event goes straight to the viewport because a scroll area's mouse events arrive there.
    // The popup is closed afterwards so it does not linger into later tests.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(viewport, &e);
    EXPECT_TRUE(win.w.editorPopup->isVisible());
    win.w.editorPopup->close();
}

// ---- shortcuts --------------------------------------------------------------

TEST(MainWindowUiKeys, IndentKeysAreGivenAtStartUpOnly)
{
    Window win;
    // setupUi leaves the indent items without keys; they only get them once assignIndentShortcuts
    // has been called.
    EXPECT_TRUE(win.w.indentItem->shortcut().isEmpty());
    EXPECT_TRUE(win.w.unindentItem->shortcut().isEmpty());
    win.w.assignIndentShortcuts();
    EXPECT_EQ(win.w.indentItem->shortcut(), key("Ctrl+Shift+I"));
    EXPECT_EQ(win.w.unindentItem->shortcut(), key("Ctrl+Shift+U"));
}

// Each key with the focus in the editor runs exactly its owner (and what the
// owner forwards to), never two actions at once.
TEST(MainWindowUiKeys, EveryKeyRunsExactlyItsOwnerFromTheEditor)
{
    Window win;
    win.w.assignIndentShortcuts();
    win.showActive();
    win.focus(win.w.editor);
    // Qt reports a key matched by two enabled actions as an ambiguous-shortcut warning; the check
    // at the end catches that. The filter "mbiguous" matches both capitalisations.
    WarningCatcher warnings;

    struct K {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::set<QString> fired;
    };
    const auto C = Qt::ControlModifier;
    const auto N = Qt::NoModifier;
    // Each key maps to the set of action names expected to fire. Ctrl+O fires both the Open1 menu
    // item and ACT_OPEN, which it forwards to; F3 fires the hidden N8 action.
    const K table[] = {
        {Qt::Key_Z, C, {"MN_UNDO"}},
        {Qt::Key_X, C, {"EditCut1"}},
        {Qt::Key_C, C, {"EditCopy1"}},
        {Qt::Key_V, C, {"MN_PASTE"}},
        {Qt::Key_A, C, {"EditSelectAll1"}},
        {Qt::Key_N, C, {"ACT_NEW"}},
        {Qt::Key_O, C, {"Open1", "ACT_OPEN"}},
        {Qt::Key_S, C, {"ACT_SAVE"}},
        {Qt::Key_I, C, {"MN_AT_INDE"}},
        {Qt::Key_I, C | Qt::ShiftModifier, {"MN_INDE"}},
        {Qt::Key_U, C | Qt::ShiftModifier, {"MN_UNINDE"}},
        {Qt::Key_T, C, {"MN_TAG"}},
        {Qt::Key_L, C, {"MN_COLOR_CL"}},
        {Qt::Key_F, C, {"MN_IKKATSU_KEN2"}},
        {Qt::Key_R, C, {"MN_REP"}},
        {Qt::Key_F1, N, {"MN_TOP"}},
        {Qt::Key_F2, N, {"MN_END"}},
        {Qt::Key_F3, N, {"N8"}},
        {Qt::Key_D, C, {"MN_YMD_HM"}},
        {Qt::Key_W, C, {"W1"}},
        {Qt::Key_F5, N, {"MN_IPPATU"}},
    };
    for (const K& k : table) {
        // QKeyCombination joins modifiers and key so the trace shows a readable text such as
        // "Ctrl+Shift+I".
        SCOPED_TRACE(QKeySequence(QKeyCombination(k.mods, k.key)).toString().toStdString());
        // A fresh log for each key, so counts start at zero; its destructor disconnects at the end
        // of each iteration.
        TriggerLog log(win.allActions());
        QTest::keyClick(win.w.editor, k.key, k.mods);
        EXPECT_EQ(log.fired(), k.fired);
    }
    EXPECT_TRUE(warnings.warnings().filter(QStringLiteral("mbiguous")).isEmpty())
        << warnings.warnings().join('\n').toStdString();
}

TEST(MainWindowUiKeys, CtrlIToggleAutoIndentCtrlShiftIIndents)
{
    Window win;
    win.w.assignIndentShortcuts();
    win.showActive();
    win.focus(win.w.editor);
    QSignalSpy autoIndent(win.w.autoIndent, &QAction::triggered);
    QSignalSpy indent(win.w.indentItem, &QAction::triggered);

    QTest::keyClick(win.w.editor, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(autoIndent.count(), 1);
    EXPECT_EQ(indent.count(), 0);
    EXPECT_FALSE(win.w.autoIndent->isChecked());

    QTest::keyClick(win.w.editor, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(autoIndent.count(), 1);
    EXPECT_EQ(indent.count(), 1);
    EXPECT_FALSE(win.w.autoIndent->isChecked());
}

TEST(MainWindowUiKeys, F3SearchesFromTheEditorAndFromTheSearchBox)
{
    Window win;
    win.showActive();
    QSignalSpy n8(win.w.searchDownKey, &QAction::triggered);

    win.focus(win.w.editor);
    QTest::keyClick(win.w.editor, Qt::Key_F3);
    EXPECT_EQ(n8.count(), 1);

    QLineEdit* box = win.w.searchField->lineEdit();
    win.w.searchField->setFocus();
    QApplication::processEvents();
    // The key is sent to whatever holds focus (the combo's line edit), not to the combo itself.
    // The empty text afterwards shows F3 was not typed into the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(n8.count(), 2);
    EXPECT_TRUE(box->text().isEmpty());
}

TEST(MainWindowUiKeys, CtrlVInTheSearchBoxPastesThroughTheMenuNotIntoTheBox)
{
    Window win;
    win.showActive();
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    // The box holds "abc" and the clipboard holds "XYZ". If Ctrl+V pasted into the box, the text
    // would become "abcXYZ"; it must stay "abc" and run pasteItem instead.
    win.w.searchField->setEditText(QStringLiteral("abc"));
    win.w.searchField->setFocus();
    QApplication::processEvents();
    QSignalSpy paste(win.w.pasteItem, &QAction::triggered);
    QSignalSpy selectAll(win.w.selectAllAction, &QAction::triggered);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(paste.count(), 1);
    EXPECT_EQ(win.w.searchField->currentText(), QStringLiteral("abc"));

    // Ordinary typing still reaches the box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("de"));
    EXPECT_EQ(win.w.searchField->currentText(), QStringLiteral("abcde"));

    // A key whose owner is disabled is left to the box's own editing.
    win.w.selectAllAction->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectAll.count(), 0);
    EXPECT_EQ(win.w.searchField->lineEdit()->selectedText(), QStringLiteral("abcde"));
}

TEST(MainWindowUiKeys, NoKeyHasTwoLiveOwnersWhereverTheFocusIs)
{
    Window win;
    win.w.assignIndentShortcuts();
    win.showActive();
    std::set<QString> keys;
    // Collects the text of every key bound to any action. The lower bound of 21 matches the number
    // of keys in the table of the ownership test above.
    for (QAction* a : win.allActions())
        for (const QKeySequence& k : a->shortcuts())
            keys.insert(k.toString());
    ASSERT_GE(keys.size(), 21u);

    for (QWidget* focus : {static_cast<QWidget*>(win.w.editor), static_cast<QWidget*>(win.w.searchField)}) {
        focus->setFocus();
        QApplication::processEvents();
        for (const QString& k : keys) {
            // With each focus widget, every bound key must resolve to exactly one owning action.
            const QList<QAction*> owners = MainWindowUi::actionsForKey(&win.main, QKeySequence(k));
            EXPECT_EQ(owners.size(), 1) << k.toStdString() << " with focus in " << focus->objectName().toStdString();
        }
    }
    // The display-only items are never owners.
    for (QAction* a : {win.w.popupUndoItem, win.w.popupCutItem, win.w.popupCopyItem, win.w.popupPasteItem, win.w.popupSelectAllItem, win.w.undoAction,
                       win.w.pasteAction, win.w.openAction}) {
        const QList<QAction*> owners = MainWindowUi::actionsForKey(&win.main, a->shortcut());
        EXPECT_FALSE(owners.contains(a)) << a->objectName().toStdString();
    }
}

TEST(MainWindowUiKeys, PopupItemsRunAndFollowTheActionsTheyShow)
{
    Window win;
    auto& w = win.w;
    // Each pair is a display item and the action it forwards to. Triggering the item must run the
    // action, and its enabled state must follow the action's in both directions.
    const std::pair<QAction*, QAction*> pairs[] = {
        {w.popupCutItem, w.cutAction}, {w.popupCopyItem, w.copyAction}, {w.popupDeleteItem, w.deleteAction}, {w.popupSelectAllItem, w.selectAllAction},
        {w.openItem, w.openAction},
    };
    for (auto [item, action] : pairs) {
        SCOPED_TRACE(item->objectName().toStdString());
        QSignalSpy ran(action, &QAction::triggered);
        item->trigger();
        EXPECT_EQ(ran.count(), 1);
        action->setEnabled(false);
        EXPECT_FALSE(item->isEnabled());
        action->setEnabled(true);
        EXPECT_TRUE(item->isEnabled());
    }
    // Undo and paste items are enabled on their own and run their own handler.
    QSignalSpy undo(w.undoAction, &QAction::triggered);
    w.popupUndoItem->trigger();
    w.undoItem->trigger();
    EXPECT_EQ(undo.count(), 0);
    w.undoItem->setEnabled(false);
    EXPECT_TRUE(w.popupUndoItem->isEnabled());
}

// ---- the tool bar's small controls -------------------------------------------

TEST(UpDown, StepsWithinEightToTwentyTwoAndReportsEveryClick)
{
    yb::UpDown ud;
    // The control's fixed size matches the 17-wide slot it occupies on the tool bar.
    EXPECT_EQ(ud.size(), QSize(17, 22));
    QSignalSpy clicked(&ud, &yb::UpDown::clicked);
    struct Step {
        int from;
        bool up;
        int to;
    };
    // Each step gives the start position, the arrow and the expected result. For example, 21 up
    // gives 22, while 22 up stays at 22 and 8 down stays at 8, yet each click is still reported.
    const Step steps[] = {{11, true, 12}, {11, false, 10}, {21, true, 22}, {22, true, 22}, {8, false, 8}, {9, false, 8}};
    for (const Step& s : steps) {
        ud.setPosition(s.from);
        const int before = clicked.count();
        int seen = -1;
        // Reads the position inside the clicked handler, proving the position has already changed
        // when the signal is emitted.
        auto c = QObject::connect(&ud, &yb::UpDown::clicked, [&] { seen = ud.position(); });
        QTest::mouseClick(s.up ? ud.upArrow() : ud.downArrow(), Qt::LeftButton);
        QObject::disconnect(c);
        EXPECT_EQ(clicked.count(), before + 1);
        EXPECT_EQ(seen, s.to) << "from " << s.from << (s.up ? " up" : " down");
    }
    // setPosition clamps into the range: 3 becomes 8 and 40 becomes 22.
    ud.setPosition(3);
    EXPECT_EQ(ud.position(), 8);
    ud.setPosition(40);
    EXPECT_EQ(ud.position(), 22);
    // The count equals the number of clicks, so the setPosition calls above emitted nothing.
    EXPECT_EQ(clicked.count(), int(std::size(steps)));  // setPosition reports nothing
}

// Counts the columns of r that hold at least one dark pixel (gray below 90). The break stops at
// the first dark pixel, so each column counts once. first and last stay -1 when there is no ink.
int inkColumns(const QImage& img, const QRect& r, int* first, int* last)
{
    *first = -1;
    *last = -1;
    int n = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 90) {
                if (*first < 0)
                    *first = x;
                *last = x;
                ++n;
                break;
            }
    return n;
}

TEST(StatusPanels, FivePanelsWithWidthsAlignmentAndStartText)
{
    yb::StatusPanels bar;
    bar.resize(400, 21);
    EXPECT_EQ(bar.height(), 21);
    EXPECT_EQ(bar.panelText(StatusPanel::TypingMode), QStringLiteral("挿入≫"));
    for (StatusPanel p : {StatusPanel::Modified, StatusPanel::SelectionLength, StatusPanel::CaretPosition,
                          StatusPanel::Message})
        EXPECT_TRUE(bar.panelText(p).isEmpty());
    // The first four panels take 60+41+41+110 = 252 px, so at width 400 the last panel takes the
    // remaining 148 and ends at x 399.
    const int widths[] = {60, 41, 41, 110, 400 - 252};
    const Qt::Alignment align[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft};
    // Each panel starts where the previous one ends, with no gap.
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.panelWidth(i), widths[i]) << i;
        EXPECT_EQ(bar.panelAlignment(i), align[i]) << i;
        EXPECT_EQ(bar.panelRect(i).left(), x) << i;
        x += widths[i];
    }
    EXPECT_EQ(bar.panelRect(4).right(), 399);
    // A panel index past the five panels is ignored on write and reads back empty.
    bar.setPanelText(static_cast<StatusPanel>(7), QStringLiteral("x"));  // ignored
    EXPECT_TRUE(bar.panelText(static_cast<StatusPanel>(7)).isEmpty());
}

TEST(StatusPanels, TextIsDrawnInsideItsPanelAsAligned)
{
    yb::StatusPanels bar;
    bar.resize(400, 21);
    bar.setPanelText(StatusPanel::SelectionLength, QStringLiteral("7"));
    bar.setPanelText(StatusPanel::CaretPosition, QStringLiteral("行:   1 桁:   1"));
    bar.setPanelText(StatusPanel::Message, QStringLiteral("検索終了"));
    bar.setPanelText(StatusPanel::TypingMode, QString());
    // The bar is rendered into an image so the tests below can look for dark pixels inside each
    // panel.
    QImage img(bar.size(), QImage::Format_RGB32);
    bar.render(&img);

    int first, last;
    // Panel 1, right-aligned: the digit sits in the right half.
    const QRect p1 = bar.panelRect(1).adjusted(2, 2, -2, -2);
    ASSERT_GT(inkColumns(img, p1, &first, &last), 0);
    EXPECT_GT(first, p1.center().x());
    // Panel 4, left-aligned: text starts near the left edge.
    const QRect p4 = bar.panelRect(4).adjusted(2, 2, -2, -2);
    ASSERT_GT(inkColumns(img, p4, &first, &last), 0);
    EXPECT_LT(first, p4.left() + 8);
    // Panel 2 emptied: no ink.
    EXPECT_EQ(inkColumns(img, bar.panelRect(2).adjusted(2, 2, -2, -2), &first, &last), 0);
    // Panel 3 ends at its right margin.
    const QRect p3 = bar.panelRect(3).adjusted(2, 2, -2, -2);
    ASSERT_GT(inkColumns(img, p3, &first, &last), 0);
    EXPECT_GT(last, p3.right() - 8);
}

TEST(ImageList, TenDistinctPicturesAndNothingBeyond)
{
    std::vector<QImage> images;
    // Each picture must be 16×16, partly opaque but not a filled square, and different from every
    // earlier one.
    for (int i = 0; i < yb::ImageListCount; ++i) {
        const QImage img = yb::imageListPixmap(i).toImage();
        ASSERT_EQ(img.size(), QSize(16, 16)) << i;
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(img.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 30) << i;
        EXPECT_LT(opaque, 256) << i;  // not a filled square
        for (const QImage& other : images)
            EXPECT_NE(img, other) << i;
        images.push_back(img);
        EXPECT_FALSE(yb::imageListIcon(i).isNull());
    }
    // Indexes outside the list give a null icon and pixmap.
    EXPECT_TRUE(yb::imageListIcon(-1).isNull());
    EXPECT_TRUE(yb::imageListIcon(10).isNull());
    EXPECT_TRUE(yb::imageListPixmap(10).isNull());
}

// ---- palette strip ------------------------------------------------------------

QWidget* wideChild(int width)
{
    // A fixed width makes the strip's scrolling depend only on the given width. The label has no
    // parent until setStripChild takes it.
    auto* w = new QLabel(QStringLiteral("palette"));
    w->setFixedWidth(width);
    return w;
}

TEST(PageScroller, HoldsOneChildAndDestroysTheOldOne)
{
    yb::PageScroller strip;
    strip.resize(300, 53);
    EXPECT_EQ(strip.stripChild(), nullptr);

    // QPointer turns null when its widget is deleted, which is how the test sees that replacing
    // the child destroys the old one.
    QPointer<QWidget> first = wideChild(100);
    strip.setStripChild(first);
    EXPECT_EQ(strip.stripChild(), first.data());
    EXPECT_TRUE(strip.isAncestorOf(first));
    // The strip sizes its child to its own height of 53.
    EXPECT_EQ(first->height(), 53);

    QPointer<QWidget> second = wideChild(120);
    strip.setStripChild(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(strip.stripChild(), second.data());

    strip.removeStripChild();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(strip.stripChild(), nullptr);
    // Removing when there is no child must do nothing.
    strip.removeStripChild();  // empty: nothing happens
}

// Palette buttons without a hint of their own show the strip's.
TEST(PageScroller, ChildWithoutTipShowsTheStripsTip)
{
    yb::PageScroller strip;
    strip.setToolTip(QStringLiteral("右クリックでクリップボードへコピー"));
    strip.resize(300, 53);
    strip.show();
    auto* palette = new QWidget;
    // plain has no tip of its own and must show the strip's tip; word has its own tip, which must
    // win.
    auto* plain = new QLabel(QStringLiteral("①"), palette);
    auto* word = new QLabel(QStringLiteral("単語"), palette);
    word->setToolTip(QStringLiteral("単語の全体"));
    word->move(40, 0);
    strip.setStripChild(palette);
    QApplication::processEvents();

    auto tipOver = [](QWidget* w) {
        // A tool-tip help event is sent straight to the child; QToolTip::text() then returns
        // whatever tip is shown.
        QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &e);
        return QToolTip::text();
    };
    EXPECT_EQ(tipOver(plain), QStringLiteral("右クリックでクリップボードへコピー"));
    EXPECT_EQ(tipOver(word), QStringLiteral("単語の全体"));
    // Hides the tip so it does not stay visible into later tests.
    QToolTip::hideText();
}

TEST(PageScroller, AWiderChildScrollsSidewaysWithTheArrows)
{
    yb::PageScroller strip;
    strip.resize(300, 53);
    strip.show();
    QWidget* child = wideChild(700);
    strip.setStripChild(child);
    QApplication::processEvents();
    EXPECT_TRUE(strip.leftArrow()->isVisible());
    EXPECT_TRUE(strip.rightArrow()->isVisible());
    EXPECT_FALSE(strip.leftArrow()->isEnabled());
    // The maximum offset is the child's width minus the width left between the two arrows. For
    // example, with an arrow width of 20 it would be 700 - 260 = 440.
    EXPECT_EQ(strip.maxScrollOffset(), 700 - (300 - 2 * yb::PageScroller::ArrowWidth));

    QTest::mouseClick(strip.rightArrow(), Qt::LeftButton);
    EXPECT_GT(strip.scrollOffset(), 0);
    // Scrolling moves the child left by the offset, and the left arrow becomes usable.
    EXPECT_EQ(child->x(), -strip.scrollOffset());
    EXPECT_TRUE(strip.leftArrow()->isEnabled());

    // Too large an offset is clamped to the maximum, which disables the right arrow.
    strip.setScrollOffset(100000);
    EXPECT_EQ(strip.scrollOffset(), strip.maxScrollOffset());
    EXPECT_FALSE(strip.rightArrow()->isEnabled());

    // A narrow child needs no arrows and fills the strip.
    strip.setStripChild(wideChild(50));
    QApplication::processEvents();
    EXPECT_FALSE(strip.leftArrow()->isVisible());
    EXPECT_EQ(strip.scrollOffset(), 0);
}

// ---- picture for a human look -------------------------------------------------

TEST(MainWindowUiShot, SavesScreenshotsWhenAsked)
{
    const QString dir = qEnvironmentVariable("YB_SHOT_DIR");
    // Without the variable the test skips, so normal runs write no files.
    if (dir.isEmpty())
        GTEST_SKIP() << "YB_SHOT_DIR not set";
    yb::installFontSubstitutions();
    Window win;
    win.w.assignIndentShortcuts();
    win.main.setWindowTitle(QStringLiteral("(無題)"));
    win.main.resize(841, 449);
    win.showActive();
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(11);
    // Font, text, gutter, up-down position, status texts and search history are filled in so the
    // screenshot looks like the window in use.
    win.w.editor->setDefaultFont(font);
    win.w.editor->setText(J("山吹の花が咲きました。\r\n"
                            "  二行目は半角空白で始まります。\r\n"
                            "\u3000三行目は全角空白。ABC abc 123\r\n"
                            "┌─┬─┐\r\n│あ│い│\r\n└─┴─┘\r\n"));
    win.w.gutter->setFontSize(11);
    // The gutter's bitmap is sized to the editor's height and drawn for the caret's vertical pixel
    // position.
    win.w.gutter->setBitmapHeight(win.w.editor->height());
    win.w.gutter->updateGutter(0, 0, win.w.editor->caretPixelPos().y());
    win.w.sizeStep->setPosition(11);
    win.w.statusPanels->setPanelText(StatusPanel::Modified, QStringLiteral("変更中"));
    win.w.statusPanels->setPanelText(StatusPanel::SelectionLength, QStringLiteral("0"));
    win.w.statusPanels->setPanelText(StatusPanel::CaretPosition, QStringLiteral("行:   1 桁:   1"));
    win.w.statusPanels->setPanelText(StatusPanel::Message, QStringLiteral("変更前は $a.txt としてﾊﾞｯｸｱｯﾌﾟ済"));
    win.w.searchField->addItem(QStringLiteral("山吹"));
    QApplication::processEvents();
    // The directory is created first so the saves below can succeed.
    QDir().mkpath(dir);
    EXPECT_TRUE(win.main.grab().save(dir + QStringLiteral("/main_window_ui.png")));

    for (auto [menu, file] : {std::pair{win.w.editMenu, "main_window_ui_edit_menu.png"},
                              std::pair{win.w.editorPopup, "main_window_ui_popup_menu.png"}}) {
        // Each menu is opened near the window's top-left and processed so it is drawn before
        // grab(), then closed.
        menu->popup(win.main.mapToGlobal(QPoint(40, 60)));
        QApplication::processEvents();
        EXPECT_TRUE(menu->grab().save(dir + QLatin1Char('/') + QLatin1String(file)));
        menu->close();
    }

    // The ten pictures at 16 px and magnified four times.
    QImage sheet(8 + yb::ImageListCount * 68, 96, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        // The painter is scoped so it finishes before the sheet is saved.
        QPainter p(&sheet);
        for (int i = 0; i < yb::ImageListCount; ++i) {
            p.drawPixmap(4 + i * 24, 4, yb::imageListPixmap(i));
            const QImage big = yb::imageListPixmap(i).toImage().scaled(64, 64);
            p.drawImage(4 + i * 68, 28, big);
        }
    }
    EXPECT_TRUE(sheet.save(dir + QStringLiteral("/image_list.png")));
}

} // namespace
