// Documents through the main window: New, Open, Save, Save As, the save
// question, backups, the recent-file history and the failure cases, with
// real files in a temporary program folder.
#include "main_window_fixture.h"

#include "app/documents.h"
#include "app/history.h"
#include "common/ini_file.h"

#include "support/refused_temp_files.h"

#include <QMenu>
#include <random>

using namespace yb;
using namespace yb::testing;

namespace {

// Helpers over the main-window fixture: the settings file in the test folder, opening through a
// scripted dialog answer, reading the File menu's history items and turning backups on. Each acts
// on win, so start() must have run first.
class DocumentsTest : public MainWindowTest {
protected:
    // A new IniFile over yamabk.ini in the test folder is built on each call. A block that edits
    // it must call updateFile before the window looks.
    IniFile ini() const { return IniFile(std::filesystem::path(path("yamabk.ini").toStdString())); }
    Documents& docs() { return win->documents(); }

    void openFile(const QString& p)
    {
        // The answer is queued before the action runs; if the document has changes, the save
        // question must also be answered beforehand with answerMessage.
        ui.answerOpenFile(p);
        win->w.openAction->trigger();
    }

    // Open selects the character after the restored caret; these tests then
    // type at the very start.
    void openFileCaretAtStart(const QString& p)
    {
        openFile(p);
        ed()->setSelStart(0);
    }

    QList<QAction*> historyEntries()
    {
        QMenu* menu = win->w.fileMenu;
        // Emitting aboutToShow makes the menu rebuild its history items as it would just before
        // opening, so the items match the history at this moment.
        emit menu->aboutToShow();
        QList<QAction*> out;
        // Only items whose object name starts with RIREKI_OPN are history entries; they come in
        // menu order, newest first, which the index checks below rely on.
        for (QAction* a : menu->actions())
            if (a->objectName().startsWith(QStringLiteral("RIREKI_OPN")))
                out.push_back(a);
        return out;
    }

    void setBackups(const QString& folder)
    {
        // Choice 0 makes each save copy the old file into folder first; tests that want no copies
        // set choice 1. Callers pass the folder with a trailing separator.
        win->settings().backupChoice = 0;
        win->settings().backupFolder = folder;
    }
};

} // namespace

TEST_F(DocumentsTest, OpenLoadsTheFileAndEntersItIntoTheHistory)
{
    writeBytes("memo.txt", J("こんにちは\r\nworld\r\n"));
    start();
    openFile(path("memo.txt"));
    ASSERT_EQ(ui.asked("openFile").size(), 1u);
    // An untitled window's open dialog offers .txt as the name and *.txt as its first filter.
    EXPECT_EQ(ui.asked("openFile")[0].file.fileName, QStringLiteral(".txt"));
    EXPECT_EQ(ui.asked("openFile")[0].file.filters.first(), QStringLiteral("*.txt"));
    EXPECT_EQ(ed()->text(), J("こんにちは\r\nworld\r\n"));
    // The window title shows the full path, the taskbar caption only the file name.
    EXPECT_EQ(win->windowTitle(), path("memo.txt"));
    EXPECT_EQ(win->taskBarCaption(), QStringLiteral("memo.txt"));
    EXPECT_EQ(win->document().saveDialog.fileName, path("memo.txt"));
    EXPECT_FALSE(ed()->isModified());
    // A file with no history entry opens with the caret at 0.
    EXPECT_EQ(ed()->selStart(), 0);
    EXPECT_EQ(ed()->selLength(), 0) << "nothing selected that a first key would replace";
    // Slot 0 holds the newest history entry.
    EXPECT_EQ(toQString(readSlot(ini(), 0).path), path("memo.txt"));
}

TEST_F(DocumentsTest, CancelledOpenChangesNothing)
{
    writeBytes("memo.txt", "abc");
    start();
    openFileCaretAtStart(path("memo.txt"));
    type(QStringLiteral("x"));
    // No answers the save question for the typed change; the open dialog is then cancelled.
    ui.answerMessage(MsgAnswer::No);
    ui.answerOpenFile(std::nullopt);
    win->w.openAction->trigger();
    // The second open dialog starts in the current document's folder, in native form with a
    // trailing separator.
    EXPECT_EQ(ui.asked("openFile")[1].file.initialFolder, QDir::toNativeSeparators(dir.path()) + QDir::separator());
    EXPECT_EQ(win->windowTitle(), path("memo.txt"));
    EXPECT_EQ(win->document().openDialog.fileName, path("memo.txt"));
    EXPECT_TRUE(ed()->isModified());
    // "x" plus "abc": the text and its modified flag are untouched.
    EXPECT_EQ(ed()->text().size(), 4u);
}

