#include "app/main_window_ui.h"
#include "core/document.h"

#include "app/image_list.h"
#include "platform/page_scroller.h"
#include "app/status_panels.h"
#include "app/up_down.h"
#include "editor/gutter.h"
#include "editor/sjis_edit.h"
#include "platform/fonts.h"
#include "sjis/sjis.h"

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

using yb::MainWindowUi;

QKeySequence key(const char* text) { return QKeySequence(QString::fromLatin1(text)); }

// One main window built by MainWindowUi.
struct Window {
    yb::Document document;
    QMainWindow main;
    MainWindowUi w;
    Window() { w.setupUi(&main, document); }

    void showActive()
    {
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void focus(QWidget* widget)
    {
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    QList<QAction*> allActions() const
    {
        QList<QAction*> all = main.findChildren<QAction*>();
        for (QAction* a : main.actions())
            if (!all.contains(a))
                all.append(a);
        return all;
    }
};

// Counts the triggers of every action of a window.
struct TriggerLog {
    QMap<QAction*, int> count;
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
    static QStringList& warnings()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
    WarningCatcher()
    {
        warnings().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtWarningMsg)
                warnings().append(msg);
        });
    }
    ~WarningCatcher() { qInstallMessageHandler(previous); }
};

bool sameImage(const QIcon& icon, int index)
{
    return !icon.isNull() &&
           icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32) ==
               yb::imageListPixmap(index).toImage().convertToFormat(QImage::Format_ARGB32);
}

// ---- menus ------------------------------------------------------------------

struct Row {
    const char* name;     // object name; "-" rows are separators named so
    const char16_t* caption;
    const char* keys;     // "" = no key
    bool separator = false;
};
Row sep(const char* name) { return Row{name, u"", "", true}; }

void expectMenu(QMenu* menu, const std::vector<Row>& rows)
{
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), int(rows.size())) << menu->objectName().toStdString();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        QAction* a = actions[int(i)];
        SCOPED_TRACE(menu->objectName().toStdString() + " row " + std::to_string(i) + " " + r.name);
        EXPECT_EQ(a->objectName().toStdString(), r.name);
        EXPECT_EQ(a->isSeparator(), r.separator);
        if (r.separator)
            continue;
        EXPECT_EQ(a->text(), QString::fromUtf16(r.caption));
        EXPECT_EQ(a->shortcut(), key(r.keys));
    }
}

