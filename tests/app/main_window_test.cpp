// Start-up and shutdown of the main window, driven as a user starts and
// closes the program, with a temporary program folder.
#include "main_window_fixture.h"

#include "common/ini_file.h"
#include "platform/library_loader.h"
#include "platform/plugin_interface.h"
#include "search/search_box.h"

#include <QFontInfo>
#include <QScreen>

using namespace yb;
using namespace yb::testing;

namespace {

// A stand-in for the viewer library's export.
struct ViewerCall {
    // Window handle the viewer export was given; the readme test compares it with the main
    // window's address.
    plugin::WindowHandle owner = 0;
    // Copied from the two C strings so that each record stays valid after the caller's buffers are
    // gone.
    std::string caption, page;
};
// Appended to by recordViewerCall and never cleared in this file, so its size counts every viewer
// call made in the process; the readme test expects exactly one.
std::vector<ViewerCall> viewerCalls;

// Has the export's parameter list so that exportOf can hand it to ScriptedUi as
// plugin::ViewerExport; the token argument is ignored.
void recordViewerCall(plugin::WindowHandle owner, plugin::Token, const char* caption, const char* page)
{
    viewerCalls.push_back({owner, caption, page});
}

// Converts the folder path through toStdString, which gives UTF-8, to build the
// std::filesystem::path that IniFile reads.
IniFile readIni(const QString& path) { return IniFile(std::filesystem::path(path.toStdString())); }

} // namespace

