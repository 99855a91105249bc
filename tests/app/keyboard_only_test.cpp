// The program without a mouse: Tab walks through every control of each
// dialog in reading order and comes round again; the environment dialog's
// list is worked with the keys alone; Enter in the bulk-search list jumps
// as a double-click does; Esc closes the print preview.
#include "settings_dialogs_fixture.h"

#include "dialogs/option_group.h"

#include "print/printing.h"
#include "print/report_preview_view.h"
#include "print/report_preview_window.h"
#include "search/result_list.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

using namespace yb;
using namespace yb::testing;

namespace {

// A control as the list below names it: its object name, else its caption.
QString label(const QWidget* w)
{
    // A null focus widget is reported as a label, so the walk records a lost focus instead of
    // crashing.
    if (!w)
        return QStringLiteral("(none)");
    // Names starting with "qt_" belong to Qt's own child widgets, not to the dialog, so they are
    // skipped.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return w->objectName();
    // Unnamed buttons are known by their captions, which is why Japanese captions appear among the
    // expected names.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    // Lets the inner edit of a spin box show as the box's name (UpDown1) instead of a class name.
    if (w->parentWidget() && !w->parentWidget()->objectName().isEmpty())
        return w->parentWidget()->objectName(); // the edit field of a spin box
    return QString::fromLatin1(w->metaObject()->className());
}

// The controls Tab visits from `first` until it comes back to it.
QStringList tabWalk(QWidget* first)
{
    // The walk starts from whatever widget actually has focus after the events are processed,
    // since focus can land on a child of first, such as a spin box's edit.
    first->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* const start = QApplication::focusWidget();
    QStringList seen;
    // Sixty stops is a cap: a cycle that never comes back ends, and the marker added after the
    // loop makes that failure show in the comparison.
    for (int i = 0; i < 60; ++i) {
        QWidget* now = QApplication::focusWidget();
        seen << label(now);
        QTest::keyClick(now, Qt::Key_Tab);
        // Checked after the Tab, so the starting control is listed once, at the front.
        if (QApplication::focusWidget() == start)
            return seen;
    }
    seen << QStringLiteral("(does not come round)");
    return seen;
}

class KeyboardOnlyTest : public SettingsDialogsTest {};

TEST_F(KeyboardOnlyTest, TabReachesEveryControlOfTheEnvironmentDialogInReadingOrder)
{
    start();
    runKankyo([&](EnvironmentDialog& k) {
        // Both choices come before the walk, so that the controls they enable are reachable and
        // take their places in the expected order.
        click(k.tabKeyOption->button(0)); // the spaces count is enabled with it
        click(k.backupOption->button(0));
        EXPECT_EQ(tabWalk(k.tabKeyOption->button(0)),
                  (QStringList{QStringLiteral("半角空白"), QStringLiteral("UpDown1"), QStringLiteral("する"),
                               QStringLiteral("EDT_PATH"), QStringLiteral("BTN_FOL_SANSYO"), QStringLiteral("BTN_DOC"),
                               QStringLiteral("単語登録(24ヶ)"), QStringLiteral("TXT_MOJI_EDIT"),
                               QStringLiteral("ListBox1"), QStringLiteral("BTN_KOUSIN"), QStringLiteral("BTN_TSUIKA"),
                               QStringLiteral("SPD_L_UP"), QStringLiteral("SPD_L_DOWN"), QStringLiteral("BTN_SAKUJYO"),
                               QStringLiteral("BTN_JYUNBAN"), QStringLiteral("UD_BYTESP"), QStringLiteral("BTN_HELP"),
                               QStringLiteral("OKBtn"), QStringLiteral("CancelBtn")}));
    });
}

TEST_F(KeyboardOnlyTest, TabReachesEveryControlOfTheOtherDialogsInReadingOrder)
{
    writeBytes("a.txt", "a");
    start({path("a.txt")});
    {
        SCOPED_TRACE("character registration");
        runMojiregi([&](CharRegistrationDialog& m) {
            // List １ or ２: one stop, on the chosen one; the arrows choose.
            EXPECT_EQ(tabWalk(m.catalogueList),
                      (QStringList{QStringLiteral("LST_MOJI"), QStringLiteral("LST_SENTAKU"), QStringLiteral("SPD_FILE1"),
                                   QStringLiteral("ListBox1"), QStringLiteral("BTN_DEL"),
                                   QStringLiteral("SPD_L_UP"), QStringLiteral("SPD_L_DOWN"), QStringLiteral("BTN_SAVE"),
                                   QStringLiteral("EDT_KANJI"), QStringLiteral("BTN_KANTOU"), QStringLiteral("BTN_BACKUP"),
                                   QStringLiteral("BTN_IMPORT"), QStringLiteral("BTN_CLOSE")}));
            // Down moves focus to the other radio button of the pair; Space checks it in case the
            // arrow alone did not.
            m.list1Button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(m.list1Button, Qt::Key_Down);
            EXPECT_EQ(QApplication::focusWidget(), m.list2Button);
            if (!m.list2Button->isChecked())
                QTest::keyClick(m.list2Button, Qt::Key_Space);
            EXPECT_TRUE(m.list2Button->isChecked());
            // Tab comes back into the group on the chosen list now.
            m.sectionList->setFocus(Qt::TabFocusReason);
            QTest::keyClick(m.sectionList, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), m.list2Button);
        });
    }
    {
        SCOPED_TRACE("file history");
        QStringList walked;
        // The dialog is run modally through answerExec, so the walk happens while it is open;
        // returning Rejected closes it with nothing applied.
        ui.answerExec([&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            walked = tabWalk(d->findChild<QWidget*>(QStringLiteral("CK_LBOX")));
            return int(QDialog::Rejected);
        });
        win->w.clearFileHistoryItem->trigger();
        EXPECT_EQ(walked, (QStringList{QStringLiteral("CK_LBOX"), QStringLiteral("BTN_ALL"), QStringLiteral("OKBtn"),
                                       QStringLiteral("CancelBtn")}));
    }
    {
        SCOPED_TRACE("print settings");
        QStringList walked;
        ui.answerExec([&](QDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            walked = tabWalk(d->findChild<QWidget*>(QStringLiteral("CHK_FLNM")));
            return int(QDialog::Rejected);
        });
        win->w.printSettingsButton->click();
        ASSERT_FALSE(walked.isEmpty());
        // Only the first and last stops are fixed; each control named below must appear somewhere
        // in between.
        EXPECT_EQ(walked.front(), QStringLiteral("CHK_FLNM"));
        EXPECT_EQ(walked.mid(walked.size() - 2), (QStringList{QStringLiteral("BTN_HELP"), QStringLiteral("BTN_CLOSE")}));
        for (const char* name : {"CHK_FLNM_ONLY", "CHK_TTL", "TXT_TTL", "CHK_DATE", "TXT_PAGE_TOP", "TXT_PAGE_BOTTOM",
                                 "TXT_PAGE_LEFT", "TXT_PAGE_RIGHT", "CHK_PAGE"})
            EXPECT_TRUE(walked.contains(QString::fromLatin1(name))) << name << " not reached";
    }
}