TEST_F(DocumentsTest, SaveOfAnUntitledDocumentIsSaveAs)
{
    start();
    type(QStringLiteral("新しい文書"));
    ui.answerSaveFile(path("new.txt"));
    win->w.saveAction->trigger();
    ASSERT_EQ(ui.asked("saveFile").size(), 1u);
    // An untitled document's Save As dialog starts from *.txt, with txt as the default suffix.
    EXPECT_EQ(ui.asked("saveFile")[0].file.fileName, QStringLiteral("*.txt"));
    EXPECT_EQ(ui.asked("saveFile")[0].file.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(readBytes("new.txt"), J("新しい文書"));
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("保存完了"));
    EXPECT_EQ(win->windowTitle(), path("new.txt"));
    EXPECT_EQ(win->document().openDialog.fileName, path("new.txt"));
    EXPECT_EQ(toQString(readSlot(ini(), 0).path), path("new.txt"));
    EXPECT_TRUE(ui.asked("message").empty()) << "no backup warning for an untitled document";

    // Cancelling a later Save As keeps the name the first save gave.
    ui.answerSaveFile(std::nullopt);
    win->w.saveAsItem->trigger();
    EXPECT_EQ(win->windowTitle(), path("new.txt"));
}

TEST_F(DocumentsTest, NewAsksAboutChangesAndHonoursEveryAnswer)
{
    writeBytes("a.txt", "old");
    start();
    openFileCaretAtStart(path("a.txt"));
    type(QStringLiteral("X"));

    // Cancel on the save question leaves the text as typed.
    ui.answerMessage(MsgAnswer::Cancel);
    win->w.newAction->trigger();
    EXPECT_EQ(ed()->text(), "Xold");

    // Yes opens Save As with the document's own path; cancelling it keeps all.
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerSaveFile(std::nullopt);
    win->w.newAction->trigger();
    // The Save As dialog opened by Yes starts from the document's own path.
    EXPECT_EQ(ui.asked("saveFile").back().file.fileName, path("a.txt"));
    EXPECT_EQ(ed()->text(), "Xold");
    EXPECT_TRUE(ed()->isModified());

    ui.answerMessage(MsgAnswer::Yes);
    ui.answerSaveFile(path("a.txt"));
    win->w.newAction->trigger();
    EXPECT_EQ(readBytes("a.txt"), "Xold");
    EXPECT_TRUE(ed()->text().empty());
    EXPECT_EQ(win->windowTitle(), QStringLiteral("(無題)"));
    // After New, the save dialog is back to the untitled *.txt pattern.
    EXPECT_EQ(win->document().saveDialog.fileName, QStringLiteral("*.txt"));

    type(QStringLiteral("Y"));
    // No drops the Y without writing it, and the modified panel is cleared.
    ui.answerMessage(MsgAnswer::No);
    win->w.newAction->trigger();
    EXPECT_TRUE(ed()->text().empty());
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QString());
}

TEST_F(DocumentsTest, OpenAndHistoryEntryStopOnCancelAndGoOnAfterNo)
{
    writeBytes("a.txt", "A");
    writeBytes("b.txt", "B");
    start();
    openFile(path("a.txt"));
    openFileCaretAtStart(path("b.txt"));
    type(QStringLiteral("x"));

    ui.answerMessage(MsgAnswer::Cancel);
    win->w.openAction->trigger();
    // The two opens above showed two open dialogs; Cancel adds none.
    EXPECT_EQ(ui.asked("openFile").size(), 2u) << "Cancel stops before the open dialog";

    QList<QAction*> entries = historyEntries();
    ASSERT_EQ(entries.size(), 2);
    ui.answerMessage(MsgAnswer::Cancel);
    // Entries are b then a, so index 1 is a.txt; Cancel keeps b's edited text.
    entries[1]->trigger();
    EXPECT_EQ(ed()->text(), "xB");

    ui.answerMessage(MsgAnswer::No);
    entries = historyEntries();
    // The list is read again, since the menu rebuilds its items on each show.
    entries[1]->trigger();
    EXPECT_EQ(ed()->text(), "A");
    EXPECT_EQ(win->windowTitle(), path("a.txt"));
    EXPECT_EQ(readBytes("b.txt"), "B") << "No drops the changes";
}

