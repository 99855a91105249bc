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
    return std::count(bytes.begin(), bytes.end(), '?') == text.count(QLatin1Char('?'));
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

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
    field->setRange(range.min, range.max);
    field->setValue(10);
    QFont font = field->font();
    font.setPixelSize(13);
    field->setFont(font);
    // Digits only: no input-method composition in these fields.
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

} // namespace

TF_PRN_SET::TF_PRN_SET(std::filesystem::path iniPath, UiServices& ui, std::function<void(QWidget*)> showHelp,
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
    buildControls();

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - rect().center());

    FormCreate();
}

void TF_PRN_SET::buildControls()
{
    CHK_FLNM = checkBox(this, "CHK_FLNM", QStringLiteral("ファイル名"), {8, 8, 81, 17});
    CHK_FLNM_ONLY = checkBox(this, "CHK_FLNM_ONLY", QStringLiteral("ﾌｧｲﾙ名のみ"), {13, 28, 85, 17});
    CHK_TTL = checkBox(this, "CHK_TTL", QStringLiteral("タイトル"), {117, 8, 97, 17});
    TXT_TTL = new QLineEdit(this);
    TXT_TTL->setObjectName(QStringLiteral("TXT_TTL"));
    TXT_TTL->setGeometry(117, 32, 169, 20);
    CHK_DATE = checkBox(this, "CHK_DATE", QStringLiteral("日時"), {304, 8, 60, 17});
    RADIO_DATE = radioGroup(this, "RADIO_DATE", QString(), {QStringLiteral("ファイル日時"), QStringLiteral("現在の日時")},
                            1, {304, 24, 113, 73});
    RADIO_DATE->setItemIndex(DateOfFile);
    buildMarginGroup();
    CHK_PAGE = checkBox(this, "CHK_PAGE", QStringLiteral("ページ番号"), {117, 176, 81, 17});
    RADIO_PAGE_AL = radioGroup(this, "RADIO_PAGE_AL", QString(),
                               {QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右")}, 3,
                               {117, 192, 172, 41});
    RADIO_PAGE_AL->setItemIndex(PageAlignCenter);
    RADIO_ORIEN = radioGroup(this, "RADIO_ORIEN", QStringLiteral(" A４ 用紙の方向"),
                             {QStringLiteral("縦"), QStringLiteral("横")}, 2, {117, 248, 172, 41});
    RADIO_ORIEN->setItemIndex(OrientPortrait);

    BTN_HELP = new QPushButton(QStringLiteral("ヘルプ"), this);
    BTN_HELP->setObjectName(QStringLiteral("BTN_HELP"));
    BTN_HELP->setGeometry(8, 288, 51, 25);
    BTN_HELP->setAutoDefault(false);
    BTN_CLOSE = new QPushButton(QStringLiteral("閉じる"), this);
    BTN_CLOSE->setObjectName(QStringLiteral("BTN_CLOSE"));
    BTN_CLOSE->setGeometry(184, 304, 75, 25);
    BTN_CLOSE->setDefault(true); // Enter; QDialog maps Escape to reject()
    Label2 = new QLabel(QStringLiteral("※左右の余白は最大で20mmが可能ですが、左右の合計は30mmまでです"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(8, 344);
    Label2->adjustSize();

    connect(CHK_TTL, &QCheckBox::toggled, this, &TF_PRN_SET::CHK_TTLClick);
    connect(CHK_DATE, &QCheckBox::toggled, this, &TF_PRN_SET::CHK_DATEClick);
    connect(CHK_PAGE, &QCheckBox::toggled, this, &TF_PRN_SET::CHK_PAGEClick);
    connect(BTN_HELP, &QPushButton::clicked, this, &TF_PRN_SET::BTN_HELPClick);
    connect(BTN_CLOSE, &QPushButton::clicked, this, &QDialog::accept);
}

void TF_PRN_SET::buildMarginGroup()
{
    GroupBox1 = new QGroupBox(QStringLiteral("余白 （5～15mm：目安です）"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(117, 64, 172, 100);
    TXT_PAGE_TOP = marginField(GroupBox1, "TXT_PAGE_TOP", QStringLiteral("上"), {32, 24}, kTopBottomMargin);
    TXT_PAGE_BOTTOM = marginField(GroupBox1, "TXT_PAGE_BOTTOM", QStringLiteral("下"), {112, 24}, kTopBottomMargin);
    TXT_PAGE_LEFT = marginField(GroupBox1, "TXT_PAGE_LEFT", QStringLiteral("左"), {32, 64}, kLeftRightMargin);
    TXT_PAGE_RIGHT = marginField(GroupBox1, "TXT_PAGE_RIGHT", QStringLiteral("右"), {112, 64}, kLeftRightMargin);
}

void TF_PRN_SET::FormCreate()
{
    const PrintSettings s = clampedForDialog(readPrintSettings(IniFile(iniPath_)));
    CHK_FLNM->setChecked(s.FLNM);
    CHK_FLNM_ONLY->setChecked(s.FLNM_ONLY);
    CHK_TTL->setChecked(s.TTL);
    CHK_TTLClick();
    TXT_TTL->setText(toQString(s.TTLNM));
    TXT_PAGE_TOP->setValue(s.YOHAKU_TOP);
    TXT_PAGE_BOTTOM->setValue(s.YOHAKU_BOT);
    TXT_PAGE_LEFT->setValue(s.YOHAKU_LEFT);
    TXT_PAGE_RIGHT->setValue(s.YOHAKU_RIGHT);
    CHK_DATE->setChecked(s.DATE);
    CHK_DATEClick();
    RADIO_DATE->setItemIndex(s.DATE_SEL);
    CHK_PAGE->setChecked(s.PAGE);
    CHK_PAGEClick();
    RADIO_PAGE_AL->setItemIndex(s.RDO_PAGE_AL);
    RADIO_ORIEN->setItemIndex(s.RDO_ORIEN);
}

PrintSettings TF_PRN_SET::shown() const
{
    PrintSettings s;
    s.FLNM = CHK_FLNM->isChecked();
    s.FLNM_ONLY = CHK_FLNM_ONLY->isChecked();
    s.TTL = CHK_TTL->isChecked();
    s.TTLNM = toSjis(TXT_TTL->text());
    s.YOHAKU_TOP = TXT_PAGE_TOP->value();
    s.YOHAKU_BOT = TXT_PAGE_BOTTOM->value();
    s.YOHAKU_LEFT = TXT_PAGE_LEFT->value();
    s.YOHAKU_RIGHT = TXT_PAGE_RIGHT->value();
    s.DATE = CHK_DATE->isChecked();
    s.DATE_SEL = RADIO_DATE->itemIndex();
    s.PAGE = CHK_PAGE->isChecked();
    s.RDO_PAGE_AL = RADIO_PAGE_AL->itemIndex();
    s.RDO_ORIEN = RADIO_ORIEN->itemIndex();
    return s;
}

void TF_PRN_SET::CHK_TTLClick() { TXT_TTL->setEnabled(CHK_TTL->isChecked()); }
void TF_PRN_SET::CHK_DATEClick() { RADIO_DATE->setEnabled(CHK_DATE->isChecked()); }
void TF_PRN_SET::CHK_PAGEClick() { RADIO_PAGE_AL->setEnabled(CHK_PAGE->isChecked()); }

void TF_PRN_SET::BTN_HELPClick()
{
    if (showHelp_)
        showHelp_(this);
}

bool TF_PRN_SET::FormCloseQuery()
{
    // The settings file holds the title as Shift-JIS: a character without a
    // code would be stored, and printed, as "?". Nothing is written until
    // the title can be held as typed.
    if (!holdsExactly(TXT_TTL->text())) {
        ui_.message(this, {MsgKind::Warning, QStringLiteral("タイトルにシフトJISで表せない文字があります"),
                           MsgButtons::Ok, std::nullopt});
        TXT_TTL->setFocus();
        TXT_TTL->selectAll();
        return false;
    }
    bool mayClose = true;
    if (TXT_PAGE_LEFT->value() + TXT_PAGE_RIGHT->value() > kMaxLeftRightSum) {
        ui_.message(this, {MsgKind::Warning,
                           QStringLiteral("左余白と右余白の合計が３０mmを超えています。\r\n\r\n"
                                          "合計が３０mm以下になるように調整して下さい"),
                           MsgButtons::Ok, std::nullopt});
        TXT_PAGE_LEFT->setFocus();
        TXT_PAGE_LEFT->selectAll();
        mayClose = false;
    }
    // Written whatever the check said: a refused close keeps what was
    // chosen so far.
    try {
        IniFile ini(iniPath_);
        writePrintSettings(ini, shown());
        ini.updateFile();
    } catch (...) {
        // Exceptions must not cross Qt's event loop; the caller reports it.
        failure_ = std::current_exception();
        return true;
    }
    return mayClose;
}

void TF_PRN_SET::done(int result)
{
    if (FormCloseQuery())
        QDialog::done(result);
}

void runPrintSettingsDialog(const std::filesystem::path& iniPath, UiServices& ui,
                            const std::function<void(QWidget*)>& showHelp, QWidget* owner)
{
    TF_PRN_SET dialog(iniPath, ui, showHelp, owner);
    ui.exec(&dialog);
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
}

} // namespace yb
