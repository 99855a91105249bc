#include "app/main_window_ui.h"
#include "common/font_names.h"

#include "app/image_list.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <vector>

namespace yb {

namespace {

QFont faceAtPixels(int pixels)
{
    QFont f(defaultFontFace());
    f.setPixelSize(pixels);
    return f;
}

void setTag(QObject* o, int tag)
{
    o->setProperty("tag", tag);
    if (auto* a = qobject_cast<QAction*>(o))
        a->setData(tag);
}

// A gap between groups of tool-bar controls, with an etched line down its
// middle.
class ToolBarGap : public QWidget {
public:
    ToolBarGap(int width, QWidget* parent) : QWidget(parent) { setFixedSize(width, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int x = width() / 2 - 1;
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(x, 1, x, height() - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 1, 1, x + 1, height() - 2);
    }
};

// The search box's text field claims the standard editing keys (Ctrl+V,
// Ctrl+Z, ...) before shortcuts see them. Paste and undo act on the editor
// wherever the focus is, so a key that an enabled action of the window owns
// is left to that action; keys of disabled actions stay with the box.
class WindowKeysFirst : public QObject {
public:
    WindowKeysFirst(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, e);
        auto* ke = static_cast<QKeyEvent*>(e);
        const QKeySequence key(QKeyCombination(ke->modifiers() & ~Qt::KeypadModifier, Qt::Key(ke->key())));
        if (MainWindowUi::actionsForKey(window_, key).isEmpty())
            return false;
        ke->ignore();
        return true;
    }

private:
    QWidget* window_;
};

bool contextReached(Qt::ShortcutContext context, QWidget* w)
{
    QWidget* focus = QApplication::focusWidget();
    switch (context) {
    case Qt::WidgetShortcut:
        return focus == w;
    case Qt::WidgetWithChildrenShortcut:
        return focus && (focus == w || w->isAncestorOf(focus));
    case Qt::WindowShortcut:
    case Qt::ApplicationShortcut:
        return true;
    }
    return false;
}

// Whether Qt's shortcut matching reaches `a` in `window`: through a visible,
// enabled widget of the window, or through the menu chain up to one. A menu
// that no visible widget holds (a pop-up menu) reaches nothing.
bool reachable(const QAction* a, Qt::ShortcutContext context, QWidget* window)
{
    const auto objects = a->associatedObjects();
    for (QObject* o : objects) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            const QAction* up = menu->menuAction();
            if (up != a && up->isVisible() && up->isEnabled() && reachable(up, context, window))
                return true;
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            if (w->isVisible() && w->isEnabled() && w->window() == window && contextReached(context, w))
                return true;
        }
    }
    return false;
}

} // namespace

QList<QAction*> MainWindowUi::actionsForKey(QWidget* window, const QKeySequence& key)
{
    QList<QAction*> found;
    if (!window || key.isEmpty())
        return found;
    QList<QAction*> all = window->findChildren<QAction*>();
    for (QAction* a : window->actions())
        if (!all.contains(a))
            all.append(a);
    for (QAction* a : all) {
        if (!a->isEnabled() || !a->isVisible() || !a->shortcuts().contains(key))
            continue;
        if (reachable(a, a->shortcutContext(), window))
            found.append(a);
    }
    return found;
}

void MainWindowUi::setupUi(QMainWindow* window, Document& document)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("TF_MAIN"));
    window->resize(841, 449);
    window->setFont(faceAtPixels(12));
    // The tool bar is fixed; no menu offers to hide it.
    window->setContextMenuPolicy(Qt::NoContextMenu);

    setupActions(window);
    setupToolBar(window);
    setupAreas(window, document);
    setupMainMenu(window);
    setupPopupMenu(window);
    setupKeyRouting(window);
}

void MainWindowUi::assignIndentShortcuts()
{
    MN_INDE->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    MN_UNINDE->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
}

// ---- action list --------------------------------------------------------