TEST_F(DocumentsTest, BackupCopiesThePreviousContentBeforeOverwriting)
{
    QDir(dir.path()).mkdir(QStringLiteral("bak"));
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    writeBytes("a.txt", "first");
    writeBytes("other/a.txt", "second");
    start();
    setBackups(path("bak") + QDir::separator());

    openFileCaretAtStart(path("a.txt"));
    type(QStringLiteral("1"));
    win->w.saveAction->trigger();
    // The backup takes the file's name with a $ in front, inside the backup folder, and holds the
    // content from before this save.
    EXPECT_EQ(readBytes("bak/$a.txt"), "first");
    EXPECT_EQ(readBytes("a.txt"), "1first");
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("変更前は ") + path("bak") + QDir::separator() + QStringLiteral("$a.txt としてﾊﾞｯｸｱｯﾌﾟ済"));

    openFile(path("other/a.txt"));
    // Saving other/a.txt backs up its content "second" under the same $a.txt name, replacing the
    // first folder's backup.
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("bak/$a.txt"), "second") << "one backup per file name";

    // Save As of a named document backs up the old file, not the new one.
    ui.answerSaveFile(path("c.txt"));
    win->w.saveAsItem->trigger();
    EXPECT_EQ(readBytes("bak/$a.txt"), "second");
    EXPECT_FALSE(QFile::exists(path("bak/$c.txt")));

    // A missing backup folder warns, and the save goes on.
    setBackups(path("gone") + QDir::separator());
    ed()->setSelStart(0);
    type(QStringLiteral("z"));
    win->w.saveAction->trigger();
    // The single message is the warning about the folder.
    ASSERT_EQ(ui.asked("message").size(), 1u);
    EXPECT_TRUE(ui.asked("message")[0].text.startsWith(QStringLiteral("ドライブの準備ができていない等の理由で")));
    // The document is now c.txt, so the typed z lands there.
    EXPECT_EQ(readBytes("c.txt"), "zsecond");
}

TEST_F(DocumentsTest, HistoryKeepsTheTenMostRecentAndMovesAReopenedFileToTheTop)
{
    start();
    // Eleven opens, f0 to f10, each put on top of the history.
    for (int i = 0; i < 11; ++i) {
        writeBytes(QStringLiteral("f%1.txt").arg(i), "x");
        openFile(path(QStringLiteral("f%1.txt").arg(i)));
    }
    std::vector<std::string> paths = historyPaths(ini());
    ASSERT_EQ(paths.size(), 10u);
    EXPECT_EQ(toQString(paths[0]), path("f10.txt"));
    EXPECT_EQ(toQString(paths[9]), path("f1.txt")) << "the first file fell off";

    QList<QAction*> entries = historyEntries();
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries[5]->objectName(), QStringLiteral("RIREKI_OPN5"));
    // Entries follow slot order: f10 to f6 fill indexes 0 to 4, so index 5 is f5.
    entries[5]->trigger(); // f5
    paths = historyPaths(ini());
    EXPECT_EQ(toQString(paths[0]), path("f5.txt"));
    // Moving f5 to the top shifts only the slots above it: slot n for n from 1 to 5 holds f(11-n),
    // f10 down to f6, and slots 6 to 9 keep f(10-n), f4 down to f1.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(toQString(paths[n]), path(QStringLiteral("f%1.txt").arg(11 - n)));
    for (int n = 6; n <= 9; ++n)
        EXPECT_EQ(toQString(paths[n]), path(QStringLiteral("f%1.txt").arg(10 - n)));
}

TEST_F(DocumentsTest, PathsDifferingInCaseAreTwoEntries)
{
    writeBytes("A.TXT", "1");
    writeBytes("a.txt", "2");
    start();
    openFile(path("A.TXT"));
    openFile(path("a.txt"));
    // The history compares paths with case, so A.TXT and a.txt stay apart.
    EXPECT_EQ(historyPaths(ini()).size(), 2u);
}