// With no settings file, the window takes the built-in geometry, font and switches, and it writes
// them to yamabk.ini only when it closes.
TEST_F(MainWindowTest, FirstStartUsesTheDefaultsAndClosingWritesThemBack)
{
    MainWindow& w = start();
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(24, 24));
    EXPECT_EQ(w.frameGeometry().size(), QSize(692, 470));
    EXPECT_EQ(ed()->defaultFont().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(ed()->defaultFont().pointSize(), 11);
    EXPECT_EQ(QFontInfo(ed()->defaultFont()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(w.w.sizeStep->position(), 11);
    EXPECT_EQ(w.fonts().fontSizeNow, 11);
    EXPECT_TRUE(w.w.autoIndent->isChecked());
    EXPECT_FALSE(w.w.byteSpaces->isChecked());
    EXPECT_FALSE(w.w.wordWrap->isChecked());
    EXPECT_FALSE(w.w.gutter->isHidden());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("(無題)"));
    EXPECT_EQ(w.taskBarCaption(), QStringLiteral("Yamabuki"));
    EXPECT_EQ(panel(StatusPanel::TypingMode), QStringLiteral("挿入≫"));
    EXPECT_EQ(w.document().openDialog.fileName, QStringLiteral("*.txt"));
    EXPECT_EQ(w.document().saveDialog.fileName, QStringLiteral("*.txt"));
    EXPECT_EQ(w.paths().appDir, QDir::toNativeSeparators(dir.path()) + QDir::separator());
    EXPECT_TRUE(ui.unexpected().empty());
    // Nothing is written at start-up; the file appears only on close.
    EXPECT_FALSE(QFile::exists(path("yamabk.ini")));

    // Closing the window is what writes the settings file read back below.
    ASSERT_TRUE(closeWindow());
    const IniFile ini = readIni(path("yamabk.ini"));
    EXPECT_EQ(ini.readInteger("Form", "LEFT", -1), 24);
    EXPECT_EQ(ini.readInteger("Form", "TOP", -1), 24);
    EXPECT_EQ(ini.readInteger("Form", "WIDTH", -1), 692);
    EXPECT_EQ(ini.readInteger("Form", "HEIGHT", -1), 470);
    EXPECT_EQ(ini.readString("FONT", "Name", ""), J("ＭＳ Ｐゴシック"));
    EXPECT_EQ(ini.readInteger("FONT", "Size", -1), 11);
    EXPECT_TRUE(ini.readBool("SETTEI", "MN_AT_INDE", false));
    EXPECT_FALSE(ini.readBool("SETTEI", "MN_BYTESP_INS", true));
    EXPECT_FALSE(ini.readBool("SETTEI", "WORDWRAP", true));
    // ImageVis is written as true because the gutter was shown.
    EXPECT_TRUE(ini.readBool("SETTEI", "ImageVis", false));

    // What was written reads back the same.
    MainWindow& again = start();
    // start() replaces win, which destroys the first window, and the new window reads the file the
    // first one wrote.
    EXPECT_EQ(again.frameGeometry(), QRect(24, 24, 692, 470));
    EXPECT_EQ(again.editor()->defaultFont().pointSize(), 11);
    EXPECT_TRUE(again.w.autoIndent->isChecked());
}

// Section and key names are matched without regard to case, and spaces around keys and values are
// trimmed. Numbers may be given in hex with either "$" or "0x". A value that cannot be read falls
// back to the default.
TEST_F(MainWindowTest, HandWrittenSettingsWithOddSpacingCaseHexAndJunk)
{
    writeBytes("yamabk.ini", J("; written by hand\r\n"
                               "[form]\r\n"
                               "  left =  10  \r\n"
                               "Top=$20\r\n"
                               "width = 0x200\r\n"
                               "HEIGHT=tall\r\n"
                               "\r\n"
                               "[Settei]\r\n"
                               "imagevis=junk\r\n"
                               "WordWrap = 1\r\n"
                               "mn_at_inde=0\r\n"
                               "TAB_CNT=\r\n"
                               "BYTEINS=3\r\n"
                               "[font]\r\n"
                               "NAME=ＭＳ ゴシック\r\n"
                               "size=14\r\n"));
    MainWindow& w = start();
    // Traced through the file: left "  10  " gives 10, "$20" gives 32, "0x200" gives 512, and
    // "tall" falls back to the default height of 470.
    EXPECT_EQ(w.frameGeometry(), QRect(10, 32, 512, 470));
    // "imagevis=junk" is not a boolean, so ImageVis keeps its default of true.
    EXPECT_FALSE(w.w.gutter->isHidden()) << "a word reads as the default, shown";
    EXPECT_TRUE(w.w.wordWrap->isChecked());
    EXPECT_TRUE(ed()->wordWrap());
    EXPECT_FALSE(w.w.autoIndent->isChecked());
    // Auto-indent is off because of mn_at_inde=0, yet the byte-spaces switch stays enabled.
    EXPECT_TRUE(w.w.byteSpaces->isEnabled()) << "only the auto-indent command greys it";
    EXPECT_EQ(w.settings().tabWidth, 4) << "an empty value reads as the default integer";
    // BYTEINS=3 reaches the indent width, although that key was not in the defaults test.
    EXPECT_EQ(w.settings().indentSpaces, 3);
    EXPECT_EQ(ed()->defaultFont().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(ed()->defaultFont().pointSize(), 14);
    EXPECT_EQ(w.w.sizeStep->position(), 14);

    // Closing rewrites only the values. The hand-written section names, their order, and keys the
    // window does not use, such as BYTEINS, keep their place.
    ASSERT_TRUE(closeWindow());
    // The file keeps its sections and keys in their order; nothing is deleted.
    const std::string text = readBytes("yamabk.ini");
    EXPECT_NE(text.find("[form]\r\n"), std::string::npos);
    EXPECT_LT(text.find("[form]"), text.find("[Settei]"));
    EXPECT_LT(text.find("[Settei]"), text.find("[font]"));
    EXPECT_NE(text.find("BYTEINS=3\r\n"), std::string::npos);
    EXPECT_NE(text.find("TAB_CNT=\r\n"), std::string::npos);
}

// WIDTH and HEIGHT come from the normal geometry, not from the maximized one.
TEST_F(MainWindowTest, ClosingMaximizedKeepsTheLastNormalSize)
{
    writeBytes("yamabk.ini", "[Form]\r\nLEFT=30\r\nTOP=40\r\nWIDTH=500\r\nHEIGHT=400\r\n\r\n");
    MainWindow& w = start();
    w.showMaximized();
    // Gives the window system time to apply the maximize before the assertion below.
    QTest::qWait(50);
    ASSERT_TRUE(w.isMaximized());
    ASSERT_TRUE(closeWindow());
    const IniFile ini = readIni(path("yamabk.ini"));
    EXPECT_EQ(ini.readInteger("Form", "WIDTH", -1), 500);
    EXPECT_EQ(ini.readInteger("Form", "HEIGHT", -1), 400);
    EXPECT_TRUE(ini.hasKey("Form", "LEFT"));
}

// The history file is written on close only when the dirty flag is set.
TEST_F(MainWindowTest, SearchHistoryIsWrittenOnlyWhenASearchRan)
{
    writeBytes("ymbkseek.txt", J("検索\r\nabc\r\n"));
    MainWindow& w = start();
    ASSERT_EQ(w.w.searchField->count(), 2);
    EXPECT_EQ(w.w.searchField->itemText(0), QStringLiteral("検索"));
    // Overwriting the file between start and close shows whether the window writes it: "marker"
    // surviving means it did not.
    writeBytes("ymbkseek.txt", "marker\r\n");
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(readBytes("ymbkseek.txt"), "marker\r\n");

    MainWindow& again = start();
    again.w.searchField->insertItem(0, QStringLiteral("新しい"));
    // Setting the flag by hand stands in for a search having run.
    again.searchBox().searchHistoryDirty = true;
    ASSERT_TRUE(closeWindow());
    // The second window loaded the list ["marker"], and the new entry went in at the front, so the
    // file holds both lines in that order.
    EXPECT_EQ(readBytes("ymbkseek.txt"), J("新しい\r\nmarker\r\n"));
}

// A missing ymbkext.txt raises exactly one error, titled with the application name, and start-up
// continues.
TEST_F(MainWindowTest, UnreadableListFileIsReportedAndStartUpGoesOn)
{
    QFile::remove(path("ymbkext.txt"));
    writeBytes("doc.txt", J("本文\r\n"));
    MainWindow& w = start({path("doc.txt")});
    ASSERT_EQ(ui.asked("error").size(), 1u);
    EXPECT_TRUE(ui.asked("error")[0].text.contains(QStringLiteral("ymbkext.txt")));
    EXPECT_TRUE(ui.asked("error")[0].text.endsWith(QStringLiteral(" は開けません")));
    EXPECT_EQ(ui.asked("error")[0].title, QStringLiteral("Yamabuki"));
    // The command-line file opened, and events flow again.
    EXPECT_EQ(w.windowTitle(), path("doc.txt"));
    // The open dialog's filter list still has four entries without the list file.
    EXPECT_EQ(w.document().fileFilters.size(), 4);
    type(QStringLiteral("x"));
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行:   1 桁:   2"));
}

// A folder named yamabk.ini makes writing the settings fail on close.
TEST_F(MainWindowTest, UnwritableSettingsAsksWhetherToCloseAnyway)
{
    QDir(dir.path()).mkdir(QStringLiteral("yamabk.ini")); // a folder cannot be read or replaced as a file
    MainWindow& w = start();
    // Drops anything asked during start-up, so the counts below cover only the close.
    ui.clearRecords();
    type(QStringLiteral("abc"));
    // Clearing the modified flag keeps the save question out, so the only message box is the one
    // about closing anyway.
    ed()->setModified(false);

    // No keeps the window open.
    ui.answerMessage(MsgAnswer::No);
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(ui.asked("error").size(), 1u);
    EXPECT_TRUE(ui.asked("error")[0].text.contains(QStringLiteral("yamabk.ini")));
    ASSERT_EQ(ui.asked("message").size(), 1u);
    EXPECT_EQ(ui.asked("message")[0].message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(ed()->text(), "abc") << "the editor is not emptied while the user stays";
    EXPECT_TRUE(w.isVisible());

    // Yes closes the window even though the settings were not written.
    ui.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(closeWindow());
}

// WIDTH=4294967996 is above the 32-bit range and HEIGHT=-9999999999 is below it, so both read as
// the defaults 692 and 470. A font size of 500 is brought down to 22 to fit the size step.
TEST_F(MainWindowTest, NumbersOutOfRangeReadAsDefaultsAndFontSizesKeepToTheSizeStep)
{
    writeBytes("yamabk.ini", "[Form]\r\nWIDTH=4294967996\r\nHEIGHT=-9999999999\r\n\r\n"
                             "[FONT]\r\nSize=500\r\n\r\n");
    MainWindow& w = start();
    EXPECT_EQ(w.frameGeometry().size(), QSize(692, 470));
    EXPECT_EQ(ed()->defaultFont().pointSize(), 22);
    EXPECT_EQ(w.fonts().fontSizeNow, 22);
}

// The folder is made before start so that start-up reads the real history file. Only after start
// is the file swapped for the folder, so the write fails at close.
TEST_F(MainWindowTest, AnUnwritableSearchHistoryStillLetsTheSettingsBeWritten)
{
    QDir(dir.path()).mkdir(QStringLiteral("ymbkseek.txt.d"));
    MainWindow& w = start();
    // A folder where the list file should be cannot be replaced by a file.
    ASSERT_TRUE(QFile::remove(path("ymbkseek.txt")));
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("ymbkseek.txt.d"), QStringLiteral("ymbkseek.txt")));
    w.w.searchField->insertItem(0, QStringLiteral("語"));
    w.searchBox().searchHistoryDirty = true;
    w.w.wordWrap->setChecked(true);
    // Answers the question about closing anyway that follows the history error.
    ui.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(closeWindow());
    // One error for the history file and one question, yet the settings are still written.
    EXPECT_EQ(ui.asked("error").size(), 1u);
    EXPECT_EQ(ui.asked("message").size(), 1u);
    const std::string ini = readBytes("yamabk.ini");
    EXPECT_NE(ini.find("WORDWRAP=1"), std::string::npos) << "the settings were written all the same";
}

// The name opens without error, but no entry holding it reaches yamabk.ini.
TEST_F(MainWindowTest, AFileNameWithALineBreakOpensWithoutAHistoryEntry)
{
    writeBytes(QStringLiteral("two\nlines.txt"), "text");
    start({path(QStringLiteral("two\nlines.txt"))});
    EXPECT_EQ(ed()->text(), "text");
    EXPECT_TRUE(ui.asked("error").empty());
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(readBytes("yamabk.ini").find("lines"), std::string::npos);
}

// commitSession(true) may ask about unsaved changes. Cancel refuses the log-off and writes
// nothing; No allows it, writes the settings and leaves the window and text as they were.
TEST_F(MainWindowTest, SessionEndAsksAboutChangesWritesTheSettingsAndLeavesTheWindowOpen)
{
    MainWindow& w = start();
    type(QStringLiteral("abc"));
    w.w.wordWrap->setChecked(true);

    ui.answerMessage(MsgAnswer::Cancel);
    EXPECT_FALSE(w.commitSession(true)) << "Cancel stops the log-off";
    EXPECT_FALSE(QFile::exists(path("yamabk.ini")));

    ui.answerMessage(MsgAnswer::No);
    EXPECT_TRUE(w.commitSession(true));
    EXPECT_NE(readBytes("yamabk.ini").find("WORDWRAP=1"), std::string::npos);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ed()->text(), "abc") << "the session manager decides whether the program ends";

    // Without leave to ask: the settings only, no box.
    ASSERT_TRUE(QFile::remove(path("yamabk.ini")));
    // Clears the earlier questions, so the check below sees only what commitSession(false) asks.
    ui.clearRecords();
    EXPECT_TRUE(w.commitSession(false));
    EXPECT_TRUE(ui.asked("message").empty());
    EXPECT_TRUE(QFile::exists(path("yamabk.ini")));
}