void MainWindowUi::setupActions(QMainWindow* window)
{
    auto act = [window](const char* name, const QString& caption, const QString& hint, int image,
                        const QKeySequence& key) {
        auto* a = new QAction(caption, window);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty())
            a->setToolTip(hint);
        if (image >= 0)
            a->setIcon(imageListIcon(image));
        a->setShortcut(key);
        return a;
    };
    const auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };

    EditCut1 = act("EditCut1", QStringLiteral("切り取り(&T)"), QStringLiteral("切り取り"), ImgCut, ctrl(Qt::Key_X));
    EditCopy1 = act("EditCopy1", QStringLiteral("コピー(&C)"), QStringLiteral("コピー"), ImgCopy, ctrl(Qt::Key_C));
    EditDelete1 = act("EditDelete1", QStringLiteral("削除(&D)"), QStringLiteral("削除"), ImgDelete, {});
    EditPaste1 = act("EditPaste1", QStringLiteral("貼り付け(&P)"), QStringLiteral("貼り付け"), ImgPaste,
                     ctrl(Qt::Key_V));
    EditSelectAll1 = act("EditSelectAll1", QStringLiteral("すべて選択(&L)"), QStringLiteral("すべて選択"), -1,
                         ctrl(Qt::Key_A));
    ACT_NEW = act("ACT_NEW", QStringLiteral("新規(&N)"), QStringLiteral("新規"), ImgNew, ctrl(Qt::Key_N));
    ACT_OPEN = act("ACT_OPEN", QStringLiteral("開く(&O)"), QStringLiteral("開く"), ImgOpen, ctrl(Qt::Key_O));
    ACT_SAVE = act("ACT_SAVE", QStringLiteral("上書き保存(&S)"), QStringLiteral("上書き保存"), ImgSave,
                   ctrl(Qt::Key_S));
    ACT_UNDO = act("ACT_UNDO", QStringLiteral("元に戻す(&U)"), QStringLiteral("元に戻す"), ImgUndo,
                   ctrl(Qt::Key_Z));
    ACT_REDO = act("ACT_REDO", QStringLiteral("やり直し"), QString(), -1, ctrl(Qt::Key_Y));

    // The main menu shows no pictures; the tool bar shows these actions'.
    for (QAction* a : {EditCut1, EditCopy1, EditDelete1, EditSelectAll1, ACT_NEW, ACT_SAVE})
        a->setIconVisibleInMenu(false);
}

// ---- tool bar -----------------------------------------------------------

