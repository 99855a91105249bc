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

constexpr int kPathWidth = 220;

// The name each list has in the message about its limit.
QString limitName(EnvList list)
{
    switch (list) {
    case EnvList::FaceMarks: return QStringLiteral("顔文字は");
    case EnvList::Words: return QStringLiteral("単語登録は");
    case EnvList::Extensions: return QStringLiteral("拡張子は");
    }
    return {};
}

QSpinBox* spinBox(QWidget* parent, const char* name, QRect place)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(1, 16);
    spin->setValue(1);
    spin->setGeometry(place);
    spin->setAttribute(Qt::WA_InputMethodEnabled, false);
    spin->setInputMethodHints(Qt::ImhDigitsOnly);
    return spin;
}

} // namespace

TF_KANKYO::TF_KANKYO(UiServices& services, const QString& appTitle, const AppPaths& paths, FolderChooser& folders,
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
    setFixedSize(545, 453);

    createSettingControls();
    createListControls();
    createNotesAndButtons();
    setTabOrder();
    wireControls();

    centreOnScreen(this, owner);
}

void TF_KANKYO::createSettingControls()
{
    RADIO_TAB = new OptionGroup(QStringLiteral("タブキー"), {QStringLiteral("半角空白"), QStringLiteral("タブ文字")}, this);
    RADIO_TAB->setObjectName(QStringLiteral("RADIO_TAB"));
    RADIO_TAB->setGeometry(8, 8, 153, 65);
    RADIO_TAB->setItemIndex(0);

    UpDown1 = spinBox(this, "UpDown1", QRect(96, 22, 25 + 15, 21));
    UpDown1->setToolTip(QStringLiteral("最大は16"));
    UpDown1->setEnabled(false);
    TXT_HANKAKU = UpDown1->findChild<QLineEdit*>();

    RADIO_BUNSYO = new OptionGroup(QStringLiteral("文書バックアップ"), {QStringLiteral("する"), QStringLiteral("しない")}, this);
    RADIO_BUNSYO->setObjectName(QStringLiteral("RADIO_BUNSYO"));
    RADIO_BUNSYO->setGeometry(168, 8, 361, 65);
    RADIO_BUNSYO->setItemIndex(0);

    EDT_PATH = new QLineEdit(this);
    EDT_PATH->setObjectName(QStringLiteral("EDT_PATH"));
    EDT_PATH->setGeometry(238, 25, 217, 20);
    EDT_PATH->setReadOnly(true);

    BTN_FOL_SANSYO = pushButton(this, "BTN_FOL_SANSYO", QStringLiteral("参照..."), QRect(464, 23, 57, 21));
    BTN_DOC = pushButton(this, "BTN_DOC", QStringLiteral("ﾄﾞｷｭﾒﾝﾄ"), QRect(464, 45, 57, 21));

    SV_FOLDER = new QLineEdit(this);
    SV_FOLDER->setObjectName(QStringLiteral("SV_FOLDER"));
    SV_FOLDER->setGeometry(236, 49, 221, 21);
    SV_FOLDER->setEnabled(false);
    SV_FOLDER->hide();
}

