// Recovery through the main window: the record a document's edits leave in
// the recovery folder, whatever command made them; a window that ends
// without saving (as a killed program does) leaves it, and the next start
// offers it back; a record of a file changed since is not applied; a record
// another window still writes is left alone; saving, "No" to the save
// question and a clean exit leave none.
#include "main_window_fixture.h"
#include "support/temp_files.h"

#include "app/documents.h"
#include "app/recovery_offers.h"
#include "core/recovery_journal.h"
#include "core/recovery_record.h"
#include "search/replace_commands.h"
#include "search/replace_dialog.h"

#include <QClipboard>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

using namespace yb;
using namespace yb::testing;

namespace {

namespace fs = std::filesystem;

// Drives a main window and inspects the record files it leaves in the recovery folder under the
// test directory.
class RecoveryTest : public MainWindowTest {
protected:
    MainWindow& begin()
    {
        start();
        // No backup copies: the backup folder is another matter.
        win->settings().backupChoice = 1;
        return *win;
    }

    fs::path folder() const { return toFsPath(path(QStringLiteral("recovery"))); }
    // Each record is a path; the tests compare counts and paths.
    std::vector<fs::path> records() const { return RecoveryRecord::list(folder()); }

    // The file dialog's answer is scripted before the open action. The caret is then put at 0, so
    // typed text goes to the front: "123" typed into "abc" gives "123abc".
    void openFile(const QString& p)
    {
        ui.answerOpenFile(p);
        win->w.openAction->trigger();
        ed()->setSelStart(0);
    }

    // The window goes without saving or asking, as a killed program goes:
    // nothing clears its document.
    void crash()
    {
        // reset destroys the window without calling close, so no save question and no cleanup path
        // runs.
        win->hide();
        win.reset();
    }

    // What a record replays to, read from a copy (the writer holds its lock).
    std::string replayCopy(const fs::path& record, const std::string& base)
    {
        const fs::path copy = toFsPath(path(QStringLiteral("copy.ybrec")));
        fs::copy_file(record, copy, fs::copy_options::overwrite_existing);
        // The copy has no lock held on it, so claiming it can succeed where claiming the original
        // would not.
        auto claimed = RecoveryRecord::claim(copy);
        if (!claimed)
            return "(not claimed)";
        Document doc;
        // Starting from the file's text, each recorded edit is replayed as a position, a removed
        // length and inserted text, so the result should equal the editor's text.
        doc.setText(base);
        claimed->readEdits([&](const RecoveryEdit& e) {
            doc.replace(e.position, e.removed, e.inserted, EditKind::Program);
            return true;
        });
        claimed->remove();
        return doc.buffer().text();
    }

    // Returns the text of the most recent message box, or an empty string if none was asked.
    QString lastMessage() const
    {
        const auto asked = ui.asked(QStringLiteral("message"));
        return asked.empty() ? QString() : asked.back().text;
    }
};

// Sends a composition and then a commit, as an input method does, so the edit arrives as a
// committed string rather than as key presses.
void commitInputMethod(EditorView* ed, const QString& text)
{
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(ed, &preedit);
    QInputMethodEvent commit(QString(), {});
    commit.setCommitString(text);
    QApplication::sendEvent(ed, &commit);
}

} // namespace