void MainWindowUi::setupToolBar(QMainWindow* window)
{
    ToolBar2 = new QToolBar(window);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setFixedHeight(29);
    ToolBar2->setIconSize(QSize(ImageListSize, ImageListSize));
    ToolBar2->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar2->toggleViewAction()->setVisible(false);
    window->addToolBar(Qt::TopToolBarArea, ToolBar2);

    // The controls sit side by side at their own sizes in one row that the
    // tool bar holds; in a window narrower than the row, those that do not
    // fit are reached through the row's overflow button.
    auto* row = new ToolBarRow(ToolBar2);
    row->setObjectName(QStringLiteral("ToolBar2Row"));
    ToolBar2Row = row;

    auto toolButton = [&](const char* name, QAction* action) {
        auto* b = new QToolButton(row);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(23, 22);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(ImageListSize, ImageListSize));
        if (action)
            b->setDefaultAction(action);
        row->addItem(b);
        return b;
    };
    auto plainToolButton = [&](const char* name, int image, const QString& tip) {
        QToolButton* b = toolButton(name, nullptr);
        b->setIcon(imageListIcon(image));
        b->setToolTip(tip);
        return b;
    };
    auto pushButton = [&](const char* name, int width, const QString& face, const QString& tip, bool tabStop) {
        auto* b = new QPushButton(face, row);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(width, 22);
        b->setAutoDefault(false);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        // A click never takes the focus from the editor; Tab still reaches a tab stop.
        b->setFocusPolicy(tabStop ? Qt::TabFocus : Qt::NoFocus);
        row->addItem(b);
        return b;
    };
    auto gap = [&](const char* name, int width) {
        auto* g = new ToolBarGap(width, row);
        g->setObjectName(QString::fromLatin1(name));
        row->addItem(g);
        return g;
    };

    ToolButton6 = toolButton("ToolButton6", ACT_NEW);
    ToolButton7 = toolButton("ToolButton7", nullptr);  // takes Open1 once the menu exists
    ToolButton8 = toolButton("ToolButton8", ACT_SAVE);
    ToolButton9 = gap("ToolButton9", 8);
    TOOL_PRINT = plainToolButton("TOOL_PRINT", ImgPrint, QStringLiteral("印刷"));
    setTag(TOOL_PRINT, 100);
    BTN_PRN_SET = pushButton("BTN_PRN_SET", 23, QStringLiteral("設"), QStringLiteral("印刷設定"), false);
    TOOL_PRTVIEW = plainToolButton("TOOL_PRTVIEW", ImgPrintPreview, QStringLiteral("印刷プレビュー"));
    setTag(TOOL_PRTVIEW, 200);
    ToolButton10 = gap("ToolButton10", 5);
    ToolButton1 = toolButton("ToolButton1", EditCopy1);
    ToolButton2 = plainToolButton("ToolButton2", ImgPaste, QStringLiteral("貼り付け"));
    ToolButton3 = toolButton("ToolButton3", EditCut1);
    TOOL_UNDO = plainToolButton("TOOL_UNDO", ImgUndo, QStringLiteral("元に戻す"));
    TOOL_UNDO->setEnabled(false);
    ToolButton5 = gap("ToolButton5", 5);

    CBO_SEEK = new QComboBox(row);
    CBO_SEEK->setObjectName(QStringLiteral("CBO_SEEK"));
    CBO_SEEK->setEditable(true);
    // The program keeps the history itself and completes nothing.
    CBO_SEEK->setInsertPolicy(QComboBox::NoInsert);
    CBO_SEEK->setCompleter(nullptr);
    CBO_SEEK->setFont(faceAtPixels(13));
    CBO_SEEK->setFixedWidth(150);
    CBO_SEEK->setToolTip(QStringLiteral("検索"));
    row->addItem(CBO_SEEK);

    BTN_SEEK_DOWN = pushButton("BTN_SEEK_DOWN", 17, QStringLiteral("▼"), QStringLiteral("下検索"), true);
    BTN_SEEK_UP = pushButton("BTN_SEEK_UP", 17, QStringLiteral("▲"), QStringLiteral("上検索"), true);
    BTN_SEEK_DOWN->setFont(faceAtPixels(11));
    BTN_SEEK_UP->setFont(faceAtPixels(11));
    ToolButton11 = gap("ToolButton11", 5);

    struct Palette {
        QPushButton** member;
        const char* name;
        int width;
        const char16_t* face;
        const char16_t* tip;
        int tag;
    };
    const Palette palettes[] = {
        {&BTN_KAO, "BTN_KAO", 23, u"顔", u"顔文字", 6},
        {&BTN_SUUJI, "BTN_SUUJI", 23, u"数", u"丸付き数字", 1},
        {&BTN_KEISEN, "BTN_KEISEN", 23, u"線", u"罫線", 2},
        {&BTN_KIGO1, "BTN_KIGO1", 29, u"記１", u"記号１", 3},
        {&BTN_KIGO2, "BTN_KIGO2", 29, u"記２", u"記号２", 4},
        {&BTN_TANGO, "BTN_TANGO", 23, u"単", u"単語登録", 7},
        {&BTN_TOU1, "BTN_TOU1", 29, u"登１", u"登録文字１", 8},
        {&BTN_TOU2, "BTN_TOU2", 29, u"登２", u"登録文字２", 9},
    };
    for (const Palette& p : palettes) {
        *p.member = pushButton(p.name, p.width, QString::fromUtf16(p.face), QString::fromUtf16(p.tip), false);
        setTag(*p.member, p.tag);
    }
    ToolButton4 = gap("ToolButton4", 8);

    UD_FS = new UpDown(row);
    UD_FS->setObjectName(QStringLiteral("UD_FS"));
    UD_FS->setToolTip(QStringLiteral("文字サイズ"));
    row->addItem(UD_FS);

    BTN_KETA = pushButton("BTN_KETA", 52, QStringLiteral("桁表示"), QString(), false);

    ToolBar2->addWidget(row);
    nameToolBarControls();
}