TEST_F(DocumentsTest, TheFirstKeyAfterOpeningFromTheHistoryReplacesNothing)
{
    // The caret was saved at a line's end: a selected line break would be
    // joined away by the first key.
    writeBytes("lines.txt", J("一行目\r\n二行目\r\n"));
    start();
    openFile(path("lines.txt"));
    // lineIndex(1) is the start of the second line; stepping back two, over the CR LF, gives the
    // end of the first line's text.
    const int64_t lineEnd = ed()->lineIndex(1) - 2;
    ed()->setSelStart(lineEnd);
    // Save writes the caret into the history slot; New then clears the window so the entry truly
    // reopens the file.
    win->w.saveAction->trigger();
    win->w.newAction->trigger();
    QList<QAction*> entries = historyEntries();
    ASSERT_FALSE(entries.isEmpty());
    entries[0]->trigger();
    ASSERT_EQ(ed()->selStart(), lineEnd);
    type(QStringLiteral("x"));
    EXPECT_EQ(ed()->text(), J("一行目x\r\n二行目\r\n"));
}

TEST_F(DocumentsTest, CaretAndFontSizeComeBackFromTheHistory)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += J("日本語の行です ") + std::to_string(i) + "\r\n";
    writeBytes("long.txt", text);
    start();
    openFile(path("long.txt"));
    const int64_t pos = ed()->lineIndex(40) + 2;
    ed()->setSelStart(pos);
    win->w.sizeStep->setPosition(16);
    // The clicked signal is emitted by hand so the window applies the new size as a user's click
    // would.
    emit win->w.sizeStep->clicked();
    win->w.saveAction->trigger();
    // Save stores both the caret and the font size in slot 0.
    EXPECT_EQ(readSlot(ini(), 0).pos, pos);
    EXPECT_EQ(readSlot(ini(), 0).size, 16);

    win->w.newAction->trigger();
    EXPECT_TRUE(ed()->text().empty());
    QList<QAction*> entries = historyEntries();
    ASSERT_FALSE(entries.isEmpty());
    entries[0]->trigger();
    EXPECT_EQ(ed()->selStart(), pos);
    EXPECT_EQ(ed()->selLength(), 0) << "nothing selected that a first key would replace";
    EXPECT_EQ(ed()->defaultFont().pointSize(), 16);
    EXPECT_EQ(win->fonts().fontSizeNow, 16);
    EXPECT_EQ(win->w.sizeStep->position(), 16);
    EXPECT_EQ(ed()->firstVisibleLine(), 39) << "the caret's line is the second visible line";
    EXPECT_FALSE(ed()->isModified());

    // A file without an entry opens at the start in the configured size.
    writeBytes("plain.txt", "p");
    openFile(path("plain.txt"));
    EXPECT_EQ(ed()->selStart(), 0);
    // 11 is the size for files without an entry, not long.txt's 16.
    EXPECT_EQ(ed()->defaultFont().pointSize(), 11);
}

TEST_F(DocumentsTest, AMissingFileWarnsAndKeepsTheDocument)
{
    writeBytes("a.txt", "A");
    start();
    openFileCaretAtStart(path("a.txt"));
    type(QStringLiteral("x"));
    ui.answerMessage(MsgAnswer::No);
    openFile(path("nothere.txt"));
    // Two messages: the save question answered No, then the not-found notice.
    ASSERT_EQ(ui.asked("message").size(), 2u);
    EXPECT_EQ(ui.asked("message")[1].text, QStringLiteral("ファイル名 ") + path("nothere.txt") + QStringLiteral(" は見つかりません"));
    EXPECT_EQ(ed()->text(), "xA");
    // No gave up the change, so the flag is clear even though the text xA stays on screen after
    // the failed open.
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(win->windowTitle(), path("a.txt"));
    EXPECT_EQ(win->document().openDialog.fileName, path("a.txt"));
}

TEST_F(DocumentsTest, ADocumentThatCannotBeReadLeavesThePreviousOneWorking)
{
    writeBytes("a.txt", "previous");
    start();
    openFileCaretAtStart(path("a.txt"));
    type(QStringLiteral("+"));
    win->w.setBookmark1Item->trigger();
    const QString bookmark = win->w.jumpToBookmark1Item->text();
    ui.answerMessage(MsgAnswer::No);
    // Exists as a regular file, but reading it fails (even for root).
    openFile(QStringLiteral("/proc/self/mem"));
    // A read failure goes through the error dialog, not the message box, and names the path.
    ASSERT_EQ(ui.asked("error").size(), 1u);
    EXPECT_TRUE(ui.asked("error")[0].text.startsWith(QStringLiteral("ファイル \"/proc/self/mem\". ")));
    EXPECT_TRUE(ui.asked("error")[0].text.endsWith(QStringLiteral(" は開けません")));
    EXPECT_EQ(ed()->text(), "+previous");
    EXPECT_EQ(win->windowTitle(), path("a.txt"));
    EXPECT_EQ(win->document().saveDialog.fileName, path("a.txt"));
    EXPECT_EQ(win->document().openDialog.fileName, path("a.txt"));
    // The text on screen is still changed: flag, marker and caret as they
    // were, so closing would still ask.
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    // The caret stays just after the typed +, at 1.
    EXPECT_EQ(ed()->selStart(), 1);
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_EQ(win->w.jumpToBookmark1Item->text(), bookmark) << "bookmarks kept";
    // The history's top slot still names a.txt; the failed open entered nothing.
    EXPECT_EQ(toQString(ini().readString("F_RIREKI", "0", "")), path("a.txt"));
    // Back to normal working: a change shows the marker again.
    type(QStringLiteral("y"));
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("a.txt"), "+yprevious");
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("保存完了"));

    // A later successful Open shows the new document as unchanged.
    writeBytes("b.txt", "B");
    openFile(path("b.txt"));
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QString());
}

