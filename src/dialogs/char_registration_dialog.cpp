#include "dialogs/char_registration_dialog.h"

#include "common/app_paths.h"
#include "common/font_names.h"
#include "common/qt_sjis.h"
#include "dialogs/char_catalogue.h"
#include "dialogs/char_registration.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/list_cell_delegate.h"
#include "dialogs/registered_list_files.h"
#include "platform/busy_cursor.h"
#include "platform/checked_button_focus.h"
#include "platform/folder_chooser.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace yb {

namespace {

constexpr int kCodeRole = Qt::UserRole + 1;

QFont faceOfPixels(const QString& face, int pixels)
{
    QFont f(face);
    f.setPixelSize(pixels);
    return f;
}

// A list whose items are cells of one size, in columns that fill top to
// bottom, then left to right, and scroll sideways; each column a
// `columns`-th of the list's width.
void arrangeInColumns(QListWidget* list, int columns, int rowHeight)
{
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(columns > 1);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setUniformItemSizes(true);
    if (columns > 1)
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int inner = list->width() - 2 * list->frameWidth();
    list->setGridSize(QSize(inner / columns, rowHeight));
    list->setItemDelegate(new ListCellDelegate(list));
}

QString countText(int n) { return QString::number(n) + QStringLiteral("個"); }
QString positionText(int row) { return QString::number(row + 1) + QStringLiteral(" 番目"); }

QString listDigit(int list) { return list == 2 ? QStringLiteral("２") : QStringLiteral("１"); }

} // namespace

TF_MOJIREGI::TF_MOJIREGI(UiServices& services, const QString& appTitle, const AppPaths& paths,
                         FolderChooser& folders, FolderPicker pickImportFolder, QWidget* owner)
    : QDialog(owner, fixedDialogFlags()),
      ui_(services, this, appTitle),
      paths_(paths),
      folders_(folders),
      pickImportFolder_(std::move(pickImportFolder))
{
    setObjectName(QStringLiteral("TF_MOJIREGI"));
    setWindowTitle(QStringLiteral("文字登録"));
    QFont font(defaultFontFace());
    font.setPointSize(9);
    setFont(font);
    setFixedSize(560, 523);

    createCatalogue();
    createListControls();
    createBottomControls();
    wireControls();

    centreOnScreen(this, owner);
}

void TF_MOJIREGI::createCatalogue()
{
    Label1 = textLabel(this, "Label1",
                   QStringLiteral("文字一覧　　リストの１か２を選択→文字を選択、順番変更など→最後に[保存]ボタンです"),
                   QPoint(8, 5));

    LST_MOJI = new QListWidget(this);
    LST_MOJI->setObjectName(QStringLiteral("LST_MOJI"));
    LST_MOJI->setGeometry(8, 24, 535, 253);
    LST_MOJI->setFont(faceOfPixels(QStringLiteral("ＭＳ ゴシック"), 21));
    arrangeInColumns(LST_MOJI, 9, 21);
    LST_MOJI->installEventFilter(this);

    LST_SENTAKU = new QListWidget(this);
    LST_SENTAKU->setObjectName(QStringLiteral("LST_SENTAKU"));
    LST_SENTAKU->setGeometry(16, 288, 185, 86);
    LST_SENTAKU->setFont(faceOfPixels(defaultFontFace(), 16));
    // Rows as tall as the type, so the five categories fit without scrolling.
    arrangeInColumns(LST_SENTAKU, 1, 16);
    for (int i = 0; i < kCatalogueCategoryCount; ++i)
        LST_SENTAKU->addItem(QString::fromUtf8(catalogueCategory(i).name));
}

void TF_MOJIREGI::createListControls()
{
    LBL_BANME = textLabel(this, "LBL_BANME", QString(), QPoint(344, 288));
    LBL_BANME->resize(120, LBL_BANME->height());
    Label2 = textLabel(this, "Label2", QStringLiteral("登録文字リスト"), QPoint(224, 312));

    SPD_FILE1 = speedButton(this, "SPD_FILE1", QStringLiteral("１"), QRect(248, 336, 23, 22), false);
    SPD_FILE2 = speedButton(this, "SPD_FILE2", QStringLiteral("２"), QRect(248, 360, 23, 22), false);
    SPD_FILE1->setProperty("tag", 10);
    SPD_FILE2->setProperty("tag", 20);
    fileButtons_ = new QButtonGroup(this);
    for (QToolButton* b : {SPD_FILE1, SPD_FILE2}) {
        b->setCheckable(true);
        fileButtons_->addButton(b);
    }
    fileButtons_->setExclusive(true);
    SPD_FILE1->setChecked(true);
    focusCheckedButtonOnTab(fileButtons_);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(306, 312, 85, 155);
    ListBox1->setFont(faceOfPixels(QStringLiteral("ＭＳ Ｐ明朝"), 16));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    arrangeInColumns(ListBox1, 3, 17);

    BTN_DEL = pushButton(this, "BTN_DEL", QStringLiteral("削除"), QRect(400, 312, 43, 25));
    SPD_L_UP = speedButton(this, "SPD_L_UP", QStringLiteral("↑"), QRect(400, 368, 23, 22), false);
    SPD_L_DOWN = speedButton(this, "SPD_L_DOWN", QStringLiteral("↓"), QRect(400, 390, 23, 22), false);
    BTN_SAVE = pushButton(this, "BTN_SAVE", QStringLiteral("保存"), QRect(472, 320, 43, 57));
}