TEST(MainWindowUiMenus, MenuBarHoldsTheSixMenusInOrder)
{
    Window win;
    const QList<QAction*> top = win.w.MN_1->actions();
    const std::vector<std::pair<QMenu*, const char16_t*>> expected = {
        {win.w.MN_File, u"ファイル(&F)"}, {win.w.MN_EDIT, u"編集(&E)"}, {win.w.Find1, u"検索(&S)"},
        {win.w.Show1, u"表示(&V)"},       {win.w.Insert1, u"挿入(&I)"}, {win.w.Tool1, u"設定(&T)"},
        {win.w.Help1, u"ヘルプ(&H)"},
    };
    ASSERT_EQ(top.size(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(top[int(i)]->menu(), expected[i].first);
        EXPECT_EQ(expected[i].first->title(), QString::fromUtf16(expected[i].second));
    }
    EXPECT_EQ(win.main.menuBar(), win.w.MN_1);
}

TEST(MainWindowUiMenus, EveryMenuHasItsCaptionsKeysAndOrder)
{
    Window win;
    auto& w = win.w;
    expectMenu(w.MN_File, {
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
    expectMenu(w.MN_EDIT, {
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
    expectMenu(w.Find1, {
                            {"MN_IKKATSU_KEN2", u"一括検索 : 区別なし(&G)...", "Ctrl+F"},
                            {"MN_IKKATSU_KENSAKU", u"一括検索 : 区別あり(&F)...", ""},
                            {"MN_REP", u"置換(&R)...", "Ctrl+R"},
                            sep("N14"),
                            {"MN_TOP", u"先頭行に移動", "F1"},
                            {"MN_END", u"最終行に移動", "F2"},
                            sep("N16"),
                            {"MN_COMPARE", u"文字列比較", ""},
                        });
    expectMenu(w.Show1, {
                            {"MN_WWW", u"開いているファイル(保存済)をブラウザで開く", ""},
                            {"MN_POP_GUIDE", u"ポップアップメニューについて", ""},
                        });
    expectMenu(w.Insert1, {
                              {"MN_YMD_HM", u"西暦日付", "Ctrl+D"},
                              {"W1", u"和暦日付", "Ctrl+W"},
                              {"T1", u"時刻(&T)", ""},
                              {"MN_IPPATU", u"一発挿入", "F5"},
                          });
    expectMenu(w.Tool1, {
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
    expectMenu(w.Help1, {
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
    const QList<QAction*> top = w.POP_EDIT->actions();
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
        if (*rows[i].name) {
            EXPECT_EQ(a->objectName().toStdString(), rows[i].name);
        }
        EXPECT_EQ(a->shortcut(), key(rows[i].keys));
    }
    EXPECT_EQ(top[3]->menu(), w.POP_MN_AD_COPY);
    EXPECT_EQ(top[4]->menu(), w.N15);
    EXPECT_EQ(top[14]->menu(), w.POP_SHIORI);
    EXPECT_EQ(top[15]->menu(), w.POP_SHIORI_MAKE);

    expectMenu(w.POP_MN_AD_COPY, {
                                     {"POP_AD_EXE", u"ソフト起動", ""},
                                     sep("N22"),
                                     {"POP_AD_COPY", u"コピー", ""},
                                 });
    expectMenu(w.N15, {
                          {"N30", u"登録１", ""},
                          {"N1", u"登録２", ""},
                          {"N18", u"単語", ""},
                          {"N25", u"記号１", ""},
                          {"POP_KIGO2", u"記号２", ""},
                          {"N27", u"罫線", ""},
                          {"N28", u"丸付数字", ""},
                          {"N29", u"顔", ""},
                      });
    expectMenu(w.POP_SHIORI, {
                                 {"POP_SHIORI1", u"1.", ""},
                                 {"POP_SHIORI2", u"2.", ""},
                                 {"POP_SHIORI3", u"3.", ""},
                                 {"POP_SHIORI4", u"4.", ""},
                                 {"POP_SHIORI5", u"5.", ""},
                             });
    expectMenu(w.POP_SHIORI_MAKE, {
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
    EXPECT_EQ(w.N3, w.ACT_NEW);
    EXPECT_EQ(w.Save1, w.ACT_SAVE);
    EXPECT_EQ(w.MN_CUT, w.EditCut1);
    EXPECT_EQ(w.Copy2, w.EditCopy1);
    EXPECT_EQ(w.Delete1, w.EditDelete1);
    EXPECT_EQ(w.SelectAll1, w.EditSelectAll1);
    // Open1 has its own caption, so it is its own item that runs ACT_OPEN.
    EXPECT_NE(w.Open1, w.ACT_OPEN);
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
    const A table[] = {
        {w.EditCut1, u"切り取り(&T)", u"切り取り", 0, "Ctrl+X"},
        {w.EditCopy1, u"コピー(&C)", u"コピー", 1, "Ctrl+C"},
        {w.EditDelete1, u"削除(&D)", u"削除", 4, ""},
        {w.EditPaste1, u"貼り付け(&P)", u"貼り付け", 2, "Ctrl+V"},
        {w.EditSelectAll1, u"すべて選択(&L)", u"すべて選択", -1, "Ctrl+A"},
        {w.ACT_NEW, u"新規(&N)", u"新規", 5, "Ctrl+N"},
        {w.ACT_OPEN, u"開く(&O)", u"開く", 6, "Ctrl+O"},
        {w.ACT_SAVE, u"上書き保存(&S)", u"上書き保存", 7, "Ctrl+S"},
        {w.ACT_UNDO, u"元に戻す(&U)", u"元に戻す", 3, "Ctrl+Z"},
        {w.ACT_REDO, u"やり直し", nullptr, -1, "Ctrl+Y"},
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
    for (QMenu* m : {w.MN_File, w.MN_EDIT, w.Find1, w.Show1, w.Insert1, w.Tool1, w.Help1})
        for (QAction* a : m->actions())
            EXPECT_TRUE(a->icon().isNull() || !a->isIconVisibleInMenu()) << a->objectName().toStdString();

    const std::pair<QAction*, int> pictures[] = {
        {w.Undo1, 3}, {w.Cut1, 0}, {w.Copy1, 1}, {w.Paste1, 2}, {w.Delete2, 4},
    };
    for (auto [a, image] : pictures) {
        EXPECT_TRUE(sameImage(a->icon(), image)) << a->objectName().toStdString();
        EXPECT_TRUE(a->isIconVisibleInMenu()) << a->objectName().toStdString();
    }
    EXPECT_TRUE(w.A1->icon().isNull());
}

TEST(MainWindowUiMenus, TagsCheckItemsAndHints)
{
    Window win;
    auto& w = win.w;
    const std::pair<QObject*, int> tags[] = {
        {w.TOOL_PRINT, 100}, {w.TOOL_PRTVIEW, 200}, {w.BTN_KAO, 6},     {w.BTN_SUUJI, 1},  {w.BTN_KEISEN, 2},
        {w.BTN_KIGO1, 3},    {w.BTN_KIGO2, 4},      {w.BTN_TANGO, 7},   {w.BTN_TOU1, 8},   {w.BTN_TOU2, 9},
        {w.MN_YMD_HM, 0},    {w.W1, 1},             {w.T1, 2},          {w.POP_AD_EXE, 200}, {w.POP_AD_COPY, 100},
        {w.N30, 8},          {w.N1, 9},             {w.N18, 7},         {w.N25, 3},        {w.POP_KIGO2, 4},
        {w.N27, 2},          {w.N28, 1},            {w.N29, 6},         {w.POP_SHIORI1, 201}, {w.POP_SHIORI5, 205},
        {w.POP_SHIORI1_MAKE, 101}, {w.POP_SHIORI3_MAKE, 103}, {w.POP_SHIORI5_MAKE, 105},
    };
    for (auto [o, tag] : tags) {
        ASSERT_TRUE(o->property("tag").isValid()) << o->objectName().toStdString();
        EXPECT_EQ(o->property("tag").toInt(), tag) << o->objectName().toStdString();
        if (auto* a = qobject_cast<QAction*>(o)) {
            EXPECT_EQ(a->data().toInt(), tag) << o->objectName().toStdString();
        }
    }

    EXPECT_TRUE(w.MN_AT_INDE->isCheckable());
    EXPECT_TRUE(w.MN_AT_INDE->isChecked());
    EXPECT_TRUE(w.MN_BYTESP_INS->isCheckable());
    EXPECT_FALSE(w.MN_BYTESP_INS->isChecked());
    EXPECT_TRUE(w.MN_WORDWRAP->isCheckable());
    EXPECT_FALSE(w.MN_WORDWRAP->isChecked());
    // Menu items with a hint of their own, shown by their menus.
    const struct {
        QAction* item;
        QMenu* menu;
        const char16_t* hint;
    } hints[] = {
        {w.MN_INDE, w.MN_EDIT, u"選択範囲ごと2文字分右へ"},
        {w.MN_REP, w.Find1, u"置換"},
        {w.MN_IKKATSU_KENSAKU, w.Find1, u"検索"},
    };
    for (const auto& h : hints) {
        EXPECT_EQ(h.item->toolTip(), QString::fromUtf16(h.hint)) << h.item->objectName().toStdString();
        EXPECT_EQ(h.item->statusTip(), QString::fromUtf16(h.hint)) << h.item->objectName().toStdString();
        EXPECT_TRUE(h.menu->toolTipsVisible()) << h.item->objectName().toStdString();
    }
    EXPECT_EQ(w.N8->text(), QStringLiteral("検索窓下方向検索（非表示）"));
}

// ---- tool bar ---------------------------------------------------------------

TEST(MainWindowUiToolBar, ItemsInOrderWithTipsSizesAndFaces)
{
    Window win;
    auto& w = win.w;
    struct Item {
        QWidget* widget;
        const char* name;
        const char16_t* tip;   // nullptr: none
        int width;
        const char16_t* face;  // push buttons only
        int image;             // tool buttons only
    };
    const Item items[] = {
        {w.ToolButton6, "ToolButton6", u"新規", 23, nullptr, 5},
        {w.ToolButton7, "ToolButton7", u"開く", 23, nullptr, 6},
        {w.ToolButton8, "ToolButton8", u"上書き保存", 23, nullptr, 7},
        {w.ToolButton9, "ToolButton9", nullptr, 8, nullptr, -1},
        {w.TOOL_PRINT, "TOOL_PRINT", u"印刷", 23, nullptr, 9},
        {w.BTN_PRN_SET, "BTN_PRN_SET", u"印刷設定", 23, u"設", -1},
        {w.TOOL_PRTVIEW, "TOOL_PRTVIEW", u"印刷プレビュー", 23, nullptr, 8},
        {w.ToolButton10, "ToolButton10", nullptr, 5, nullptr, -1},
        {w.ToolButton1, "ToolButton1", u"コピー", 23, nullptr, 1},
        {w.ToolButton2, "ToolButton2", u"貼り付け", 23, nullptr, 2},
        {w.ToolButton3, "ToolButton3", u"切り取り", 23, nullptr, 0},
        {w.TOOL_UNDO, "TOOL_UNDO", u"元に戻す", 23, nullptr, 3},
        {w.ToolButton5, "ToolButton5", nullptr, 5, nullptr, -1},
        {w.CBO_SEEK, "CBO_SEEK", u"検索", 150, nullptr, -1},
        {w.BTN_SEEK_DOWN, "BTN_SEEK_DOWN", u"下検索", 17, u"▼", -1},
        {w.BTN_SEEK_UP, "BTN_SEEK_UP", u"上検索", 17, u"▲", -1},
        {w.ToolButton11, "ToolButton11", nullptr, 5, nullptr, -1},
        {w.BTN_KAO, "BTN_KAO", u"顔文字", 23, u"顔", -1},
        {w.BTN_SUUJI, "BTN_SUUJI", u"丸付き数字", 23, u"数", -1},
        {w.BTN_KEISEN, "BTN_KEISEN", u"罫線", 23, u"線", -1},
        {w.BTN_KIGO1, "BTN_KIGO1", u"記号１", 29, u"記１", -1},
        {w.BTN_KIGO2, "BTN_KIGO2", u"記号２", 29, u"記２", -1},
        {w.BTN_TANGO, "BTN_TANGO", u"単語登録", 23, u"単", -1},
        {w.BTN_TOU1, "BTN_TOU1", u"登録文字１", 29, u"登１", -1},
        {w.BTN_TOU2, "BTN_TOU2", u"登録文字２", 29, u"登２", -1},
        {w.ToolButton4, "ToolButton4", nullptr, 8, nullptr, -1},
        {w.UD_FS, "UD_FS", u"文字サイズ", 17, nullptr, -1},
        {w.BTN_KETA, "BTN_KETA", nullptr, 52, u"桁表示", -1},
    };
    win.main.show();
    QApplication::processEvents();

    // Left to right as laid out.
    int lastRight = -1;
    for (const Item& it : items) {
        SCOPED_TRACE(it.name);
        ASSERT_NE(it.widget, nullptr);
        EXPECT_EQ(it.widget->objectName().toStdString(), it.name);
        EXPECT_TRUE(w.ToolBar2->isAncestorOf(it.widget));
        const QRect g(it.widget->mapTo(w.ToolBar2, QPoint(0, 0)), it.widget->size());
        if (lastRight >= 0) {
            EXPECT_EQ(g.left(), lastRight + 1);
        }
        lastRight = g.right();
        EXPECT_EQ(g.width(), it.width);
        EXPECT_EQ(it.widget->toolTip(), it.tip ? QString::fromUtf16(it.tip) : QString());
        if (auto* b = qobject_cast<QPushButton*>(it.widget)) {
            EXPECT_EQ(b->text(), QString::fromUtf16(it.face));
            EXPECT_EQ(b->height(), 22);
        }
        if (auto* b = qobject_cast<QToolButton*>(it.widget)) {
            EXPECT_TRUE(sameImage(b->icon(), it.image));
            EXPECT_EQ(b->height(), 22);
        }
    }
    EXPECT_EQ(w.ToolBar2->height(), 29);
    EXPECT_FALSE(w.ToolBar2->isMovable());
    EXPECT_FALSE(w.TOOL_UNDO->isEnabled());
    EXPECT_EQ(w.UD_FS->height(), 22);
}

TEST(MainWindowUiToolBar, SearchBoxAndTabStops)
{
    Window win;
    auto& w = win.w;
    EXPECT_TRUE(w.CBO_SEEK->isEditable());
    EXPECT_EQ(w.CBO_SEEK->completer(), nullptr);
    EXPECT_EQ(w.CBO_SEEK->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(w.CBO_SEEK->font().pixelSize(), 13);
    EXPECT_EQ(w.BTN_SEEK_DOWN->font().pixelSize(), 11);
    EXPECT_EQ(w.BTN_SEEK_UP->font().pixelSize(), 11);
    for (QWidget* b : {static_cast<QWidget*>(w.BTN_PRN_SET), static_cast<QWidget*>(w.BTN_KAO),
                       static_cast<QWidget*>(w.BTN_SUUJI), static_cast<QWidget*>(w.BTN_KEISEN),
                       static_cast<QWidget*>(w.BTN_KIGO1), static_cast<QWidget*>(w.BTN_KIGO2),
                       static_cast<QWidget*>(w.BTN_TANGO), static_cast<QWidget*>(w.BTN_TOU1),
                       static_cast<QWidget*>(w.BTN_TOU2), static_cast<QWidget*>(w.BTN_KETA),
                       static_cast<QWidget*>(w.PageScroller1)})
        EXPECT_FALSE(b->focusPolicy() & Qt::TabFocus) << b->objectName().toStdString();
    EXPECT_TRUE(w.BTN_SEEK_DOWN->focusPolicy() & Qt::TabFocus);
}

// ---- layout -----------------------------------------------------------------

TEST(MainWindowUiLayout, StatusBarDirectlyUnderToolBarThenGutterEditorSplitterStrip)
{
    Window win;
    auto& w = win.w;
    win.main.show();
    QApplication::processEvents();
    auto inWindow = [&](QWidget* wd) { return QRect(wd->mapTo(&win.main, QPoint(0, 0)), wd->size()); };
    const QRect tool = inWindow(w.ToolBar2);
    const QRect status = inWindow(w.StatusBar1);
    const QRect gutter = inWindow(w.Image1);
    const QRect editor = inWindow(w.RichEdit1);
    const QRect strip = inWindow(w.PageScroller1);
    const QRect client = win.main.rect();

    EXPECT_EQ(tool.height(), 29);
    EXPECT_EQ(status.top(), tool.bottom() + 1);
    EXPECT_EQ(status.height(), 21);
    EXPECT_EQ(status.left(), 0);
    EXPECT_EQ(status.width(), client.width());

    EXPECT_EQ(gutter.top(), status.bottom() + 1);
    EXPECT_EQ(gutter.left(), 0);
    EXPECT_EQ(gutter.width(), 31);
    EXPECT_EQ(editor.left(), gutter.right() + 1);
    EXPECT_EQ(editor.right(), client.right());
    EXPECT_EQ(editor.top(), gutter.top());
    EXPECT_EQ(editor.height(), gutter.height());

    EXPECT_EQ(w.Splitter1->orientation(), Qt::Vertical);
    EXPECT_EQ(w.Splitter1->handleWidth(), 2);
    EXPECT_FALSE(w.Splitter1->childrenCollapsible());
    EXPECT_EQ(strip.top(), editor.bottom() + 1 + 2);
    EXPECT_EQ(strip.height(), 53);
    EXPECT_EQ(strip.bottom(), client.bottom());
    EXPECT_EQ(w.PageScroller1->toolTip(), QStringLiteral("右クリックでクリップボードへコピー"));

    // The strip keeps its height when the window grows.
    win.main.resize(win.main.width() + 40, win.main.height() + 100);
    QApplication::processEvents();
    EXPECT_EQ(w.PageScroller1->height(), 53);

    // Dragging the splitter stops at 10 px on either side.
    w.Splitter1->setSizes({10000, 1});
    EXPECT_EQ(w.PageScroller1->height(), 10);
    w.Splitter1->setSizes({1, 10000});
    EXPECT_EQ(w.EditArea->height(), 10);

    EXPECT_EQ(win.main.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(win.main.font().pixelSize(), 12);
}

TEST(MainWindowUiLayout, ANarrowWindowKeepsItsWidthAndOverflowsTheToolBar)
{
    Window win;
    win.main.show();
    win.main.resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(win.main.width(), 400);
    // The controls that fit stay where they are; the rest wait in the
    // overflow pop-up instead of being cut off at the edge.
    EXPECT_TRUE(win.w.ToolButton6->isVisible());
    EXPECT_FALSE(win.w.BTN_KETA->isVisible());
    EXPECT_TRUE(win.w.ToolBar2Row->overflowItems().contains(win.w.BTN_KETA));
    EXPECT_TRUE(win.w.ToolBar2Row->overflowButton()->isVisible());
    EXPECT_EQ(win.w.CBO_SEEK->width(), 150);
}

TEST(MainWindowUiLayout, HiddenGutterLeavesTheEditorTheWholeWidth)
{
    Window win;
    win.main.show();
    win.w.Image1->hide();
    QApplication::processEvents();
    EXPECT_EQ(win.w.RichEdit1->mapTo(&win.main, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(win.w.RichEdit1->width(), win.main.width());
}

TEST(MainWindowUiLayout, RightClickInTheEditorOpensItsPopupMenu)
{
    Window win;
    win.showActive();
    QWidget* viewport = win.w.RichEdit1->viewport();
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(viewport, &e);
    EXPECT_TRUE(win.w.POP_EDIT->isVisible());
    win.w.POP_EDIT->close();
}

// ---- shortcuts --------------------------------------------------------------

TEST(MainWindowUiKeys, IndentKeysAreGivenAtStartUpOnly)
{
    Window win;
    EXPECT_TRUE(win.w.MN_INDE->shortcut().isEmpty());
    EXPECT_TRUE(win.w.MN_UNINDE->shortcut().isEmpty());
    win.w.assignIndentShortcuts();
    EXPECT_EQ(win.w.MN_INDE->shortcut(), key("Ctrl+Shift+I"));
    EXPECT_EQ(win.w.MN_UNINDE->shortcut(), key("Ctrl+Shift+U"));
}

// Each key with the focus in the editor runs exactly its owner (and what the
// owner forwards to), never two actions at once.
TEST(MainWindowUiKeys, EveryKeyRunsExactlyItsOwnerFromTheEditor)
{
    Window win;
    win.w.assignIndentShortcuts();
    win.showActive();
    win.focus(win.w.RichEdit1);
    WarningCatcher warnings;

    struct K {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::set<QString> fired;
    };
    const auto C = Qt::ControlModifier;
    const auto N = Qt::NoModifier;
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
        SCOPED_TRACE(QKeySequence(QKeyCombination(k.mods, k.key)).toString().toStdString());
        TriggerLog log(win.allActions());
        QTest::keyClick(win.w.RichEdit1, k.key, k.mods);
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
    win.focus(win.w.RichEdit1);
    QSignalSpy autoIndent(win.w.MN_AT_INDE, &QAction::triggered);
    QSignalSpy indent(win.w.MN_INDE, &QAction::triggered);

    QTest::keyClick(win.w.RichEdit1, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(autoIndent.count(), 1);
    EXPECT_EQ(indent.count(), 0);
    EXPECT_FALSE(win.w.MN_AT_INDE->isChecked());

    QTest::keyClick(win.w.RichEdit1, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(autoIndent.count(), 1);
    EXPECT_EQ(indent.count(), 1);
    EXPECT_FALSE(win.w.MN_AT_INDE->isChecked());
}

TEST(MainWindowUiKeys, F3SearchesFromTheEditorAndFromTheSearchBox)
{
    Window win;
    win.showActive();
    QSignalSpy n8(win.w.N8, &QAction::triggered);

    win.focus(win.w.RichEdit1);
    QTest::keyClick(win.w.RichEdit1, Qt::Key_F3);
    EXPECT_EQ(n8.count(), 1);

    QLineEdit* box = win.w.CBO_SEEK->lineEdit();
    win.w.CBO_SEEK->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(n8.count(), 2);
    EXPECT_TRUE(box->text().isEmpty());
}

TEST(MainWindowUiKeys, CtrlVInTheSearchBoxPastesThroughTheMenuNotIntoTheBox)
{
    Window win;
    win.showActive();
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    win.w.CBO_SEEK->setEditText(QStringLiteral("abc"));
    win.w.CBO_SEEK->setFocus();
    QApplication::processEvents();
    QSignalSpy paste(win.w.MN_PASTE, &QAction::triggered);
    QSignalSpy selectAll(win.w.EditSelectAll1, &QAction::triggered);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(paste.count(), 1);
    EXPECT_EQ(win.w.CBO_SEEK->currentText(), QStringLiteral("abc"));

    // Ordinary typing still reaches the box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("de"));
    EXPECT_EQ(win.w.CBO_SEEK->currentText(), QStringLiteral("abcde"));

    // A key whose owner is disabled is left to the box's own editing.
    win.w.EditSelectAll1->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectAll.count(), 0);
    EXPECT_EQ(win.w.CBO_SEEK->lineEdit()->selectedText(), QStringLiteral("abcde"));
}

TEST(MainWindowUiKeys, NoKeyHasTwoLiveOwnersWhereverTheFocusIs)
{
    Window win;
    win.w.assignIndentShortcuts();
    win.showActive();
    std::set<QString> keys;
    for (QAction* a : win.allActions())
        for (const QKeySequence& k : a->shortcuts())
            keys.insert(k.toString());
    ASSERT_GE(keys.size(), 21u);

    for (QWidget* focus : {static_cast<QWidget*>(win.w.RichEdit1), static_cast<QWidget*>(win.w.CBO_SEEK)}) {
        focus->setFocus();
        QApplication::processEvents();
        for (const QString& k : keys) {
            const QList<QAction*> owners = MainWindowUi::actionsForKey(&win.main, QKeySequence(k));
            EXPECT_EQ(owners.size(), 1) << k.toStdString() << " with focus in " << focus->objectName().toStdString();
        }
    }
    // The display-only items are never owners.
    for (QAction* a : {win.w.Undo1, win.w.Cut1, win.w.Copy1, win.w.Paste1, win.w.A1, win.w.ACT_UNDO,
                       win.w.EditPaste1, win.w.ACT_OPEN}) {
        const QList<QAction*> owners = MainWindowUi::actionsForKey(&win.main, a->shortcut());
        EXPECT_FALSE(owners.contains(a)) << a->objectName().toStdString();
    }
}

TEST(MainWindowUiKeys, PopupItemsRunAndFollowTheActionsTheyShow)
{
    Window win;
    auto& w = win.w;
    const std::pair<QAction*, QAction*> pairs[] = {
        {w.Cut1, w.EditCut1}, {w.Copy1, w.EditCopy1}, {w.Delete2, w.EditDelete1}, {w.A1, w.EditSelectAll1},
        {w.Open1, w.ACT_OPEN},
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
    QSignalSpy undo(w.ACT_UNDO, &QAction::triggered);
    w.Undo1->trigger();
    w.MN_UNDO->trigger();
    EXPECT_EQ(undo.count(), 0);
    w.MN_UNDO->setEnabled(false);
    EXPECT_TRUE(w.Undo1->isEnabled());
}

// ---- the tool bar's small controls -------------------------------------------

TEST(UpDown, StepsWithinEightToTwentyTwoAndReportsEveryClick)
{
    yb::UpDown ud;
    EXPECT_EQ(ud.size(), QSize(17, 22));
    QSignalSpy clicked(&ud, &yb::UpDown::clicked);
    struct Step {
        int from;
        bool up;
        int to;
    };
    const Step steps[] = {{11, true, 12}, {11, false, 10}, {21, true, 22}, {22, true, 22}, {8, false, 8}, {9, false, 8}};
    for (const Step& s : steps) {
        ud.setPosition(s.from);
        const int before = clicked.count();
        int seen = -1;
        auto c = QObject::connect(&ud, &yb::UpDown::clicked, [&] { seen = ud.position(); });
        QTest::mouseClick(s.up ? ud.upArrow() : ud.downArrow(), Qt::LeftButton);
        QObject::disconnect(c);
        EXPECT_EQ(clicked.count(), before + 1);
        EXPECT_EQ(seen, s.to) << "from " << s.from << (s.up ? " up" : " down");
    }
    ud.setPosition(3);
    EXPECT_EQ(ud.position(), 8);
    ud.setPosition(40);
    EXPECT_EQ(ud.position(), 22);
    EXPECT_EQ(clicked.count(), int(std::size(steps)));  // setPosition reports nothing
}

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
    EXPECT_EQ(bar.panelText(2), QStringLiteral("挿入≫"));
    for (int i : {0, 1, 3, 4})
        EXPECT_TRUE(bar.panelText(i).isEmpty());
    const int widths[] = {60, 41, 41, 110, 400 - 252};
    const Qt::Alignment align[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft};
    int x = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.panelWidth(i), widths[i]) << i;
        EXPECT_EQ(bar.panelAlignment(i), align[i]) << i;
        EXPECT_EQ(bar.panelRect(i).left(), x) << i;
        x += widths[i];
    }
    EXPECT_EQ(bar.panelRect(4).right(), 399);
    bar.setPanelText(7, QStringLiteral("x"));  // ignored
    EXPECT_TRUE(bar.panelText(7).isEmpty());
}

TEST(StatusPanels, TextIsDrawnInsideItsPanelAsAligned)
{
    yb::StatusPanels bar;
    bar.resize(400, 21);
    bar.setPanelText(1, QStringLiteral("7"));
    bar.setPanelText(3, QStringLiteral("行:   1 桁:   1"));
    bar.setPanelText(4, QStringLiteral("検索終了"));
    bar.setPanelText(2, QString());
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
    EXPECT_TRUE(yb::imageListIcon(-1).isNull());
    EXPECT_TRUE(yb::imageListIcon(10).isNull());
    EXPECT_TRUE(yb::imageListPixmap(10).isNull());
}

// ---- palette strip ------------------------------------------------------------

QWidget* wideChild(int width)
{
    auto* w = new QLabel(QStringLiteral("palette"));
    w->setFixedWidth(width);
    return w;
}

TEST(PageScroller, HoldsOneChildAndDestroysTheOldOne)
{
    yb::PageScroller strip;
    strip.resize(300, 53);
    EXPECT_EQ(strip.stripChild(), nullptr);

    QPointer<QWidget> first = wideChild(100);
    strip.setStripChild(first);
    EXPECT_EQ(strip.stripChild(), first.data());
    EXPECT_TRUE(strip.isAncestorOf(first));
    EXPECT_EQ(first->height(), 53);

    QPointer<QWidget> second = wideChild(120);
    strip.setStripChild(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(strip.stripChild(), second.data());

    strip.removeStripChild();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(strip.stripChild(), nullptr);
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
    auto* plain = new QLabel(QStringLiteral("①"), palette);
    auto* word = new QLabel(QStringLiteral("単語"), palette);
    word->setToolTip(QStringLiteral("単語の全体"));
    word->move(40, 0);
    strip.setStripChild(palette);
    QApplication::processEvents();

    auto tipOver = [](QWidget* w) {
        QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(w, &e);
        return QToolTip::text();
    };
    EXPECT_EQ(tipOver(plain), QStringLiteral("右クリックでクリップボードへコピー"));
    EXPECT_EQ(tipOver(word), QStringLiteral("単語の全体"));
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
    EXPECT_EQ(strip.maxScrollOffset(), 700 - (300 - 2 * yb::PageScroller::ArrowWidth));

    QTest::mouseClick(strip.rightArrow(), Qt::LeftButton);
    EXPECT_GT(strip.scrollOffset(), 0);
    EXPECT_EQ(child->x(), -strip.scrollOffset());
    EXPECT_TRUE(strip.leftArrow()->isEnabled());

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
    win.w.RichEdit1->setDefaultFont(font);
    win.w.RichEdit1->setText(sjis::fromUtf8("山吹の花が咲きました。\r\n"
                                                 "  二行目は半角空白で始まります。\r\n"
                                                 "\u3000三行目は全角空白。ABC abc 123\r\n"
                                                 "┌─┬─┐\r\n│あ│い│\r\n└─┴─┘\r\n"));
    win.w.Image1->setFontSize(11);
    win.w.Image1->setBitmapHeight(win.w.RichEdit1->height());
    win.w.Image1->updateGutter(0, 0, win.w.RichEdit1->caretPixelPos().y());
    win.w.UD_FS->setPosition(11);
    win.w.StatusBar1->setPanelText(0, QStringLiteral("変更中"));
    win.w.StatusBar1->setPanelText(1, QStringLiteral("0"));
    win.w.StatusBar1->setPanelText(3, QStringLiteral("行:   1 桁:   1"));
    win.w.StatusBar1->setPanelText(4, QStringLiteral("変更前は $a.txt としてﾊﾞｯｸｱｯﾌﾟ済"));
    win.w.CBO_SEEK->addItem(QStringLiteral("山吹"));
    QApplication::processEvents();
    QDir().mkpath(dir);
    EXPECT_TRUE(win.main.grab().save(dir + QStringLiteral("/main_window_ui.png")));

    for (auto [menu, file] : {std::pair{win.w.MN_EDIT, "main_window_ui_edit_menu.png"},
                              std::pair{win.w.POP_EDIT, "main_window_ui_popup_menu.png"}}) {
        menu->popup(win.main.mapToGlobal(QPoint(40, 60)));
        QApplication::processEvents();
        EXPECT_TRUE(menu->grab().save(dir + QLatin1Char('/') + QLatin1String(file)));
        menu->close();
    }

    // The ten pictures at 16 px and magnified four times.
    QImage sheet(8 + yb::ImageListCount * 68, 96, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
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
