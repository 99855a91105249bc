// The environment dialog through the Settings menu: its controls as they
// open, the three list files written at once after each edit, the
// protected "*.*", moves that only "順番保存" keeps, the backup folder, and
// the five settings applied and written only on OK.
#include "settings_dialogs_fixture.h"

#include "common/settings.h"
#include "dialogs/option_group.h"
#include "platform/library_loader.h"
#include "platform/plugin_interface.h"
#include "tools/palettes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

using namespace yb;
using namespace yb::testing;

namespace {

// The three list files in the program's folder that the dialog edits; the tests read them back
// byte for byte after each action.
const QString kFaces = QStringLiteral("ymbkkao.txt");
const QString kWords = QStringLiteral("ymbktang.txt");
const QString kExts = QStringLiteral("ymbkext.txt");

// A stand-in for the viewer library's export.
struct ViewCall {
    // Copies the arguments of one viewer call; the strings are turned into std::string so they
    // outlive the caller's char pointers.
    plugin::WindowHandle owner = 0;
    plugin::Token token = 0;
    std::string caption, page;
};
// Global so that the plain function passed as the export can reach it. The help test clears it
// before use.
std::vector<ViewCall> viewCalls;

// Has the viewer export's signature and only records its arguments, so no page is actually shown.
void fakeHTMLView(plugin::WindowHandle owner, plugin::Token token, const char* caption, const char* page)
{
    viewCalls.push_back({owner, token, caption, page});
}

class EnvironmentDialogTest : public SettingsDialogsTest {
protected:
    // Each list starts with three entries. The extension list ends with "*.*" at index 2, which
    // the protection test relies on.
    void SetUp() override
    {
        SettingsDialogsTest::SetUp();
        writeBytes(kFaces, lines({"(^_^)", "(T_T)", "(*_*)"}));
        writeBytes(kWords, lines({"よろしく", "お願いします", "ありがとう"}));
        writeBytes(kExts, lines({"*.txt", "*.log;*.csv", "*.*"}));
    }

    // The EnvList value serves as the button index in listChoice; the word list is index 1, the
    // one the dialog shows when it opens.
    static void chooseList(EnvironmentDialog& k, EnvList list) { click(k.listChoice->button(static_cast<int>(list))); }

    // Types the text into the input box and presses the button.
    static void enter(EnvironmentDialog& k, const QString& text, QAbstractButton* button)
    {
        typeInto(k.entryEdit, text);
        click(button);
    }

    // Focus first so the key presses reach the spin box. Extra presses stop at the range ends, so
    // 30 presses reach 16 going up or 1 going down.
    static void spinTo(QSpinBox* spin, int steps, Qt::Key key)
    {
        spin->setFocus();
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(spin, key);
    }

    // Answers the open prompt with nullopt so no file opens, then returns the filters that prompt
    // offered, wrapped in a vector of one.
    std::vector<QStringList> filtersAtOpen()
    {
        ui.answerOpenFile(std::nullopt);
        win->w.openAction->trigger();
        return {ui.asked(QStringLiteral("openFile")).back().file.filters};
    }
};

} // namespace

