/*
 * Builds the environment dialog's fixed-position controls, then lets the caller load the starting
 * list with fillControls, push settings in with preset and read them back with collect. The
 * settings controls only hold values until the caller collects them. The list controls edit one of
 * three list files. Each add, update, delete or order save first asks the checks in
 * environment_lists, then writes the edited list through saveShown, and changes the widget only
 * after the write succeeds. shown_ names the list whose file is written, and settingRow_ is raised
 * whenever the program itself moves the current row.
 */
#include "dialogs/environment_dialog.h"

#include "common/app_paths.h"
#include "common/folder_path.h"
#include "common/font_names.h"
#include "common/qt_sjis.h"
#include "common/settings.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/option_group.h"
#include "dialogs/path_fit.h"
#include "dialogs/sjis_input.h"
#include "platform/folder_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>

#include <algorithm>

namespace yb {

namespace {

// Pixel width the backup path is shortened to for display, a little narrower than
// backupFolderEdit's 217 pixels.
constexpr int kPathWidth = 220;

// The name each list has in the message about its limit.
QString limitName(EnvList list)
{
    switch (list) {
    case EnvList::FaceMarks: return QStringLiteral("顔文字は");
    case EnvList::Words: return QStringLiteral("単語登録は");
    case EnvList::Extensions: return QStringLiteral("拡張子は");
    }
    // Reached only by a value outside the three enumerators, which gives an empty name.
    return {};
}

QSpinBox* spinBox(QWidget* parent, const char* name, QRect place)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // Shared by the tab width and the indent spaces: 1 to 16, so a preset value outside that range
    // is clamped by the spin box.
    spin->setRange(1, 16);
    spin->setValue(1);
    spin->setGeometry(place);
    // With the input method off, digits typed into the spin box go straight in rather than being
    // composed first.
    spin->setAttribute(Qt::WA_InputMethodEnabled, false);
    spin->setInputMethodHints(Qt::ImhDigitsOnly);
    return spin;
}

} // namespace

EnvironmentDialog::EnvironmentDialog(UiServices& services, const QString& appTitle, const AppPaths& paths, FolderChooser& folders,
                     std::function<void(QWidget*)> showHelp, QWidget* owner)
    : QDialog(owner, fixedDialogFlags()),
      ui_(services, this, appTitle),
      paths_(paths),
      folders_(folders),
      showHelp_(std::move(showHelp))
{
    setObjectName(QStringLiteral("TF_KANKYO"));
    setWindowTitle(QStringLiteral("環境設定"));
    QFont font(defaultFontFace());
    font.setPixelSize(12);
    setFont(font);
    // Every control below is placed at absolute pixel positions that fit this 545 by 453 client
    // area.
    setFixedSize(545, 453);

    // The order matters: setTabOrder and wireControls use the pointers that the three create calls
    // fill in.
    createSettingControls();
    createListControls();
    createNotesAndButtons();
    setTabOrder();
    wireControls();

    centreOnScreen(this, owner);
}

void EnvironmentDialog::createSettingControls()
{
    tabKeyOption = new OptionGroup(QStringLiteral("タブキー"), {QStringLiteral("半角空白"), QStringLiteral("タブ文字")}, this);
    tabKeyOption->setObjectName(QStringLiteral("RADIO_TAB"));
    tabKeyOption->setGeometry(8, 8, 153, 65);
    tabKeyOption->setItemIndex(0);

    // Drawn over the tab key group beside its first choice, which is why OptionGroup keeps each
    // button only as wide as its text. It stays disabled until preset or tabKeyChosen finds choice
    // 0 selected.
    tabWidthSpin = spinBox(this, "UpDown1", QRect(96, 22, 25 + 15, 21));
    tabWidthSpin->setToolTip(QStringLiteral("最大は16"));
    tabWidthSpin->setEnabled(false);
    // The spin box's own line edit, kept so that it can be reached as a field.
    tabWidthEdit = tabWidthSpin->findChild<QLineEdit*>();

    backupOption = new OptionGroup(QStringLiteral("文書バックアップ"), {QStringLiteral("する"), QStringLiteral("しない")}, this);
    backupOption->setObjectName(QStringLiteral("RADIO_BUNSYO"));
    backupOption->setGeometry(168, 8, 361, 65);
    backupOption->setItemIndex(0);

    // Shows the shortened path only. The full path lives in the hidden savedFolderEdit, which
    // collect and the browse start from.
    backupFolderEdit = new QLineEdit(this);
    backupFolderEdit->setObjectName(QStringLiteral("EDT_PATH"));
    backupFolderEdit->setGeometry(238, 25, 217, 20);
    backupFolderEdit->setReadOnly(true);

    browseButton = pushButton(this, "BTN_FOL_SANSYO", QStringLiteral("参照..."), QRect(464, 23, 57, 21));
    documentsFolderButton = pushButton(this, "BTN_DOC", QStringLiteral("ﾄﾞｷｭﾒﾝﾄ"), QRect(464, 45, 57, 21));

    savedFolderEdit = new QLineEdit(this);
    savedFolderEdit->setObjectName(QStringLiteral("SV_FOLDER"));
    savedFolderEdit->setGeometry(236, 49, 221, 21);
    savedFolderEdit->setEnabled(false);
    savedFolderEdit->hide();
}