// Every kind of edit goes into one record for the document, and replaying it over the original
// file reproduces the editor's text. The file itself is not written.
TEST_F(RecoveryTest, EveryKindOfEditIsRecordedAndReplaysToTheDocument)
{
    const std::string original = J("一行目 abc abc\r\n二行目 abc\r\n");
    writeBytes("memo.txt", original);
    begin();
    // Makes the window active so that key clicks and shortcuts reach the editor.
    QApplication::setActiveWindow(win.get());
    openFile(path("memo.txt"));
    EXPECT_TRUE(records().empty()) << "nothing to keep before the first edit";

    type(QStringLiteral("typed 日本"));                        // typing
    QTest::keyClick(ed(), Qt::Key_Return);                     // Enter
    QApplication::clipboard()->setText(QStringLiteral("貼り付け"));
    QTest::keyClick(ed(), Qt::Key_V, Qt::ControlModifier);     // paste
    QTest::keyClick(ed(), Qt::Key_Backspace);                  // delete back
    ed()->setSelStart(0);
    QTest::keyClick(ed(), Qt::Key_Delete);                     // delete forward
    commitInputMethod(ed(), QStringLiteral("変換"));           // input-method commit
    ed()->setSelection(0, 3);
    QTest::keyClick(ed(), Qt::Key_X, Qt::ControlModifier);     // cut
    // Two undos followed by one redo, so the record has to hold undone and redone edits in their
    // order.
    QTest::keyClick(ed(), Qt::Key_Z, Qt::ControlModifier);     // undo
    QTest::keyClick(ed(), Qt::Key_Z, Qt::ControlModifier);
    win->w.redoAction->trigger();                                // redo
    // Still one record after all these edits.
    ASSERT_EQ(records().size(), 1u);

    // Replace-all through the replace dialog.
    ed()->setSelection(0, 0);
    QTest::keyClick(ed(), Qt::Key_R, Qt::ControlModifier);
    ReplaceDialog* dialog = win->replace().replaceDialog;
    ASSERT_TRUE(dialog);
    dialog->findEdit->setText(QStringLiteral("abc"));
    dialog->replaceEdit->setText(QStringLiteral("置換後"));
    QTest::mouseClick(dialog->replaceAllButton, Qt::LeftButton);
    dialog->hide();
    EXPECT_EQ(ed()->text().find("abc"), std::string::npos);

    ASSERT_EQ(records().size(), 1u) << "one record for the document";
    EXPECT_EQ(replayCopy(records().front(), original), ed()->text());
    EXPECT_EQ(readBytes("memo.txt"), original) << "the file is not touched";
}

// A record left by a window that never closed is offered at the next start. Answering Yes restores
// the text as modified, keeps writing to the same record, and saving removes it.
TEST_F(RecoveryTest, AKilledWindowsEditsAreOfferedAtTheNextStartAndRestored)
{
    const std::string original = "line one\r\nline two\r\n";
    writeBytes("memo.txt", original);
    begin();
    openFile(path("memo.txt"));
    ed()->setSelStart(10);
    type(QStringLiteral("inserted "));
    const std::string edited = ed()->text();
    crash();
    ASSERT_EQ(records().size(), 1u) << "the record outlives the window";
    const fs::path record = records().front();
    int64_t written = 0;
    {
        // Claiming inside this block releases the record before begin() runs, which needs to claim
        // it itself.
        auto claimed = RecoveryRecord::claim(record); // let go again at once
        ASSERT_TRUE(claimed);
        written = claimed->lastWritten();
    }
    // lastWritten is in nanoseconds, and dividing by 1,000,000 gives the milliseconds QDateTime
    // takes: 5,000,000 ns is 5 ms. Minutes are the finest unit in the format.
    const QString when = QDateTime::fromMSecsSinceEpoch(written / 1000000).toString(QStringLiteral("yyyy/MM/dd HH:mm"));

    // The answer is queued before begin(), because the offer is asked during start-up.
    ui.answerMessage(MsgAnswer::Yes);
    begin();
    ASSERT_EQ(ui.asked(QStringLiteral("message")).size(), 1u);
    const auto question = ui.asked(QStringLiteral("message"))[0];
    EXPECT_EQ(question.title, QStringLiteral("確認"));
    EXPECT_TRUE(question.text.contains(path("memo.txt"))) << question.text.toStdString();
    EXPECT_EQ(question.message.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(question.message.focus, MsgAnswer::Yes) << "the default button restores";
    // The time of the last edit: the record's own time, shown in local time.
    EXPECT_TRUE(question.text.contains(when)) << question.text.toStdString();

    EXPECT_EQ(ed()->text(), edited);
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(win->document().path, path("memo.txt"));
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    EXPECT_EQ(readBytes("memo.txt"), original) << "the file waits for Save";
    EXPECT_EQ(records(), std::vector<fs::path>{record}) << "the record goes on being written";

    // More edits after the restore join the same record.
    ed()->setSelStart(0);
    type(QStringLiteral(">"));
    crash();
    ui.answerMessage(MsgAnswer::Yes);
    begin();
    EXPECT_EQ(ed()->text(), ">" + edited);

    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("memo.txt"), ">" + edited);
    EXPECT_TRUE(records().empty()) << "saving deletes the record";
    EXPECT_TRUE(ui.unexpected().empty());
}