TEST_F(EnvironmentDialogTest, OpensWithTheSettingsAndTheWordListAndEmptiesTheStrip)
{
    // TAB_SEL=1 selects tabKeyOption item 1, which disables the tab width edit. WORK_FOL_SW=1
    // selects backupOption item 1, which disables the three folder controls. BYTEINS=3 sets the
    // indent spin box.
    writeBytes(QStringLiteral("yamabk.ini"),
               "[SETTEI]\r\nTAB_SEL=1\r\nTAB_CNT=8\r\nWORK_FOL_SW=1\r\nWORK_FOL=/srv/backup/\r\nBYTEINS=3\r\n");
    start();
    // Opens a palette strip so the test can see that the dialog empties it.
    click(win->w.faceMarksButton);
    ASSERT_NE(win->w.paletteStrip->stripChild(), nullptr);

    // Set inside the callback, so the final check shows that the dialog actually opened.
    bool ran = false;
    runKankyo([&](EnvironmentDialog& k) {
        ran = true;
        EXPECT_EQ(win->w.paletteStrip->stripChild(), nullptr);
        EXPECT_EQ(k.windowTitle(), QStringLiteral("環境設定"));
        EXPECT_EQ(k.size(), QSize(545, 453));
        EXPECT_EQ(k.parentWidget(), win.get());

        EXPECT_EQ(k.tabKeyOption->itemIndex(), 1);
        EXPECT_EQ(k.tabWidthSpin->value(), 8);
        EXPECT_FALSE(k.tabWidthEdit->isEnabled());
        EXPECT_EQ(k.backupOption->itemIndex(), 1);
        EXPECT_FALSE(k.browseButton->isEnabled());
        EXPECT_FALSE(k.documentsFolderButton->isEnabled());
        EXPECT_FALSE(k.backupFolderEdit->isEnabled());
        // The full folder is kept in a hidden edit; the visible edit shows it and may shorten it,
        // as the chooser test shows.
        EXPECT_EQ(k.savedFolderEdit->text(), QStringLiteral("/srv/backup/"));
        EXPECT_EQ(k.backupFolderEdit->text(), QStringLiteral("/srv/backup/"));
        EXPECT_FALSE(k.savedFolderEdit->isVisible());
        EXPECT_EQ(k.indentSpacesSpin->value(), 3);

        EXPECT_EQ(k.listChoice->itemIndex(), 1);
        EXPECT_EQ(texts(k.entryList),
                  (QStringList{QStringLiteral("よろしく"), QStringLiteral("お願いします"), QStringLiteral("ありがとう")}));
        // Two full-width spaces stand in the number label while no entry is selected.
        EXPECT_EQ(k.entryNumberLabel->text(), QStringLiteral("　　"));
        EXPECT_EQ(k.entryList->selectionMode(), QAbstractItemView::ExtendedSelection);

        // Places, captions and ranges.
        EXPECT_EQ(k.tabKeyOption->geometry(), QRect(8, 8, 153, 65));
        EXPECT_EQ(k.listChoice->geometry(), QRect(8, 80, 153, 81));
        EXPECT_EQ(k.entryList->geometry(), QRect(168, 120, 193, 172));
        EXPECT_EQ(k.entryEdit->geometry(), QRect(168, 96, 193, 20));
        EXPECT_EQ(k.backupFolderEdit->geometry(), QRect(238, 25, 217, 20));
        EXPECT_EQ(k.okButton->geometry(), QRect(224, 415, 75, 25));
        EXPECT_EQ(k.cancelButton->geometry(), QRect(311, 415, 75, 25));
        EXPECT_EQ(k.saveOrderButton->text(), QStringLiteral("順番保存"));
        EXPECT_EQ(k.documentsFolderButton->text(), QStringLiteral("ﾄﾞｷｭﾒﾝﾄ"));
        // The caption states the 10-entry limit that EachListStopsAtItsLimit enforces.
        EXPECT_EQ(k.listChoice->button(2)->text(), QStringLiteral("ファイル拡張子(10ヶ)"));
        EXPECT_EQ(k.tabWidthSpin->toolTip(), QStringLiteral("最大は16"));
        for (QSpinBox* spin : {k.tabWidthSpin, k.indentSpacesSpin}) {
            EXPECT_EQ(spin->minimum(), 1);
            EXPECT_EQ(spin->maximum(), 16);
        }
        EXPECT_TRUE(k.backupFolderEdit->isReadOnly());
        // The items of each group stand inside its frame, one under the other.
        for (const OptionGroup* g : {k.tabKeyOption, k.backupOption, k.listChoice}) {
            for (int i = 0; i < g->count(); ++i) {
                const QRect r = g->button(i)->geometry();
                EXPECT_GE(r.top(), g->contentsRect().top()) << g->objectName().toStdString() << i;
                EXPECT_LE(r.bottom(), g->contentsRect().bottom()) << g->objectName().toStdString() << i;
                if (i > 0) {
                    EXPECT_GE(r.top(), g->button(i - 1)->geometry().bottom());
                }
            }
        }
        // The space count sits beside its item.
        const int itemMiddle = k.tabKeyOption->mapTo(&k, k.tabKeyOption->button(0)->geometry().center()).y();
        EXPECT_GT(itemMiddle, k.tabWidthSpin->geometry().top());
        EXPECT_LT(itemMiddle, k.tabWidthSpin->geometry().bottom());
        EXPECT_EQ(k.font().pixelSize(), 12);
        EXPECT_EQ(k.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(EnvironmentDialogTest, OptionGroupsEnableTheirControlsAndSpinsStayInRange)
{
    start();
    runKankyo([&](EnvironmentDialog& k) {
        EXPECT_TRUE(k.tabWidthEdit->isEnabled());
        EXPECT_TRUE(k.browseButton->isEnabled());
        click(k.tabKeyOption->button(1));
        EXPECT_FALSE(k.tabWidthEdit->isEnabled());
        click(k.tabKeyOption->button(0));
        EXPECT_TRUE(k.tabWidthEdit->isEnabled());

        click(k.backupOption->button(1));
        EXPECT_FALSE(k.browseButton->isEnabled());
        EXPECT_FALSE(k.documentsFolderButton->isEnabled());
        EXPECT_FALSE(k.backupFolderEdit->isEnabled());
        click(k.backupOption->button(0));
        EXPECT_TRUE(k.browseButton->isEnabled());
        EXPECT_TRUE(k.documentsFolderButton->isEnabled());
        EXPECT_TRUE(k.backupFolderEdit->isEnabled());

        spinTo(k.tabWidthSpin, 30, Qt::Key_Up);
        EXPECT_EQ(k.tabWidthSpin->value(), 16);
        // The text edit follows the spin box, so the clamped 16 shows there too.
        EXPECT_EQ(k.tabWidthEdit->text(), QStringLiteral("16"));
        spinTo(k.indentSpacesSpin, 30, Qt::Key_Down);
        EXPECT_EQ(k.indentSpacesSpin->value(), 1);
    });
}

TEST_F(EnvironmentDialogTest, AddWritesTheFileAtOnceAndRefusesInOrder)
{
    start();
    // The file is read before the edits, so the expected file is this text plus one Shift-JIS line
    // ending in CRLF.
    const std::string words = readBytes(kWords);
    // One Ok each for the three refusals: empty text, a duplicate and a character outside
    // Shift-JIS.
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](EnvironmentDialog& k) {
        enter(k, QStringLiteral("お疲れさまです"), k.addButton);
        // The add writes the file at once; the dialog is still open and OK has not been pressed.
        EXPECT_EQ(readBytes(kWords), words + J("お疲れさまです") + "\r\n");
        EXPECT_EQ(k.entryEdit->text(), QString());
        EXPECT_EQ(focused(k), k.entryEdit);
        EXPECT_EQ(k.entryList->count(), 4);

        // Each refusal leaves the list at 4 entries and sends focus back to the input box.
        enter(k, QString(), k.addButton);
        enter(k, QStringLiteral("お願いします"), k.addButton);
        EXPECT_EQ(focused(k), k.entryEdit);
        // A character Shift-JIS has no code for would be written as "?".
        enter(k, QStringLiteral("(^o^)\U0001F600"), k.addButton);
        EXPECT_EQ(k.entryList->count(), 4);
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("未入力です"), QStringLiteral("お願いします は既に登録済みです"),
                                       QStringLiteral("シフトJISで表せない文字が含まれているため登録できません")}));
    EXPECT_EQ(ui.asked(QStringLiteral("message"))[0].message.kind, MsgKind::Warning);
    EXPECT_EQ(readBytes(kWords), words + J("お疲れさまです") + "\r\n");
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(EnvironmentDialogTest, EachListStopsAtItsLimit)
{
    // Words (24), face marks (20) and extensions (10) each have a limit. The first two files start
    // full; extensions start at 9, so "*.md" makes 10 and "*.rst" is refused.
    writeBytes(kFaces, numberedLines("face", 20));
    writeBytes(kWords, numberedLines("word", 24));
    writeBytes(kExts, numberedLines("*.e", 9));
    start();
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](EnvironmentDialog& k) {
        enter(k, QStringLiteral("word25"), k.addButton);
        chooseList(k, EnvList::FaceMarks);
        // Choosing a list puts focus in the input box, ready to add.
        EXPECT_EQ(focused(k), k.entryEdit);
        enter(k, QStringLiteral("(x_x)"), k.addButton);
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.md"), k.addButton);
        EXPECT_EQ(readBytes(kExts), numberedLines("*.e", 9) + "*.md\r\n");
        enter(k, QStringLiteral("*.rst"), k.addButton);
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("単語登録は24個までです"), QStringLiteral("顔文字は20個までです"),
                                       QStringLiteral("拡張子は10個までです")}));
    EXPECT_EQ(readBytes(kWords), numberedLines("word", 24));
    EXPECT_EQ(readBytes(kFaces), numberedLines("face", 20));
    EXPECT_EQ(readBytes(kExts), numberedLines("*.e", 9) + "*.md\r\n");
}

