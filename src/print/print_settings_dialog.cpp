/*
 * Builds the print settings dialog with fixed pixel geometry, fills it from the settings file, and
 * writes the settings back at every attempt to close. done runs canClose for the close button,
 * Escape and the window's close box alike. canClose refuses a title that Shift-JIS cannot hold,
 * without writing anything. It warns about left plus right margins over 30 mm but still writes. It
 * stores a write failure so that runPrintSettingsDialog can rethrow it once the dialog's loop has
 * ended.
 */
#include "print/print_settings_dialog.h"

#include "common/font_names.h"
#include "common/ini_file.h"
#include "common/qt_sjis.h"
#include "platform/ui_services.h"
#include "print/radio_group.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>

namespace yb {

namespace {

// Whether Shift-JIS holds the text as typed. The conversion writes "?" for
// a character without a code; "?" is never the second byte of a double-byte
// character, so more "?" out than in means one was replaced.
bool holdsExactly(const QString& text)
{
    const std::string bytes = toSjis(text);
    // For example, "x?y" holds one "?"; if it also held a character without a code, the bytes
    // would hold two, the counts would differ, and the result would be false.
    return std::count(bytes.begin(), bytes.end(), '?') == text.count(QLatin1Char('?'));
}

// Makes a named check box at a fixed place; the dialog takes ownership as its parent.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

// Makes a named RadioGroup from its caption, items and column count, at a fixed place.
RadioGroup* radioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                       int columns, QRect place)
{
    auto* group = new RadioGroup(caption, items, columns, parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(place);
    return group;
}

QSpinBox* marginField(QWidget* parent, const char* name, const QString& label, QPoint at, MarginRange range)
{
    auto* caption = new QLabel(label, parent);
    caption->setGeometry(at.x() - 18, at.y() + 3, 16, 15);
    auto* field = new QSpinBox(parent);
    field->setObjectName(QLatin1String(name));
    // The edit (25 px) with its up-down buttons (15 px) at its right.
    field->setGeometry(at.x(), at.y(), 25 + 15, 21);
    // The range comes first, so the starting 10 lies inside both margin ranges; fillControls later
    // sets the file's value.
    field->setRange(range.min, range.max);
    field->setValue(10);
    QFont font = field->font();
    // A pixel size fixes the digits' height whatever point size the dialog's font has.
    font.setPixelSize(13);
    field->setFont(font);
    // Digits only: no input-method composition in these fields.
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

} // namespace

// The help action is optional: an empty showHelp makes the help button do nothing.
PrintSettingsDialog::PrintSettingsDialog(std::filesystem::path iniPath, UiServices& ui, std::function<void(QWidget*)> showHelp,
                       QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint),
      iniPath_(std::move(iniPath)),
      ui_(ui),
      showHelp_(std::move(showHelp))
{
    setObjectName(QStringLiteral("TF_PRN_SET"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setFixedSize(439, 372);
    QFont font(defaultFontFace());
    font.setPointSize(9);
    setFont(font);
    // The controls must exist before the dialog is centred by its size and before fillControls
    // sets them.
    buildControls();

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());

    // The file is read each time a dialog is built, so a new dialog shows what the last close
    // wrote.
    fillControls();
}

void PrintSettingsDialog::buildControls()
{
    fileNameCheck = checkBox(this, "CHK_FLNM", QStringLiteral("ファイル名"), {8, 8, 81, 17});
    fileNameOnlyCheck = checkBox(this, "CHK_FLNM_ONLY", QStringLiteral("ﾌｧｲﾙ名のみ"), {13, 28, 85, 17});
    titleCheck = checkBox(this, "CHK_TTL", QStringLiteral("タイトル"), {117, 8, 97, 17});
    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("TXT_TTL"));
    titleEdit->setGeometry(117, 32, 169, 20);
    dateCheck = checkBox(this, "CHK_DATE", QStringLiteral("日時"), {304, 8, 60, 17});
    dateSourceChoice = radioGroup(this, "RADIO_DATE", QString(), {QStringLiteral("ファイル日時"), QStringLiteral("現在の日時")},
                            1, {304, 24, 113, 73});
    // The defaults are preselected here, and fillControls replaces them with the file's values.
    dateSourceChoice->setItemIndex(DateOfFile);
    buildMarginGroup();
    pageNumberCheck = checkBox(this, "CHK_PAGE", QStringLiteral("ページ番号"), {117, 176, 81, 17});
    pageNumberAlignChoice = radioGroup(this, "RADIO_PAGE_AL", QString(),
                               {QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右")}, 3,
                               {117, 192, 172, 41});
    pageNumberAlignChoice->setItemIndex(PageAlignCenter);
    orientationChoice = radioGroup(this, "RADIO_ORIEN", QStringLiteral(" A４ 用紙の方向"),
                             {QStringLiteral("縦"), QStringLiteral("横")}, 2, {117, 248, 172, 41});
    orientationChoice->setItemIndex(OrientPortrait);

    helpButton = new QPushButton(QStringLiteral("ヘルプ"), this);
    helpButton->setObjectName(QStringLiteral("BTN_HELP"));
    helpButton->setGeometry(8, 288, 51, 25);
    // Not auto-default, so Enter still reaches closeButton while help has focus.
    helpButton->setAutoDefault(false);
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("BTN_CLOSE"));
    closeButton->setGeometry(184, 304, 75, 25);
    closeButton->setDefault(true); // Enter; QDialog maps Escape to reject()
    marginNote = new QLabel(QStringLiteral("※左右の余白は最大で20mmが可能ですが、左右の合計は30mmまでです"), this);
    marginNote->setObjectName(QStringLiteral("Label2"));
    marginNote->move(8, 344);
    marginNote->adjustSize();

    // Each check box enables the control that depends on it: the title edit, the date choice or
    // the alignment choice.
    connect(titleCheck, &QCheckBox::toggled, this, &PrintSettingsDialog::titleToggled);
    connect(dateCheck, &QCheckBox::toggled, this, &PrintSettingsDialog::dateToggled);
    connect(pageNumberCheck, &QCheckBox::toggled, this, &PrintSettingsDialog::pageNumberToggled);
    connect(helpButton, &QPushButton::clicked, this, &PrintSettingsDialog::helpClicked);
    // Closing goes through accept, which reaches done and so canClose.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void PrintSettingsDialog::buildMarginGroup()
{
    marginGroup = new QGroupBox(QStringLiteral("余白 （5～15mm：目安です）"), this);
    marginGroup->setObjectName(QStringLiteral("GroupBox1"));
    marginGroup->setGeometry(117, 64, 172, 100);
    // Positions are relative to marginGroup, which is the fields' parent.
    topMarginField = marginField(marginGroup, "TXT_PAGE_TOP", QStringLiteral("上"), {32, 24}, kTopBottomMargin);
    bottomMarginField = marginField(marginGroup, "TXT_PAGE_BOTTOM", QStringLiteral("下"), {112, 24}, kTopBottomMargin);
    leftMarginField = marginField(marginGroup, "TXT_PAGE_LEFT", QStringLiteral("左"), {32, 64}, kLeftRightMargin);
    rightMarginField = marginField(marginGroup, "TXT_PAGE_RIGHT", QStringLiteral("右"), {112, 64}, kLeftRightMargin);
}

void PrintSettingsDialog::fillControls()
{
    // Clamped so every value is one the controls can show: RDO_ORIEN=7, for example, shows as 横
    // (1).
    const PrintSettings s = clampedForDialog(readPrintSettings(IniFile(iniPath_)));
    fileNameCheck->setChecked(s.showFileName);
    fileNameOnlyCheck->setChecked(s.fileNameOnly);
    titleCheck->setChecked(s.showTitle);
    // Called directly because setChecked emits toggled only on a change; a box already unchecked
    // would otherwise leave the title edit enabled.
    titleToggled();
    titleEdit->setText(toQString(s.title));
    topMarginField->setValue(s.topMargin);
    bottomMarginField->setValue(s.bottomMargin);
    leftMarginField->setValue(s.leftMargin);
    rightMarginField->setValue(s.rightMargin);
    dateCheck->setChecked(s.showDate);
    // Called directly for the same reason as titleToggled.
    dateToggled();
    dateSourceChoice->setItemIndex(s.dateSource);
    pageNumberCheck->setChecked(s.showPageNumber);
    // Called directly for the same reason as titleToggled.
    pageNumberToggled();
    pageNumberAlignChoice->setItemIndex(s.pageNumberAlign);
    orientationChoice->setItemIndex(s.orientation);
}

// Builds a fresh PrintSettings from the controls alone. toSjis turns a character without a code
// into "?", which is why canClose tests holdsExactly before calling this.
PrintSettings PrintSettingsDialog::shown() const
{
    PrintSettings s;
    s.showFileName = fileNameCheck->isChecked();
    s.fileNameOnly = fileNameOnlyCheck->isChecked();
    s.showTitle = titleCheck->isChecked();
    s.title = toSjis(titleEdit->text());
    s.topMargin = topMarginField->value();
    s.bottomMargin = bottomMarginField->value();
    s.leftMargin = leftMarginField->value();
    s.rightMargin = rightMarginField->value();
    s.showDate = dateCheck->isChecked();
    s.dateSource = dateSourceChoice->itemIndex();
    s.showPageNumber = pageNumberCheck->isChecked();
    s.pageNumberAlign = pageNumberAlignChoice->itemIndex();
    s.orientation = orientationChoice->itemIndex();
    return s;
}

void PrintSettingsDialog::titleToggled() { titleEdit->setEnabled(titleCheck->isChecked()); }
void PrintSettingsDialog::dateToggled() { dateSourceChoice->setEnabled(dateCheck->isChecked()); }
void PrintSettingsDialog::pageNumberToggled() { pageNumberAlignChoice->setEnabled(pageNumberCheck->isChecked()); }

void PrintSettingsDialog::helpClicked()
{
    if (showHelp_)
        showHelp_(this);
}

// Returns whether done may close the dialog. The title is checked first; the margin check and the
// write follow only when the title is exact.
bool PrintSettingsDialog::canClose()
{
    // The settings file holds the title as Shift-JIS: a character without a
    // code would be stored, and printed, as "?". Nothing is written until
    // the title can be held as typed.
    if (!holdsExactly(titleEdit->text())) {
        ui_.message(this, {MsgKind::Warning, QStringLiteral("タイトルにシフトJISで表せない文字があります"),
                           MsgButtons::Ok, std::nullopt});
        // Focus and selection go to the title, so the next keystroke replaces it.
        titleEdit->setFocus();
        titleEdit->selectAll();
        return false;
    }
    bool mayClose = true;
    // For example, left 20 plus right 15 gives 35, which is above 30: the user is warned and the
    // dialog stays open, but the values are still written.
    if (leftMarginField->value() + rightMarginField->value() > kMaxLeftRightSum) {
        ui_.message(this, {MsgKind::Warning,
                           QStringLiteral("左余白と右余白の合計が３０mmを超えています。\r\n\r\n"
                                          "合計が３０mm以下になるように調整して下さい"),
                           MsgButtons::Ok, std::nullopt});
        // Focus goes to the left margin field, with its value selected for retyping.
        leftMarginField->setFocus();
        leftMarginField->selectAll();
        mayClose = false;
    }
    // Written whatever the check said: a refused close keeps what was
    // chosen so far.
    try {
        // Each attempt builds its own IniFile, writes every key from the current controls and then
        // updates the file.
        IniFile ini(iniPath_);
        writePrintSettings(ini, shown());
        ini.updateFile();
    } catch (...) {
        // Exceptions must not cross Qt's event loop; the caller reports it.
        failure_ = std::current_exception();
        // True lets the dialog close and its loop end, so the stored failure can be rethrown
        // outside the event loop.
        return true;
    }
    return mayClose;
}

// Every way of closing calls done, so each passes through canClose; a refused close leaves the
// dialog open.
void PrintSettingsDialog::done(int result)
{
    if (canClose())
        QDialog::done(result);
}

// Builds the dialog on the stack, runs it through ui, and rethrows any write failure only after
// exec has returned.
void runPrintSettingsDialog(const std::filesystem::path& iniPath, UiServices& ui,
                            const std::function<void(QWidget*)>& showHelp, QWidget* owner)
{
    PrintSettingsDialog dialog(iniPath, ui, showHelp, owner);
    ui.exec(&dialog);
    // A failure is stored only when writing threw, so a normal close returns quietly.
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
}

} // namespace yb
