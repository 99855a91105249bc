// The document's file changed by another program: Save asks before writing
// over it (the default keeps the other program's bytes and offers Save As);
// the window's activation reports a change once: a reload for an unmodified
// document, a warning for a modified one, a deleted file; our own saves are
// no change.
#include "main_window_fixture.h"

#include "app/disk_watch.h"

#include <QFile>

#include <filesystem>

using namespace yb;
using namespace yb::testing;

namespace {

namespace fs = std::filesystem;

class DiskWatchTest : public MainWindowTest {
protected:
    void begin(const std::string& text)
    {
        writeBytes("memo.txt", text);
        start();
        win->settings().backupChoice = 1; // no backup copies
        ui.answerOpenFile(path("memo.txt"));
        win->w.openAction->trigger();
        ed()->setSelStart(0);
        ui.clearRecords();
    }
    // Another program writes the file (a time of its own, so that even the
    // same size within the same tick of the clock is a change).
    void changeOutside(const std::string& bytes, int secondsAhead = 100)
    {
        const fs::path p = toFsPath(path("memo.txt"));
        const auto before = fs::last_write_time(p);
        writeBytes("memo.txt", bytes);
        fs::last_write_time(p, before + std::chrono::seconds(secondsAhead));
    }
    std::vector<ScriptedUi::Asked> messages() const { return ui.asked(QStringLiteral("message")); }
    void activate() { win->diskWatch().checkDisk(); }
};

} // namespace

TEST_F(DiskWatchTest, SaveAsksBeforeWritingOverAnOutsideChange)
{
    struct Case {
        const char* name;
        MsgAnswer answer;
        std::optional<QString> saveAs; // the Save As dialog's answer, if it is asked
        std::string expectedFile;
    } cases[] = {
        {"default (No): Save As offered, cancelled", MsgAnswer::No, std::nullopt, "other program\r\n"},
        {"Cancel: nothing written", MsgAnswer::Cancel, std::nullopt, "other program\r\n"},
        {"Yes: overwritten", MsgAnswer::Yes, std::nullopt, "Xabc\r\n"},
    };
    for (const Case& c : cases) {
        begin("abc\r\n");
        type(QStringLiteral("X"));
        changeOutside("other program\r\n");
        ui.answerMessage(c.answer);
        if (c.answer == MsgAnswer::No)
            ui.answerSaveFile(c.saveAs);
        QTest::keyClick(ed(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(messages().size(), 1u) << c.name;
        const auto q = messages()[0];
        EXPECT_EQ(q.title, QStringLiteral("確認")) << c.name;
        EXPECT_EQ(q.message.buttons, MsgButtons::YesNoCancel) << c.name;
        EXPECT_EQ(q.message.focus, MsgAnswer::No) << c.name << ": the default does not overwrite";
        EXPECT_TRUE(q.text.contains(path("memo.txt"))) << c.name;
        EXPECT_EQ(ui.asked(QStringLiteral("saveFile")).size(), c.answer == MsgAnswer::No ? 1u : 0u) << c.name;
        EXPECT_EQ(readBytes("memo.txt"), c.expectedFile) << c.name;
        EXPECT_EQ(ed()->isModified(), c.answer != MsgAnswer::Yes) << c.name;
        EXPECT_TRUE(ui.unexpected().empty()) << c.name;
        // The question told of the change: the activation after it says nothing more.
        activate();
        EXPECT_EQ(messages().size(), 1u) << c.name;
        ed()->clear(); // no record left for the next case's window to offer
        win.reset();
    }
}

TEST_F(DiskWatchTest, SaveAsUnderANewNameWritesThere)
{
    begin("abc");
    type(QStringLiteral("X"));
    changeOutside("other");
    ui.answerMessage(MsgAnswer::No);
    ui.answerSaveFile(path("copy.txt"));
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("copy.txt"), "Xabc");
    EXPECT_EQ(readBytes("memo.txt"), "other");
    EXPECT_EQ(win->document().path, path("copy.txt"));
    EXPECT_FALSE(ed()->isModified());
}

TEST_F(DiskWatchTest, NoQuestionWhenTheFileIsAsReadOrDeleted)
{
    begin("abc");
    type(QStringLiteral("1"));
    win->w.saveAction->trigger();
    type(QStringLiteral("2"));
    win->w.saveAction->trigger();
    EXPECT_TRUE(messages().empty()) << "our own saves are no outside change";
    EXPECT_EQ(readBytes("memo.txt"), "12abc");

    QFile::remove(path("memo.txt"));
    type(QStringLiteral("3"));
    win->w.saveAction->trigger();
    EXPECT_TRUE(messages().empty()) << "a deleted file is written anew";
    EXPECT_EQ(readBytes("memo.txt"), "123abc");
}

TEST_F(DiskWatchTest, ActivationOffersAnUnmodifiedDocumentAReloadOncePerChange)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    begin(text);
    ed()->setSelStart(1000);
    activate();
    EXPECT_TRUE(messages().empty()) << "nothing changed";

    changeOutside("changed " + text);
    ui.answerMessage(MsgAnswer::No);
    activate();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("確認"));
    EXPECT_EQ(messages()[0].message.focus, MsgAnswer::Yes);
    EXPECT_TRUE(messages()[0].text.contains(path("memo.txt")));
    EXPECT_EQ(ed()->text(), text) << "declined";
    activate();
    EXPECT_EQ(messages().size(), 1u) << "once per change";

    changeOutside("again " + text, 200);
    ui.answerMessage(MsgAnswer::Yes);
    activate();
    ASSERT_EQ(messages().size(), 2u) << "a new change is told";
    EXPECT_EQ(ed()->text(), "again " + text) << "reloaded";
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(ed()->selStart(), 1000) << "the caret where it was";
    activate();
    EXPECT_EQ(messages().size(), 2u);

    // Reloaded text is the new base: Save asks nothing.
    type(QStringLiteral("Z"));
    win->w.saveAction->trigger();
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_TRUE(ui.unexpected().empty());

    // A shorter file: the caret goes to its end.
    ed()->setSelStart(2000);
    changeOutside("short", 300);
    ui.answerMessage(MsgAnswer::Yes);
    activate();
    EXPECT_EQ(ed()->text(), "short");
    EXPECT_EQ(ed()->selStart(), 5);
}

TEST_F(DiskWatchTest, ActivationWarnsAModifiedDocumentAndReportsADeletedFile)
{
    begin("abc");
    type(QStringLiteral("mine "));
    changeOutside("theirs");
    ui.answerMessage(MsgAnswer::Ok);
    activate();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, QStringLiteral("警告"));
    EXPECT_EQ(messages()[0].message.buttons, MsgButtons::Ok);
    EXPECT_EQ(ed()->text(), "mine abc") << "the user's text stays";
    activate();
    EXPECT_EQ(messages().size(), 1u) << "once";

    QFile::remove(path("memo.txt"));
    ui.answerMessage(MsgAnswer::Ok);
    activate();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].text.contains(QStringLiteral("削除"))) << messages()[1].text.toStdString();
    activate();
    EXPECT_EQ(messages().size(), 2u);
    // Save writes it anew, without a question.
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("memo.txt"), "mine abc");
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(DiskWatchTest, TheWindowsActivationRunsTheCheck)
{
    begin("abc");
    changeOutside("changed");
    ui.answerMessage(MsgAnswer::Yes);
    QApplication::setActiveWindow(win.get());
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(win.get(), &activation);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages().empty(); }, 2000));
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(ed()->text(), "changed");
}