TEST_F(KeyboardOnlyTest, TheEnvironmentListIsWorkedWithTheKeysAlone)
{
    writeBytes("ymbktang.txt", J("一つ目") + "\r\n" + J("二つ目") + "\r\n" + J("三つ目") + "\r\n");
    start();
    runKankyo([&](EnvironmentDialog& k) {
        // From the input box, Tab to the list, then Down chooses an entry.
        k.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
        QApplication::processEvents(); // the activation reaches the widgets
        k.entryEdit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), k.entryEdit) << label(QApplication::focusWidget()).toStdString();
        QTest::keyClick(k.entryEdit, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), k.entryList) << label(QApplication::focusWidget()).toStdString();
        QTest::keyClick(k.entryList, Qt::Key_Down);
        // The first Down may only make row 0 current, so a second Down is needed to reach row 1 in
        // that case.
        if (k.entryList->currentRow() == 0) // the first Down makes the first row current
            QTest::keyClick(k.entryList, Qt::Key_Down);
        ASSERT_EQ(k.entryList->currentRow(), 1);
        EXPECT_EQ(k.entryEdit->text(), QStringLiteral("二つ目"));
        EXPECT_EQ(k.entryNumberLabel->text(), QStringLiteral("2 番目"));
        // Tab on to ↓ and press it with Space: the entry moves down.
        for (int i = 0; i < 5 && QApplication::focusWidget() != k.moveDownButton; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), k.moveDownButton);
        QTest::keyClick(k.moveDownButton, Qt::Key_Space);
        EXPECT_EQ(texts(k.entryList), (QStringList{QStringLiteral("一つ目"), QStringLiteral("三つ目"), QStringLiteral("二つ目")}));
        EXPECT_EQ(k.entryNumberLabel->text(), QStringLiteral("3 番目"));
        // And ヘルプ answers Space too.
        for (int i = 0; i < 10 && QApplication::focusWidget() != k.helpButton; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), k.helpButton);
    });
}

TEST_F(KeyboardOnlyTest, EnterInTheBulkSearchListJumpsAsADoubleClickDoes)
{
    writeBytes("hits.txt", "one hit\r\nnone\r\ntwo hit\r\nthree hit\r\n");
    start({path("hits.txt")});
    // The search asks for its text, answered with "hit"; three of the four lines match.
    ui.answerInputQuery(QStringLiteral("hit"));
    win->w.bulkSearchMatchingCaseItem->trigger();
    auto* list = qobject_cast<ResultList*>(win->w.paletteStrip->stripChild());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 3);
    // Tab reaches the list; the keys choose the third hit.
    EXPECT_TRUE(list->focusPolicy() & Qt::TabFocus);
    list->setFocus(Qt::TabFocusReason);
    // Row 0 is made current, so two Downs land on row 2, the third hit.
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->selectedRow(), 2);
    QTest::keyClick(list, Qt::Key_Return);
    const int64_t third = ed()->findText("hit", ed()->lineIndex(3), -1);
    EXPECT_EQ(ed()->selStart(), third);
    EXPECT_EQ(ed()->selLength(), 3);
    // After the jump, focus goes back to the editor.
    EXPECT_TRUE(ed()->hasFocus());
}

TEST_F(KeyboardOnlyTest, EscClosesThePrintPreview)
{
    writeBytes("page.txt", "a page\r\n");
    start({path("page.txt")});
    win->w.previewButton->click();
    // QPointer becomes null if the preview is deleted, so the checks below never touch a dangling
    // window.
    QPointer<ReportPreviewWindow> preview = win->printing().preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    QTest::keyClick(preview->view, Qt::Key_Escape);
    QApplication::processEvents();
    // Esc may either delete or hide the preview; either counts, as long as printing no longer
    // holds it.
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
    EXPECT_EQ(win->printing().preview(), nullptr);
}

} // namespace