TEST_F(EnvironmentDialogTest, UpdateReplacesTheCurrentEntry)
{
    start();
    ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](EnvironmentDialog& k) {
        // Selecting an entry copies it into the input box. The number label counts from 1, so
        // index 1 shows "2 番目".
        clickItem(k.entryList, 1);
        EXPECT_EQ(k.entryEdit->text(), QStringLiteral("お願いします"));
        EXPECT_EQ(k.entryNumberLabel->text(), QStringLiteral("2 番目"));
        enter(k, QStringLiteral("よろしくお願いします"), k.updateButton);
        EXPECT_EQ(readBytes(kWords), lines({"よろしく", "よろしくお願いします", "ありがとう"}));
        // After an update, focus moves to the list.
        EXPECT_EQ(focused(k), k.entryList);
        // No duplicate check on an update.
        enter(k, QStringLiteral("ありがとう"), k.updateButton);
        EXPECT_EQ(readBytes(kWords), lines({"よろしく", "ありがとう", "ありがとう"}));
        // Only this empty update is refused, with 未選択です as the one message, and focus goes back to
        // the input box.
        enter(k, QString(), k.updateButton);
        EXPECT_EQ(focused(k), k.entryEdit);
    });
    EXPECT_EQ(messages(), QStringList{QStringLiteral("未選択です")});
    EXPECT_EQ(readBytes(kWords), lines({"よろしく", "ありがとう", "ありがとう"}));
}