// A document never saved is offered too, named "(無題)" in the question, and comes back untitled.
TEST_F(RecoveryTest, AnUntitledDocumentIsRecoveredToo)
{
    begin();
    type(QStringLiteral("never saved 無題"));
    const std::string text = ed()->text();
    crash();
    ui.answerMessage(MsgAnswer::Yes);
    begin();
    ASSERT_EQ(ui.asked(QStringLiteral("message")).size(), 1u);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("(無題)")));
    EXPECT_EQ(ed()->text(), text);
    EXPECT_TRUE(ed()->isModified());
    EXPECT_TRUE(win->document().isUntitled());
}

// Cancel keeps the record for a later start; No deletes it, and after that no start asks again.
TEST_F(RecoveryTest, NoDeletesTheRecordAndCancelKeepsItForLater)
{
    writeBytes("memo.txt", "text");
    begin();
    openFile(path("memo.txt"));
    type(QStringLiteral("x"));
    crash();

    ui.answerMessage(MsgAnswer::Cancel);
    begin();
    EXPECT_EQ(ed()->text(), "");
    EXPECT_EQ(records().size(), 1u) << "kept";
    crash();

    ui.answerMessage(MsgAnswer::No);
    begin();
    EXPECT_EQ(ed()->text(), "");
    EXPECT_TRUE(records().empty()) << "declined: deleted";
    crash();

    // Clears the records so that the check below counts only this start.
    ui.clearRecords();
    begin();
    EXPECT_TRUE(ui.asked(QStringLiteral("message")).empty()) << "nothing more to offer";
}

// A record declined with Cancel at start-up is offered again when its own file is opened, but not
// when another file is. Cancel there also stops the file from opening.
TEST_F(RecoveryTest, OpeningAFileOffersItsRecord)
{
    writeBytes("memo.txt", "abc");
    writeBytes("other.txt", "other");
    begin();
    openFile(path("memo.txt"));
    type(QStringLiteral("123"));
    crash();

    ui.answerMessage(MsgAnswer::Cancel); // not at start-up
    begin();
    openFile(path("other.txt"));
    // The one message is the start-up question; opening the other file added none.
    EXPECT_EQ(ui.asked(QStringLiteral("message")).size(), 1u) << "another file: no question";
    EXPECT_EQ(ed()->text(), "other");

    ui.answerMessage(MsgAnswer::Cancel);
    openFile(path("memo.txt"));
    EXPECT_EQ(ed()->text(), "other") << "Cancel: the file is not opened, the record kept";
    EXPECT_EQ(records().size(), 1u);

    ui.answerMessage(MsgAnswer::Yes);
    openFile(path("memo.txt"));
    EXPECT_EQ(ed()->text(), "123abc");
    EXPECT_TRUE(ed()->isModified());
    EXPECT_TRUE(ui.unexpected().empty());
}

