/*
 * Tests the file-history deletion dialog and runHistoryDeletion against a real settings file in a
 * temporary program folder. Each test writes slots with addToHistory, then runs the command
 * through a ScriptedUi whose exec answer runs test code while the dialog is in its modal run,
 * ticking lines and pressing buttons. The file is then read back with historyPaths and readSlot.
 * Messages the dialog raises take their answers from the ScriptedUi queue and are recorded, and
 * one ScriptedUi and owner serve every call within a test, so looping tests clear the records
 * between rounds.
 */
#include "app/history_dialog.h"

#include "app/history.h"
#include "common/ini_file.h"
#include "core/file_io.h"
#include "platform/scripted_ui.h"
#include "sjis/sjis.h"
#include "support/sjis_literal.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using yb::testing::J;

namespace fs = std::filesystem;
using yb::MsgAnswer;
using yb::ScriptedUi;
using yb::HistoryDialog;

// ASCII only, so these paths have the same bytes in Shift-JIS.
std::string docPath(int i)
{
    return "/home/user/docs/file" + std::to_string(i) + ".txt";
}

class HistoryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        // The settings file has a subfolder of its own, which lets one test replace that folder
        // with a plain file.
        appDir_ = QDir(tmp_.path()).filesystemPath() / "app";
        fs::create_directory(appDir_);
        iniPath_ = appDir_ / "yamabk.ini";
    }

    // Slot n holds docPath(n) with position 100 + n and size 10 + n.
    void writeHistory(int count)
    {
        yb::IniFile ini(iniPath_);
        // Adding from the highest n down leaves docPath(0) newest; with count 3 the order is
        // docPath(2), docPath(1), docPath(0), giving slot n = docPath(n), as the later slot checks
        // confirm.
        for (int n = count - 1; n >= 0; --n)
            yb::addToHistory(ini, docPath(n), 100 + n, 10 + n);
        // The command reads the file at iniPath_, so the entries must be written out before it
        // runs.
        ini.updateFile();
    }

    // Each read opens a fresh IniFile, so it sees what the dialog wrote to disk.
    std::vector<std::string> paths() const { return yb::historyPaths(yb::IniFile(iniPath_)); }
    yb::HistorySlot slot(int n) const { return yb::readSlot(yb::IniFile(iniPath_), n); }

    // Runs the command with `work` done inside the modal run.
    bool run(std::function<void(HistoryDialog&)> work)
    {
        // work runs while the dialog is shown; the int returned stands as the dialog's result, and
        // the tests judge a change by the function's return value and the file itself.
        ui_.answerExec([work](QDialog* d) {
            auto* dialog = qobject_cast<HistoryDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                work(*dialog);
            return int(QDialog::Rejected);
        });
        // True when the history in the file was changed, false when it was left as it was.
        return yb::runHistoryDeletion(iniPath_, ui_, &owner_);
    }

    // Sets the check state directly, as clicking the line's box would.
    static void tick(HistoryDialog& d, int line) { d.historyList->item(line)->setCheckState(Qt::Checked); }

    static void pressKey(QWidget* target, int key)
    {
        // Sent straight to the widget, so the key reaches it without its having the focus.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    // Members are destroyed in reverse order, so the temporary folder goes last, after owner_ and
    // ui_.
    QTemporaryDir tmp_;
    fs::path appDir_;
    fs::path iniPath_;
    ScriptedUi ui_;
    QWidget owner_;
};

TEST_F(HistoryDialogTest, ShowsTheHistoryAsShortenedUncheckedLines)
{
    // A long Japanese path: slot 1 of the file, shown shortened.
    const std::string longPath =
        J("/home/user/ドキュメント/プロジェクト/二〇〇四年/議事録/notes.txt");
    {
        yb::IniFile ini(iniPath_);
        yb::addToHistory(ini, longPath, 5, 12);
        yb::addToHistory(ini, docPath(0), 1, 12);
        ini.updateFile();
    }

    run([&](HistoryDialog& d) {
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(d.historyList->count(), 2);
        EXPECT_EQ(d.historyList->item(0)->text(), QString::fromStdString(docPath(0)));
        EXPECT_EQ(d.historyList->item(1)->text(),
                  QStringLiteral("/.../二〇〇四年/議事録/notes.txt"));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(d.historyList->item(i)->checkState(), Qt::Unchecked);
            EXPECT_TRUE(d.historyList->item(i)->flags() & Qt::ItemIsUserCheckable);
            EXPECT_EQ(d.historyList->visualItemRect(d.historyList->item(i)).height(), 15);
        }
    });
    // The full path stays in the file.
    EXPECT_EQ(slot(1).path, longPath);
}