TEST_F(EnvironmentDialogTest, UpdateOfAnEmptyListDoesNothing)
{
    writeBytes(kFaces, "");
    start();
    runKankyo([&](EnvironmentDialog& k) {
        chooseList(k, EnvList::FaceMarks);
        // With no entries there is nothing to replace: no message, no write.
        enter(k, QStringLiteral("(^^)"), k.updateButton);
        EXPECT_EQ(k.entryList->count(), 0);
    });
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(readBytes(kFaces), "");
}

TEST_F(EnvironmentDialogTest, StarDotStarIsNeverAddedChangedOrDeleted)
{
    start();
    const std::string exts = readBytes(kExts);
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](EnvironmentDialog& k) {
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.*"), k.addButton);
        EXPECT_EQ(focused(k), k.entryEdit);

        // Index 2 is "*.*" from SetUp.
        clickItem(k.entryList, 2);
        enter(k, QStringLiteral("*.md"), k.updateButton);

        // "*.*" selected together with another entry.
        clickItem(k.entryList, 0);
        clickItem(k.entryList, 2, Qt::ControlModifier);
        EXPECT_EQ(k.entryList->selectedItems().size(), 2);
        click(k.deleteButton);
        EXPECT_EQ(k.entryList->count(), 3);
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("*.*　は追加できません"), QStringLiteral("*.*　は更新できません"),
                                       QStringLiteral("*.*　は削除できません")}));
    EXPECT_EQ(readBytes(kExts), exts);
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(EnvironmentDialogTest, DeleteAsksAboutOneOrAllSelected)
{
    writeBytes(kWords, lines({"a", "b", "c", "d", "e"}));
    start();
    // Answers in order: Ok for the nothing-selected note, No to the first single delete, Yes to
    // the second, Yes to the delete of several.
    ui.answerMessage(MsgAnswer::Ok);   // nothing selected
    ui.answerMessage(MsgAnswer::No);
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerMessage(MsgAnswer::Yes);
    runKankyo([&](EnvironmentDialog& k) {
        click(k.deleteButton);
        clickItem(k.entryList, 1);
        click(k.deleteButton);
        EXPECT_EQ(readBytes(kWords), lines({"a", "b", "c", "d", "e"}));
        click(k.deleteButton);
        EXPECT_EQ(readBytes(kWords), lines({"a", "c", "d", "e"}));
        EXPECT_EQ(k.entryEdit->text(), QString());
        EXPECT_EQ(focused(k), k.entryEdit);

        clickItem(k.entryList, 0);
        // Shift-click selects indexes 0 to 2 of a, c, d, e, which leaves only e.
        clickItem(k.entryList, 2, Qt::ShiftModifier);
        click(k.deleteButton);
        EXPECT_EQ(texts(k.entryList), QStringList{QStringLiteral("e")});
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("リストの項目を選択して下さい"), QStringLiteral("b　を削除しますか？"),
                                       QStringLiteral("b　を削除しますか？"),
                                       QStringLiteral("選択しているすべての項目を削除しますか？")}));
    const auto asked = ui.asked(QStringLiteral("message"));
    EXPECT_EQ(asked[1].message.kind, MsgKind::Information);
    EXPECT_EQ(asked[1].message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(readBytes(kWords), lines({"e"}));
}

