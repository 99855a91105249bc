// The print settings dialog through the "設" button and its real controls:
// what it shows, the enabling rules, every way of closing writing all of
// PRN_SET, the left plus right rule, help, and a settings file that cannot
// be read or written.
#include "print_fixture.h"

#include "platform/library_loader.h"
#include "platform/plugin_interface.h"
#include "print/print_settings_dialog.h"
#include "print/radio_group.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace yb;
using namespace yb::testing;

namespace {

class PrintSettingsDialogTest : public PrintTest {
protected:
    // Clicks "設" with the dialog worked by `work`; the dialog is closed
    // afterwards by the scripted run if `work` left it open.
    void runDialog(std::function<void(TF_PRN_SET&)> work)
    {
        ui.answerExec([work](QDialog* d) {
            auto* dialog = qobject_cast<TF_PRN_SET*>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                work(*dialog);
            return int(QDialog::Accepted);
        });
        win->w.BTN_PRN_SET->click();
    }

    std::string prnSection() const
    {
        const std::string text = readBytes(QStringLiteral("yamabk.ini"));
        const size_t at = text.find("[PRN_SET]");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("\r\n\r\n", at) + 4 - at);
    }

    PrintSettings stored() const { return readPrintSettings(IniFile(iniPath())); }

    static void typeInto(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* spin = qobject_cast<QSpinBox*>(field))
            spin->selectAll();
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
};

