// Damaged settings files (found by the end-to-end runs): the program stays
// usable and responsive.
#include "main_window_fixture.h"

#include "editor/keyboard_editing.h"

#include <QMenu>

using namespace yb;
using namespace yb::testing;

// A settings file that cannot be read does not take the File menu away: the
// menu opens with its own items (New, Open, Save, Exit) and the error is
// shown once the menu has closed. A box shown while the menu opened would
// close it, and the user could then neither save nor quit from the menu.
TEST_F(MainWindowTest, FileMenuOpensAndReportsAnUnreadableSettingsFileAfterItCloses)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("yamabk.ini")));
    start();
    ASSERT_EQ(ui.asked(QStringLiteral("error")).size(), 1u) << "start-up reports the file";
    ui.clearRecords();

    QMenu* file = win->w.fileMenu;
    file->popup(win->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    EXPECT_TRUE(file->isVisible());
    EXPECT_TRUE(ui.asked(QStringLiteral("error")).empty()) << "no box while the menu opens";
    EXPECT_TRUE(file->actions().contains(win->w.exitItem));
    EXPECT_TRUE(win->w.exitItem->isEnabled());

    file->hide();
    QApplication::processEvents();
    const auto errors = ui.asked(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("yamabk.ini")));

    // Once reported, the next opening reports it again, after closing again.
    file->popup(win->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    file->hide();
    QApplication::processEvents();
    EXPECT_EQ(ui.asked(QStringLiteral("error")).size(), 2u);
}

// Space counts of 2147483647 would have the Tab key and auto-indent insert
// gigabytes of spaces; a key inserts a bounded number.
TEST_F(MainWindowTest, HugeSpaceCountsInsertABoundedNumberOfSpaces)
{
    writeBytes("yamabk.ini", "[SETTEI]\r\nTAB_SEL=0\r\nTAB_CNT=0x7fffffff\r\nMN_BYTESP_INS=1\r\nBYTEINS=2147483647\r\n");
    start();
    ed()->setFocus();
    QTest::keyClick(ed(), Qt::Key_Tab);
    EXPECT_EQ(ed()->text(), std::string(kMaxSpacesPerKey, ' '));
    QTest::keyClick(ed(), Qt::Key_Return);
    EXPECT_EQ(ed()->text(), std::string(kMaxSpacesPerKey, ' ') + "\r\n" + std::string(kMaxSpacesPerKey, ' '));
}