TEST_F(HistoryDialogTest, LayoutCaptionsAndKeys)
{
    writeHistory(1);
    HistoryDialog d(iniPath_, ui_, &owner_);

    EXPECT_EQ(d.windowTitle(), QStringLiteral("ファイル履歴の削除"));
    EXPECT_EQ(d.size(), QSize(356, 213));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    // Centred on the screen to within 2 pixels, by the Manhattan distance between the two centres.
    const QPoint offCentre = d.geometry().center() - d.screen()->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_EQ(d.historyList->geometry(), QRect(8, 8, 337, 161));
    EXPECT_EQ(d.historyList->font().pixelSize(), 15);
    EXPECT_EQ(d.historyList->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));

    struct Button { QPushButton* b; QString text; QRect rect; };
    const std::vector<Button> buttons = {
        {d.deleteAllButton, QStringLiteral("全削除"), QRect(62, 180, 75, 25)},
        {d.okButton, QStringLiteral("削除"), QRect(143, 180, 75, 25)},
        {d.cancelButton, QStringLiteral("キャンセル"), QRect(223, 180, 75, 25)},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.b->text(), b.text);
        EXPECT_EQ(b.b->geometry(), b.rect) << b.text.toStdString();
    }
    EXPECT_TRUE(d.cancelButton->isDefault());
    EXPECT_TRUE(d.deleteAllButton->focusPolicy() & Qt::TabFocus) << "reached with Tab, for keyboard-only use";
    EXPECT_TRUE(d.okButton->focusPolicy() & Qt::TabFocus);
}