TEST_F(DocumentsTest, OpeningAfterDiscardingChangesClearsTheMarker)
{
    writeBytes("a.txt", "aaa");
    writeBytes("b.txt", "bbb");
    start();
    openFile(path("a.txt"));
    type(QStringLiteral("x"));
    ASSERT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    ui.answerMessage(MsgAnswer::No);
    // No discards the x; the new file opens with a clear marker.
    openFile(path("b.txt"));
    EXPECT_EQ(ed()->text(), "bbb");
    EXPECT_EQ(panel(StatusPanel::Modified), QString());
    type(QStringLiteral("y"));
    ui.answerMessage(MsgAnswer::No);
    // Slots are b then a, so index 1 reopens a.txt once No drops the y.
    historyEntries()[1]->trigger();
    EXPECT_EQ(ed()->text(), "aaa");
    EXPECT_EQ(panel(StatusPanel::Modified), QString());
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheOldFileTheFlagAndTheHistory)
{
    writeBytes("a.txt", "A");
    start();
    // No backups, so the file list below changes only by what the save leaves.
    win->settings().backupChoice = 1;
    openFile(path("a.txt"));
    ed()->setSelStart(1);
    type(QStringLiteral("b"));
    const HistorySlot before = readSlot(ini(), 0);
    // Hidden entries are included so that no leftover file of any kind escapes the comparison.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The name is taken by a folder: the file cannot be replaced.
    ui.answerSaveFile(path("taken"));
    // The folder is made after the answer is queued and before Save As runs, so the dialog returns
    // a name a directory already holds.
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    win->w.saveAsItem->trigger();
    ASSERT_EQ(ui.asked("error").size(), 1u);
    EXPECT_TRUE(ui.asked("error")[0].text.startsWith(QStringLiteral("ファイル \"") + path("taken") + QStringLiteral("\". ")));
    EXPECT_TRUE(ui.asked("error")[0].text.endsWith(QStringLiteral(" を作成できません")));
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(win->windowTitle(), path("a.txt"));
    EXPECT_EQ(win->document().saveDialog.fileName, path("a.txt"));
    // The whole slot 0 entry compares equal to the one read before the failed save.
    EXPECT_EQ(readSlot(ini(), 0), before);
    EXPECT_TRUE(QFileInfo(path("taken")).isDir());
    EXPECT_EQ(readBytes("a.txt"), "A");
    QStringList filesAfter = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    filesAfter.removeAll(QStringLiteral("taken"));
    EXPECT_EQ(filesAfter, filesBefore) << "no temporary file is left behind";
}

TEST_F(DocumentsTest, ArbitraryBytesOpenAndSaveBackIdentical)
{
    // A fixed seed gives the same 20000 bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string bytes(20000, '\0');
    for (char& c : bytes)
        c = char(rng() & 0xFF);
    bytes += "\x81";  // a lead byte at the very end
    writeBytes("raw.bin", bytes);
    start();
    // Backups off, so only raw.bin is written.
    win->settings().backupChoice = 1;
    openFile(path("raw.bin"));
    // Every byte, NULs and broken sequences included, reaches the editor unchanged.
    EXPECT_EQ(ed()->text(), bytes);
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("raw.bin"), bytes);
}

