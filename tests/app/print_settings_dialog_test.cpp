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

// Builds on PrintTest with helpers that drive the dialog from inside the scripted exec answer, and
// that read back what closing it wrote to yamabk.ini.
class PrintSettingsDialogTest : public PrintTest {
protected:
    // Clicks "設" with the dialog worked by `work`; the dialog is closed
    // afterwards by the scripted run if `work` left it open.
    void runDialog(std::function<void(PrintSettingsDialog&)> work)
    {
        // The callback receives the dialog as a plain QDialog. If the button opened some other
        // dialog, the cast yields null, the EXPECT reports it, and work is not called.
        ui.answerExec([work](QDialog* d) {
            auto* dialog = qobject_cast<PrintSettingsDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                work(*dialog);
            return int(QDialog::Accepted);
        });
        // answerExec must be set up before this click, because the click opens the dialog. The
        // tests read the file right after runDialog returns, so the callback has already run by
        // then.
        win->w.printSettingsButton->click();
    }

    // Returns the raw bytes of the [PRN_SET] section, from its header through the CRLF pair that
    // ends it, or an empty string without a header. Comparing bytes also checks key order and line
    // endings. If no blank line follows, npos + 4 - at wraps around in size_t, and substr takes
    // the rest of the file.
    std::string prnSection() const
    {
        const std::string text = readBytes(QStringLiteral("yamabk.ini"));
        const size_t at = text.find("[PRN_SET]");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("\r\n\r\n", at) + 4 - at);
    }

    // Parses the file back into PrintSettings, so tests can check values rather than text.
    PrintSettings stored() const { return readPrintSettings(IniFile(iniPath())); }

    // Sends real key presses so that input passes the widget's own validation. In a spin box,
    // everything is selected first so the typed text replaces the value: typing "20" over 10 gives
    // 20 rather than a joined number. A line edit is not cleared, so the tests clear the title
    // themselves when it already holds text.
    static void typeInto(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* spin = qobject_cast<QSpinBox*>(field))
            spin->selectAll();
        for (const QChar c : text) {
            // keyClick only takes a char, so non-ASCII characters go as a key event carrying the
            // character as its text, with Key_unknown as the key.
            if (c.unicode() < 0x80)
                QTest::keyClick(field, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
};

// With no [PRN_SET] section, the dialog shows the defaults, and closing it writes all thirteen
// keys in a fixed order with CRLF endings.
TEST_F(PrintSettingsDialogTest, WithoutASectionItShowsTheDefaultsAndWritesAllKeysInOrder)
{
    start();
    runDialog([](PrintSettingsDialog& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷設定"));
        EXPECT_TRUE(d.fileNameCheck->isChecked());
        EXPECT_FALSE(d.fileNameOnlyCheck->isChecked());
        EXPECT_TRUE(d.titleCheck->isChecked());
        EXPECT_TRUE(d.titleEdit->isEnabled());
        EXPECT_EQ(d.titleEdit->text(), QString());
        for (QSpinBox* m : {d.topMarginField, d.bottomMarginField, d.leftMarginField, d.rightMarginField})
            EXPECT_EQ(m->value(), 10);
        EXPECT_TRUE(d.dateCheck->isChecked());
        EXPECT_TRUE(d.dateSourceChoice->isEnabled());
        // Checks that the group's index and the radio button's own checked state agree.
        EXPECT_EQ(d.dateSourceChoice->itemIndex(), 0);
        EXPECT_TRUE(d.dateSourceChoice->item(0)->isChecked());
        EXPECT_TRUE(d.pageNumberCheck->isChecked());
        EXPECT_EQ(d.pageNumberAlignChoice->itemIndex(), 1);
        EXPECT_EQ(d.orientationChoice->itemIndex(), 0);
        d.closeButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    // An empty title is still written, as "TTLNM=" with nothing after the equals sign.
    EXPECT_EQ(prnSection(), "[PRN_SET]\r\nFLNM=1\r\nFLNM_ONLY=0\r\nTTL=1\r\nTTLNM=\r\nYOHAKU_TOP=10\r\n"
                            "YOHAKU_BOT=10\r\nYOHAKU_LEFT=10\r\nYOHAKU_RIGHT=10\r\nDATE=1\r\nDATE_SEL=0\r\n"
                            "PAGE=1\r\nRDO_PAGE_AL=1\r\nRDO_ORIEN=0\r\n\r\n");
    EXPECT_TRUE(ui.asked("message").empty());
    // unexpected() being empty shows that no unscripted UI call was made.
    EXPECT_TRUE(ui.unexpected().empty());
}

// Values edited by hand are clamped on loading, and the clamped values are what closing writes
// back. For example, top 3 is raised to the minimum 5, left 25 is lowered to 20, page alignment 9
// becomes the last index 2, and orientation -2 becomes 0. Bottom 15 and right 5 are already in
// range and stay as they are.
TEST_F(PrintSettingsDialogTest, ShowsTheFileAndBringsHandEditedValuesIntoRange)
{
    setPrn({{"FLNM", "0"}, {"FLNM_ONLY", "1"}, {"TTLNM", J("週報")}, {"YOHAKU_TOP", "3"},
            {"YOHAKU_BOT", "15"}, {"YOHAKU_LEFT", "25"}, {"YOHAKU_RIGHT", "5"}, {"DATE_SEL", "1"},
            {"RDO_PAGE_AL", "9"}, {"RDO_ORIEN", "-2"}});
    start();
    runDialog([](PrintSettingsDialog& d) {
        EXPECT_FALSE(d.fileNameCheck->isChecked());
        EXPECT_TRUE(d.fileNameOnlyCheck->isChecked());
        EXPECT_TRUE(d.fileNameOnlyCheck->isEnabled()) << "no rule ties it to the file name";
        EXPECT_EQ(d.titleEdit->text(), QStringLiteral("週報"));
        EXPECT_EQ(d.topMarginField->value(), 5);
        EXPECT_EQ(d.bottomMarginField->value(), 15);
        EXPECT_EQ(d.leftMarginField->value(), 20);
        EXPECT_EQ(d.rightMarginField->value(), 5);
        EXPECT_EQ(d.dateSourceChoice->itemIndex(), 1);
        EXPECT_EQ(d.pageNumberAlignChoice->itemIndex(), 2);
        EXPECT_EQ(d.orientationChoice->itemIndex(), 0);
        d.closeButton->click();
    });
    // The stored values repeat the clamped ones, so loading out-of-range values does not survive
    // into the file.
    const PrintSettings s = stored();
    EXPECT_EQ(s.topMargin, 5);
    EXPECT_EQ(s.leftMargin, 20);
    EXPECT_EQ(s.pageNumberAlign, 2);
    EXPECT_EQ(s.orientation, 0);
    EXPECT_EQ(s.title, J("週報"));
}

// The sum rule is inclusive: 20 + 10 = 30 is accepted, with no warning.
TEST_F(PrintSettingsDialogTest, TwentyPlusTenCloses)
{
    start();
    bool closed = false;
    runDialog([&](PrintSettingsDialog& d) {
        typeInto(d.leftMarginField, QStringLiteral("20"));
        d.closeButton->click();
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ui.asked("message").empty());
    EXPECT_EQ(stored().leftMargin, 20);
    EXPECT_EQ(stored().rightMargin, 10);
}

// 20 + 11 = 31 is refused with a warning, yet the whole section has already been written. A second
// close at 19 + 11 = 30 then succeeds without another warning.
TEST_F(PrintSettingsDialogTest, TwentyPlusElevenIsRefusedWithTheFileAlreadyWritten)
{
    start();
    runDialog([&](PrintSettingsDialog& d) {
        // Makes the dialog the active window, so that the setFocus calls and the focusWidget check
        // below act within it.
        d.activateWindow();
        typeInto(d.leftMarginField, QStringLiteral("20"));
        typeInto(d.rightMarginField, QStringLiteral("11"));
        d.pageNumberCheck->click();
        // Focus is moved away from the margin fields first. Finding it on the left margin
        // afterwards shows that the refusal moved it there, not that typing left it there.
        d.closeButton->setFocus();
        d.closeButton->click();

        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        // ASSERT rather than EXPECT, so that indexing [0] below only happens when a message
        // exists.
        ASSERT_EQ(ui.asked("message").size(), 1u);
        const ScriptedUi::Asked warning = ui.asked("message")[0];
        EXPECT_EQ(warning.message.kind, MsgKind::Warning);
        EXPECT_EQ(warning.message.buttons, MsgButtons::Ok);
        EXPECT_EQ(warning.text, QStringLiteral("左余白と右余白の合計が３０mmを超えています。\r\n\r\n"
                                               "合計が３０mm以下になるように調整して下さい"));
        EXPECT_EQ(warning.owner, &d);
        EXPECT_EQ(d.focusWidget(), d.leftMarginField);
        const PrintSettings now = stored();
        EXPECT_EQ(now.leftMargin, 20);
        EXPECT_EQ(now.rightMargin, 11);
        // PAGE was switched off by the click above; finding it stored shows that a refused close
        // still writes every key.
        EXPECT_FALSE(now.showPageNumber) << "every key is written, not only the margins";

        // 19 + 11 = 30, which is now within the limit.
        typeInto(d.leftMarginField, QStringLiteral("19"));
        d.closeButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Still one message: the successful close raised no second warning.
    EXPECT_EQ(ui.asked("message").size(), 1u);
    EXPECT_EQ(stored().leftMargin, 19);
    EXPECT_EQ(stored().rightMargin, 11);
}

// A title Shift-JIS cannot hold would be stored and printed as "?": it is
// refused with a warning, nothing is written, and the dialog stays open
// until the title can be held as typed (a "?" typed as such is fine).
TEST_F(PrintSettingsDialogTest, ATitleShiftJisCannotHoldIsRefused)
{
    // The earlier title lets the test show that a refused close leaves the file unchanged.
    setPrn({{"TTLNM", J("前の題")}});
    start();
    runDialog([&](PrintSettingsDialog& d) {
        d.activateWindow();
        d.titleEdit->clear();
        // Hangul characters have no Shift-JIS form, while 月報 does. The margin is changed as well,
        // to show that no key at all is written on refusal.
        typeInto(d.titleEdit, QStringLiteral("月報한국"));
        typeInto(d.leftMarginField, QStringLiteral("12"));
        d.closeButton->click();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
        ASSERT_EQ(ui.asked("message").size(), 1u);
        const ScriptedUi::Asked warning = ui.asked("message")[0];
        EXPECT_EQ(warning.message.kind, MsgKind::Warning);
        EXPECT_EQ(warning.message.buttons, MsgButtons::Ok);
        EXPECT_EQ(warning.text, QStringLiteral("タイトルにシフトJISで表せない文字があります"));
        EXPECT_EQ(warning.owner, &d);
        EXPECT_EQ(d.focusWidget(), d.titleEdit);
        EXPECT_EQ(stored().title, J("前の題")) << "nothing written";
        EXPECT_EQ(stored().leftMargin, 10);

        // Esc triggers the same check as the button, so this adds a second warning.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "Esc asks the same";
        EXPECT_EQ(ui.asked("message").size(), 2u);

        d.titleEdit->clear();
        typeInto(d.titleEdit, QStringLiteral("月報?その1"));
        d.closeButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    // The count stays at two, so the accepted close raised nothing new.
    EXPECT_EQ(ui.asked("message").size(), 2u);
    EXPECT_EQ(stored().title, J("月報?その1"));
    EXPECT_EQ(stored().leftMargin, 12);
}

// Esc and QWidget::close both save exactly as the close button does. Each later run reloads what
// the previous run wrote.
TEST_F(PrintSettingsDialogTest, EscAndTheCloseBoxSaveLikeTheCloseButton)
{
    start();
    runDialog([](PrintSettingsDialog& d) {
        d.orientationChoice->item(1)->click();
        typeInto(d.titleEdit, QStringLiteral("Esc"));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored().orientation, 1);
    EXPECT_EQ(stored().title, "Esc");

    runDialog([](PrintSettingsDialog& d) {
        // The orientation chosen before Esc comes back from the file on reopening.
        EXPECT_EQ(d.orientationChoice->itemIndex(), 1);
        d.orientationChoice->item(0)->click();
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored().orientation, 0);

    // Esc is refused like the button when the sum is too large.
    runDialog([this](PrintSettingsDialog& d) {
        typeInto(d.leftMarginField, QStringLiteral("20"));
        typeInto(d.rightMarginField, QStringLiteral("20"));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui.asked("message").size(), 1u);
        // Replacing 20 with 10 gives 20 + 10 = 30, so Return can now close.
        typeInto(d.rightMarginField, QStringLiteral("10"));
        // Return presses the default button, which is the close button, as the layout test checks.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored().rightMargin, 10);
}

// Unticking a checkbox disables the controls that depend on it but keeps their values, and those
// values are written. The file-name-only box stays enabled when the file name box is unticked.
TEST_F(PrintSettingsDialogTest, DisabledControlsKeepAndSaveTheirValues)
{
    start();
    runDialog([](PrintSettingsDialog& d) {
        // Values are set before the boxes are unticked, so any reset caused by disabling would
        // show up.
        typeInto(d.titleEdit, QStringLiteral("題名"));
        d.dateSourceChoice->item(1)->click();
        d.pageNumberAlignChoice->item(2)->click();
        d.titleCheck->click();
        d.dateCheck->click();
        d.pageNumberCheck->click();
        d.fileNameCheck->click();
        EXPECT_FALSE(d.titleEdit->isEnabled());
        EXPECT_FALSE(d.dateSourceChoice->isEnabled());
        EXPECT_FALSE(d.dateSourceChoice->item(1)->isEnabled());
        EXPECT_FALSE(d.pageNumberAlignChoice->isEnabled());
        EXPECT_TRUE(d.fileNameOnlyCheck->isEnabled());
        EXPECT_EQ(d.titleEdit->text(), QStringLiteral("題名"));
        EXPECT_EQ(d.dateSourceChoice->itemIndex(), 1);
        EXPECT_EQ(d.pageNumberAlignChoice->itemIndex(), 2);
        d.closeButton->click();
    });
    // TTL, DATE and PAGE are written as 0, while TTLNM, DATE_SEL and RDO_PAGE_AL keep what was
    // chosen.
    EXPECT_EQ(prnSection(), "[PRN_SET]\r\nFLNM=0\r\nFLNM_ONLY=0\r\nTTL=0\r\nTTLNM=" + J("題名") +
                                "\r\nYOHAKU_TOP=10\r\nYOHAKU_BOT=10\r\nYOHAKU_LEFT=10\r\nYOHAKU_RIGHT=10\r\n"
                                "DATE=0\r\nDATE_SEL=1\r\nPAGE=0\r\nRDO_PAGE_AL=2\r\nRDO_ORIEN=0\r\n\r\n");

    // On reopening, the enabled state follows the stored checkboxes, and ticking a box enables its
    // controls again.
    runDialog([](PrintSettingsDialog& d) {
        EXPECT_FALSE(d.titleEdit->isEnabled());
        EXPECT_EQ(d.titleEdit->text(), QStringLiteral("題名"));
        EXPECT_FALSE(d.dateSourceChoice->isEnabled());
        EXPECT_EQ(d.dateSourceChoice->itemIndex(), 1);
        EXPECT_FALSE(d.pageNumberAlignChoice->isEnabled());
        EXPECT_EQ(d.pageNumberAlignChoice->itemIndex(), 2);
        d.titleCheck->click();
        EXPECT_TRUE(d.titleEdit->isEnabled());
        d.dateCheck->click();
        EXPECT_TRUE(d.dateSourceChoice->isEnabled());
        d.pageNumberCheck->click();
        EXPECT_TRUE(d.pageNumberAlignChoice->isEnabled());
    });
}

TEST_F(PrintSettingsDialogTest, MarginFieldsTakeOnlyWholeNumbersWithinTheirRange)
{
    start();
    runDialog([](PrintSettingsDialog& d) {
        // The field turns input methods off, so text reaches it only as plain key presses.
        EXPECT_FALSE(d.topMarginField->testAttribute(Qt::WA_InputMethodEnabled)) << "no input method";
        // The x is rejected while 1 and 5 are kept, which gives 15.
        typeInto(d.topMarginField, QStringLiteral("1x5"));
        EXPECT_EQ(d.topMarginField->value(), 15);
        // These results are only checked to lie within each field's range, not pinned to one
        // value.
        typeInto(d.bottomMarginField, QStringLiteral("99"));
        typeInto(d.leftMarginField, QStringLiteral("7.5"));
        typeInto(d.rightMarginField, QStringLiteral("-6"));
        for (QSpinBox* m : {d.bottomMarginField, d.leftMarginField, d.rightMarginField}) {
            EXPECT_GE(m->value(), m->minimum());
            EXPECT_LE(m->value(), m->maximum());
        }
        // The spin buttons stop at the range's ends.
        d.rightMarginField->setValue(19);
        d.rightMarginField->stepUp();
        d.rightMarginField->stepUp();
        EXPECT_EQ(d.rightMarginField->value(), 20);
        d.topMarginField->setValue(5);
        d.topMarginField->stepDown();
        EXPECT_EQ(d.topMarginField->value(), 5);
        // The left margin may have ended as high as 20. Setting right to 10 keeps the sum at or
        // below 30, so the close is not refused.
        d.rightMarginField->setValue(10);
        d.closeButton->click();
    });
    const PrintSettings s = stored();
    EXPECT_EQ(s.topMargin, 5);
    // The checked bounds are the fields' ranges: bottom 5 to 15, left 5 to 20.
    EXPECT_GE(s.bottomMargin, 5);
    EXPECT_LE(s.bottomMargin, 15);
    EXPECT_GE(s.leftMargin, 5);
    EXPECT_LE(s.leftMargin, 20);
    EXPECT_EQ(s.rightMargin, 10);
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
    // Cleared first because the global may still hold a page from an earlier test.
    shownPage.clear();
    // Scripts the library lookup so that the name HTMLView resolves to the fake function.
    ui.answerLibrary({{"HTMLView", exportOf(&fakeHTMLView)}});
    runDialog([this](PrintSettingsDialog& d) {
        EXPECT_TRUE(d.helpButton->focusPolicy() & Qt::TabFocus) << "reached with Tab, for keyboard-only use";
        d.helpButton->click();
        EXPECT_TRUE(d.isVisible());
        // The owner handle is the dialog's own address as a QWidget*, so help opens over the
        // dialog rather than over the main window.
        EXPECT_EQ(shownOver, reinterpret_cast<yb::plugin::WindowHandle>(static_cast<QWidget*>(&d)));
        d.closeButton->click();
    });
    // The page is compared after toSjis, since the export takes a char string.
    EXPECT_EQ(shownPage, toSjis(path("yamabk_etc1.html")));
    // The library is loaded exactly once for the help click.
    ASSERT_EQ(ui.asked("loadLibrary").size(), 1u);
    EXPECT_TRUE(ui.unexpected().empty());
}

// If writing fails on closing, the dialog still closes and one error box names the file. If
// reading fails, the dialog is never shown.
TEST_F(PrintSettingsDialogTest, ASettingsFileThatCannotBeWrittenEndsTheDialogWithTheErrorBox)
{
    start();
    runDialog([this](PrintSettingsDialog& d) {
        // The file is replaced by a folder, so the new file cannot take its place.
        QFile::remove(path("yamabk.ini"));
        // ASSERT, because without the folder in place the write would not fail and the rest would
        // mean nothing.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("yamabk.ini")));
        d.closeButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(ui.asked("error").size(), 1u);
    EXPECT_TRUE(ui.asked("error")[0].text.contains(path("yamabk.ini")));

    // Unreadable from the start: the dialog is not shown.
    ui.clearRecords();
    // The folder is still there, so reading the settings fails before exec: no dialog, one error.
    win->w.printSettingsButton->click();
    EXPECT_TRUE(ui.asked("exec").empty());
    EXPECT_EQ(ui.asked("error").size(), 1u);
    QDir(dir.path()).rmdir(QStringLiteral("yamabk.ini"));
}

// Pins the dialog's size, each control's geometry, and the captions.
TEST_F(PrintSettingsDialogTest, ControlsStandWhereTheLayoutPutsThem)
{
    start();
    runDialog([](PrintSettingsDialog& d) {
        EXPECT_EQ(d.size(), QSize(439, 372));
        struct Place {
            QWidget* w;
            QRect rect;
            const char* caption;
        };
        const Place places[] = {
            {d.fileNameCheck, {8, 8, 81, 17}, "ファイル名"},
            {d.fileNameOnlyCheck, {13, 28, 85, 17}, "ﾌｧｲﾙ名のみ"},
            {d.titleCheck, {117, 8, 97, 17}, "タイトル"},
            {d.titleEdit, {117, 32, 169, 20}, ""},
            {d.dateCheck, {304, 8, 60, 17}, "日時"},
            {d.dateSourceChoice, {304, 24, 113, 73}, ""},
            {d.marginGroup, {117, 64, 172, 100}, "余白 （5～15mm：目安です）"},
            {d.pageNumberCheck, {117, 176, 81, 17}, "ページ番号"},
            {d.pageNumberAlignChoice, {117, 192, 172, 41}, ""},
            {d.orientationChoice, {117, 248, 172, 41}, " A４ 用紙の方向"},
            {d.helpButton, {8, 288, 51, 25}, "ヘルプ"},
            {d.closeButton, {184, 304, 75, 25}, "閉じる"},
        };
        for (const Place& p : places) {
            // The caption is streamed with the check, so a failure names the control.
            EXPECT_EQ(p.w->geometry(), p.rect) << p.caption;
            QString caption;
            // Buttons and check boxes give their text, and group boxes their title. Any other
            // widget gives an empty caption, matching the empty strings in the table.
            if (auto* b = qobject_cast<QAbstractButton*>(p.w))
                caption = b->text();
            else if (auto* g = qobject_cast<QGroupBox*>(p.w))
                caption = g->title();
            EXPECT_EQ(caption, QString::fromUtf8(p.caption));
        }
        // These positions are in the parent's coordinates, which is why they are smaller than the
        // margin group's own position.
        EXPECT_EQ(d.topMarginField->geometry().topLeft(), QPoint(32, 24));
        EXPECT_EQ(d.bottomMarginField->geometry().topLeft(), QPoint(112, 24));
        EXPECT_EQ(d.leftMarginField->geometry().topLeft(), QPoint(32, 64));
        EXPECT_EQ(d.rightMarginField->geometry().topLeft(), QPoint(112, 64));
        EXPECT_EQ(d.leftMarginField->maximum(), 20);
        EXPECT_EQ(d.bottomMarginField->maximum(), 15);
        EXPECT_EQ(d.marginNote->text(), QStringLiteral("※左右の余白は最大で20mmが可能ですが、左右の合計は30mmまでです"));
        EXPECT_EQ(d.pageNumberAlignChoice->item(1)->text(), QStringLiteral("中央"));
        EXPECT_EQ(d.dateSourceChoice->item(1)->text(), QStringLiteral("現在の日時"));
        // The default button is what makes Return close the dialog in the Esc test.
        EXPECT_TRUE(d.closeButton->isDefault());
        EXPECT_FALSE(d.isSizeGripEnabled());
    });
}

} // namespace