void EnvironmentDialog::createListControls()
{
    listChoice = new OptionGroup(QStringLiteral("処理の選択(最大)"),
                                 {QStringLiteral("顔文字(20ヶ)"), QStringLiteral("単語登録(24ヶ)"),
                                  QStringLiteral("ファイル拡張子(10ヶ)")},
                                 this);
    listChoice->setObjectName(QStringLiteral("RADIO_SYORI"));
    listChoice->setGeometry(8, 80, 153, 81);
    // Words is preselected to match the initial shown_ and the list fillControls loads.
    listChoice->setItemIndex(static_cast<int>(EnvList::Words));

    entryLabel = textLabel(this, "Label3", QStringLiteral("入力ボックス"), QPoint(168, 80));

    // Right-aligned: its right edge stays where the list's is as the text grows.
    entryNumberLabel = new QLabel(QStringLiteral("　　"), this);
    entryNumberLabel->setObjectName(QStringLiteral("LB_BANME"));
    entryNumberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // x = 345 + 16 − 120 = 241, so the right edge falls at 361, the same as the list's 168 + 193.
    entryNumberLabel->setGeometry(345 + 16 - 120, 80, 120, 14);

    entryEdit = new QLineEdit(this);
    entryEdit->setObjectName(QStringLiteral("TXT_MOJI_EDIT"));
    entryEdit->setGeometry(168, 96, 193, 20);

    entryList = new QListWidget(this);
    entryList->setObjectName(QStringLiteral("ListBox1"));
    entryList->setGeometry(168, 120, 193, 172);
    entryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    entryList->setUniformItemSizes(true);

    updateButton = pushButton(this, "BTN_KOUSIN", QStringLiteral("更新"), QRect(368, 96, 75, 25));
    addButton = pushButton(this, "BTN_TSUIKA", QStringLiteral("追加"), QRect(368, 136, 75, 25));
    moveUpButton = speedButton(this, "SPD_L_UP", QStringLiteral("↑"), QRect(448, 168, 23, 22), true);
    moveDownButton = speedButton(this, "SPD_L_DOWN", QStringLiteral("↓"), QRect(448, 192, 23, 22), true);
    deleteButton = pushButton(this, "BTN_SAKUJYO", QStringLiteral("削除"), QRect(368, 227, 75, 25));
    saveOrderButton = pushButton(this, "BTN_JYUNBAN", QStringLiteral("順番保存"), QRect(368, 268, 75, 25));
}

void EnvironmentDialog::createNotesAndButtons()
{
    quickInsertNote = textLabel(this, "Label6",
                   QStringLiteral("※単語登録で１番目に保存した単語は挿入メニューの[一発挿入]でも使用できます"),
                   QPoint(8, 304));
    orderNote = textLabel(this, "Label1", QStringLiteral("※項目の順番を変更した後は[順番保存]を押して下さい"), QPoint(8, 320));
    extensionsNote = textLabel(this, "Label2", QStringLiteral("※ファイル拡張子は、ファイル開く/保存で使用します"), QPoint(8, 336));
    indentSpacesLabel = textLabel(this, "Label4", QStringLiteral("ｵｰﾄｲﾝﾃﾞﾝﾄ時に挿入する半角の空白数"), QPoint(8, 368));

    indentSpacesSpin = spinBox(this, "UD_BYTESP", QRect(224, 366, 25 + 16, 21));
    indentSpacesEdit = indentSpacesSpin->findChild<QLineEdit*>();

    helpButton = pushButton(this, "BTN_HELP", QStringLiteral("ヘルプ"), QRect(8, 415, 51, 25));
    okButton = pushButton(this, "OKBtn", QStringLiteral("OK"), QRect(224, 415, 75, 25));
    cancelButton = pushButton(this, "CancelBtn", QStringLiteral("キャンセル"), QRect(311, 415, 75, 25));
}