TEST_F(HistoryDialogTest, DeletesExactlyTheTickedLines)
{
    writeHistory(6);
    const bool changed = run([&](HistoryDialog& d) {
        tick(d, 1);
        tick(d, 3);
        d.okButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(changed);
    EXPECT_EQ(paths(), (std::vector<std::string>{docPath(0), docPath(2), docPath(4), docPath(5)}));
    // Positions and sizes moved with their paths.
    EXPECT_EQ(slot(1), (yb::HistorySlot{docPath(2), 102, 12}));
    EXPECT_EQ(slot(3), (yb::HistorySlot{docPath(5), 105, 15}));
    // A successful deletion raises no message.
    EXPECT_TRUE(ui_.asked(QStringLiteral("message")).empty());
    EXPECT_TRUE(ui_.unexpected().empty());
}

TEST_F(HistoryDialogTest, NothingTickedWarnsAndStaysOpen)
{
    writeHistory(3);
    ui_.answerMessage(MsgAnswer::Ok);
    const bool changed = run([&](HistoryDialog& d) {
        d.okButton->click();
        EXPECT_TRUE(d.isVisible());
        // Still usable: a later tick and 削除 work.
        tick(d, 2);
        d.okButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(changed);

    const auto messages = ui_.asked(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message.kind, yb::MsgKind::Warning);
    EXPECT_EQ(messages[0].message.buttons, yb::MsgButtons::Ok);
    EXPECT_EQ(messages[0].text, QStringLiteral("削除する履歴にチェック(レ点)を入れて下さい"));
    EXPECT_EQ(paths(), (std::vector<std::string>{docPath(0), docPath(1)}));
    EXPECT_TRUE(ui_.unexpected().empty());
}

TEST_F(HistoryDialogTest, DeleteAllAskedNoKeepsTheHistory)
{
    writeHistory(4);
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        ui_.clearRecords();
        ui_.answerMessage(answer);
        const bool changed = run([&](HistoryDialog& d) {
            tick(d, 0);
            d.deleteAllButton->click();
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_FALSE(changed);
        const auto messages = ui_.asked(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.kind, yb::MsgKind::Confirmation);
        EXPECT_EQ(messages[0].message.buttons, yb::MsgButtons::YesNo);
        // No is the button the confirmation focuses first.
        EXPECT_EQ(messages[0].message.focus, std::optional<MsgAnswer>(MsgAnswer::No));
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("最近開いたファイルの履歴を すべて 消去してもよろしいですか？"));
        EXPECT_EQ(paths().size(), 4u);
    }
}

TEST_F(HistoryDialogTest, DeleteAllAnsweredYesFreesEverySlot)
{
    // Every one of kHistorySlots slots, not only the ten written, reads as free: an empty path,
    // position 0 and size 12; the defaults "missing" and -1 show that the keys themselves are
    // present.
    writeHistory(10);
    ui_.answerMessage(MsgAnswer::Yes);
    const bool changed = run([&](HistoryDialog& d) {
        d.deleteAllButton->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(changed);
    const yb::IniFile ini(iniPath_);
    for (int n = 0; n < yb::kHistorySlots; ++n) {
        const std::string key = std::to_string(n);
        EXPECT_EQ(ini.readString("F_RIREKI", key, "missing"), "");
        EXPECT_EQ(ini.readInteger("F_RIREKI_XY", key, -1), 0);
        EXPECT_EQ(ini.readInteger("FL_DEF_SIZE", key, -1), 12);
    }
}

TEST_F(HistoryDialogTest, CancelEnterAndEscapeCloseWithoutChanges)
{
    writeHistory(3);
    // The whole file's bytes are compared afterwards, so any write by these three ways of closing
    // would show.
    const std::string before = yb::readWholeFile(iniPath_);

    using Close = std::function<void(HistoryDialog&)>;
    const std::vector<std::pair<const char*, Close>> ways = {
        {"Cancel button", [](HistoryDialog& d) { d.cancelButton->click(); }},
        {"Enter in the list", [](HistoryDialog& d) { pressKey(d.historyList, Qt::Key_Return); }},
        {"Escape", [](HistoryDialog& d) { pressKey(d.historyList, Qt::Key_Escape); }},
    };
    for (const auto& [label, close] : ways) {
        bool closedBy = false;
        const bool changed = run([&](HistoryDialog& d) {
            tick(d, 0);
            close(d);
            // Closed means hidden with a Rejected result.
            closedBy = !d.isVisible() && d.result() == QDialog::Rejected;
        });
        EXPECT_TRUE(closedBy) << label;
        EXPECT_FALSE(changed) << label;
        EXPECT_EQ(yb::readWholeFile(iniPath_), before) << label;
    }
    EXPECT_TRUE(ui_.asked(QStringLiteral("message")).empty());
}

TEST_F(HistoryDialogTest, EmptyHistoryIsReportedWithoutTheDialog)
{
    // No settings file at all, then one whose slot "0" is free.
    for (bool withFile : {false, true}) {
        ui_.clearRecords();
        if (withFile) {
            writeHistory(2);
            yb::IniFile ini(iniPath_);
            // clearAll frees the slots but keeps the file, so slot "0" exists and is empty.
            yb::clearAll(ini);
            ini.updateFile();
        }
        ui_.answerMessage(MsgAnswer::Ok);
        EXPECT_FALSE(yb::runHistoryDeletion(iniPath_, ui_, &owner_));
        const auto messages = ui_.asked(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.kind, yb::MsgKind::Information);
        EXPECT_EQ(messages[0].message.buttons, yb::MsgButtons::Ok);
        EXPECT_EQ(messages[0].text, QStringLiteral("ファイルの履歴が０件です"));
        // No exec was recorded, so the dialog was never shown.
        EXPECT_TRUE(ui_.asked(QStringLiteral("exec")).empty());
        if (!withFile) {
            // With no file to begin with, reporting the empty history creates none.
            EXPECT_FALSE(fs::exists(iniPath_));
        }
    }
}

TEST_F(HistoryDialogTest, WriteFailureClosesTheDialogAndReachesTheCaller)
{
    writeHistory(3);
    bool closed = false;
    ui_.answerExec([&](QDialog* d) {
        auto* dialog = qobject_cast<HistoryDialog*>(d);
        tick(*dialog, 1);
        // The program's folder is replaced by a plain file: the settings file
        // can no longer be written.
        fs::remove_all(appDir_);
        // A plain file at the folder's path makes creating yamabk.ini inside it fail.
        std::ofstream(appDir_) << "not a folder";
        // Called directly instead of through okButton, so the failure happens inside this step.
        dialog->deleteChecked();
        closed = !dialog->isVisible();
        return int(QDialog::Accepted);
    });
    // The FileError, of kind Create, leaves runHistoryDeletion; the dialog is closed by then, and
    // no message is shown for it.
    try {
        yb::runHistoryDeletion(iniPath_, ui_, &owner_);
        ADD_FAILURE() << "no error reached the caller";
    } catch (const yb::FileError& e) {
        EXPECT_EQ(e.kind(), yb::FileError::Kind::Create);
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ui_.asked(QStringLiteral("message")).empty());
}

} // namespace