void TF_KANKYO::createListControls()
{
    RADIO_SYORI = new OptionGroup(QStringLiteral("処理の選択(最大)"),
                                 {QStringLiteral("顔文字(20ヶ)"), QStringLiteral("単語登録(24ヶ)"),
                                  QStringLiteral("ファイル拡張子(10ヶ)")},
                                 this);
    RADIO_SYORI->setObjectName(QStringLiteral("RADIO_SYORI"));
    RADIO_SYORI->setGeometry(8, 80, 153, 81);
    RADIO_SYORI->setItemIndex(static_cast<int>(EnvList::Words));

    Label3 = textLabel(this, "Label3", QStringLiteral("入力ボックス"), QPoint(168, 80));

    // Right-aligned: its right edge stays where the list's is as the text grows.
    LB_BANME = new QLabel(QStringLiteral("　　"), this);
    LB_BANME->setObjectName(QStringLiteral("LB_BANME"));
    LB_BANME->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LB_BANME->setGeometry(345 + 16 - 120, 80, 120, 14);

    TXT_MOJI_EDIT = new QLineEdit(this);
    TXT_MOJI_EDIT->setObjectName(QStringLiteral("TXT_MOJI_EDIT"));
    TXT_MOJI_EDIT->setGeometry(168, 96, 193, 20);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(168, 120, 193, 172);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setUniformItemSizes(true);

    BTN_KOUSIN = pushButton(this, "BTN_KOUSIN", QStringLiteral("更新"), QRect(368, 96, 75, 25));
    BTN_TSUIKA = pushButton(this, "BTN_TSUIKA", QStringLiteral("追加"), QRect(368, 136, 75, 25));
    SPD_L_UP = speedButton(this, "SPD_L_UP", QStringLiteral("↑"), QRect(448, 168, 23, 22), true);
    SPD_L_DOWN = speedButton(this, "SPD_L_DOWN", QStringLiteral("↓"), QRect(448, 192, 23, 22), true);
    BTN_SAKUJYO = pushButton(this, "BTN_SAKUJYO", QStringLiteral("削除"), QRect(368, 227, 75, 25));
    BTN_JYUNBAN = pushButton(this, "BTN_JYUNBAN", QStringLiteral("順番保存"), QRect(368, 268, 75, 25));
}

void TF_KANKYO::createNotesAndButtons()
{
    Label6 = textLabel(this, "Label6",
                   QStringLiteral("※単語登録で１番目に保存した単語は挿入メニューの[一発挿入]でも使用できます"),
                   QPoint(8, 304));
    Label1 = textLabel(this, "Label1", QStringLiteral("※項目の順番を変更した後は[順番保存]を押して下さい"), QPoint(8, 320));
    Label2 = textLabel(this, "Label2", QStringLiteral("※ファイル拡張子は、ファイル開く/保存で使用します"), QPoint(8, 336));
    Label4 = textLabel(this, "Label4", QStringLiteral("ｵｰﾄｲﾝﾃﾞﾝﾄ時に挿入する半角の空白数"), QPoint(8, 368));

    UD_BYTESP = spinBox(this, "UD_BYTESP", QRect(224, 366, 25 + 16, 21));
    EDT_BYTESP = UD_BYTESP->findChild<QLineEdit*>();

    BTN_HELP = pushButton(this, "BTN_HELP", QStringLiteral("ヘルプ"), QRect(8, 415, 51, 25));
    OKBtn = pushButton(this, "OKBtn", QStringLiteral("OK"), QRect(224, 415, 75, 25));
    CancelBtn = pushButton(this, "CancelBtn", QStringLiteral("キャンセル"), QRect(311, 415, 75, 25));
}