// Tab goes through every control in reading order: the settings along the
// top, then the list's column (choice, input box, list) and the buttons
// beside it, then the spaces count and the buttons along the bottom.
void EnvironmentDialog::setTabOrder()
{
    // Twenty-three widgets in the order Tab visits them.
    QWidget* const order[] = {
        tabKeyOption->button(0), tabKeyOption->button(1), tabWidthSpin, backupOption->button(0), backupOption->button(1),
        backupFolderEdit, browseButton, documentsFolderButton, listChoice->button(0), listChoice->button(1), listChoice->button(2),
        entryEdit, entryList, updateButton, addButton, moveUpButton, moveDownButton, deleteButton, saveOrderButton,
        indentSpacesSpin, helpButton, okButton, cancelButton,
    };
    // Starts at 1 and chains each widget to the one before it, so 23 widgets take 22 calls.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void EnvironmentDialog::wireControls()
{
    connect(tabKeyOption, &OptionGroup::clicked, this, &EnvironmentDialog::tabKeyChosen);
    connect(backupOption, &OptionGroup::clicked, this, &EnvironmentDialog::backupChosen);
    connect(listChoice, &OptionGroup::clicked, this, &EnvironmentDialog::listChosen);
    // A click, or the keys that move the current item.
    connect(entryList, &QListWidget::clicked, this, &EnvironmentDialog::entryClicked);
    // currentRowChanged also fires when the program refills, moves or removes rows. settingRow_
    // keeps those changes from copying a row into the input box.
    connect(entryList, &QListWidget::currentRowChanged, this, [this] {
        if (!settingRow_)
            entryClicked();
    });
    connect(addButton, &QPushButton::clicked, this, &EnvironmentDialog::addEntry);
    connect(updateButton, &QPushButton::clicked, this, &EnvironmentDialog::updateEntry);
    connect(deleteButton, &QPushButton::clicked, this, &EnvironmentDialog::deleteEntries);
    connect(saveOrderButton, &QPushButton::clicked, this, &EnvironmentDialog::saveOrder);
    connect(moveUpButton, &QToolButton::clicked, this, &EnvironmentDialog::moveEntryUp);
    connect(moveDownButton, &QToolButton::clicked, this, &EnvironmentDialog::moveEntryDown);
    connect(browseButton, &QPushButton::clicked, this, &EnvironmentDialog::chooseBackupFolder);
    connect(documentsFolderButton, &QPushButton::clicked, this, &EnvironmentDialog::useDocumentsFolder);
    connect(helpButton, &QPushButton::clicked, this, &EnvironmentDialog::helpClicked);
    // OK and Cancel only close the dialog. List edits are already on disk, and the caller applies
    // the settings through collect.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- opening and closing ------------------------------------------------------

void EnvironmentDialog::fillControls()
{
    // Resets to Words before loading. A read failure is not guarded here, so it reaches the
    // caller.
    shown_ = EnvList::Words;
    showEntries(loadList(toFsPath(listPath(shown_))));
}

void EnvironmentDialog::preset(const Settings& s)
{
    // Clamping keeps a bad stored choice from clearing the group, because setItemIndex unchecks
    // every button for an out-of-range index.
    tabKeyOption->setItemIndex(std::clamp(s.tabKeyChoice, 0, 1));
    tabWidthSpin->setValue(s.tabWidth);
    tabWidthSpin->setEnabled(s.tabKeyChoice == 0);
    backupOption->setItemIndex(std::clamp(s.backupChoice, 0, 1));
    // Called directly because setItemIndex emits no clicked(), so the folder controls would not
    // otherwise follow the preset choice.
    backupChosen();
    showFolder(s.backupFolder);
    indentSpacesSpin->setValue(s.indentSpaces);
}

void EnvironmentDialog::collect(Settings& s) const
{
    // Reads the hidden full path, not the shortened text on screen.
    s.tabKeyChoice = tabKeyOption->itemIndex();
    s.tabWidth = tabWidthSpin->value();
    s.backupChoice = backupOption->itemIndex();
    s.backupFolder = savedFolderEdit->text();
    s.indentSpaces = indentSpacesSpin->value();
}

// ---- the settings -------------------------------------------------------------

void EnvironmentDialog::tabKeyChosen() { tabWidthSpin->setEnabled(tabKeyOption->itemIndex() == 0); }

void EnvironmentDialog::backupChosen()
{
    // Choice 0 is "する" (back up). Choosing "しない" disables the folder controls but keeps their
    // path.
    const bool on = backupOption->itemIndex() == 0;
    browseButton->setEnabled(on);
    documentsFolderButton->setEnabled(on);
    backupFolderEdit->setEnabled(on);
}

void EnvironmentDialog::showFolder(const QString& folder)
{
    savedFolderEdit->setText(folder);
    backupFolderEdit->setText(shortenPathToWidth(folder, backupFolderEdit->fontMetrics(), kPathWidth));
}

void EnvironmentDialog::chooseBackupFolder()
{
    // When the choice is cancelled or fails, the current folder stays. chosenFolder is read only
    // after a true result.
    if (folders_.browseBackupFolder(savedFolderEdit->text(), this))
        showFolder(folders_.chosenFolder);
}

// The user's documents folder where it exists, else the home folder: a
// folder that is not there would make every later backup fail.
void EnvironmentDialog::useDocumentsFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location string is treated like a missing folder.
    if (docs.isEmpty() || !QFileInfo(docs).isDir())
        docs = QDir::homePath();
    showFolder(withOneTrailingSeparator(docs));
}

void EnvironmentDialog::helpClicked()
{
    // Without a help callback the button does nothing.
    if (showHelp_)
        showHelp_(this);
}

// ---- the lists ----------------------------------------------------------------

QString EnvironmentDialog::listPath(EnvList list) const
{
    // The file name comes from envListInfo and is turned into a full path by paths_.
    return paths_.file(QString::fromLatin1(envListInfo(list).fileName));
}

StringList EnvironmentDialog::entries() const { return listEntries(entryList); }

void EnvironmentDialog::showEntries(const StringList& entries)
{
    // Raised while the rows are replaced, so the refill does not copy a row into the input box.
    settingRow_ = true;
    showListEntries(entryList, entries);
    settingRow_ = false;
}

bool EnvironmentDialog::saveShown(const StringList& entries)
{
    // ui_.guarded runs the write and returns false when it failed. The callers then leave the
    // widget untouched, so the screen still matches the file.
    return ui_.guarded([&] { saveList(entries, toFsPath(listPath(shown_))); });
}

// Row index 2 gives "3 番目".
void EnvironmentDialog::setEntryNumber(int oneBased) { entryNumberLabel->setText(QString::number(oneBased) + QStringLiteral(" 番目")); }

// The list is read into memory first: when its file cannot be read, the
// list chosen before stays shown and chosen, so nothing is ever saved under
// the other list's name.
void EnvironmentDialog::listChosen()
{
    const auto chosen = static_cast<EnvList>(listChoice->itemIndex());
    // A click on the list already shown changes nothing: reloading it would
    // drop unsaved moves and the text being typed.
    if (chosen == shown_)
        return;
    StringList loaded;
    // When the chosen list cannot be read, the radio goes back to shown_. setItemIndex emits
    // nothing, so this does not re-enter listChosen.
    if (!ui_.guarded([&] { loaded = loadList(toFsPath(listPath(chosen))); })) {
        listChoice->setItemIndex(static_cast<int>(shown_));
        return;
    }
    // Cleared so that text typed for the old list is not added to the new one.
    entryEdit->clear();
    shown_ = chosen;
    showEntries(loaded);
    entryEdit->setFocus();
}

void EnvironmentDialog::entryClicked()
{
    const int row = entryList->currentRow();
    // −1 means no current row, which happens after a refill or delete.
    if (row < 0)
        return;
    entryEdit->setText(entryList->item(row)->text());
    setEntryNumber(row + 1);
}

bool EnvironmentDialog::refused(EnvRefusal why, const QString& text)
{
    // Warns, then returns focus to the input box for the refusals the user fixes by retyping.
    const auto warnAndFocus = [this](const QString& message) {
        ui_.warn(message);
        entryEdit->setFocus();
    };
    switch (why) {
    case EnvRefusal::None:
        return false;
    case EnvRefusal::Full:
        // For the words list this reads "単語登録は" + "24" + "個までです".
        ui_.warn(limitName(shown_) + QString::number(envListInfo(shown_).limit) + QStringLiteral("個までです"));
        break;
    case EnvRefusal::Empty:
        warnAndFocus(QStringLiteral("未入力です"));
        break;
    case EnvRefusal::NoUpdateText:
        warnAndFocus(QStringLiteral("未選択です"));
        break;
    case EnvRefusal::ProtectedAdd:
        warnAndFocus(QStringLiteral("*.*　は追加できません"));
        break;
    case EnvRefusal::ProtectedUpdate:
        ui_.warn(QStringLiteral("*.*　は更新できません"));
        break;
    case EnvRefusal::ProtectedDelete:
        ui_.warn(QStringLiteral("*.*　は削除できません"));
        break;
    case EnvRefusal::Duplicate:
        warnAndFocus(text + QStringLiteral(" は既に登録済みです"));
        break;
    case EnvRefusal::NotEncodable:
        warnAndFocus(QStringLiteral("シフトJISで表せない文字が含まれているため登録できません"));
        break;
    case EnvRefusal::NoCurrent:
    case EnvRefusal::NoSelection:
        ui_.warn(QStringLiteral("リストの項目を選択して下さい"));
        break;
    case EnvRefusal::NothingToDo:
        // Stops silently but still counts as refused.
        break;
    }
    return true;
}

void EnvironmentDialog::addEntry()
{
    const QString typed = entryEdit->text();
    // Holds the Shift-JIS bytes plus an exact flag that is false when some character had no code.
    const SjisInput text = toSjisInput(typed);
    // Taken in screen order, so an add also writes any moves not yet saved with "順番保存".
    StringList list = entries();
    if (refused(checkAdd(shown_, list, text), typed))
        return;
    list.push_back(text.bytes);
    // The file is written first. If that fails, the list on screen stays as it was.
    if (!saveShown(list))
        return;
    entryList->addItem(entryItem(text.bytes));
    entryEdit->clear();
    entryEdit->setFocus();
}

void EnvironmentDialog::updateEntry()
{
    const QString typed = entryEdit->text();
    const SjisInput text = toSjisInput(typed);
    StringList list = entries();
    // −1 when no row is current. checkUpdate refuses it as NoCurrent before it is used as an
    // index.
    const int current = entryList->currentRow();
    if (refused(checkUpdate(shown_, list, current, text), typed))
        return;
    // The index is in range here, because checkUpdate refused anything outside 0 to size − 1.
    list[static_cast<size_t>(current)] = text.bytes;
    if (!saveShown(list))
        return;
    setEntryBytes(entryList->item(current), text.bytes);
    entryList->setFocus();
}

void EnvironmentDialog::deleteEntries()
{
    // Indices are gathered in ascending row order.
    std::vector<int> selected;
    for (int i = 0; i < entryList->count(); ++i) {
        if (entryList->item(i)->isSelected())
            selected.push_back(i);
    }
    StringList list = entries();
    if (refused(checkDelete(shown_, list, selected), {}))
        return;
    const QString question = selected.size() == 1
                                 ? entryList->item(selected.front())->text() + QStringLiteral("　を削除しますか？")
                                 : QStringLiteral("選択しているすべての項目を削除しますか？");
    // Any answer but Yes leaves both the file and the list alone.
    if (ui_.message(MsgKind::Information, question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Erases from the highest index down so each erase leaves the smaller indices still valid. For
    // example, {1, 3} erases 3 first, then 1.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        list.erase(list.begin() + *it);
    if (!saveShown(list))
        return;
    // Removing rows moves the current row. settingRow_ stops that from filling the input box.
    settingRow_ = true;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        delete entryList->takeItem(*it);
    settingRow_ = false;
    entryEdit->clear();
    entryEdit->setFocus();
}

// Writes the list in its on-screen order, including any moves.
void EnvironmentDialog::saveOrder() { saveShown(entries()); }

void EnvironmentDialog::moveEntryUp() { moveCurrent(-1); }
void EnvironmentDialog::moveEntryDown() { moveCurrent(+1); }

// Moves change the list on screen only; "順番保存" writes them.
void EnvironmentDialog::moveCurrent(int step)
{
    // With nothing selected a move does nothing and shows no message.
    if (entryList->selectedItems().isEmpty())
        return;
    const int i = entryList->currentRow();
    if (i < 0) {
        refused(EnvRefusal::NoCurrent, {});
        return;
    }
    settingRow_ = true;
    // A negative result means no move happened, and the number label stays as it was.
    const int to = moveCurrentItem(entryList, step);
    settingRow_ = false;
    if (to >= 0)
        setEntryNumber(to + 1);
}

} // namespace yb
