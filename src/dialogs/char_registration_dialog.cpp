/*
 * Builds the fixed-layout character registration dialog and routes every user action through it.
 * The catalogue shows the codes of the chosen category. Picking a code or typing a kanji runs the
 * checks in char_registration, and each passing character is appended to entryList. entryList is
 * the only copy of the shown list: entries() reads it back for checks and saving. Every edit sets
 * charListDirty; saving, switching, importing and closing clear it. settingRow_ is raised around
 * programmatic row changes so the row-change handlers ignore them.
 */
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

// Catalogue items keep their code under this role, one above the role dialog_controls uses for
// entry bytes.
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
    // Fills columns top to bottom, then moves to the next column, so a multi-column list scrolls
    // sideways.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(columns > 1);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setUniformItemSizes(true);
    if (columns > 1)
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is read now, so the list's geometry must be set before this call; with an inner
    // width of 531 and 9 columns, each cell is 59 pixels wide.
    const int inner = list->width() - 2 * list->frameWidth();
    list->setGridSize(QSize(inner / columns, rowHeight));
    // The delegate is parented to the list, which owns it.
    list->setItemDelegate(new ListCellDelegate(list));
}

QString countText(int n) { return QString::number(n) + QStringLiteral("個"); }
// Rows count from zero on screen as one: row 0 shows "1 番目".
QString positionText(int row) { return QString::number(row + 1) + QStringLiteral(" 番目"); }

// Any value other than 2 gives the full-width one.
QString listDigit(int list) { return list == 2 ? QStringLiteral("２") : QStringLiteral("１"); }

} // namespace

CharRegistrationDialog::CharRegistrationDialog(UiServices& services, const QString& appTitle, const AppPaths& paths,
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

    // Controls are all created before wireControls, whose connects need the pointers set; loading
    // list 1 is left to fillControls.
    createCatalogue();
    createListControls();
    createBottomControls();
    wireControls();

    centreOnScreen(this, owner);
}

void CharRegistrationDialog::createCatalogue()
{
    instructionsLabel = textLabel(this, "Label1",
                   QStringLiteral("文字一覧　　リストの１か２を選択→文字を選択、順番変更など→最後に[保存]ボタンです"),
                   QPoint(8, 5));

    catalogueList = new QListWidget(this);
    catalogueList->setObjectName(QStringLiteral("LST_MOJI"));
    catalogueList->setGeometry(8, 24, 535, 253);
    catalogueList->setFont(faceOfPixels(QStringLiteral("ＭＳ ゴシック"), 21));
    arrangeInColumns(catalogueList, 9, 21);
    // Key presses on the catalogue go to eventFilter first.
    catalogueList->installEventFilter(this);

    sectionList = new QListWidget(this);
    sectionList->setObjectName(QStringLiteral("LST_SENTAKU"));
    sectionList->setGeometry(16, 288, 185, 86);
    sectionList->setFont(faceOfPixels(defaultFontFace(), 16));
    // Rows as tall as the type, so the five categories fit without scrolling.
    arrangeInColumns(sectionList, 1, 16);
    for (int i = 0; i < kCatalogueCategoryCount; ++i)
        sectionList->addItem(QString::fromUtf8(catalogueCategory(i).name));
}

void CharRegistrationDialog::createListControls()
{
    entryNumberLabel = textLabel(this, "LBL_BANME", QString(), QPoint(344, 288));
    entryNumberLabel->resize(120, entryNumberLabel->height());
    registeredListLabel = textLabel(this, "Label2", QStringLiteral("登録文字リスト"), QPoint(224, 312));

    list1Button = speedButton(this, "SPD_FILE1", QStringLiteral("１"), QRect(248, 336, 23, 22), false);
    list2Button = speedButton(this, "SPD_FILE2", QStringLiteral("２"), QRect(248, 360, 23, 22), false);
    // Each button stores its own fixed tag value.
    list1Button->setProperty("tag", 10);
    list2Button->setProperty("tag", 20);
    // The exclusive group keeps one list button checked; list 1 starts checked to match shown_ =
    // 1.
    fileButtons_ = new QButtonGroup(this);
    for (QToolButton* b : {list1Button, list2Button}) {
        b->setCheckable(true);
        fileButtons_->addButton(b);
    }
    fileButtons_->setExclusive(true);
    list1Button->setChecked(true);
    focusCheckedButtonOnTab(fileButtons_);

    entryList = new QListWidget(this);
    entryList->setObjectName(QStringLiteral("ListBox1"));
    entryList->setGeometry(306, 312, 85, 155);
    entryList->setFont(faceOfPixels(QStringLiteral("ＭＳ Ｐ明朝"), 16));
    // Extended selection lets deleteEntry remove several entries at once.
    entryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Three columns of 17-pixel rows.
    arrangeInColumns(entryList, 3, 17);

    deleteButton = pushButton(this, "BTN_DEL", QStringLiteral("削除"), QRect(400, 312, 43, 25));
    moveUpButton = speedButton(this, "SPD_L_UP", QStringLiteral("↑"), QRect(400, 368, 23, 22), false);
    moveDownButton = speedButton(this, "SPD_L_DOWN", QStringLiteral("↓"), QRect(400, 390, 23, 22), false);
    saveButton = pushButton(this, "BTN_SAVE", QStringLiteral("保存"), QRect(472, 320, 43, 57));
}