// Cancel leaves the text, the selection, the modified flag and the window as they were, and writes
// no settings.
TEST_F(MainWindowTest, CancelOnTheSaveQuestionKeepsEverything)
{
    MainWindow& w = start();
    type(QStringLiteral("日本語"));
    // The two arguments work as start and end byte positions, so 2 to 4 gives selStart 2 and
    // selLength 2, the second double-byte character.
    ed()->setSelection(2, 4);
    ui.answerMessage(MsgAnswer::Cancel);
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(ui.asked("message").size(), 1u);
    EXPECT_EQ(ui.asked("message")[0].text, QStringLiteral("(無題) の変更を保存しますか？"));
    EXPECT_EQ(ed()->text(), J("日本語"));
    EXPECT_EQ(ed()->selStart(), 2);
    EXPECT_EQ(ed()->selLength(), 2);
    EXPECT_TRUE(ed()->isModified());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(QFile::exists(path("yamabk.ini")));

    // Yes on an untitled document shows the save dialog; cancelling it keeps the window.
    ui.answerMessage(MsgAnswer::Yes);
    // nullopt cancels the save-file dialog, so the close stops and the text stays modified.
    ui.answerSaveFile(std::nullopt);
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(ed()->isModified());
}

// The arguments are joined with single spaces, so "a b.txt" split at its space is rebuilt and the
// file opens.
TEST_F(MainWindowTest, CommandLineArgumentsAreJoinedWithSingleSpaces)
{
    writeBytes("a b.txt", J("一行目\r\n二行目"));
    const QStringList parts = path("a b.txt").split(QLatin1Char(' '));
    MainWindow& w = start(parts);
    EXPECT_EQ(w.windowTitle(), path("a b.txt"));
    EXPECT_EQ(w.taskBarCaption(), QStringLiteral("a b.txt"));
    EXPECT_EQ(ed()->text(), J("一行目\r\n二行目"));
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(ed()->selLength(), 0) << "unlike Open, nothing is selected";
    EXPECT_TRUE(ui.asked("message").empty());
}