void TF_MOJIREGI::createBottomControls()
{
    Label3 = textLabel(this, "Label3", QStringLiteral("一覧以外の漢字１文字登録"), QPoint(32, 384));

    EDT_KANJI = new QLineEdit(this);
    EDT_KANJI->setObjectName(QStringLiteral("EDT_KANJI"));
    EDT_KANJI->setGeometry(32, 400, 35, 27);
    EDT_KANJI->setFont(faceOfPixels(defaultFontFace(), 19));
    // Kanji arrive through the input method.
    EDT_KANJI->setAttribute(Qt::WA_InputMethodEnabled, true);
    EDT_KANJI->installEventFilter(this);

    BTN_KANTOU = pushButton(this, "BTN_KANTOU", QStringLiteral("漢字登録"), QRect(72, 402, 65, 25));
    BTN_BACKUP = pushButton(this, "BTN_BACKUP", QStringLiteral("バックアップ..."), QRect(16, 444, 113, 25));
    BTN_IMPORT = pushButton(this, "BTN_IMPORT", QStringLiteral("１のインポート..."), QRect(16, 472, 113, 25));
    BTN_CLOSE = pushButton(this, "BTN_CLOSE", QStringLiteral("閉じる"), QRect(248, 484, 75, 25));
}

void TF_MOJIREGI::wireControls()
{
    connect(LST_SENTAKU, &QListWidget::clicked, this, &TF_MOJIREGI::LST_SENTAKUClick);
    connect(LST_SENTAKU, &QListWidget::currentRowChanged, this, [this] {
        if (!settingRow_)
            LST_SENTAKUClick();
    });
    connect(LST_MOJI, &QListWidget::itemClicked, this, &TF_MOJIREGI::LST_MOJIClick);
    connect(ListBox1, &QListWidget::clicked, this, &TF_MOJIREGI::ListBox1Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!settingRow_)
            ListBox1Click();
    });
    connect(BTN_KANTOU, &QPushButton::clicked, this, &TF_MOJIREGI::BTN_KANTOUClick);
    connect(BTN_DEL, &QPushButton::clicked, this, &TF_MOJIREGI::BTN_DELClick);
    connect(SPD_L_UP, &QToolButton::clicked, this, &TF_MOJIREGI::SPD_L_UPClick);
    connect(SPD_L_DOWN, &QToolButton::clicked, this, &TF_MOJIREGI::SPD_L_DOWNClick);
    connect(SPD_FILE1, &QToolButton::clicked, this, [this] { SPD_FILE1Click(1); });
    connect(SPD_FILE2, &QToolButton::clicked, this, [this] { SPD_FILE1Click(2); });
    connect(BTN_SAVE, &QPushButton::clicked, this, &TF_MOJIREGI::BTN_SAVEClick);
    connect(BTN_BACKUP, &QPushButton::clicked, this, &TF_MOJIREGI::BTN_BACKUPClick);
    connect(BTN_IMPORT, &QPushButton::clicked, this, &TF_MOJIREGI::BTN_IMPORTClick);
    connect(BTN_CLOSE, &QPushButton::clicked, this, &TF_MOJIREGI::reject);
}

// ---- opening and closing ------------------------------------------------------

void TF_MOJIREGI::FormCreate()
{
    shown_ = 1;
    showEntries(loadList(toFsPath(listPath(1))));
    showCount();
    fillCatalogue(openingCatalogueCodes());
    settingRow_ = true;
    LST_SENTAKU->setCurrentRow(0);
    settingRow_ = false;
}

void TF_MOJIREGI::reject()
{
    if (CharListDirty) {
        const MsgAnswer a = ui_.message(
            MsgKind::Confirmation,
            QStringLiteral("文字登録画面を閉じようとしていますが、登録文字リストが更新されています\r\n\r\n"
                           "ＯＫ：　閉じません。必要ならば[保存]ボタンを押して下さい\r\n\r\n"
                           "キャンセル：　変更を保存せずに閉じます"),
            MsgButtons::OkCancel);
        if (a == MsgAnswer::Ok)
            return;
    }
    CharListDirty = false;
    QDialog::reject();
}

