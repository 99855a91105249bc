#include "app/main_window_ui.h"
#include "common/font_names.h"

#include "app/image_list.h"
#include "app/main_menu.h"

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
    for (const MenuTable& menu : mainMenus())
        for (const MenuRow& row : menu.rows)
            if (row.keyAtStartUp)
                (this->*row.item)->setShortcut(row.key);
}

// ---- action list --------------------------------------------------------

void MainWindowUi::setupActions(QMainWindow* window)
{
    for (const MenuRow& row : actionList().rows) {
        auto* a = new QAction(QString::fromUtf16(row.caption), window);
        a->setObjectName(QString::fromLatin1(row.name));
        if (row.hint)
            a->setToolTip(QString::fromUtf16(row.hint));
        if (row.image >= 0)
            a->setIcon(imageListIcon(row.image));
        a->setShortcut(row.key);
        this->*row.item = a;
    }

    // The main menu shows no pictures; the tool bar shows these actions'.
    for (QAction* a : {cutAction, copyAction, deleteAction, selectAllAction, newAction, saveAction})
        a->setIconVisibleInMenu(false);
}

// ---- tool bar -----------------------------------------------------------

void MainWindowUi::setupToolBar(QMainWindow* window)
{
    toolBar = new QToolBar(window);
    toolBar->setObjectName(QStringLiteral("ToolBar2"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setFixedHeight(29);
    toolBar->setIconSize(QSize(ImageListSize, ImageListSize));
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar->toggleViewAction()->setVisible(false);
    window->addToolBar(Qt::TopToolBarArea, toolBar);

    // The controls sit side by side at their own sizes in one row that the
    // tool bar holds; in a window narrower than the row, those that do not
    // fit are reached through the row's overflow button.
    auto* row = new ToolBarRow(toolBar);
    row->setObjectName(QStringLiteral("ToolBar2Row"));
    toolBarRow = row;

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

    newButton = toolButton("ToolButton6", newAction);
    openButton = toolButton("ToolButton7", nullptr);  // takes openItem once the menu exists
    saveButton = toolButton("ToolButton8", saveAction);
    fileButtonsGap = gap("ToolButton9", 8);
    printButton = plainToolButton("TOOL_PRINT", ImgPrint, QStringLiteral("印刷"));
    setTag(printButton, 100);
    printSettingsButton = pushButton("BTN_PRN_SET", 23, QStringLiteral("設"), QStringLiteral("印刷設定"), false);
    previewButton = plainToolButton("TOOL_PRTVIEW", ImgPrintPreview, QStringLiteral("印刷プレビュー"));
    setTag(previewButton, 200);
    printButtonsGap = gap("ToolButton10", 5);
    copyButton = toolButton("ToolButton1", copyAction);
    pasteButton = plainToolButton("ToolButton2", ImgPaste, QStringLiteral("貼り付け"));
    cutButton = toolButton("ToolButton3", cutAction);
    undoButton = plainToolButton("TOOL_UNDO", ImgUndo, QStringLiteral("元に戻す"));
    undoButton->setEnabled(false);
    editButtonsGap = gap("ToolButton5", 5);

    searchField = new QComboBox(row);
    searchField->setObjectName(QStringLiteral("CBO_SEEK"));
    searchField->setEditable(true);
    // The program keeps the history itself and completes nothing.
    searchField->setInsertPolicy(QComboBox::NoInsert);
    searchField->setCompleter(nullptr);
    searchField->setFont(faceAtPixels(13));
    searchField->setFixedWidth(150);
    searchField->setToolTip(QStringLiteral("検索"));
    row->addItem(searchField);

    searchDownButton = pushButton("BTN_SEEK_DOWN", 17, QStringLiteral("▼"), QStringLiteral("下検索"), true);
    searchUpButton = pushButton("BTN_SEEK_UP", 17, QStringLiteral("▲"), QStringLiteral("上検索"), true);
    searchDownButton->setFont(faceAtPixels(11));
    searchUpButton->setFont(faceAtPixels(11));
    searchButtonsGap = gap("ToolButton11", 5);

    struct Palette {
        QPushButton** member;
        const char* name;
        int width;
        const char16_t* face;
        const char16_t* tip;
        int tag;
    };
    const Palette palettes[] = {
        {&faceMarksButton, "BTN_KAO", 23, u"顔", u"顔文字", 6},
        {&circledNumbersButton, "BTN_SUUJI", 23, u"数", u"丸付き数字", 1},
        {&boxDrawingButton, "BTN_KEISEN", 23, u"線", u"罫線", 2},
        {&symbols1Button, "BTN_KIGO1", 29, u"記１", u"記号１", 3},
        {&symbols2Button, "BTN_KIGO2", 29, u"記２", u"記号２", 4},
        {&wordsButton, "BTN_TANGO", 23, u"単", u"単語登録", 7},
        {&registered1Button, "BTN_TOU1", 29, u"登１", u"登録文字１", 8},
        {&registered2Button, "BTN_TOU2", 29, u"登２", u"登録文字２", 9},
    };
    for (const Palette& p : palettes) {
        *p.member = pushButton(p.name, p.width, QString::fromUtf16(p.face), QString::fromUtf16(p.tip), false);
        setTag(*p.member, p.tag);
    }
    paletteButtonsGap = gap("ToolButton4", 8);

    sizeStep = new UpDown(row);
    sizeStep->setObjectName(QStringLiteral("UD_FS"));
    sizeStep->setToolTip(QStringLiteral("文字サイズ"));
    row->addItem(sizeStep);

    lineNumbersButton = pushButton("BTN_KETA", 52, QStringLiteral("桁表示"), QString(), false);

    toolBar->addWidget(row);
    nameToolBarControls();
}

// Screen readers name each control of the tool bar by its hint, which says
// what a one-character face ("設", "顔") or a picture does; a control
// without a hint by its caption.
void MainWindowUi::nameToolBarControls()
{
    for (QWidget* w : toolBarRow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString name = w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && name.isEmpty())
            name = b->text();
        name.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
    sizeStep->upArrow()->setAccessibleName(QStringLiteral("文字サイズを大きく"));
    sizeStep->downArrow()->setAccessibleName(QStringLiteral("文字サイズを小さく"));
    searchField->setAccessibleName(searchField->toolTip());
}

// ---- status bar, gutter, editor, splitter, strip -------------------------

void MainWindowUi::setupAreas(QMainWindow* window, Document& document)
{
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("TF_MAINClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    statusPanels = new StatusPanels(central);
    statusPanels->setObjectName(QStringLiteral("StatusBar1"));
    column->addWidget(statusPanels);

    splitter = new QSplitter(Qt::Vertical, central);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(true);
    column->addWidget(splitter, 1);

    editArea = new QWidget(splitter);
    editArea->setObjectName(QStringLiteral("EditArea"));
    auto* row = new QHBoxLayout(editArea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    gutter = new GutterWidget(editArea);
    gutter->setObjectName(QStringLiteral("Image1"));
    row->addWidget(gutter);

    editor = new EditorView(document, editArea);
    editor->setObjectName(QStringLiteral("RichEdit1"));
    editor->setAccessibleName(QStringLiteral("本文"));
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont editorFont(defaultFontFace());
    editorFont.setPointSize(11);  // the design font, 15 px; start-up sets the saved one
    editor->setDefaultFont(editorFont);
    row->addWidget(editor, 1);

    paletteStrip = new PageScroller(splitter);
    paletteStrip->setObjectName(QStringLiteral("PageScroller1"));
    paletteStrip->setToolTip(QStringLiteral("右クリックでクリップボードへコピー"));

    splitter->addWidget(editArea);
    splitter->addWidget(paletteStrip);
    // Neither side may be dragged below 10 px; extra height goes to the
    // editing area, so the strip keeps its height when the window grows.
    editArea->setMinimumHeight(10);
    paletteStrip->setMinimumHeight(10);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    window->setCentralWidget(central);
}

// ---- main menu ----------------------------------------------------------

void MainWindowUi::setupMainMenu(QMainWindow* window)
{
    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("MN_1"));
    menuBar->setContextMenuPolicy(Qt::PreventContextMenu);
    window->setMenuBar(menuBar);

    for (const MenuTable& table : mainMenus()) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf16(table.title));
        menu->setObjectName(QString::fromLatin1(table.name));
        this->*table.menu = menu;
        for (const MenuRow& row : table.rows)
            addMenuRow(window, menu, row);
    }

    openButton->setDefaultAction(openItem);
    openButton->setAccessibleName(openAction->toolTip());
}

void MainWindowUi::addMenuRow(QMainWindow* window, QMenu* menu, const MenuRow& row)
{
    QAction* a = nullptr;
    switch (row.kind) {
    case MenuRow::Separator:
        a = menu->addSeparator();
        a->setObjectName(QString::fromLatin1(row.name));
        break;
    case MenuRow::Shows:
        a = this->*row.action;
        menu->addAction(a);
        break;
    case MenuRow::Submenu: {
        const MenuTable& table = *row.submenu;
        QMenu* sub = menu->addMenu(QString::fromUtf16(table.title));
        sub->setObjectName(QString::fromLatin1(table.name));
        this->*table.menu = sub;
        for (const MenuRow& subRow : table.rows)
            addMenuRow(window, sub, subRow);
        a = sub->menuAction();
        break;
    }
    case MenuRow::Mirrors: {
        const QAction* target = this->*row.action;
        a = new QAction(target->text(), window);
        a->setObjectName(QString::fromLatin1(row.name));
        a->setShortcut(target->shortcut());
        menu->addAction(a);
        break;
    }
    case MenuRow::WindowKey:
        // Attached to the window in setupKeyRouting.
        a = new QAction(QString::fromUtf16(row.caption), window);
        a->setObjectName(QString::fromLatin1(row.name));
        a->setShortcut(row.key);
        break;
    case MenuRow::Item:
    case MenuRow::Check:
    case MenuRow::Forwards:
    case MenuRow::Pictured:
        a = new QAction(QString::fromUtf16(row.caption), window);
        a->setObjectName(QString::fromLatin1(row.name));
        if (!row.keyAtStartUp)
            a->setShortcut(row.key);
        menu->addAction(a);
        break;
    }
    if (row.item)
        this->*row.item = a;
    if (row.kind == MenuRow::Check) {
        a->setCheckable(true);
        a->setChecked(row.checked);
    }
    if (row.tag >= 0)
        setTag(a, row.tag);
    if (row.kind == MenuRow::Forwards || row.kind == MenuRow::Mirrors) {
        // Forwards: the target's key is this item's; the target itself stays
        // unattached. Mirrors: the key is only shown, like the target's.
        QAction* target = this->*row.action;
        a->setToolTip(target->toolTip());
        if (row.kind == MenuRow::Forwards) {
            a->setIcon(target->icon());
            a->setIconVisibleInMenu(false);
        }
        a->setEnabled(target->isEnabled());
        QObject::connect(a, &QAction::triggered, target, &QAction::trigger);
        QObject::connect(target, &QAction::enabledChanged, a, &QAction::setEnabled);
    }
    // The pop-up menu shows pictures and keys. Keys of a stand-alone pop-up
    // menu never fire in Qt, so the window's owner of the same key stays the
    // only one.
    if (row.kind == MenuRow::Pictured || row.kind == MenuRow::Mirrors) {
        if (row.image >= 0) {
            a->setIcon(imageListIcon(row.image));
            a->setIconVisibleInMenu(true);
        }
        a->setShortcutVisibleInContextMenu(true);
    }
    // A menu item's hint shows as its tool tip; the menus show the tips of
    // the items that have one.
    if (row.hint && row.kind != MenuRow::Shows) {
        a->setToolTip(QString::fromUtf16(row.hint));
        a->setStatusTip(QString::fromUtf16(row.hint));
        menu->setToolTipsVisible(true);
    }
}

// ---- the editor's pop-up menu -------------------------------------------

void MainWindowUi::setupPopupMenu(QMainWindow* window)
{
    const MenuTable& table = editorPopupMenu();
    editorPopup = new QMenu(window);
    editorPopup->setObjectName(QString::fromLatin1(table.name));
    this->*table.menu = editorPopup;
    for (const MenuRow& row : table.rows)
        addMenuRow(window, editorPopup, row);
}

// ---- keys and the editor's right click -----------------------------------

void MainWindowUi::setupKeyRouting(QMainWindow* window)
{
    window->addAction(searchDownKey);

    auto* filter = new WindowKeysFirst(window, window);
    searchField->installEventFilter(filter);
    if (QLineEdit* edit = searchField->lineEdit())
        edit->installEventFilter(filter);

    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* popup = editorPopup;
    EditorView* view = editor;
    // A scroll area reports the position in its viewport's coordinates.
    QObject::connect(view, &QWidget::customContextMenuRequested, popup,
                     [popup, view](const QPoint& pos) { popup->popup(view->viewport()->mapToGlobal(pos)); });
}

} // namespace yb