// If the file has changed since it was recorded, the edits are not applied to it. A second
// question offers only the inserted text, as an untitled document. The old record goes, and the
// new document begins its own record, held by this window.
TEST_F(RecoveryTest, ARecordOfAChangedFileIsNotAppliedButItsTextIsOffered)
{
    writeBytes("memo.txt", "original text\r\n");
    begin();
    openFile(path("memo.txt"));
    // The caret goes inside the first line, so the two inserted stretches are apart and come back
    // on separate lines.
    ed()->setSelStart(9);
    type(QStringLiteral("TYPED"));
    ed()->setSelStart(ed()->textLength());
    type(QStringLiteral("END"));
    crash();
    // Another program rewrites the file.
    writeBytes("memo.txt", "another program's text\r\n");

    ui.answerMessage(MsgAnswer::Yes); // restore
    ui.answerMessage(MsgAnswer::Yes); // the recorded text as an untitled document
    begin();
    const auto asked = ui.asked(QStringLiteral("message"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, QStringLiteral("警告"));
    EXPECT_TRUE(asked[1].text.contains(path("memo.txt")));
    EXPECT_TRUE(asked[1].text.contains(QStringLiteral("変更"))) << asked[1].text.toStdString();
    EXPECT_TRUE(win->document().isUntitled());
    EXPECT_EQ(ed()->text(), "TYPED\r\nEND") << "only what the edits brought in, each stretch on its own line";
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(readBytes("memo.txt"), "another program's text\r\n") << "the other program's file untouched";
    ASSERT_EQ(records().size(), 1u) << "the old record gone, the untitled document's own begun";
    // Claiming fails while the live window holds the record.
    auto now = RecoveryRecord::claim(records().front());
    EXPECT_FALSE(now) << "held by this window";
}

// The file is rewritten with the same size and its old modification time restored. Only its bytes
// differ, and that is enough to refuse the edits. No then declines the recorded text and deletes
// the record.
TEST_F(RecoveryTest, AChangedFileWithTheSameSizeAndTimeIsToldByItsBytes)
{
    writeBytes("memo.txt", "abcdef");
    begin();
    openFile(path("memo.txt"));
    type(QStringLiteral("X"));
    crash();
    // Same size, same time, other bytes.
    const fs::path p = toFsPath(path("memo.txt"));
    const int64_t time = FileIdentity::of(p)->modifiedNanoseconds;
    writeBytes("memo.txt", "ABCDEF");
    setModifiedAsSeen(p, time);

    ui.answerMessage(MsgAnswer::Yes);
    ui.answerMessage(MsgAnswer::No); // decline the recorded text
    begin();
    ASSERT_EQ(ui.asked(QStringLiteral("message")).size(), 2u);
    EXPECT_EQ(ed()->text(), "ABCDEF") << "the file as it is, no edit applied to its bytes";
    EXPECT_FALSE(ed()->isModified());
    EXPECT_TRUE(records().empty());
}

// A second window started on the same folder while the first still writes its record neither
// offers that record at start nor when the file is opened, and leaves it in place.
TEST_F(RecoveryTest, ARecordAnotherWindowWritesIsLeftAlone)
{
    writeBytes("memo.txt", "abc");
    begin();
    openFile(path("memo.txt"));
    type(QStringLiteral("live"));
    // A second program in the same folder, started while the first one runs.
    MainWindow second(ui, dir.path(), {});
    EXPECT_TRUE(ui.asked(QStringLiteral("message")).empty()) << "a live record is not offered";
    EXPECT_EQ(second.editor()->text(), "");
    // Calls the opening hook directly, to check the offer without going through the file dialog.
    second.recoveryOffers().fileOpening(path("memo.txt"));
    EXPECT_TRUE(ui.asked(QStringLiteral("message")).empty()) << "not on opening the file either";
    EXPECT_EQ(records().size(), 1u);
}

// Saving, answering No to the save question, and closing after Yes all leave the folder empty. The
// caret sits at 0 after each open: "1" gives "1abc", then "3" gives "31abc".
TEST_F(RecoveryTest, SavingNoToTheQuestionAndACleanExitLeaveNoRecord)
{
    writeBytes("memo.txt", "abc");
    begin();
    openFile(path("memo.txt"));
    type(QStringLiteral("1"));
    ASSERT_EQ(records().size(), 1u);
    win->w.saveAction->trigger();
    EXPECT_TRUE(records().empty()) << "saved";

    type(QStringLiteral("2"));
    ASSERT_EQ(records().size(), 1u);
    ui.answerMessage(MsgAnswer::No);
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(records().empty()) << "closed after No to the save question";
    EXPECT_EQ(readBytes("memo.txt"), "1abc");

    begin();
    openFile(path("memo.txt"));
    type(QStringLiteral("3"));
    ui.answerMessage(MsgAnswer::Yes);
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(records().empty()) << "closed after saving";
    EXPECT_EQ(readBytes("memo.txt"), "31abc");
    EXPECT_TRUE(ui.unexpected().empty());
}

// When the recovery folder cannot be made because a file has its name, the warning appears once
// across two edits, editing goes on, and the file is not touched.
TEST_F(RecoveryTest, ARecordThatCannotBeWrittenIsReportedOnce)
{
    // A file where the recovery folder should be.
    writeBytes("recovery", "not a folder");
    begin();
    type(QStringLiteral("ab"));
    // Processing events after each edit lets any deferred write run, so both edits meet the
    // failing folder before the count is checked.
    QApplication::processEvents();
    type(QStringLiteral("cd"));
    QApplication::processEvents();
    const auto asked = ui.asked(QStringLiteral("message"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("警告"));
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("復元用の記録を書き込めませんでした")));
    EXPECT_EQ(ed()->text(), "abcd") << "editing goes on";
    EXPECT_EQ(readBytes("recovery"), "not a folder");
}