TEST_F(EnvironmentDialogTest, MovesAreKeptOnlyByOrderSave)
{
    writeBytes(kWords, lines({"a", "b", "c", "d"}));
    start();
    runKankyo([&](EnvironmentDialog& k) {
        // Nothing selected: the buttons do nothing.
        click(k.moveDownButton);
        EXPECT_EQ(texts(k.entryList).join(QString()), QStringLiteral("abcd"));

        // Two moves down take a from first to third: abcd, bacd, bcad, and the label follows it to
        // "3 番目". The file is not touched.
        clickItem(k.entryList, 0);
        click(k.moveDownButton);
        click(k.moveDownButton);
        EXPECT_EQ(texts(k.entryList).join(QString()), QStringLiteral("bcad"));
        EXPECT_EQ(k.entryNumberLabel->text(), QStringLiteral("3 番目"));
        EXPECT_EQ(readBytes(kWords), lines({"a", "b", "c", "d"}));

        // Switching away and back reloads the file, so unsaved moves are lost.
        chooseList(k, EnvList::FaceMarks);
        chooseList(k, EnvList::Words);
        EXPECT_EQ(texts(k.entryList).join(QString()), QStringLiteral("abcd"));

        clickItem(k.entryList, 0);
        click(k.moveUpButton);   // already first
        EXPECT_EQ(texts(k.entryList).join(QString()), QStringLiteral("abcd"));
        // Down, down, up takes a to index 1: bacd, bcad, bacd, hence "2 番目".
        click(k.moveDownButton);
        click(k.moveDownButton);
        click(k.moveUpButton);
        EXPECT_EQ(k.entryNumberLabel->text(), QStringLiteral("2 番目"));
        clickItem(k.entryList, 3);
        click(k.moveDownButton);   // already last
        // Only this button writes the shown order, bacd, to the file.
        click(k.saveOrderButton);
        EXPECT_EQ(readBytes(kWords), lines({"b", "a", "c", "d"}));

        chooseList(k, EnvList::FaceMarks);
        chooseList(k, EnvList::Words);
        EXPECT_EQ(texts(k.entryList).join(QString()), QStringLiteral("bacd"));
    });
    EXPECT_TRUE(messages().isEmpty());
}

// Cancel: what was written to the lists stays; the settings do not change.
TEST_F(EnvironmentDialogTest, CancelKeepsListChangesButNotSettings)
{
    start();
    // The filters are recorded before, so the check after Cancel shows they were not rebuilt.
    const std::vector<QStringList> before = filtersAtOpen();
    runKankyo([&](EnvironmentDialog& k) {
        enter(k, QStringLiteral("新しい単語"), k.addButton);
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.md"), k.addButton);
        click(k.tabKeyOption->button(1));
        click(k.backupOption->button(1));
        click(k.cancelButton);
    });
    EXPECT_EQ(readBytes(kWords), lines({"よろしく", "お願いします", "ありがとう", "新しい単語"}));
    EXPECT_EQ(readBytes(kExts), lines({"*.txt", "*.log;*.csv", "*.*", "*.md"}));
    EXPECT_EQ(win->settings().tabKeyChoice, 0);
    EXPECT_EQ(win->settings().backupChoice, 0);
    // Cancel writes nothing to the ini, so the key never appears there.
    EXPECT_EQ(readBytes(QStringLiteral("yamabk.ini")).find("TAB_SEL"), std::string::npos);
    EXPECT_EQ(filtersAtOpen(), before);

    // The Tab key still types spaces.
    ed()->setFocus();
    QTest::keyClick(ed(), Qt::Key_Tab);
    EXPECT_EQ(ed()->text().find('\t'), std::string::npos);
}