// Tab goes through every control in reading order: the settings along the
// top, then the list's column (choice, input box, list) and the buttons
// beside it, then the spaces count and the buttons along the bottom.
void TF_KANKYO::setTabOrder()
{
    QWidget* const order[] = {
        RADIO_TAB->button(0), RADIO_TAB->button(1), UpDown1, RADIO_BUNSYO->button(0), RADIO_BUNSYO->button(1),
        EDT_PATH, BTN_FOL_SANSYO, BTN_DOC, RADIO_SYORI->button(0), RADIO_SYORI->button(1), RADIO_SYORI->button(2),
        TXT_MOJI_EDIT, ListBox1, BTN_KOUSIN, BTN_TSUIKA, SPD_L_UP, SPD_L_DOWN, BTN_SAKUJYO, BTN_JYUNBAN,
        UD_BYTESP, BTN_HELP, OKBtn, CancelBtn,
    };
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TF_KANKYO::wireControls()
{
    connect(RADIO_TAB, &OptionGroup::clicked, this, &TF_KANKYO::RADIO_TABClick);
    connect(RADIO_BUNSYO, &OptionGroup::clicked, this, &TF_KANKYO::RADIO_BUNSYOClick);
    connect(RADIO_SYORI, &OptionGroup::clicked, this, &TF_KANKYO::RADIO_SYORIClick);
    // A click, or the keys that move the current item.
    connect(ListBox1, &QListWidget::clicked, this, &TF_KANKYO::ListBox1Click);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] {
        if (!settingRow_)
            ListBox1Click();
    });
    connect(BTN_TSUIKA, &QPushButton::clicked, this, &TF_KANKYO::BTN_TSUIKAClick);
    connect(BTN_KOUSIN, &QPushButton::clicked, this, &TF_KANKYO::BTN_KOUSINClick);
    connect(BTN_SAKUJYO, &QPushButton::clicked, this, &TF_KANKYO::BTN_SAKUJYOClick);
    connect(BTN_JYUNBAN, &QPushButton::clicked, this, &TF_KANKYO::BTN_JYUNBANClick);
    connect(SPD_L_UP, &QToolButton::clicked, this, &TF_KANKYO::SPD_L_UPClick);
    connect(SPD_L_DOWN, &QToolButton::clicked, this, &TF_KANKYO::SPD_L_DOWNClick);
    connect(BTN_FOL_SANSYO, &QPushButton::clicked, this, &TF_KANKYO::BTN_FOL_SANSYOClick);
    connect(BTN_DOC, &QPushButton::clicked, this, &TF_KANKYO::BTN_DOCClick);
    connect(BTN_HELP, &QPushButton::clicked, this, &TF_KANKYO::BTN_HELPClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- opening and closing ------------------------------------------------------

void TF_KANKYO::FormCreate()
{
    shown_ = EnvList::Words;
    showEntries(loadList(toFsPath(listPath(shown_))));
}

void TF_KANKYO::preset(const Settings& s)
{
    RADIO_TAB->setItemIndex(std::clamp(s.TabSel, 0, 1));
    UpDown1->setValue(s.TabCnt);
    UpDown1->setEnabled(s.TabSel == 0);
    RADIO_BUNSYO->setItemIndex(std::clamp(s.WorkFolSw, 0, 1));
    RADIO_BUNSYOClick();
    showFolder(s.WorkFol);
    UD_BYTESP->setValue(s.ByteIns);
}

void TF_KANKYO::collect(Settings& s) const
{
    s.TabSel = RADIO_TAB->itemIndex();
    s.TabCnt = UpDown1->value();
    s.WorkFolSw = RADIO_BUNSYO->itemIndex();
    s.WorkFol = SV_FOLDER->text();
    s.ByteIns = UD_BYTESP->value();
}

// ---- the settings -------------------------------------------------------------

void TF_KANKYO::RADIO_TABClick() { UpDown1->setEnabled(RADIO_TAB->itemIndex() == 0); }

void TF_KANKYO::RADIO_BUNSYOClick()
{
    const bool on = RADIO_BUNSYO->itemIndex() == 0;
    BTN_FOL_SANSYO->setEnabled(on);
    BTN_DOC->setEnabled(on);
    EDT_PATH->setEnabled(on);
}

void TF_KANKYO::showFolder(const QString& folder)
{
    SV_FOLDER->setText(folder);
    EDT_PATH->setText(shortenPathToWidth(folder, EDT_PATH->fontMetrics(), kPathWidth));
}

void TF_KANKYO::BTN_FOL_SANSYOClick()
{
    if (folders_.BrowseBackupFolder(SV_FOLDER->text(), this))
        showFolder(folders_.ChosenFolder);
}

// The user's documents folder where it exists, else the home folder: a
// folder that is not there would make every later backup fail.
void TF_KANKYO::BTN_DOCClick()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QFileInfo(docs).isDir())
        docs = QDir::homePath();
    showFolder(withOneTrailingSeparator(docs));
}

void TF_KANKYO::BTN_HELPClick()
{
    if (showHelp_)
        showHelp_(this);
}

// ---- the lists ----------------------------------------------------------------

QString TF_KANKYO::listPath(EnvList list) const
{
    return paths_.file(QString::fromLatin1(envListInfo(list).fileName));
}

StringList TF_KANKYO::entries() const { return listEntries(ListBox1); }

void TF_KANKYO::showEntries(const StringList& entries)
{
    settingRow_ = true;
    showListEntries(ListBox1, entries);
    settingRow_ = false;
}

bool TF_KANKYO::saveShown(const StringList& entries)
{
    return ui_.guarded([&] { saveList(entries, toFsPath(listPath(shown_))); });
}