TEST_F(DocumentsTest, SaveWhenTheDocumentLeftSlotZeroUpdatesOnlyItsOwnSlot)
{
    writeBytes("a.txt", "aaaa");
    writeBytes("b.txt", "bbbb");
    start();
    win->settings().backupChoice = 1;
    openFile(path("a.txt"));
    openFile(path("b.txt"));
    // Another copy of the program put a.txt on top; b.txt is in slot 1.
    {
        IniFile f = ini();
        // a.txt goes back on top with caret position 1, pushing b.txt, the open document, down to
        // slot 1.
        addToHistory(f, toSjis(path("a.txt")), 1, 9);
        f.updateFile();
    }
    ed()->setSelStart(3);
    // Save finds the document's own slot by its path rather than writing slot 0.
    win->w.saveAction->trigger();
    EXPECT_EQ(readSlot(ini(), 0).pos, 1) << "a.txt keeps its own position";
    EXPECT_EQ(readSlot(ini(), 1).pos, 3);

    // With no slot at all, Save writes no position anywhere.
    {
        IniFile f = ini();
        // clearAll empties the history, so the open document has no slot.
        clearAll(f);
        f.updateFile();
    }
    win->w.saveAction->trigger();
    // The save does not add the document back to the history either.
    EXPECT_TRUE(historyPaths(ini()).empty());
}

TEST_F(DocumentsTest, OpenFromAFolderRemembersTheFolder)
{
    QDir(dir.path()).mkdir(QStringLiteral("docs"));
    writeBytes("docs/d.txt", "D");
    start();
    // The folder tree answers docs, then the open dialog answers the file inside it.
    ui.answerFolder(path("docs"));
    ui.answerOpenFile(path("docs/d.txt"));
    win->w.openFromFolderItem->trigger();
    // Chosen folders are kept in native form with a trailing separator.
    const QString chosen = QDir::toNativeSeparators(path("docs")) + QDir::separator();
    EXPECT_EQ(win->folders().chosenFolder, chosen);
    EXPECT_EQ(ui.asked("openFile")[0].file.initialFolder, chosen);
    EXPECT_EQ(ed()->text(), "D");
    // The choice is stored under SETTEI, SEL_FOL, so it outlives the window.
    EXPECT_EQ(toQString(ini().readString("SETTEI", "SEL_FOL", "")), chosen);

    // The next time the tree opens at the remembered folder; cancel changes nothing.
    ui.answerFolder(std::nullopt);
    win->w.openFromFolderItem->trigger();
    // The second folder tree starts at the remembered folder, with this title.
    EXPECT_EQ(ui.asked("browseFolder")[1].initial, chosen);
    EXPECT_EQ(ui.asked("browseFolder")[1].title, QStringLiteral("文書のあるフォルダを選択して下さい。現在は以下のフォルダです"));
    EXPECT_EQ(win->folders().chosenFolder, chosen);
    // Cancelling the tree stops before any open dialog.
    EXPECT_EQ(ui.asked("openFile").size(), 1u);
}

TEST_F(DocumentsTest, ANewUserOpensEditsSavesAndReopensFromTheHistory)
{
    writeBytes("日記.txt", J("今日は晴れ。\r\n明日は雨。\r\n"));
    start();
    win->settings().backupChoice = 1;
    openFile(path("日記.txt"));
    ed()->setSelStart(ed()->lineIndex(1));
    type(QStringLiteral("たぶん"));
    // The caret after the typed text, to be restored from the history after New.
    const int64_t caret = ed()->selStart();
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("日記.txt"), J("今日は晴れ。\r\nたぶん明日は雨。\r\n"));
    win->w.newAction->trigger();
    // Entry 0 is the saved file, reopened after New cleared the window.
    historyEntries()[0]->trigger();
    EXPECT_EQ(ed()->selStart(), caret);
    EXPECT_EQ(ed()->selLength(), 0);
}

TEST_F(DocumentsTest, AHistoryEntryOpensTheClickedFileAfterSavingAnUntitledDocument)
{
    // Each file holds its own name as text, so the editor's text tells which file opened.
    for (const char* name : {"w.txt", "x.txt", "y.txt"})
        writeBytes(QString::fromLatin1(name), name);
    start();
    for (const char* name : {"w.txt", "x.txt", "y.txt"})
        openFile(path(QString::fromLatin1(name)));
    win->w.newAction->trigger();
    type(QStringLiteral("new"));

    // Entries: y, x, w. Saving the untitled text first shifts the slots.
    const QList<QAction*> entries = historyEntries();
    ASSERT_EQ(entries.size(), 3);
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerSaveFile(path("n.txt"));
    // After n.txt is saved it goes on top, giving n, y, x, w, so slot 1 would then be y; the
    // captured entry must still open x, the file it showed.
    entries[1]->trigger();
    EXPECT_EQ(readBytes("n.txt"), "new");
    EXPECT_EQ(win->windowTitle(), path("x.txt"));
    EXPECT_EQ(ed()->text(), "x.txt");
}