// Enter in the kanji field moves on to "漢字登録"; Space or Enter on the
// catalogue picks its current character as a click does.
bool TF_MOJIREGI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == EDT_KANJI && enter) {
            focusNextChild();
            return true;
        }
        if (watched == LST_MOJI && (enter || key == Qt::Key_Space)) {
            if (QListWidgetItem* item = LST_MOJI->currentItem())
                LST_MOJIClick(item);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the catalogue ------------------------------------------------------------

void TF_MOJIREGI::fillCatalogue(const std::vector<uint16_t>& codes)
{
    LST_MOJI->setUpdatesEnabled(false);
    LST_MOJI->clear();
    QFont placeholderFont = LST_MOJI->font();
    placeholderFont.setPixelSize(10);
    for (uint16_t code : codes) {
        auto* item = new QListWidgetItem;
        item->setData(kCodeRole, static_cast<int>(code));
        if (isCharacterCode(code)) {
            item->setText(toQString(codeBytes(code)));
        } else {
            // No character: the code itself, small and grey.
            item->setText(QString::number(code, 16).toUpper());
            item->setFont(placeholderFont);
            item->setForeground(Qt::gray);
            item->setToolTip(QStringLiteral("登録できない文字です"));
        }
        LST_MOJI->addItem(item);
    }
    LST_MOJI->setUpdatesEnabled(true);
}

void TF_MOJIREGI::LST_SENTAKUClick()
{
    fillCatalogue(catalogueCodes(LST_SENTAKU->currentRow()));
}

void TF_MOJIREGI::LST_MOJIClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const auto code = static_cast<uint16_t>(item->data(kCodeRole).toInt());
    switch (checkCatalogueAdd(entries(), code)) {
    case CharRefusal::None:
        break;
    case CharRefusal::Full:
        ui_.warn(QStringLiteral("登録は５０個までです"));
        return;
    case CharRefusal::Duplicate:
        ui_.warn(item->text() + QStringLiteral(" は既に登録済みです"));
        return;
    default:
        ui_.warn(QStringLiteral("登録できない文字です"));
        return;
    }
    appendEntry(codeBytes(code));
    ListBox1->setFocus();
    CharListDirty = true;
}

// ---- the registered list ------------------------------------------------------

QString TF_MOJIREGI::listPath(int list) const { return paths_.file(registeredListFile(list)); }

StringList TF_MOJIREGI::entries() const { return listEntries(ListBox1); }

void TF_MOJIREGI::showEntries(const StringList& entries)
{
    settingRow_ = true;
    showListEntries(ListBox1, entries);
    settingRow_ = false;
}

// The new entry becomes the list's current one without being selected.
void TF_MOJIREGI::appendEntry(const std::string& bytes)
{
    QListWidgetItem* item = entryItem(bytes);
    settingRow_ = true;
    ListBox1->addItem(item);
    ListBox1->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    settingRow_ = false;
}

void TF_MOJIREGI::showCount() { LBL_BANME->setText(countText(ListBox1->count())); }

void TF_MOJIREGI::BTN_KANTOUClick()
{
    const std::string bytes = toSjis(EDT_KANJI->text());
    const auto warnAndFocus = [this](const QString& message) {
        ui_.warn(message);
        EDT_KANJI->setFocus();
    };
    switch (checkTypedAdd(entries(), bytes)) {
    case CharRefusal::None:
        break;
    case CharRefusal::Full:
        ui_.warn(QStringLiteral("登録は５０個までです"));
        return;
    case CharRefusal::Empty:
        warnAndFocus(QStringLiteral("未入力です"));
        return;
    case CharRefusal::NoCode:
        warnAndFocus(QStringLiteral("登録できない漢字です"));
        return;
    case CharRefusal::NotOneChar:
        warnAndFocus(QStringLiteral("登録できるのは全角１文字のみです"));
        return;
    case CharRefusal::NotFullWidth:
        warnAndFocus(QStringLiteral("登録できるのは全角文字のみです"));
        return;
    case CharRefusal::Duplicate:
        warnAndFocus(toQString(bytes) + QStringLiteral(" は既に登録済みです"));
        return;
    case CharRefusal::NotACharacter:
        return;
    }
    appendEntry(bytes);
    EDT_KANJI->setFocus();
    CharListDirty = true;
}

void TF_MOJIREGI::BTN_DELClick()
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) {
        ui_.warn(QStringLiteral("リストの項目を選択して下さい"));
        return;
    }
    settingRow_ = true;
    for (QListWidgetItem* item : selected)
        delete item;
    settingRow_ = false;
    showCount();
    CharListDirty = true;
}

void TF_MOJIREGI::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    if (row >= 0)
        LBL_BANME->setText(positionText(row));
}