void TF_KANKYO::setBanme(int oneBased) { LB_BANME->setText(QString::number(oneBased) + QStringLiteral(" 番目")); }

// The list is read into memory first: when its file cannot be read, the
// list chosen before stays shown and chosen, so nothing is ever saved under
// the other list's name.
void TF_KANKYO::RADIO_SYORIClick()
{
    const auto chosen = static_cast<EnvList>(RADIO_SYORI->itemIndex());
    // A click on the list already shown changes nothing: reloading it would
    // drop unsaved moves and the text being typed.
    if (chosen == shown_)
        return;
    StringList loaded;
    if (!ui_.guarded([&] { loaded = loadList(toFsPath(listPath(chosen))); })) {
        RADIO_SYORI->setItemIndex(static_cast<int>(shown_));
        return;
    }
    TXT_MOJI_EDIT->clear();
    shown_ = chosen;
    showEntries(loaded);
    TXT_MOJI_EDIT->setFocus();
}

void TF_KANKYO::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0)
        return;
    TXT_MOJI_EDIT->setText(ListBox1->item(row)->text());
    setBanme(row + 1);
}

bool TF_KANKYO::refused(EnvRefusal why, const QString& text)
{
    const auto warnAndFocus = [this](const QString& message) {
        ui_.warn(message);
        TXT_MOJI_EDIT->setFocus();
    };
    switch (why) {
    case EnvRefusal::None:
        return false;
    case EnvRefusal::Full:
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
        break;
    }
    return true;
}

void TF_KANKYO::BTN_TSUIKAClick()
{
    const QString typed = TXT_MOJI_EDIT->text();
    const SjisInput text = toSjisInput(typed);
    StringList list = entries();
    if (refused(checkAdd(shown_, list, text), typed))
        return;
    list.push_back(text.bytes);
    if (!saveShown(list))
        return;
    ListBox1->addItem(entryItem(text.bytes));
    TXT_MOJI_EDIT->clear();
    TXT_MOJI_EDIT->setFocus();
}

void TF_KANKYO::BTN_KOUSINClick()
{
    const QString typed = TXT_MOJI_EDIT->text();
    const SjisInput text = toSjisInput(typed);
    StringList list = entries();
    const int current = ListBox1->currentRow();
    if (refused(checkUpdate(shown_, list, current, text), typed))
        return;
    list[static_cast<size_t>(current)] = text.bytes;
    if (!saveShown(list))
        return;
    setEntryBytes(ListBox1->item(current), text.bytes);
    ListBox1->setFocus();
}

void TF_KANKYO::BTN_SAKUJYOClick()
{
    std::vector<int> selected;
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (ListBox1->item(i)->isSelected())
            selected.push_back(i);
    }
    StringList list = entries();
    if (refused(checkDelete(shown_, list, selected), {}))
        return;
    const QString question = selected.size() == 1
                                 ? ListBox1->item(selected.front())->text() + QStringLiteral("　を削除しますか？")
                                 : QStringLiteral("選択しているすべての項目を削除しますか？");
    if (ui_.message(MsgKind::Information, question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        list.erase(list.begin() + *it);
    if (!saveShown(list))
        return;
    settingRow_ = true;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        delete ListBox1->takeItem(*it);
    settingRow_ = false;
    TXT_MOJI_EDIT->clear();
    TXT_MOJI_EDIT->setFocus();
}

void TF_KANKYO::BTN_JYUNBANClick() { saveShown(entries()); }

void TF_KANKYO::SPD_L_UPClick() { moveCurrent(-1); }
void TF_KANKYO::SPD_L_DOWNClick() { moveCurrent(+1); }

// Moves change the list on screen only; "順番保存" writes them.
void TF_KANKYO::moveCurrent(int step)
{
    if (ListBox1->selectedItems().isEmpty())
        return;
    const int i = ListBox1->currentRow();
    if (i < 0) {
        refused(EnvRefusal::NoCurrent, {});
        return;
    }
    settingRow_ = true;
    const int to = moveCurrentItem(ListBox1, step);
    settingRow_ = false;
    if (to >= 0)
        setBanme(to + 1);
}

} // namespace yb