TEST_F(PrintSettingsDialogTest, WithoutASectionItShowsTheDefaultsAndWritesAllKeysInOrder)
{
    start();
    runDialog([](TF_PRN_SET& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷設定"));
        EXPECT_TRUE(d.CHK_FLNM->isChecked());
        EXPECT_FALSE(d.CHK_FLNM_ONLY->isChecked());
        EXPECT_TRUE(d.CHK_TTL->isChecked());
        EXPECT_TRUE(d.TXT_TTL->isEnabled());
        EXPECT_EQ(d.TXT_TTL->text(), QString());
        for (QSpinBox* m : {d.TXT_PAGE_TOP, d.TXT_PAGE_BOTTOM, d.TXT_PAGE_LEFT, d.TXT_PAGE_RIGHT})
            EXPECT_EQ(m->value(), 10);
        EXPECT_TRUE(d.CHK_DATE->isChecked());
        EXPECT_TRUE(d.RADIO_DATE->isEnabled());
        EXPECT_EQ(d.RADIO_DATE->itemIndex(), 0);
        EXPECT_TRUE(d.RADIO_DATE->item(0)->isChecked());
        EXPECT_TRUE(d.CHK_PAGE->isChecked());
        EXPECT_EQ(d.RADIO_PAGE_AL->itemIndex(), 1);
        EXPECT_EQ(d.RADIO_ORIEN->itemIndex(), 0);
        d.BTN_CLOSE->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(prnSection(), "[PRN_SET]\r\nFLNM=1\r\nFLNM_ONLY=0\r\nTTL=1\r\nTTLNM=\r\nYOHAKU_TOP=10\r\n"
                            "YOHAKU_BOT=10\r\nYOHAKU_LEFT=10\r\nYOHAKU_RIGHT=10\r\nDATE=1\r\nDATE_SEL=0\r\n"
                            "PAGE=1\r\nRDO_PAGE_AL=1\r\nRDO_ORIEN=0\r\n\r\n");
    EXPECT_TRUE(ui.asked("message").empty());
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(PrintSettingsDialogTest, ShowsTheFileAndBringsHandEditedValuesIntoRange)
{
    setPrn({{"FLNM", "0"}, {"FLNM_ONLY", "1"}, {"TTLNM", u8sj("週報")}, {"YOHAKU_TOP", "3"},
            {"YOHAKU_BOT", "15"}, {"YOHAKU_LEFT", "25"}, {"YOHAKU_RIGHT", "5"}, {"DATE_SEL", "1"},
            {"RDO_PAGE_AL", "9"}, {"RDO_ORIEN", "-2"}});
    start();
    runDialog([](TF_PRN_SET& d) {
        EXPECT_FALSE(d.CHK_FLNM->isChecked());
        EXPECT_TRUE(d.CHK_FLNM_ONLY->isChecked());
        EXPECT_TRUE(d.CHK_FLNM_ONLY->isEnabled()) << "no rule ties it to the file name";
        EXPECT_EQ(d.TXT_TTL->text(), QStringLiteral("週報"));
        EXPECT_EQ(d.TXT_PAGE_TOP->value(), 5);
        EXPECT_EQ(d.TXT_PAGE_BOTTOM->value(), 15);
        EXPECT_EQ(d.TXT_PAGE_LEFT->value(), 20);
        EXPECT_EQ(d.TXT_PAGE_RIGHT->value(), 5);
        EXPECT_EQ(d.RADIO_DATE->itemIndex(), 1);
        EXPECT_EQ(d.RADIO_PAGE_AL->itemIndex(), 2);
        EXPECT_EQ(d.RADIO_ORIEN->itemIndex(), 0);
        d.BTN_CLOSE->click();
    });
    const PrintSettings s = stored();
    EXPECT_EQ(s.YOHAKU_TOP, 5);
    EXPECT_EQ(s.YOHAKU_LEFT, 20);
    EXPECT_EQ(s.RDO_PAGE_AL, 2);
    EXPECT_EQ(s.RDO_ORIEN, 0);
    EXPECT_EQ(s.TTLNM, u8sj("週報"));
}

TEST_F(PrintSettingsDialogTest, TwentyPlusTenCloses)
{
    start();
    bool closed = false;
    runDialog([&](TF_PRN_SET& d) {
        typeInto(d.TXT_PAGE_LEFT, QStringLiteral("20"));
        d.BTN_CLOSE->click();
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ui.asked("message").empty());
    EXPECT_EQ(stored().YOHAKU_LEFT, 20);
    EXPECT_EQ(stored().YOHAKU_RIGHT, 10);
}

TEST_F(PrintSettingsDialogTest, TwentyPlusElevenIsRefusedWithTheFileAlreadyWritten)
{
    start();
    runDialog([&](TF_PRN_SET& d) {
        d.activateWindow();
        typeInto(d.TXT_PAGE_LEFT, QStringLiteral("20"));
        typeInto(d.TXT_PAGE_RIGHT, QStringLiteral("11"));
        d.CHK_PAGE->click();
        d.BTN_CLOSE->setFocus();
        d.BTN_CLOSE->click();

        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        ASSERT_EQ(ui.asked("message").size(), 1u);
        const ScriptedUi::Asked warning = ui.asked("message")[0];
        EXPECT_EQ(warning.message.kind, MsgKind::Warning);
        EXPECT_EQ(warning.message.buttons, MsgButtons::Ok);
        EXPECT_EQ(warning.text, QStringLiteral("左余白と右余白の合計が３０mmを超えています。\r\n\r\n"
                                               "合計が３０mm以下になるように調整して下さい"));
        EXPECT_EQ(warning.owner, &d);
        EXPECT_EQ(d.focusWidget(), d.TXT_PAGE_LEFT);
        const PrintSettings now = stored();
        EXPECT_EQ(now.YOHAKU_LEFT, 20);
        EXPECT_EQ(now.YOHAKU_RIGHT, 11);
        EXPECT_FALSE(now.PAGE) << "every key is written, not only the margins";

        typeInto(d.TXT_PAGE_LEFT, QStringLiteral("19"));
        d.BTN_CLOSE->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ui.asked("message").size(), 1u);
    EXPECT_EQ(stored().YOHAKU_LEFT, 19);
    EXPECT_EQ(stored().YOHAKU_RIGHT, 11);
}

// A title Shift-JIS cannot hold would be stored and printed as "?": it is
// refused with a warning, nothing is written, and the dialog stays open
// until the title can be held as typed (a "?" typed as such is fine).
TEST_F(PrintSettingsDialogTest, ATitleShiftJisCannotHoldIsRefused)
{
    setPrn({{"TTLNM", u8sj("前の題")}});
    start();
    runDialog([&](TF_PRN_SET& d) {
        d.activateWindow();
        d.TXT_TTL->clear();
        typeInto(d.TXT_TTL, QStringLiteral("月報한국"));
        typeInto(d.TXT_PAGE_LEFT, QStringLiteral("12"));
        d.BTN_CLOSE->click();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        ASSERT_EQ(ui.asked("message").size(), 1u);
        const ScriptedUi::Asked warning = ui.asked("message")[0];
        EXPECT_EQ(warning.message.kind, MsgKind::Warning);
        EXPECT_EQ(warning.message.buttons, MsgButtons::Ok);
        EXPECT_EQ(warning.text, QStringLiteral("タイトルにシフトJISで表せない文字があります"));
        EXPECT_EQ(warning.owner, &d);
        EXPECT_EQ(d.focusWidget(), d.TXT_TTL);
        EXPECT_EQ(stored().TTLNM, u8sj("前の題")) << "nothing written";
        EXPECT_EQ(stored().YOHAKU_LEFT, 10);

        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "Esc asks the same";
        EXPECT_EQ(ui.asked("message").size(), 2u);

        d.TXT_TTL->clear();
        typeInto(d.TXT_TTL, QStringLiteral("月報?その1"));
        d.BTN_CLOSE->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ui.asked("message").size(), 2u);
    EXPECT_EQ(stored().TTLNM, u8sj("月報?その1"));
    EXPECT_EQ(stored().YOHAKU_LEFT, 12);
}

TEST_F(PrintSettingsDialogTest, EscAndTheCloseBoxSaveLikeTheCloseButton)
{
    start();
    runDialog([](TF_PRN_SET& d) {
        d.RADIO_ORIEN->item(1)->click();
        typeInto(d.TXT_TTL, QStringLiteral("Esc"));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored().RDO_ORIEN, 1);
    EXPECT_EQ(stored().TTLNM, "Esc");

    runDialog([](TF_PRN_SET& d) {
        EXPECT_EQ(d.RADIO_ORIEN->itemIndex(), 1);
        d.RADIO_ORIEN->item(0)->click();
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored().RDO_ORIEN, 0);

    // Esc is refused like the button when the sum is too large.
    runDialog([this](TF_PRN_SET& d) {
        typeInto(d.TXT_PAGE_LEFT, QStringLiteral("20"));
        typeInto(d.TXT_PAGE_RIGHT, QStringLiteral("20"));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui.asked("message").size(), 1u);
        typeInto(d.TXT_PAGE_RIGHT, QStringLiteral("10"));
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored().YOHAKU_RIGHT, 10);
}

TEST_F(PrintSettingsDialogTest, DisabledControlsKeepAndSaveTheirValues)
{
    start();
    runDialog([](TF_PRN_SET& d) {
        typeInto(d.TXT_TTL, QStringLiteral("題名"));
        d.RADIO_DATE->item(1)->click();
        d.RADIO_PAGE_AL->item(2)->click();
        d.CHK_TTL->click();
        d.CHK_DATE->click();
        d.CHK_PAGE->click();
        d.CHK_FLNM->click();
        EXPECT_FALSE(d.TXT_TTL->isEnabled());
        EXPECT_FALSE(d.RADIO_DATE->isEnabled());
        EXPECT_FALSE(d.RADIO_DATE->item(1)->isEnabled());
        EXPECT_FALSE(d.RADIO_PAGE_AL->isEnabled());
        EXPECT_TRUE(d.CHK_FLNM_ONLY->isEnabled());
        EXPECT_EQ(d.TXT_TTL->text(), QStringLiteral("題名"));
        EXPECT_EQ(d.RADIO_DATE->itemIndex(), 1);
        EXPECT_EQ(d.RADIO_PAGE_AL->itemIndex(), 2);
        d.BTN_CLOSE->click();
    });
    EXPECT_EQ(prnSection(), "[PRN_SET]\r\nFLNM=0\r\nFLNM_ONLY=0\r\nTTL=0\r\nTTLNM=" + u8sj("題名") +
                                "\r\nYOHAKU_TOP=10\r\nYOHAKU_BOT=10\r\nYOHAKU_LEFT=10\r\nYOHAKU_RIGHT=10\r\n"
                                "DATE=0\r\nDATE_SEL=1\r\nPAGE=0\r\nRDO_PAGE_AL=2\r\nRDO_ORIEN=0\r\n\r\n");

    runDialog([](TF_PRN_SET& d) {
        EXPECT_FALSE(d.TXT_TTL->isEnabled());
        EXPECT_EQ(d.TXT_TTL->text(), QStringLiteral("題名"));
        EXPECT_FALSE(d.RADIO_DATE->isEnabled());
        EXPECT_EQ(d.RADIO_DATE->itemIndex(), 1);
        EXPECT_FALSE(d.RADIO_PAGE_AL->isEnabled());
        EXPECT_EQ(d.RADIO_PAGE_AL->itemIndex(), 2);
        d.CHK_TTL->click();
        EXPECT_TRUE(d.TXT_TTL->isEnabled());
        d.CHK_DATE->click();
        EXPECT_TRUE(d.RADIO_DATE->isEnabled());
        d.CHK_PAGE->click();
        EXPECT_TRUE(d.RADIO_PAGE_AL->isEnabled());
    });
}

TEST_F(PrintSettingsDialogTest, MarginFieldsTakeOnlyWholeNumbersWithinTheirRange)
{
    start();
    runDialog([](TF_PRN_SET& d) {
        EXPECT_FALSE(d.TXT_PAGE_TOP->testAttribute(Qt::WA_InputMethodEnabled)) << "no input method";
        typeInto(d.TXT_PAGE_TOP, QStringLiteral("1x5"));
        EXPECT_EQ(d.TXT_PAGE_TOP->value(), 15);
        typeInto(d.TXT_PAGE_BOTTOM, QStringLiteral("99"));
        typeInto(d.TXT_PAGE_LEFT, QStringLiteral("7.5"));
        typeInto(d.TXT_PAGE_RIGHT, QStringLiteral("-6"));
        for (QSpinBox* m : {d.TXT_PAGE_BOTTOM, d.TXT_PAGE_LEFT, d.TXT_PAGE_RIGHT}) {
            EXPECT_GE(m->value(), m->minimum());
            EXPECT_LE(m->value(), m->maximum());
        }
        // The spin buttons stop at the range's ends.
        d.TXT_PAGE_RIGHT->setValue(19);
        d.TXT_PAGE_RIGHT->stepUp();
        d.TXT_PAGE_RIGHT->stepUp();
        EXPECT_EQ(d.TXT_PAGE_RIGHT->value(), 20);
        d.TXT_PAGE_TOP->setValue(5);
        d.TXT_PAGE_TOP->stepDown();
        EXPECT_EQ(d.TXT_PAGE_TOP->value(), 5);
        d.TXT_PAGE_RIGHT->setValue(10);
        d.BTN_CLOSE->click();
    });
    const PrintSettings s = stored();
    EXPECT_EQ(s.YOHAKU_TOP, 5);
    EXPECT_GE(s.YOHAKU_BOT, 5);
    EXPECT_LE(s.YOHAKU_BOT, 15);
    EXPECT_GE(s.YOHAKU_LEFT, 5);
    EXPECT_LE(s.YOHAKU_LEFT, 20);
    EXPECT_EQ(s.YOHAKU_RIGHT, 10);
}

namespace {

// The viewer library's export as the dialog's help calls it.
std::string shownPage;
yb::plugin::WindowHandle shownOver = 0;
void fakeHTMLView(yb::plugin::WindowHandle owner, yb::plugin::Token, const char*, const char* page)
{
    shownOver = owner;
    shownPage = page;
}

} // namespace

TEST_F(PrintSettingsDialogTest, HelpOpensTheManualPageAndLeavesTheDialogOpen)
{
    start();
    shownPage.clear();
    ui.answerLibrary({{"HTMLView", exportOf(&fakeHTMLView)}});
    runDialog([this](TF_PRN_SET& d) {
        EXPECT_EQ(d.BTN_HELP->focusPolicy(), Qt::ClickFocus) << "not a tab stop";
        d.BTN_HELP->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(shownOver, reinterpret_cast<yb::plugin::WindowHandle>(static_cast<QWidget*>(&d)));
        d.BTN_CLOSE->click();
    });
    EXPECT_EQ(shownPage, toSjis(path("yamabk_etc1.html")));
    ASSERT_EQ(ui.asked("loadLibrary").size(), 1u);
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(PrintSettingsDialogTest, ASettingsFileThatCannotBeWrittenEndsTheDialogWithTheErrorBox)
{
    start();
    runDialog([this](TF_PRN_SET& d) {
        // The file is replaced by a folder, so the new file cannot take its place.
        QFile::remove(path("yamabk.ini"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("yamabk.ini")));
        d.BTN_CLOSE->click();
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(ui.asked("error").size(), 1u);
    EXPECT_TRUE(ui.asked("error")[0].text.contains(path("yamabk.ini")));

    // Unreadable from the start: the dialog is not shown.
    ui.clearRecords();
    win->w.BTN_PRN_SET->click();
    EXPECT_TRUE(ui.asked("exec").empty());
    EXPECT_EQ(ui.asked("error").size(), 1u);
    QDir(dir.path()).rmdir(QStringLiteral("yamabk.ini"));
}

TEST_F(PrintSettingsDialogTest, ControlsStandWhereTheLayoutPutsThem)
{
    start();
    runDialog([](TF_PRN_SET& d) {
        EXPECT_EQ(d.size(), QSize(439, 372));
        struct Place {
            QWidget* w;
            QRect rect;
            const char* caption;
        };
        const Place places[] = {
            {d.CHK_FLNM, {8, 8, 81, 17}, "ファイル名"},
            {d.CHK_FLNM_ONLY, {13, 28, 85, 17}, "ﾌｧｲﾙ名のみ"},
            {d.CHK_TTL, {117, 8, 97, 17}, "タイトル"},
            {d.TXT_TTL, {117, 32, 169, 20}, ""},
            {d.CHK_DATE, {304, 8, 60, 17}, "日時"},
            {d.RADIO_DATE, {304, 24, 113, 73}, ""},
            {d.GroupBox1, {117, 64, 172, 100}, "余白 （5～15mm：目安です）"},
            {d.CHK_PAGE, {117, 176, 81, 17}, "ページ番号"},
            {d.RADIO_PAGE_AL, {117, 192, 172, 41}, ""},
            {d.RADIO_ORIEN, {117, 248, 172, 41}, " A４ 用紙の方向"},
            {d.BTN_HELP, {8, 288, 51, 25}, "ヘルプ"},
            {d.BTN_CLOSE, {184, 304, 75, 25}, "閉じる"},
        };
        for (const Place& p : places) {
            EXPECT_EQ(p.w->geometry(), p.rect) << p.caption;
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(p.w))
                caption = b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(p.w))
                caption = g->title();
            EXPECT_EQ(caption, QString::fromUtf8(p.caption));
        }
        EXPECT_EQ(d.TXT_PAGE_TOP->geometry().topLeft(), QPoint(32, 24));
        EXPECT_EQ(d.TXT_PAGE_BOTTOM->geometry().topLeft(), QPoint(112, 24));
        EXPECT_EQ(d.TXT_PAGE_LEFT->geometry().topLeft(), QPoint(32, 64));
        EXPECT_EQ(d.TXT_PAGE_RIGHT->geometry().topLeft(), QPoint(112, 64));
        EXPECT_EQ(d.TXT_PAGE_LEFT->maximum(), 20);
        EXPECT_EQ(d.TXT_PAGE_BOTTOM->maximum(), 15);
        EXPECT_EQ(d.Label2->text(), QStringLiteral("※左右の余白は最大で20mmが可能ですが、左右の合計は30mmまでです"));
        EXPECT_EQ(d.RADIO_PAGE_AL->item(1)->text(), QStringLiteral("中央"));
        EXPECT_EQ(d.RADIO_DATE->item(1)->text(), QStringLiteral("現在の日時"));
        EXPECT_TRUE(d.BTN_CLOSE->isDefault());
        EXPECT_FALSE(d.isSizeGripEnabled());
    });
}

} // namespace