// Screen readers name each control of the tool bar by its hint, which says
// what a one-character face ("設", "顔") or a picture does; a control
// without a hint by its caption.
void MainWindowUi::nameToolBarControls()
{
    for (QWidget* w : ToolBar2Row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString name = w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && name.isEmpty())
            name = b->text();
        name.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
    UD_FS->upArrow()->setAccessibleName(QStringLiteral("文字サイズを大きく"));
    UD_FS->downArrow()->setAccessibleName(QStringLiteral("文字サイズを小さく"));
    CBO_SEEK->setAccessibleName(CBO_SEEK->toolTip());
}

// ---- status bar, gutter, editor, splitter, strip -------------------------

void MainWindowUi::setupAreas(QMainWindow* window, Document& document)
{
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("TF_MAINClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    StatusBar1 = new StatusPanels(central);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    column->addWidget(StatusBar1);

    Splitter1 = new QSplitter(Qt::Vertical, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(2);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setOpaqueResize(true);
    column->addWidget(Splitter1, 1);

    EditArea = new QWidget(Splitter1);
    EditArea->setObjectName(QStringLiteral("EditArea"));
    auto* row = new QHBoxLayout(EditArea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Image1 = new GutterWidget(EditArea);
    Image1->setObjectName(QStringLiteral("Image1"));
    row->addWidget(Image1);

    RichEdit1 = new SjisEdit(document, EditArea);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(QStringLiteral("本文"));
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont editorFont(defaultFontFace());
    editorFont.setPointSize(11);  // the design font, 15 px; start-up sets the saved one
    RichEdit1->setDefaultFont(editorFont);
    row->addWidget(RichEdit1, 1);

    PageScroller1 = new PageScroller(Splitter1);
    PageScroller1->setObjectName(QStringLiteral("PageScroller1"));
    PageScroller1->setToolTip(QStringLiteral("右クリックでクリップボードへコピー"));

    Splitter1->addWidget(EditArea);
    Splitter1->addWidget(PageScroller1);
    // Neither side may be dragged below 10 px; extra height goes to the
    // editing area, so the strip keeps its height when the window grows.
    EditArea->setMinimumHeight(10);
    PageScroller1->setMinimumHeight(10);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);

    window->setCentralWidget(central);
}

// ---- main menu ----------------------------------------------------------

void MainWindowUi::setupMainMenu(QMainWindow* window)
{
    MN_1 = new QMenuBar(window);
    MN_1->setObjectName(QStringLiteral("MN_1"));
    MN_1->setContextMenuPolicy(Qt::PreventContextMenu);
    window->setMenuBar(MN_1);

    auto menu = [&](const char* name, const QString& caption) {
        QMenu* m = MN_1->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [window](QMenu* m, const char* name, const QString& caption, const QKeySequence& key = {}) {
        auto* a = new QAction(caption, window);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        m->addAction(a);
        return a;
    };
    auto separator = [](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto check = [](QAction* a, bool on) {
        a->setCheckable(true);
        a->setChecked(on);
        return a;
    };
    const auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
    // A menu item's hint shows as its tool tip; the menus show the tips of
    // the items that have one.
    auto hint = [](QAction* a, const QString& text) {
        a->setToolTip(text);
        a->setStatusTip(text);
        for (QObject* menu : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(menu))
                m->setToolTipsVisible(true);
    };

    MN_File = menu("MN_File", QStringLiteral("ファイル(&F)"));
    N3 = ACT_NEW;
    MN_File->addAction(N3);
    Open1 = item(MN_File, "Open1", QStringLiteral("開く(&O)..."), ctrl(Qt::Key_O));
    // ACT_OPEN's key is Open1's; the action itself stays unattached.
    Open1->setToolTip(ACT_OPEN->toolTip());
    Open1->setIcon(ACT_OPEN->icon());
    Open1->setIconVisibleInMenu(false);
    Open1->setEnabled(ACT_OPEN->isEnabled());
    QObject::connect(Open1, &QAction::triggered, ACT_OPEN, &QAction::trigger);
    QObject::connect(ACT_OPEN, &QAction::enabledChanged, Open1, &QAction::setEnabled);
    ToolButton7->setDefaultAction(Open1);
    ToolButton7->setAccessibleName(ACT_OPEN->toolTip());
    MN_FOL_OPEN = item(MN_File, "MN_FOL_OPEN", QStringLiteral("フォルダを指定して開く..."));
    N4 = separator(MN_File, "N4");
    Save1 = ACT_SAVE;
    MN_File->addAction(Save1);
    MN_SAVEAS = item(MN_File, "MN_SAVEAS", QStringLiteral("名前を付けて保存(&A)..."));
    N2 = separator(MN_File, "N2");
    MN_PRINT = item(MN_File, "MN_PRINT", QStringLiteral("印刷２"));
    N10 = separator(MN_File, "N10");
    MN_EXIT = item(MN_File, "MN_EXIT", QStringLiteral("終了(&X)"));
    N7 = separator(MN_File, "N7");

    MN_EDIT = menu("MN_EDIT", QStringLiteral("編集(&E)"));
    MN_UNDO = item(MN_EDIT, "MN_UNDO", QStringLiteral("元に戻す(&U)"), ctrl(Qt::Key_Z));
    MN_EDIT->addAction(ACT_REDO);
    N5 = separator(MN_EDIT, "N5");
    MN_CUT = EditCut1;
    MN_EDIT->addAction(MN_CUT);
    Copy2 = EditCopy1;
    MN_EDIT->addAction(Copy2);
    MN_PASTE = item(MN_EDIT, "MN_PASTE", QStringLiteral("貼り付け(&P)"), ctrl(Qt::Key_V));
    Delete1 = EditDelete1;
    MN_EDIT->addAction(Delete1);
    SelectAll1 = EditSelectAll1;
    MN_EDIT->addAction(SelectAll1);
    N6 = separator(MN_EDIT, "N6");
    MN_INDE = item(MN_EDIT, "MN_INDE", QStringLiteral("インデント"));
    hint(MN_INDE, QStringLiteral("選択範囲ごと2文字分右へ"));
    MN_UNINDE = item(MN_EDIT, "MN_UNINDE", QStringLiteral("アンインデント"));
    N17 = separator(MN_EDIT, "N17");
    MN_TAG = item(MN_EDIT, "MN_TAG", QStringLiteral("タグの色付け"), ctrl(Qt::Key_T));
    MN_COLOR_CL = item(MN_EDIT, "MN_COLOR_CL", QStringLiteral("色のクリア"), ctrl(Qt::Key_L));
    MN_WORDWRAP = check(item(MN_EDIT, "MN_WORDWRAP", QStringLiteral("右端で折り返す")), false);

    Find1 = menu("Find1", QStringLiteral("検索(&S)"));
    MN_IKKATSU_KEN2 =
        item(Find1, "MN_IKKATSU_KEN2", QStringLiteral("一括検索 : 区別なし(&G)..."), ctrl(Qt::Key_F));
    MN_IKKATSU_KENSAKU = item(Find1, "MN_IKKATSU_KENSAKU", QStringLiteral("一括検索 : 区別あり(&F)..."));
    hint(MN_IKKATSU_KENSAKU, QStringLiteral("検索"));
    MN_REP = item(Find1, "MN_REP", QStringLiteral("置換(&R)..."), ctrl(Qt::Key_R));
    hint(MN_REP, QStringLiteral("置換"));
    N14 = separator(Find1, "N14");
    MN_TOP = item(Find1, "MN_TOP", QStringLiteral("先頭行に移動"), QKeySequence(Qt::Key_F1));
    MN_END = item(Find1, "MN_END", QStringLiteral("最終行に移動"), QKeySequence(Qt::Key_F2));
    // N8 only carries F3. Qt gives a hidden item's key no effect, so it is
    // in no menu and is attached to the window instead (setupKeyRouting).
    N8 = new QAction(QStringLiteral("検索窓下方向検索（非表示）"), window);
    N8->setObjectName(QStringLiteral("N8"));
    N8->setShortcut(QKeySequence(Qt::Key_F3));
    N16 = separator(Find1, "N16");
    MN_COMPARE = item(Find1, "MN_COMPARE", QStringLiteral("文字列比較"));

    Show1 = menu("Show1", QStringLiteral("表示(&V)"));
    MN_WWW = item(Show1, "MN_WWW", QStringLiteral("開いているファイル(保存済)をブラウザで開く"));
    MN_POP_GUIDE = item(Show1, "MN_POP_GUIDE", QStringLiteral("ポップアップメニューについて"));

    Insert1 = menu("Insert1", QStringLiteral("挿入(&I)"));
    MN_YMD_HM = item(Insert1, "MN_YMD_HM", QStringLiteral("西暦日付"), ctrl(Qt::Key_D));
    setTag(MN_YMD_HM, 0);
    W1 = item(Insert1, "W1", QStringLiteral("和暦日付"), ctrl(Qt::Key_W));
    setTag(W1, 1);
    T1 = item(Insert1, "T1", QStringLiteral("時刻(&T)"));
    setTag(T1, 2);
    MN_IPPATU = item(Insert1, "MN_IPPATU", QStringLiteral("一発挿入"), QKeySequence(Qt::Key_F5));

    Tool1 = menu("Tool1", QStringLiteral("設定(&T)"));
    MN_FONT = item(Tool1, "MN_FONT", QStringLiteral("文字フォント..."));
    MN_MOJITOU = item(Tool1, "MN_MOJITOU", QStringLiteral("文字登録..."));
    N33 = separator(Tool1, "N33");
    MN_AT_INDE = check(item(Tool1, "MN_AT_INDE", QStringLiteral("オートインデント(改行後\u3000空白挿入)"),
                            ctrl(Qt::Key_I)),
                       true);
    MN_BYTESP_INS =
        check(item(Tool1, "MN_BYTESP_INS", QStringLiteral("オートインデントで空白を指定数挿入")), false);
    N34 = separator(Tool1, "N34");
    MN_FILE_CLR = item(Tool1, "MN_FILE_CLR", QStringLiteral("ファイル履歴の削除..."));
    MN_SEEK_CLR = item(Tool1, "MN_SEEK_CLR", QStringLiteral("検索履歴の消去"));
    N35 = separator(Tool1, "N35");
    MN_KANKYO = item(Tool1, "MN_KANKYO", QStringLiteral("環境..."));

    Help1 = menu("Help1", QStringLiteral("ヘルプ(&H)"));
    MN_HELP = item(Help1, "MN_HELP", QStringLiteral("HTMLヘルプ"));
    MN_README = item(Help1, "MN_README", QStringLiteral("お読み下さい(readme)"));
    N31 = separator(Help1, "N31");
    MN_ABORT = item(Help1, "MN_ABORT", QStringLiteral("バージョン情報..."));
}

// ---- the editor's pop-up menu -------------------------------------------

void MainWindowUi::setupPopupMenu(QMainWindow* window)
{
    POP_EDIT = new QMenu(window);
    POP_EDIT->setObjectName(QStringLiteral("POP_EDIT"));

    auto item = [window](QMenu* m, const char* name, const QString& caption, int tag = -1) {
        auto* a = new QAction(caption, window);
        a->setObjectName(QString::fromLatin1(name));
        if (tag >= 0)
            setTag(a, tag);
        m->addAction(a);
        return a;
    };
    auto submenu = [](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto separator = [](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // A pop-up item with a picture and a key shown beside it. Keys of a
    // stand-alone pop-up menu never fire in Qt, so the window's owner of the
    // same key stays the only one.
    auto shown = [&](const char* name, const QString& caption, int image, const QKeySequence& key) {
        QAction* a = item(POP_EDIT, name, caption);
        if (image >= 0) {
            a->setIcon(imageListIcon(image));
            a->setIconVisibleInMenu(true);
        }
        a->setShortcut(key);
        a->setShortcutVisibleInContextMenu(true);
        return a;
    };
    // A pop-up item that shows an action: same caption, hint, picture and
    // key; runs the action and is enabled with it.
    auto showsAction = [&](const char* name, QAction* action, int image) {
        QAction* a = shown(name, action->text(), image, action->shortcut());
        a->setToolTip(action->toolTip());
        a->setEnabled(action->isEnabled());
        QObject::connect(a, &QAction::triggered, action, &QAction::trigger);
        QObject::connect(action, &QAction::enabledChanged, a, &QAction::setEnabled);
        return a;
    };

    POP_LINE_COPY = item(POP_EDIT, "POP_LINE_COPY", QStringLiteral("一行コピー"));
    POP_LINE_SEL = item(POP_EDIT, "POP_LINE_SEL", QStringLiteral("一行選択"));
    POP_ALL_COPY = item(POP_EDIT, "POP_ALL_COPY", QStringLiteral("まるごとコピー"));

    POP_MN_AD_COPY = submenu(POP_EDIT, "POP_MN_AD_COPY", QStringLiteral("アドレス"));
    POP_AD_EXE = item(POP_MN_AD_COPY, "POP_AD_EXE", QStringLiteral("ソフト起動"), 200);
    N22 = separator(POP_MN_AD_COPY, "N22");
    POP_AD_COPY = item(POP_MN_AD_COPY, "POP_AD_COPY", QStringLiteral("コピー"), 100);

    N15 = submenu(POP_EDIT, "N15", QStringLiteral("ボタンの種類"));
    N30 = item(N15, "N30", QStringLiteral("登録１"), 8);
    N1 = item(N15, "N1", QStringLiteral("登録２"), 9);
    N18 = item(N15, "N18", QStringLiteral("単語"), 7);
    N25 = item(N15, "N25", QStringLiteral("記号１"), 3);
    POP_KIGO2 = item(N15, "POP_KIGO2", QStringLiteral("記号２"), 4);
    N27 = item(N15, "N27", QStringLiteral("罫線"), 2);
    N28 = item(N15, "N28", QStringLiteral("丸付数字"), 1);
    N29 = item(N15, "N29", QStringLiteral("顔"), 6);

    N12 = separator(POP_EDIT, "N12");
    Undo1 = shown("Undo1", QStringLiteral("元に戻す(&U)"), ImgUndo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    N11 = separator(POP_EDIT, "N11");
    Cut1 = showsAction("Cut1", EditCut1, ImgCut);
    Copy1 = showsAction("Copy1", EditCopy1, ImgCopy);
    Paste1 = shown("Paste1", QStringLiteral("貼り付け(&P)"), ImgPaste, QKeySequence(Qt::CTRL | Qt::Key_V));
    Delete2 = showsAction("Delete2", EditDelete1, ImgDelete);
    A1 = showsAction("A1", EditSelectAll1, -1);
    N19 = separator(POP_EDIT, "N19");

    POP_SHIORI = submenu(POP_EDIT, "POP_SHIORI", QStringLiteral("しおりへ移動"));
    QAction** jumps[] = {&POP_SHIORI1, &POP_SHIORI2, &POP_SHIORI3, &POP_SHIORI4, &POP_SHIORI5};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "POP_SHIORI" + QByteArray::number(i + 1);
        *jumps[i] = item(POP_SHIORI, name.constData(), QString::number(i + 1) + QLatin1Char('.'), 201 + i);
    }
    POP_SHIORI_MAKE = submenu(POP_EDIT, "POP_SHIORI_MAKE", QStringLiteral("しおりをはさむ"));
    QAction** makes[] = {&POP_SHIORI1_MAKE, &POP_SHIORI2_MAKE, &POP_SHIORI3_MAKE, &POP_SHIORI4_MAKE,
                         &POP_SHIORI5_MAKE};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "POP_SHIORI" + QByteArray::number(i + 1) + "_MAKE";
        *makes[i] = item(POP_SHIORI_MAKE, name.constData(), QStringLiteral("なし"), 101 + i);
    }
}

// ---- keys and the editor's right click -----------------------------------

void MainWindowUi::setupKeyRouting(QMainWindow* window)
{
    window->addAction(N8);

    auto* filter = new WindowKeysFirst(window, window);
    CBO_SEEK->installEventFilter(filter);
    if (QLineEdit* edit = CBO_SEEK->lineEdit())
        edit->installEventFilter(filter);

    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* popup = POP_EDIT;
    SjisEdit* editor = RichEdit1;
    // A scroll area reports the position in its viewport's coordinates.
    QObject::connect(editor, &QWidget::customContextMenuRequested, popup,
                     [popup, editor](const QPoint& pos) { popup->popup(editor->viewport()->mapToGlobal(pos)); });
}

} // namespace yb