void CharRegistrationDialog::createBottomControls()
{
    kanjiLabel = textLabel(this, "Label3", QStringLiteral("一覧以外の漢字１文字登録"), QPoint(32, 384));

    kanjiEdit = new QLineEdit(this);
    kanjiEdit->setObjectName(QStringLiteral("EDT_KANJI"));
    kanjiEdit->setGeometry(32, 400, 35, 27);
    kanjiEdit->setFont(faceOfPixels(defaultFontFace(), 19));
    // Kanji arrive through the input method.
    kanjiEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    kanjiEdit->installEventFilter(this);

    registerKanjiButton = pushButton(this, "BTN_KANTOU", QStringLiteral("漢字登録"), QRect(72, 402, 65, 25));
    backupButton = pushButton(this, "BTN_BACKUP", QStringLiteral("バックアップ..."), QRect(16, 444, 113, 25));
    importButton = pushButton(this, "BTN_IMPORT", QStringLiteral("１のインポート..."), QRect(16, 472, 113, 25));
    closeButton = pushButton(this, "BTN_CLOSE", QStringLiteral("閉じる"), QRect(248, 484, 75, 25));
}

void CharRegistrationDialog::wireControls()
{
    connect(sectionList, &QListWidget::clicked, this, &CharRegistrationDialog::sectionChosen);
    // clicked handles a click on the row already current, which changes no row; currentRowChanged
    // handles arrow keys, unless the program moved the row.
    connect(sectionList, &QListWidget::currentRowChanged, this, [this] {
        if (!settingRow_)
            sectionChosen();
    });
    // itemClicked passes the item, which addCharacter needs for its code.
    connect(catalogueList, &QListWidget::itemClicked, this, &CharRegistrationDialog::addCharacter);
    connect(entryList, &QListWidget::clicked, this, &CharRegistrationDialog::entryClicked);
    connect(entryList, &QListWidget::currentRowChanged, this, [this] {
        if (!settingRow_)
            entryClicked();
    });
    connect(registerKanjiButton, &QPushButton::clicked, this, &CharRegistrationDialog::registerKanji);
    connect(deleteButton, &QPushButton::clicked, this, &CharRegistrationDialog::deleteEntry);
    connect(moveUpButton, &QToolButton::clicked, this, &CharRegistrationDialog::moveEntryUp);
    connect(moveDownButton, &QToolButton::clicked, this, &CharRegistrationDialog::moveEntryDown);
    connect(list1Button, &QToolButton::clicked, this, [this] { switchList(1); });
    connect(list2Button, &QToolButton::clicked, this, [this] { switchList(2); });
    connect(saveButton, &QPushButton::clicked, this, &CharRegistrationDialog::saveShownList);
    connect(backupButton, &QPushButton::clicked, this, &CharRegistrationDialog::backupLists);
    connect(importButton, &QPushButton::clicked, this, &CharRegistrationDialog::importList);
    // Close goes through reject, so it gets the unsaved-changes question.
    connect(closeButton, &QPushButton::clicked, this, &CharRegistrationDialog::reject);
}

// ---- opening and closing ------------------------------------------------------

void CharRegistrationDialog::fillControls()
{
    shown_ = 1;
    // Loads list 1 from its file.
    showEntries(loadList(toFsPath(listPath(1))));
    showCount();
    // The opening catalogue is the first category plus one code.
    fillCatalogue(openingCatalogueCodes());
    // Row 0 is selected with settingRow_ raised, so sectionChosen does not replace the opening
    // codes with catalogueCodes(0), one code shorter.
    settingRow_ = true;
    sectionList->setCurrentRow(0);
    settingRow_ = false;
}