TEST_F(DocumentsTest, PathsTheSettingsFileCannotHoldAsTheyAreGetNoHistoryEntry)
{
    // The settings file drops a value's outer blanks: "a.txt " would come
    // back as "a.txt", another file.
    writeBytes(QStringLiteral("a.txt "), "with blank");
    // Both names exist, so opening the wrong one would show the other text.
    writeBytes(QStringLiteral("a.txt"), "without blank");
    start();
    openFile(path(QStringLiteral("a.txt ")));
    EXPECT_EQ(ed()->text(), "with blank");
    // Just after "with", so the x goes before "blank".
    ed()->setSelStart(5);
    type(QStringLiteral("x"));
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes(QStringLiteral("a.txt ")), "with xblank");
    EXPECT_TRUE(historyEntries().isEmpty());
    // The file without the blank is untouched.
    EXPECT_EQ(readBytes(QStringLiteral("a.txt")), "without blank");
}

TEST_F(DocumentsTest, PathsShiftJisCannotHoldGetNoHistoryEntry)
{
    // Both names would become "caf?.txt" in Shift-JIS and share one slot.
    writeBytes(QStringLiteral("café.txt"), "0123456789");
    writeBytes(QStringLiteral("cafè.txt"), "abcdefghij");
    start();
    openFile(path(QStringLiteral("café.txt")));
    // Caret 7 and size 20 would be stored if café.txt had a slot.
    ed()->setSelStart(7);
    win->w.sizeStep->setPosition(20);
    emit win->w.sizeStep->clicked();
    type(QStringLiteral("z"));
    win->w.saveAction->trigger();
    // The save itself still succeeds.
    EXPECT_FALSE(ed()->isModified());
    EXPECT_TRUE(historyEntries().isEmpty());

    openFile(path(QStringLiteral("cafè.txt")));
    EXPECT_EQ(ed()->text(), "abcdefghij");
    EXPECT_EQ(ed()->selStart(), 0) << "no caret position from the other file";
    EXPECT_EQ(ed()->defaultFont().pointSize(), 11) << "the font dialog's size, not the other file's";
    EXPECT_TRUE(historyEntries().isEmpty());
}

TEST_F(DocumentsTest, ARelativeCommandLinePathEntersTheHistoryAsAnAbsolutePath)
{
    // As a shell completes it, from a folder beside the file's.
    writeBytes("rel.txt", "R");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString previous = QDir::currentPath();
    // The current folder is sub only while start parses the command line, so the relative path
    // resolves from there.
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("sub"))));
    start({QStringLiteral("./../rel.txt")});
    QDir::setCurrent(previous);
    EXPECT_EQ(ed()->text(), "R");
    // The title and the history show the resolved path, without ./ or .., in native separators.
    const QString absolute = QDir::toNativeSeparators(path(QStringLiteral("rel.txt")));
    EXPECT_EQ(win->windowTitle(), absolute);
    EXPECT_EQ(toQString(ini().readString("F_RIREKI", "0", "")), absolute);
}

// A shared folder the user may not write into, holding a file the user may
// write: the save cannot make its temporary file there, so it writes the
// file over in place, and says that this save was not crash-safe.
TEST_F(DocumentsTest, AFolderThatRefusesTheTemporaryFileStillSavesAndSaysSo)
{
    QDir(dir.path()).mkdir(QStringLiteral("shared"));
    writeBytes("shared/memo.txt", J("古い内容\r\n"));
    start();
    win->settings().backupChoice = 1;
    openFileCaretAtStart(path("shared/memo.txt"));
    type(QStringLiteral("x"));
    const std::string shared = toFsPath(path("shared")).string();
    {
        // While refuse lives, making a temporary file in shared fails with EACCES; its scope ends
        // before the checks.
        const RefuseTempFilesIn refuse(shared, EACCES);
        win->w.saveAction->trigger();
    }
    EXPECT_TRUE(ui.asked("error").empty());
    EXPECT_EQ(readBytes("shared/memo.txt"), "x" + J("古い内容\r\n"));
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("保存完了(直接上書き・クラッシュ保護なし)"));
    // Only memo.txt remains: the in-place write left no temporary file.
    EXPECT_EQ(QDir(path("shared")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("memo.txt")});

    // Where the folder takes the temporary file again, the save is crash-safe.
    type(QStringLiteral("y"));
    win->w.saveAction->trigger();
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("保存完了"));

    // A new file there cannot be made at all: the error tells why in Japanese.
    type(QStringLiteral("z"));
    {
        // The same refusal during Save As to a file that does not exist yet: with no file to write
        // over, the save fails.
        const RefuseTempFilesIn refuse(shared, EACCES);
        ui.answerSaveFile(path("shared/new.txt"));
        win->w.saveAsItem->trigger();
    }
    ASSERT_EQ(ui.asked("error").size(), 1u);
    // The system's reason sits between the quoted path and the closing phrase.
    EXPECT_EQ(ui.asked("error")[0].text,
              QStringLiteral("ファイル \"") + path("shared/new.txt") + QStringLiteral("\". アクセスが拒否されました を作成できません"));
    // The failed Save As keeps the modified flag and creates no file.
    EXPECT_TRUE(ed()->isModified());
    EXPECT_FALSE(QFile::exists(path("shared/new.txt")));
}