void TF_MOJIREGI::SPD_L_UPClick() { moveCurrent(-1); }
void TF_MOJIREGI::SPD_L_DOWNClick() { moveCurrent(+1); }

void TF_MOJIREGI::moveCurrent(int step)
{
    if (ListBox1->selectedItems().isEmpty())
        return;
    const int i = ListBox1->currentRow();
    if (i < 0) {
        ui_.warn(QStringLiteral("リストの項目を選択して下さい"));
        return;
    }
    settingRow_ = true;
    const int to = moveCurrentItem(ListBox1, step);
    if (to >= 0)
        ListBox1->setFocus();
    settingRow_ = false;
    if (to < 0)
        return;
    LBL_BANME->setText(positionText(to));
    CharListDirty = true;
}

// ---- the two lists and their files --------------------------------------------

void TF_MOJIREGI::pressListButton(int list) { (list == 2 ? SPD_FILE2 : SPD_FILE1)->setChecked(true); }

// The clicked list is read before the shown one is dropped: a file that
// cannot be read leaves the shown list, its button and its changes as they were.
void TF_MOJIREGI::SPD_FILE1Click(int list)
{
    if (CharListDirty) {
        const MsgAnswer a = ui_.message(
            MsgKind::Confirmation,
            QStringLiteral("登録文字リストが更新されています。続行しますか？\r\n\r\n"
                           "ＯＫ：　変更を保存せずに続行します\r\n\r\n"
                           "キャンセル：　この処理をキャンセルします"),
            MsgButtons::OkCancel);
        if (a != MsgAnswer::Ok) {
            pressListButton(shown_);
            return;
        }
    }
    StringList loaded;
    if (!ui_.guarded([&] { loaded = loadList(toFsPath(listPath(list))); })) {
        pressListButton(shown_);
        return;
    }
    CharListDirty = false;
    shown_ = list;
    pressListButton(list);
    showEntries(loaded);
    BTN_IMPORT->setText(listDigit(list) + QStringLiteral("のインポート..."));
    showCount();
}

void TF_MOJIREGI::BTN_SAVEClick()
{
    if (!ui_.guarded([&] { saveList(entries(), toFsPath(listPath(shown_))); }))
        return;
    CharListDirty = false;
    showCount();
}

void TF_MOJIREGI::BTN_BACKUPClick()
{
    const MsgAnswer go = ui_.message(
        MsgKind::Confirmation,
        QStringLiteral("登録文字リスト(１＆２)を指定されたフォルダにバックアップします。\r\n\r\n"
                       "ファイル名は ymbktomo1.txt および ymbktomo2.txt です。\r\n\r\n"
                       "なお、バックアップ先のフォルダは次の画面で指定して下さい。\r\n\r\n"
                       "続行しますか？"),
        MsgButtons::OkCancel);
    if (go != MsgAnswer::Ok)
        return;
    if (!folders_.BrowseBackupFolder(QString(), this))
        return;
    const QString target = folders_.ChosenFolder;
    if (isProgramFolder(target, paths_.AppDir)) {
        ui_.warn(QStringLiteral("バックアップ\"先\"は、当ソフトとは\r\n\r\n別のフォルダ　を選択して下さい！"));
        return;
    }
    const bool copied = ui_.guarded([&] {
        BusyCursor busy;
        for (int list : {1, 2})
            copyListFile(paths_.AppDir, target, registeredListFile(list));
    });
    if (copied)
        ui_.message(MsgKind::Information, QStringLiteral("指定されたフォルダにバックアップされました"));
}

void TF_MOJIREGI::BTN_IMPORTClick()
{
    const QString file = registeredListFile(shown_);
    const QString question = QStringLiteral("旧バージョンもしくはバックアップした\r\n\r\n登録文字リストの　")
                             + listDigit(shown_) + QStringLiteral(" (") + file + QStringLiteral(")　を取込みますか？")
                             + QStringLiteral("\r\n\r\n") + QStringLiteral("なお、取込むと現在のデータに上書きします")
                             + QStringLiteral("\r\n\r\n\r\n")
                             + QStringLiteral("※誤登録を防ぐ為、１と２とを個別に実施して下さい");
    // Only No stops; closing the question otherwise goes on.
    if (ui_.message(MsgKind::Confirmation, question, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::No)
        return;
    const QString folder = pickImportFolder_ ? pickImportFolder_(this, file) : QString();
    if (folder.isEmpty())
        return;
    StringList loaded;
    const bool imported = ui_.guarded([&] {
        BusyCursor busy;
        copyListFile(folder, paths_.AppDir, file);
        loaded = loadList(toFsPath(listPath(shown_)));
    });
    if (!imported)
        return;
    showEntries(loaded);
    CharListDirty = false;
    ui_.message(MsgKind::Information, QStringLiteral("指定したデータ ") + file + QStringLiteral(" を取込みました"));
}

} // namespace yb