void CharRegistrationDialog::reject()
{
    if (charListDirty) {
        const MsgAnswer a = ui_.message(
            MsgKind::Confirmation,
            QStringLiteral("文字登録画面を閉じようとしていますが、登録文字リストが更新されています\r\n\r\n"
                           "ＯＫ：　閉じません。必要ならば[保存]ボタンを押して下さい\r\n\r\n"
                           "キャンセル：　変更を保存せずに閉じます"),
            MsgButtons::OkCancel);
        // Ok keeps the dialog open to allow saving; Cancel closes and drops the changes.
        if (a == MsgAnswer::Ok)
            return;
    }
    charListDirty = false;
    QDialog::reject();
}

// Enter in the kanji field moves on to "漢字登録"; Space or Enter on the
// catalogue picks its current character as a click does.
bool CharRegistrationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == kanjiEdit && enter) {
            focusNextChild();
            // Returning true consumes the key, so the edit and the list do not also act on it.
            return true;
        }
        if (watched == catalogueList && (enter || key == Qt::Key_Space)) {
            if (QListWidgetItem* item = catalogueList->currentItem())
                addCharacter(item);
            // Consumed even when there is no current item.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the catalogue ------------------------------------------------------------

void CharRegistrationDialog::fillCatalogue(const std::vector<uint16_t>& codes)
{
    // Painting is held off while up to 2493 items are added, then resumed once.
    catalogueList->setUpdatesEnabled(false);
    catalogueList->clear();
    QFont placeholderFont = catalogueList->font();
    placeholderFont.setPixelSize(10);
    for (uint16_t code : codes) {
        auto* item = new QListWidgetItem;
        // The code is stored as an int; addCharacter casts it back to uint16_t.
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
        catalogueList->addItem(item);
    }
    catalogueList->setUpdatesEnabled(true);
}

void CharRegistrationDialog::sectionChosen()
{
    // With no current row this is -1, catalogueCodes returns nothing, and the catalogue is
    // emptied.
    fillCatalogue(catalogueCodes(sectionList->currentRow()));
}

void CharRegistrationDialog::addCharacter(QListWidgetItem* item)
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
    // Reached for NotACharacter.
    default:
        ui_.warn(QStringLiteral("登録できない文字です"));
        return;
    }
    // The entry holds the code's two bytes, high byte first, as the typed path does.
    appendEntry(codeBytes(code));
    // Focus moves to the entry list.
    entryList->setFocus();
    charListDirty = true;
}

// ---- the registered list ------------------------------------------------------

QString CharRegistrationDialog::listPath(int list) const { return paths_.file(registeredListFile(list)); }

// Read from the widget, so the checks and saving see unsaved edits.
StringList CharRegistrationDialog::entries() const { return listEntries(entryList); }

void CharRegistrationDialog::showEntries(const StringList& entries)
{
    // Repopulating moves the current row; the guard keeps entryClicked from overwriting the label.
    settingRow_ = true;
    showListEntries(entryList, entries);
    settingRow_ = false;
}

// The new entry becomes the list's current one without being selected.
void CharRegistrationDialog::appendEntry(const std::string& bytes)
{
    QListWidgetItem* item = entryItem(bytes);
    settingRow_ = true;
    entryList->addItem(item);
    // NoUpdate leaves the selection as it was; the guard keeps entryClicked from showing a
    // position.
    entryList->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    settingRow_ = false;
}

void CharRegistrationDialog::showCount() { entryNumberLabel->setText(countText(entryList->count())); }

void CharRegistrationDialog::registerKanji()
{
    const std::string bytes = toSjis(kanjiEdit->text());
    const auto warnAndFocus = [this](const QString& message) {
        ui_.warn(message);
        // Focus returns to the edit so the user can retype; the Full case does not refocus.
        kanjiEdit->setFocus();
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
    // checkTypedAdd never returns this; the case keeps the switch complete over the enumeration.
    case CharRefusal::NotACharacter:
        return;
    }
    appendEntry(bytes);
    kanjiEdit->setFocus();
    charListDirty = true;
}

void CharRegistrationDialog::deleteEntry()
{
    const QList<QListWidgetItem*> selected = entryList->selectedItems();
    if (selected.isEmpty()) {
        ui_.warn(QStringLiteral("リストの項目を選択して下さい"));
        return;
    }
    settingRow_ = true;
    // Deleting an item takes it out of entryList; the guard keeps the row changes this causes from
    // reaching entryClicked.
    for (QListWidgetItem* item : selected)
        delete item;
    settingRow_ = false;
    // After deleting, the label shows the entry count, not a position.
    showCount();
    charListDirty = true;
}