// SkipEmptyParts drops the empty piece between the two spaces. The join gives "a b.txt", which
// does not exist, so a warning names that path.
TEST_F(MainWindowTest, CommandLinePathWithTwoSpacesIsNotFound)
{
    writeBytes("a  b.txt", "x");
    const QStringList parts = path("a  b.txt").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    MainWindow& w = start(parts);
    ASSERT_EQ(ui.asked("message").size(), 1u);
    EXPECT_EQ(ui.asked("message")[0].message.kind, MsgKind::Warning);
    EXPECT_EQ(ui.asked("message")[0].text, QStringLiteral("ファイル名 ") + path("a b.txt") + QStringLiteral(" は見つかりません"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("(無題)"));
    EXPECT_TRUE(ed()->text().empty());
    EXPECT_FALSE(ed()->isModified());
}

// An empty argument is joined into an empty name, which leaves two spaces in the message.
TEST_F(MainWindowTest, AnEmptyCommandLineArgumentIsAnEmptyNameNotFound)
{
    start({QString()});
    ASSERT_EQ(ui.asked("message").size(), 1u);
    EXPECT_EQ(ui.asked("message")[0].text, QStringLiteral("ファイル名  は見つかりません"));
}

// If the desktop cannot open the readme, the viewer export is called with the Shift-JIS path and
// the window's address. A missing file gives a message, and the popup guide gives an Information
// box.
TEST_F(MainWindowTest, ReadmeOpensWithTheDesktopOrWarnsWhenMissing)
{
    MainWindow& w = start();
    ui.answerOpenExternally(true);
    w.w.readmeItem->trigger();
    ASSERT_EQ(ui.asked("openExternally").size(), 1u);
    EXPECT_EQ(ui.asked("openExternally")[0].text, w.paths().appDir + QStringLiteral("readme09.txt"));

    // No program for text files: the program's own viewer shows it.
    ui.answerOpenExternally(false, QStringLiteral("no program"));
    ui.answerLibrary({{plugin::ViewerExport, exportOf(&recordViewerCall)}});
    w.w.readmeItem->trigger();
    EXPECT_TRUE(ui.asked("error").empty());
    ASSERT_EQ(viewerCalls.size(), 1u);
    EXPECT_EQ(viewerCalls[0].page, toSjis(w.paths().appDir + QStringLiteral("readme09.txt")));
    EXPECT_EQ(viewerCalls[0].owner, reinterpret_cast<plugin::WindowHandle>(&w));

    QFile::remove(path("readme09.txt"));
    w.w.readmeItem->trigger();
    ASSERT_EQ(ui.asked("message").size(), 1u);
    EXPECT_EQ(ui.asked("message")[0].text, QStringLiteral("このソフトと同じフォルダに readme09.txt が見つかりません"));

    w.w.popupGuideItem->trigger();
    ASSERT_EQ(ui.asked("message").size(), 2u);
    EXPECT_EQ(ui.asked("message")[1].message.kind, MsgKind::Information);
    EXPECT_EQ(ui.asked("message")[1].text, QStringLiteral("入力画面上で右クリックをするとポップアップメニューが表示されます"));
}

TEST_F(MainWindowTest, ShortcutsReachTheirCommandsBeforeTheEditor)
{
    MainWindow& w = start();
    type(QStringLiteral("ab"));
    ed()->setFocus();
    QTest::keyClick(ed(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(w.w.autoIndent->isChecked()) << "Ctrl+I toggles auto-indent";
    EXPECT_EQ(ed()->text(), "ab");
    ed()->selectAll();
    QTest::keyClick(ed(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ed()->text(), "  ab") << "Ctrl+Shift+I indents the selection";
    EXPECT_FALSE(w.w.autoIndent->isChecked());
    QTest::keyClick(ed(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed()->text(), "ab") << "Ctrl+Z undoes the indent, one step";
}


TEST_F(MainWindowTest, AWindowSavedOffTheScreenOpensOnItAndClosesWithItsRealGeometry)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // LEFT 30000 and TOP -4000 lie off the screen, and WIDTH 0x7fffffff is wider than any screen.
    writeBytes("yamabk.ini", "[Form]\r\nLEFT=30000\r\nTOP=-4000\r\nWIDTH=0x7fffffff\r\nHEIGHT=300\r\n");
    MainWindow& w = start();
    const QRect frame = w.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "opened where the user can reach it";
    EXPECT_EQ(frame.width(), screen.width()) << "never larger than the screen";
    EXPECT_EQ(frame.height(), 300);

    // The frame actually shown is written back, not the values that were read.
    ASSERT_TRUE(closeWindow());
    const IniFile ini = readIni(path("yamabk.ini"));
    EXPECT_EQ(ini.readInteger("Form", "LEFT", -1), frame.x());
    EXPECT_EQ(ini.readInteger("Form", "TOP", -1), frame.y());
    EXPECT_EQ(ini.readInteger("Form", "WIDTH", -1), frame.width());
    EXPECT_EQ(ini.readInteger("Form", "HEIGHT", -1), frame.height());
}

// After start, New and Open the focus goes to the editor. Toolbar clicks and message boxes leave
// it where it was.
TEST_F(MainWindowTest, TheEditorHasTheKeyboardFromTheStartAndAfterOpenNewAndBoxes)
{
    writeBytes("doc.txt", "abc");
    MainWindow& w = start({path("doc.txt")});
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(QApplication::focusWidget(), ed()) << "first keys go to the document, not the search box";

    // The search box took the focus; New gives it back to the document.
    w.w.searchField->setFocus();
    w.w.newAction->trigger();
    EXPECT_EQ(QApplication::focusWidget(), ed());

    w.w.searchField->setFocus();
    ui.answerOpenFile(path("doc.txt"));
    w.w.openAction->trigger();
    EXPECT_EQ(QApplication::focusWidget(), ed());

    // A toolbar button pressed with the mouse leaves the focus where it was.
    QTest::mouseClick(w.w.lineNumbersButton, Qt::LeftButton);
    QTest::mouseClick(w.w.searchDownButton, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), ed());
    ui.answerMessage(MsgAnswer::Ok);
    w.w.popupGuideItem->trigger();
    EXPECT_EQ(QApplication::focusWidget(), ed());
    type(QStringLiteral("x"));
    // The "x" is typed into the document, so the caret is at 1.
    EXPECT_EQ(ed()->selStart(), 1) << "typed into the document";
}