TEST_F(EnvironmentDialogTest, OkAppliesWritesInOrderAndRebuildsTheFilters)
{
    start();
    const QString backup = path(QStringLiteral("bk"));
    QDir().mkpath(backup);
    ui.answerFolder(backup);
    runKankyo([&](EnvironmentDialog& k) {
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.md"), k.addButton);
        click(k.tabKeyOption->button(1));
        // The tab width stays at 4.
        spinTo(k.tabWidthSpin, 2, Qt::Key_Up);   // disabled: stays
        // Four presses give 5, so the indent started at 1.
        spinTo(k.indentSpacesSpin, 4, Qt::Key_Up);
        click(k.browseButton);
        click(k.okButton);
    });
    const Settings& s = win->settings();
    EXPECT_EQ(s.tabKeyChoice, 1);
    EXPECT_EQ(s.tabWidth, 4);
    EXPECT_EQ(s.backupChoice, 0);
    // The chosen folder is stored with native separators and a trailing separator.
    EXPECT_EQ(s.backupFolder, QDir::toNativeSeparators(backup) + QDir::separator());
    EXPECT_EQ(s.indentSpaces, 5);
    // The ini is written in a fixed key order, the folder in Shift-JIS, with an empty line at the
    // end.
    EXPECT_EQ(readBytes(QStringLiteral("yamabk.ini")),
              "[SETTEI]\r\nWORK_FOL_SW=0\r\nWORK_FOL=" + toSjis(s.backupFolder)
                  + "\r\nTAB_SEL=1\r\nTAB_CNT=4\r\nBYTEINS=5\r\n\r\n");

    // Each extension entry gives two strings in a row, and "*.md" comes last, so the filters are
    // rebuilt from the file after OK.
    const QStringList filters = filtersAtOpen().front();
    EXPECT_EQ(filters, (QStringList{QStringLiteral("*.txt"), QStringLiteral("*.txt"), QStringLiteral("*.log;*.csv"),
                                    QStringLiteral("*.log;*.csv"), QStringLiteral("*.*"), QStringLiteral("*.*"),
                                    QStringLiteral("*.md"), QStringLiteral("*.md")}));

    // The program-wide copy is what the Tab key uses now.
    ed()->setFocus();
    QTest::keyClick(ed(), Qt::Key_Tab);
    EXPECT_EQ(ed()->text(), "\t");
}

TEST_F(EnvironmentDialogTest, BackupFolderThroughTheChooserOrTheDocumentsButton)
{
    writeBytes(QStringLiteral("yamabk.ini"), "[SETTEI]\r\nWORK_FOL=/old/\r\n");
    start();
    // A path deep enough that the visible edit must shorten it to fit 220 pixels.
    const QString deep = QStringLiteral("/home/someone/書類/プロジェクト/二〇二四年/バックアップ/文書");
    ui.answerFolder(deep);
    // The second answer cancels the chooser, which must leave both edits as they were.
    ui.answerFolder(std::nullopt);
    runKankyo([&](EnvironmentDialog& k) {
        click(k.browseButton);
        EXPECT_EQ(k.savedFolderEdit->text(), QDir::toNativeSeparators(deep) + QDir::separator());
        const QString shown = k.backupFolderEdit->text();
        EXPECT_LE(k.backupFolderEdit->fontMetrics().horizontalAdvance(shown), 220);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("/.../"))) << shown.toStdString();
        // mid(4) drops "/..." from the shortened text and keeps its leading separator, so the
        // check compares the tail that follows the "/.../" prefix with the end of the full path.
        EXPECT_TRUE(k.savedFolderEdit->text().endsWith(shown.mid(4))) << shown.toStdString();

        click(k.browseButton);   // cancelled
        EXPECT_EQ(k.savedFolderEdit->text(), QDir::toNativeSeparators(deep) + QDir::separator());
        EXPECT_EQ(k.backupFolderEdit->text(), shown);

        const auto asked = ui.asked(QStringLiteral("browseFolder"));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].owner, &k);
        EXPECT_EQ(asked[0].title, QStringLiteral("バックアップ先のフォルダを選択して下さい。"));
        // The chooser starts at the folder from the ini, then at the folder chosen last.
        EXPECT_EQ(asked[0].initial, QStringLiteral("/old/"));
        EXPECT_EQ(asked[1].initial, k.savedFolderEdit->text());

        click(k.cancelButton);
    });
    // Cancel leaves the settings with the folder from the ini.
    EXPECT_EQ(win->settings().backupFolder, QStringLiteral("/old/"));
}