TEST_F(DocumentsTest, ABackupSkippedBecauseTheFileWentIsTold)
{
    QDir(dir.path()).mkdir(QStringLiteral("bak"));
    writeBytes("a.txt", "first");
    start();
    setBackups(path("bak") + QDir::separator());
    openFileCaretAtStart(path("a.txt"));
    type(QStringLiteral("1"));
    // The file is removed after opening, so at save time there is nothing to copy.
    ASSERT_TRUE(QFile::remove(path("a.txt")));
    win->w.saveAction->trigger();
    EXPECT_TRUE(ui.asked("error").empty());
    EXPECT_EQ(readBytes("a.txt"), "1first") << "the save goes on";
    // No backup appears, and the status message names the missing file.
    EXPECT_FALSE(QFile::exists(path("bak/$a.txt")));
    EXPECT_EQ(panel(StatusPanel::Message), path("a.txt") + QStringLiteral(" が見つからないため、バックアップはしていません"));
}

// A settings file damaged by hand or by another program: a history path of
// 2 MB (no separators, so shortening cannot cut it) is dropped when the
// history is read, and no caption is longer than a menu can show.
TEST_F(DocumentsTest, ADamagedHistoryEntryIsDroppedAndCaptionsStayReadable)
{
    // A 154-character name: 150 n plus .txt.
    const QString longName = QString(150, QLatin1Char('n')) + QStringLiteral(".txt");
    writeBytes("a.txt", "A");
    writeBytes("c.txt", "C");
    writeBytes(longName, "long");
    {
        IniFile history = ini();
        // Each add goes on top, so the slots end as a.txt, placeholder, c.txt, then the long name.
        addToHistory(history, toSjis(path(longName)), 0, 12);
        addToHistory(history, toSjis(path("c.txt")), 0, 12);
        addToHistory(history, "placeholder", 0, 12);
        addToHistory(history, toSjis(path("a.txt")), 0, 12);
        // Slot 1, the placeholder, is overwritten with 2 MB of x.
        history.writeString("F_RIREKI", "1", std::string(2 * 1024 * 1024, 'x'));
        history.updateFile();
    }
    start();
    const QList<QAction*> entries = historyEntries();
    // Three entries remain: a, c and the long name; the 2 MB path is gone.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0]->text().endsWith(QStringLiteral("/a.txt"))) << entries[0]->text().toStdString();
    EXPECT_TRUE(entries[1]->text().endsWith(QStringLiteral("/c.txt"))) << entries[1]->text().toStdString();
    for (QAction* entry : entries) {
        // Every caption fits within 80 Shift-JIS bytes and 800 pixels of menu width.
        EXPECT_LE(toSjis(entry->text()).size(), 80u) << entry->text().toStdString();
        EXPECT_LE(win->w.fileMenu->actionGeometry(entry).width(), 800);
    }
    // The long name is shortened at the front, keeping its end.
    EXPECT_TRUE(entries[2]->text().endsWith(QStringLiteral("nnn.txt"))) << entries[2]->text().toStdString();

    // The entries open the files they show.
    entries[1]->trigger();
    EXPECT_EQ(ed()->text(), "C");
    historyEntries().at(2)->trigger();
    EXPECT_EQ(ed()->text(), "long");
    EXPECT_EQ(historyPaths(ini()),
              (std::vector<std::string>{toSjis(path(longName)), toSjis(path("c.txt")), toSjis(path("a.txt"))}));
}