void CharRegistrationDialog::entryClicked()
{
    const int row = entryList->currentRow();
    // An empty list has row -1 and leaves the label unchanged.
    if (row >= 0)
        entryNumberLabel->setText(positionText(row));
}

void CharRegistrationDialog::moveEntryUp() { moveCurrent(-1); }
void CharRegistrationDialog::moveEntryDown() { moveCurrent(+1); }

void CharRegistrationDialog::moveCurrent(int step)
{
    // With nothing selected, nothing happens and no message is shown.
    if (entryList->selectedItems().isEmpty())
        return;
    const int i = entryList->currentRow();
    if (i < 0) {
        ui_.warn(QStringLiteral("リストの項目を選択して下さい"));
        return;
    }
    settingRow_ = true;
    // Taking and reinserting the item moves the current row, hence the guard. At row 0 with step
    // -1 the target is -1: nothing moves and nothing is marked dirty.
    const int to = moveCurrentItem(entryList, step);
    if (to >= 0)
        entryList->setFocus();
    settingRow_ = false;
    if (to < 0)
        return;
    entryNumberLabel->setText(positionText(to));
    charListDirty = true;
}

// ---- the two lists and their files --------------------------------------------

void CharRegistrationDialog::pressListButton(int list) { (list == 2 ? list2Button : list1Button)->setChecked(true); }

// The clicked list is read before the shown one is dropped: a file that
// cannot be read leaves the shown list, its button and its changes as they were.
void CharRegistrationDialog::switchList(int list)
{
    if (charListDirty) {
        const MsgAnswer a = ui_.message(
            MsgKind::Confirmation,
            QStringLiteral("登録文字リストが更新されています。続行しますか？\r\n\r\n"
                           "ＯＫ：　変更を保存せずに続行します\r\n\r\n"
                           "キャンセル：　この処理をキャンセルします"),
            MsgButtons::OkCancel);
        if (a != MsgAnswer::Ok) {
            // The exclusive group has already checked the clicked button, so the shown list's
            // button is checked again.
            pressListButton(shown_);
            return;
        }
    }
    StringList loaded;
    // A failed read is reported by guarded and leaves everything as it was.
    if (!ui_.guarded([&] { loaded = loadList(toFsPath(listPath(list))); })) {
        pressListButton(shown_);
        return;
    }
    // Clicking the shown list's own button also reloads it from its file.
    charListDirty = false;
    shown_ = list;
    pressListButton(list);
    showEntries(loaded);
    // The import button names the list it imports, such as "２のインポート...".
    importButton->setText(listDigit(list) + QStringLiteral("のインポート..."));
    showCount();
}

void CharRegistrationDialog::saveShownList()
{
    // On failure, charListDirty stays set.
    if (!ui_.guarded([&] { saveList(entries(), toFsPath(listPath(shown_))); }))
        return;
    charListDirty = false;
    // After saving, the label shows the count again.
    showCount();
}

void CharRegistrationDialog::backupLists()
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
    if (!folders_.browseBackupFolder(QString(), this))
        return;
    const QString target = folders_.chosenFolder;
    // A target that isProgramFolder matches against appDir is refused, since the files are copied
    // out of appDir.
    if (isProgramFolder(target, paths_.appDir)) {
        ui_.warn(QStringLiteral("バックアップ\"先\"は、当ソフトとは\r\n\r\n別のフォルダ　を選択して下さい！"));
        return;
    }
    const bool copied = ui_.guarded([&] {
        // The busy cursor lasts only while both files are copied.
        BusyCursor busy;
        for (int list : {1, 2})
            copyListFile(paths_.appDir, target, registeredListFile(list));
    });
    if (copied)
        ui_.message(MsgKind::Information, QStringLiteral("指定されたフォルダにバックアップされました"));
}

void CharRegistrationDialog::importList()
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
    // Without a picker, or when none is picked, the folder is empty and the import stops.
    const QString folder = pickImportFolder_ ? pickImportFolder_(this, file) : QString();
    if (folder.isEmpty())
        return;
    StringList loaded;
    const bool imported = ui_.guarded([&] {
        BusyCursor busy;
        // The chosen file overwrites the shown list's file in appDir, which is then reloaded. The
        // shown list's unsaved changes are replaced without the question switchList asks.
        copyListFile(folder, paths_.appDir, file);
        loaded = loadList(toFsPath(listPath(shown_)));
    });
    if (!imported)
        return;
    showEntries(loaded);
    // The screen now matches the file, so the list is no longer dirty.
    charListDirty = false;
    ui_.message(MsgKind::Information, QStringLiteral("指定したデータ ") + file + QStringLiteral(" を取込みました"));
}

} // namespace yb