namespace {

// The documents folder is where the desktop's folder settings put it; the
// test gives the program a home of its own and puts it back afterwards.
class ScopedEnvironment {
public:
    // Records whether the variable was set and its old value, then sets the new one. The
    // destructor restores the old value or unsets it. name_ is kept as a pointer, so the name must
    // outlive the object; string literals do.
    ScopedEnvironment(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

TEST_F(EnvironmentDialogTest, TheDocumentsButtonTakesOnlyAFolderThatExists)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so DocumentsLocation resolves
    // inside it and does not exist yet. The variables are restored in reverse order of
    // declaration, before the temporary folder is removed.
    const ScopedEnvironment homeVar("HOME", QFile::encodeName(home.path()));
    const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    ASSERT_FALSE(QFileInfo::exists(documents));
    const QString homeFolder = QDir::toNativeSeparators(home.path()) + QDir::separator();

    writeBytes(QStringLiteral("yamabk.ini"), "[SETTEI]\r\nWORK_FOL=/old/\r\n");
    start();
    runKankyo([&](EnvironmentDialog& k) {
        // No documents folder (yet): the home folder, which every save can use.
        click(k.documentsFolderButton);
        EXPECT_EQ(k.savedFolderEdit->text(), homeFolder);
        EXPECT_EQ(k.backupFolderEdit->text(), homeFolder);

        // Once the folder exists, the button picks it instead of the home folder.
        ASSERT_TRUE(QDir().mkpath(documents));
        click(k.documentsFolderButton);
        EXPECT_EQ(k.savedFolderEdit->text(), QDir::toNativeSeparators(documents) + QDir::separator());
        click(k.okButton);
    });
    EXPECT_EQ(win->settings().backupFolder, QDir::toNativeSeparators(documents) + QDir::separator());
}

TEST_F(EnvironmentDialogTest, ClickingTheListAlreadyChosenKeepsMovesAndTypedText)
{
    writeBytes(kWords, lines({"a", "b", "c"}));
    start();
    runKankyo([&](EnvironmentDialog& k) {
        clickItem(k.entryList, 0);
        click(k.moveDownButton);
        typeInto(k.entryEdit, QStringLiteral("入力中"));
        // Clicking the list already chosen reloads nothing, so the unsaved move and the typed text
        // both stay.
        chooseList(k, EnvList::Words);   // the choice already made
        EXPECT_EQ(texts(k.entryList).join(QString()), QStringLiteral("bac"));
        EXPECT_EQ(k.entryEdit->text(), QStringLiteral("入力中"));
        EXPECT_EQ(k.listChoice->itemIndex(), static_cast<int>(EnvList::Words));

        // A real change of list still loads it afresh.
        chooseList(k, EnvList::FaceMarks);
        EXPECT_EQ(texts(k.entryList), (QStringList{QStringLiteral("(^_^)"), QStringLiteral("(T_T)"), QStringLiteral("(*_*)")}));
        EXPECT_TRUE(k.entryEdit->text().isEmpty());
    });
    EXPECT_EQ(readBytes(kWords), lines({"a", "b", "c"}));
}

TEST_F(EnvironmentDialogTest, AnUnreadableListKeepsTheListShown)
{
    start();
    // The face-mark file is removed after start, so only choosing that list meets the missing
    // file.
    QFile::remove(path(kFaces));
    runKankyo([&](EnvironmentDialog& k) {
        clickItem(k.entryList, 0);
        click(k.moveDownButton);
        chooseList(k, EnvList::FaceMarks);
        // The failed load sets the choice back to item 1 and leaves the word list, with its
        // unsaved move, on show.
        EXPECT_EQ(k.listChoice->itemIndex(), 1);
        EXPECT_EQ(k.shownList(), EnvList::Words);
        EXPECT_EQ(texts(k.entryList),
                  (QStringList{QStringLiteral("お願いします"), QStringLiteral("よろしく"), QStringLiteral("ありがとう")}));
    });
    const auto errors = ui.asked(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("ファイル \"") + QDir::toNativeSeparators(path(kFaces))))
        << errors[0].text.toStdString();
    EXPECT_TRUE(errors[0].text.endsWith(QStringLiteral(" は開けません")));
    EXPECT_FALSE(QFile::exists(path(kFaces)));
}

TEST_F(EnvironmentDialogTest, AListThatCannotBeWrittenStaysAsItWas)
{
    start();
    // Moving the whole folder away makes the write fail without any change to file permissions.
    const QString moved = dir.path() + QStringLiteral("-moved");
    runKankyo([&](EnvironmentDialog& k) {
        // The program's folder is gone while the dialog is open.
        ASSERT_TRUE(QDir().rename(dir.path(), moved));
        enter(k, QStringLiteral("新しい単語"), k.addButton);
        EXPECT_EQ(k.entryList->count(), 3);
        EXPECT_EQ(k.entryEdit->text(), QStringLiteral("新しい単語"));
        // The folder is moved back before any file is read or the fixture cleans up.
        ASSERT_TRUE(QDir().rename(moved, dir.path()));
        const auto errors = ui.asked(QStringLiteral("error"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].text.endsWith(QStringLiteral(" を作成できません"))) << errors[0].text.toStdString();
        // The error is owned by the dialog, not the main window.
        EXPECT_EQ(errors[0].owner, &k);
    });
    EXPECT_EQ(readBytes(kWords), lines({"よろしく", "お願いします", "ありがとう"}));
}

TEST_F(EnvironmentDialogTest, AMissingWordListKeepsTheDialogClosed)
{
    start();
    click(win->w.faceMarksButton);
    // The word list is removed after the strip opens, so the dialog's first load fails.
    QFile::remove(path(kWords));
    win->w.environmentItem->trigger();
    EXPECT_TRUE(ui.asked(QStringLiteral("exec")).empty());
    ASSERT_EQ(ui.asked(QStringLiteral("error")).size(), 1u);
    // The strip stays, so it is emptied only after the word list loads.
    EXPECT_NE(win->w.paletteStrip->stripChild(), nullptr);
}

TEST_F(EnvironmentDialogTest, HelpShowsItsManualPageOverTheDialog)
{
    start();
    viewCalls.clear();
    // The first help finds the library with the fake export; the second is told the library is
    // missing.
    ui.answerLibrary({{plugin::ViewerExport, exportOf(&fakeHTMLView)}});
    ui.answerLibraryMissing();
    ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](EnvironmentDialog& k) {
        click(k.helpButton);
        ASSERT_EQ(viewCalls.size(), 1u);
        // The dialog's address is passed as the owner window handle.
        EXPECT_EQ(viewCalls[0].owner, reinterpret_cast<plugin::WindowHandle>(&k));
        EXPECT_EQ(viewCalls[0].token, plugin::ViewerToken);
        EXPECT_EQ(viewCalls[0].caption, J("説明書：Yamabuki"));
        EXPECT_EQ(viewCalls[0].page, toSjis(win->paths().file(QStringLiteral("yamabk_etc2.html"))));
        click(k.helpButton);
        const auto asked = ui.asked(QStringLiteral("message"));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].owner, &k);
        EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral(" が見つかりません")));
    });
    // The count that librariesLoaded() reports is back to zero by the end of the test.
    EXPECT_EQ(ui.librariesLoaded(), 0);
    EXPECT_TRUE(ui.unexpected().empty());
}
