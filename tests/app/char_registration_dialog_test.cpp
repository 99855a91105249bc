// The character registration dialog through the Settings menu: the
// catalogue and its categories, adding by a click or a typed kanji with
// every check, the 50-entry limit, moves, saving, switching lists with the
// question, the backup and its refusal of the program's folder, and the
// closing question. The list files' bytes are checked after each step.
#include "settings_dialogs_fixture.h"
#include "support/file_size_limit.h"

#include "dialogs/char_catalogue.h"
#include "platform/library_loader.h"
#include "platform/plugin_interface.h"
#include "search/result_list.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cstring>

using namespace yb;
using namespace yb::testing;

namespace {

// The two list files in the test folder; the dialog reads and writes them and the tests compare
// their bytes.
const QString kList1 = QStringLiteral("ymbktomo1.txt");
const QString kList2 = QStringLiteral("ymbktomo2.txt");


// A stand-in for the folder picker library's export: it records what it
// was given and hands back the folder the test chose.
struct PickerCall {
    // What the fake picker was given, kept per call so the tests can check the arguments.
    plugin::WindowHandle owner = 0;
    plugin::Token token = 0;
    std::string ownFolder, fileName, title;
    int root = -1;
    std::string initial;
};
// fakeFolDlgDisp is a plain function pointer with no context, so its calls and answer live in
// globals that SetUp clears.
std::vector<PickerCall> pickerCalls;
std::string pickerAnswer;

void fakeFolDlgDisp(char* result, plugin::WindowHandle owner, plugin::Token token, const char* ownFolder,
                    const char* fileName, const char* title, std::int32_t root, const char* initial)
{
    pickerCalls.push_back({owner, token, ownFolder, fileName, title, root, initial ? initial : ""});
    // The whole buffer is zeroed first, so the copied answer ends with a NUL; an empty answer
    // gives an empty result, which the import treats as nothing picked.
    std::memset(result, 0, plugin::FolderBufferSize);
    std::memcpy(result, pickerAnswer.data(), pickerAnswer.size());
}

class CharRegistrationTest : public SettingsDialogsTest {
protected:
    void SetUp() override
    {
        SettingsDialogsTest::SetUp();
        // Each test starts with three entries in list 1 and two in list 2.
        writeBytes(kList1, lines({"★", "☆", "◎"}));
        writeBytes(kList2, lines({"①", "②"}));
        pickerCalls.clear();
        pickerAnswer.clear();
    }

    // The folder picker will hand back `folder`.
    void answerPicker(const QString& folder)
    {
        // The export deals in bytes, so the folder is converted to Shift JIS; answerLibrary makes
        // the next library load resolve PickerExport to the fake.
        pickerAnswer = toSjis(folder);
        ui.answerLibrary({{plugin::PickerExport, exportOf(&fakeFolDlgDisp)}});
    }

    static QString importQuestion(const char* digit, const char* file)
    {
        // Builds the import question for list 1 or 2; digit is the full-width digit and file the
        // list's file name.
        return QStringLiteral("旧バージョンもしくはバックアップした\r\n\r\n登録文字リストの　") + QString::fromUtf8(digit)
               + QStringLiteral(" (") + QString::fromUtf8(file)
               + QStringLiteral(")　を取込みますか？\r\n\r\nなお、取込むと現在のデータに上書きします\r\n\r\n\r\n"
                                "※誤登録を防ぐ為、１と２とを個別に実施して下さい");
    }

    // The catalogue cell of a code now shown.
    static int cellOf(CharRegistrationDialog& m, uint16_t code)
    {
        // Cells are matched by the code stored under UserRole + 1, since a code with no character
        // shows its hex code as text; a missing code is a non-fatal failure and gives -1.
        for (int i = 0; i < m.catalogueList->count(); ++i) {
            if (m.catalogueList->item(i)->data(Qt::UserRole + 1).toInt() == code)
                return i;
        }
        ADD_FAILURE() << std::hex << code << " not in the catalogue";
        return -1;
    }

    // Only codes of the category now shown can be found.
    static void clickCode(CharRegistrationDialog& m, uint16_t code) { clickItem(m.catalogueList, cellOf(m, code)); }

    static void registerTyped(CharRegistrationDialog& m, const QString& text)
    {
        typeInto(m.kanjiEdit, text);
        click(m.registerKanjiButton);
    }

    // Fifty different characters, as the list files hold them.
    static std::string fiftyLines()
    {
        std::string out;
        // Fifty consecutive codes from 0x889F, each written as two bytes and CR LF, so every line
        // is 4 bytes.
        for (uint16_t c = 0x889F; c < 0x889F + 50; ++c)
            out += codeBytes(c) + "\r\n";
        return out;
    }

    static QString confirmSwitchText()
    {
        return QStringLiteral("登録文字リストが更新されています。続行しますか？\r\n\r\nＯＫ：　変更を保存せずに続行します\r\n\r\n"
                              "キャンセル：　この処理をキャンセルします");
    }
};

} // namespace

TEST_F(CharRegistrationTest, OpensWithListOneAndTheFirstCategory)
{
    start();
    // A palette is put in the strip first so the test can see the dialog clear it.
    click(win->w.registered1Button);
    ASSERT_NE(win->w.paletteStrip->stripChild(), nullptr);
    bool ran = false;
    runMojiregi([&](CharRegistrationDialog& m) {
        ran = true;
        EXPECT_EQ(win->w.paletteStrip->stripChild(), nullptr);
        EXPECT_EQ(m.windowTitle(), QStringLiteral("文字登録"));
        EXPECT_EQ(m.size(), QSize(560, 523));
        EXPECT_EQ(m.parentWidget(), win.get());

        EXPECT_EQ(texts(m.entryList), (QStringList{QStringLiteral("★"), QStringLiteral("☆"), QStringLiteral("◎")}));
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("3個"));
        EXPECT_TRUE(m.list1Button->isChecked());
        EXPECT_FALSE(m.list2Button->isChecked());
        EXPECT_EQ(m.importButton->text(), QStringLiteral("１のインポート..."));
        EXPECT_FALSE(m.charListDirty);

        ASSERT_EQ(m.catalogueList->count(), 100);
        EXPECT_EQ(m.catalogueList->item(0)->text(), QStringLiteral("①"));
        // The last cell's code 0x87A3 shows as its hex text.
        EXPECT_EQ(m.catalogueList->item(99)->data(Qt::UserRole + 1).toInt(), 0x87A3);
        EXPECT_EQ(m.catalogueList->item(99)->text(), QStringLiteral("87A3"));
        EXPECT_EQ(m.sectionList->currentRow(), 0);
        EXPECT_EQ(texts(m.sectionList),
                  (QStringList{QStringLiteral("囲み文字/単位/数学等"), QStringLiteral("記号"), QStringLiteral("ギリシャ文字"),
                               QStringLiteral("ロシア文字"), QStringLiteral("外字")}));

        EXPECT_EQ(m.catalogueList->geometry(), QRect(8, 24, 535, 253));
        EXPECT_EQ(m.entryList->geometry(), QRect(306, 312, 85, 155));
        EXPECT_EQ(m.kanjiEdit->geometry(), QRect(32, 400, 35, 27));
        EXPECT_EQ(m.saveButton->geometry(), QRect(472, 320, 43, 57));
        EXPECT_EQ(m.closeButton->text(), QStringLiteral("閉じる"));
        EXPECT_EQ(m.catalogueList->font().family(), QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(m.catalogueList->font().pixelSize(), 21);
        EXPECT_EQ(m.entryList->font().family(), QStringLiteral("ＭＳ Ｐ明朝"));
        EXPECT_EQ(m.entryList->selectionMode(), QAbstractItemView::ExtendedSelection);
        // Columns fill top to bottom; nine of them fill the catalogue's width.
        const int rows = m.catalogueList->viewport()->height() / m.catalogueList->gridSize().height();
        const QRect ninth = m.catalogueList->visualItemRect(m.catalogueList->item(rows * 8));
        const QRect tenth = m.catalogueList->visualItemRect(m.catalogueList->item(rows * 9 < 100 ? rows * 9 : 99));
        EXPECT_EQ(m.catalogueList->visualItemRect(m.catalogueList->item(1)).left(), 0);
        EXPECT_EQ(m.catalogueList->visualItemRect(m.catalogueList->item(rows)).top(), 0);
        // The ninth column fits inside the viewport while the tenth starts at or within 4 pixels
        // of its right edge.
        EXPECT_LE(ninth.left() + m.catalogueList->gridSize().width(), m.catalogueList->viewport()->width());
        EXPECT_GE(tenth.left() + 4, m.catalogueList->viewport()->width());
        // Each cell is one grid cell, so no glyph is drawn over by the next row.
        EXPECT_EQ(m.catalogueList->visualItemRect(m.catalogueList->item(5)).size(), m.catalogueList->gridSize());
        EXPECT_EQ(m.entryList->visualItemRect(m.entryList->item(1)).size(), m.entryList->gridSize());
        // The five categories show without scrolling.
        EXPECT_LE(m.sectionList->visualItemRect(m.sectionList->item(4)).bottom(), m.sectionList->viewport()->height());
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(CharRegistrationTest, OpeningLeavesABulkSearchResultInTheStrip)
{
    start();
    ed()->setSelText("abc abc");
    ui.answerInputQuery(QStringLiteral("abc"));
    QTest::keyClick(ed(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(qobject_cast<ResultList*>(win->w.paletteStrip->stripChild()), nullptr);
    runMojiregi([&](CharRegistrationDialog&) {
        EXPECT_NE(qobject_cast<ResultList*>(win->w.paletteStrip->stripChild()), nullptr);
    });
    EXPECT_NE(qobject_cast<ResultList*>(win->w.paletteStrip->stripChild()), nullptr);
}

TEST_F(CharRegistrationTest, EachCategoryFillsTheCatalogue)
{
    start();
    runMojiregi([&](CharRegistrationDialog& m) {
        // The number of cells of each of the five categories, and the text of each first cell; the
        // user-defined area has none here and is checked after the loop.
        const int counts[] = {99, 199, 99, 95, 2493};
        const char* firsts[] = {"①", "　", "Α", "А", nullptr};
        for (int c = 0; c < 5; ++c) {
            clickItem(m.sectionList, c);
            ASSERT_EQ(m.catalogueList->count(), counts[c]) << c;
            // The first cell's code is the first code of that category.
            EXPECT_EQ(m.catalogueList->item(0)->data(Qt::UserRole + 1).toInt(), catalogueCategory(c).first);
            if (firsts[c]) {
                EXPECT_EQ(m.catalogueList->item(0)->text(), QString::fromUtf8(firsts[c])) << c;
            }
        }
        // A cell of the user-defined area is its private-use character; a
        // code that is no character shows the code itself.
        EXPECT_EQ(m.catalogueList->item(0)->text(), QString(QChar(0xE000)));
        EXPECT_EQ(m.catalogueList->item(cellOf(m, 0xF07F))->text(), QStringLiteral("F07F"));
    });
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CharRegistrationTest, CatalogueClickAddsUntilSaved)
{
    start();
    // One answer for the duplicate message and one for the unassigned code.
    for (int i = 0; i < 2; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        clickCode(m, 0x8740);
        EXPECT_EQ(texts(m.entryList).last(), QStringLiteral("①"));
        EXPECT_TRUE(m.charListDirty);
        // The count label keeps the saved count while an added entry is unsaved; after the save it
        // reads 5.
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("3個"));
        EXPECT_EQ(focused(m), m.entryList);
        EXPECT_EQ(m.entryList->currentRow(), 3);
        // The file changes only on save.
        EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎"}));

        clickCode(m, 0x8740);
        // The duplicate and the unassigned code are both refused, leaving four entries.
        clickCode(m, 0x875E);   // unassigned
        EXPECT_EQ(m.entryList->count(), 4);

        clickItem(m.sectionList, 4);
        clickCode(m, 0xF040);
        click(m.saveButton);
        EXPECT_FALSE(m.charListDirty);
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("5個"));
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("① は既に登録済みです"), QStringLiteral("登録できない文字です")}));
    // The user-defined code is written as its two bytes F0 40 and CR LF after the other entries.
    EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎", "①"}) + "\xF0\x40\r\n");
    EXPECT_EQ(readBytes(kList2), lines({"①", "②"}));
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(CharRegistrationTest, FiftyEntriesStopBothWaysOfAdding)
{
    writeBytes(kList1, fiftyLines());
    start();
    for (int i = 0; i < 2; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("50個"));
        // At 50 entries both a catalogue click and a typed kanji are refused, and neither marks
        // the list changed.
        clickCode(m, 0x8740);
        registerTyped(m, QStringLiteral("漢"));
        EXPECT_EQ(m.entryList->count(), 50);
        EXPECT_FALSE(m.charListDirty);

        // Deleting row 49 brings the count to 49 and marks the list changed, so the typed kanji
        // then fits as the fiftieth.
        clickItem(m.entryList, 49);
        click(m.deleteButton);
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("49個"));
        EXPECT_TRUE(m.charListDirty);
        registerTyped(m, QStringLiteral("漢"));
        EXPECT_EQ(m.entryList->count(), 50);
        click(m.saveButton);
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("登録は５０個までです"), QStringLiteral("登録は５０個までです")}));
    std::string expected = fiftyLines();
    // Dropping the last 4 bytes removes the deleted fiftieth line, and 漢 takes its place.
    expected.resize(expected.size() - 4);
    EXPECT_EQ(readBytes(kList1), expected + J("漢") + "\r\n");
}

TEST_F(CharRegistrationTest, TypedKanjiChecksRunInOrder)
{
    start();
    const QStringList typed{QStringLiteral("a"),  QStringLiteral("漢字"), QStringLiteral("ab"),
                            QStringLiteral("ｱｲ"), QStringLiteral("\U0001F600"), QString(),
                            QStringLiteral("漢"), QStringLiteral("漢")};
    // Seven of the eight inputs are refused, each with one message in the order listed at the end;
    // only the first 漢 is added.
    for (int i = 0; i < 7; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        for (const QString& t : typed) {
            registerTyped(m, t);
            // After each attempt, refused or not, focus returns to the kanji field.
            EXPECT_EQ(focused(m), m.kanjiEdit) << t.toStdString();
        }
        EXPECT_EQ(texts(m.entryList).last(), QStringLiteral("漢"));
        EXPECT_EQ(m.entryList->count(), 4);
        EXPECT_EQ(m.entryList->currentRow(), 3);
        // The field keeps the text after a successful registration.
        EXPECT_EQ(m.kanjiEdit->text(), QStringLiteral("漢"));
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("3個"));
        // A user-defined character has a code too.
        registerTyped(m, QString(QChar(0xE001)));
        EXPECT_TRUE(m.charListDirty);
        click(m.saveButton);
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("登録できるのは全角１文字のみです"),
                                       QStringLiteral("登録できるのは全角１文字のみです"),
                                       QStringLiteral("登録できるのは全角文字のみです"),
                                       QStringLiteral("登録できるのは全角文字のみです"),
                                       QStringLiteral("登録できない漢字です"), QStringLiteral("未入力です"),
                                       QStringLiteral("漢 は既に登録済みです")}));
    EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎", "漢"}) + "\xF0\x41\r\n");
}

TEST_F(CharRegistrationTest, KanjiFieldTakesInputMethodTextAndEnterMovesOn)
{
    start();
    runMojiregi([&](CharRegistrationDialog& m) {
        m.kanjiEdit->setFocus();
        EXPECT_TRUE(m.kanjiEdit->testAttribute(Qt::WA_InputMethodEnabled));
        // A pre-edit string with no attributes, then a commit: the field ends with only the
        // committed text.
        QInputMethodEvent preedit(QStringLiteral("かん"), {});
        QApplication::sendEvent(m.kanjiEdit, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("漢"));
        QApplication::sendEvent(m.kanjiEdit, &commit);
        EXPECT_EQ(m.kanjiEdit->text(), QStringLiteral("漢"));

        // Return moves focus to the register button and neither closes the dialog nor registers;
        // the space key on the button then does.
        QTest::keyClick(m.kanjiEdit, Qt::Key_Return);
        EXPECT_EQ(focused(m), m.registerKanjiButton);
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(m.entryList->count(), 3);
        QTest::keyClick(m.registerKanjiButton, Qt::Key_Space);
        EXPECT_EQ(texts(m.entryList).last(), QStringLiteral("漢"));
    });
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CharRegistrationTest, MovesAtTheEndsChangeNothing)
{
    start();
    runMojiregi([&](CharRegistrationDialog& m) {
        // Moving up with no selection, up from row 0 and down from the last row all change
        // nothing, and the list stays unchanged.
        click(m.moveUpButton);   // nothing selected
        clickItem(m.entryList, 0);
        // With an entry selected the label shows its position instead of the count.
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("1 番目"));
        click(m.moveUpButton);
        clickItem(m.entryList, 2);
        click(m.moveDownButton);
        EXPECT_FALSE(m.charListDirty);
        EXPECT_EQ(texts(m.entryList).join(QString()), QStringLiteral("★☆◎"));

        // Two moves up take ◎ from row 2 to row 0.
        click(m.moveUpButton);
        click(m.moveUpButton);
        EXPECT_EQ(texts(m.entryList).join(QString()), QStringLiteral("◎★☆"));
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("1 番目"));
        EXPECT_TRUE(m.charListDirty);
        EXPECT_EQ(focused(m), m.entryList);
        // One move down takes ◎ to row 1, and the selection follows it alone.
        click(m.moveDownButton);
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("2 番目"));
        EXPECT_EQ(m.entryList->selectedItems().size(), 1);
        click(m.saveButton);
    });
    EXPECT_EQ(readBytes(kList1), lines({"★", "◎", "☆"}));
}

TEST_F(CharRegistrationTest, SwitchingWithCancelKeepsTheListAndItsChanges)
{
    start();
    // The answers are taken in order: Cancel to switching to list 2, Cancel to reloading list 1,
    // OK to reloading list 2.
    ui.answerMessage(MsgAnswer::Cancel);
    ui.answerMessage(MsgAnswer::Cancel);
    ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        // Code 0x8741 adds ②, left unsaved before the switch.
        clickCode(m, 0x8741);
        click(m.list2Button);
        EXPECT_TRUE(m.list1Button->isChecked());
        EXPECT_FALSE(m.list2Button->isChecked());
        EXPECT_EQ(m.shownList(), 1);
        EXPECT_EQ(texts(m.entryList).last(), QStringLiteral("②"));
        EXPECT_TRUE(m.charListDirty);

        click(m.list1Button);
        EXPECT_TRUE(m.list1Button->isChecked());
        EXPECT_EQ(m.entryList->count(), 4);

        click(m.saveButton);
        EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎", "②"}));
        EXPECT_EQ(readBytes(kList2), lines({"①", "②"}));

        // Clean: no question.
        click(m.list2Button);
        EXPECT_EQ(m.shownList(), 2);
        EXPECT_TRUE(m.list2Button->isChecked());
        EXPECT_EQ(texts(m.entryList), (QStringList{QStringLiteral("①"), QStringLiteral("②")}));
        EXPECT_EQ(m.importButton->text(), QStringLiteral("２のインポート..."));
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("2個"));

        // Clicking the list shown reloads it; OK drops the changes.
        clickItem(m.entryList, 0);
        click(m.deleteButton);
        click(m.list2Button);
        EXPECT_FALSE(m.charListDirty);
        EXPECT_EQ(texts(m.entryList), (QStringList{QStringLiteral("①"), QStringLiteral("②")}));
    });
    // The three clicks on a changed list each asked the same confirmation, with OK and Cancel
    // buttons.
    EXPECT_EQ(messages(), (QStringList{confirmSwitchText(), confirmSwitchText(), confirmSwitchText()}));
    const auto asked = ui.asked(QStringLiteral("message"));
    EXPECT_EQ(asked[0].message.kind, MsgKind::Confirmation);
    EXPECT_EQ(asked[0].message.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(readBytes(kList2), lines({"①", "②"}));
}

TEST_F(CharRegistrationTest, ClosingWithChangesAsksAndOkKeepsTheDialogOpen)
{
    start();
    // OK to the first closing question keeps the dialog open; Cancel to the second, asked on
    // Escape, closes it without saving.
    ui.answerMessage(MsgAnswer::Ok);
    ui.answerMessage(MsgAnswer::Cancel);
    bool closed = false;
    runMojiregi([&](CharRegistrationDialog& m) {
        QObject::connect(&m, &QDialog::finished, [&] { closed = true; });
        registerTyped(m, QStringLiteral("漢"));
        click(m.closeButton);
        EXPECT_FALSE(closed);
        EXPECT_TRUE(m.isVisible());
        EXPECT_TRUE(m.charListDirty);
        EXPECT_EQ(texts(m.entryList).last(), QStringLiteral("漢"));

        // Escape asks the same question as the close button.
        QTest::keyClick(&m, Qt::Key_Escape);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(m.charListDirty);
    });
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0],
              QStringLiteral("文字登録画面を閉じようとしていますが、登録文字リストが更新されています\r\n\r\n"
                             "ＯＫ：　閉じません。必要ならば[保存]ボタンを押して下さい\r\n\r\n"
                             "キャンセル：　変更を保存せずに閉じます"));
    EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎"}));

    // Without changes it closes at once.
    ui.clearRecords();
    closed = false;
    runMojiregi([&](CharRegistrationDialog& m) {
        QObject::connect(&m, &QDialog::finished, [&] { closed = true; });
        click(m.closeButton);
        EXPECT_TRUE(closed);
    });
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CharRegistrationTest, BackupCopiesBothFilesButNeverIntoTheProgramFolder)
{
    start();
    const QString target = path(QStringLiteral("backup"));
    QDir().mkpath(target);
    writeBytes(QStringLiteral("backup/ymbktomo1.txt"), "old");
    const QString appDir = win->paths().appDir;

    // The first backup is cancelled at the first question; the second and third pick folders that
    // are refused; the fourth picks the backup folder and succeeds.
    ui.answerMessage(MsgAnswer::Cancel);   // does not go on
    ui.answerMessage(MsgAnswer::Ok);
    // The program folder in upper case is refused as well, so the comparison ignores letter case.
    ui.answerFolder(appDir.toUpper());
    ui.answerMessage(MsgAnswer::Ok);
    ui.answerMessage(MsgAnswer::Ok);
    // This path leads back to the test folder, which holds the list files, and it is refused too.
    ui.answerFolder(target + QStringLiteral("/../."));
    ui.answerMessage(MsgAnswer::Ok);
    ui.answerMessage(MsgAnswer::Ok);
    ui.answerFolder(target);
    ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        // Unsaved changes are not part of the backup.
        clickCode(m, 0x8740);
        for (int i = 0; i < 4; ++i)
            click(m.backupButton);
        const auto folders = ui.asked(QStringLiteral("browseFolder"));
        ASSERT_EQ(folders.size(), 3u);
        EXPECT_EQ(folders[0].owner, &m);
        EXPECT_EQ(folders[0].title, QStringLiteral("バックアップ先のフォルダを選択して下さい。"));
        EXPECT_EQ(folders[0].initial, QString());
    });
    const QString refusal = QStringLiteral("バックアップ\"先\"は、当ソフトとは\r\n\r\n別のフォルダ　を選択して下さい！");
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 7);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("登録文字リスト(１＆２)を指定されたフォルダにバックアップします。")));
    EXPECT_EQ(shown[2], refusal);
    EXPECT_EQ(shown[4], refusal);
    EXPECT_EQ(shown[6], QStringLiteral("指定されたフォルダにバックアップされました"));
    EXPECT_EQ(ui.asked(QStringLiteral("message"))[6].message.kind, MsgKind::Information);
    EXPECT_EQ(readBytes(QStringLiteral("backup/ymbktomo1.txt")), lines({"★", "☆", "◎"}));
    EXPECT_EQ(readBytes(QStringLiteral("backup/ymbktomo2.txt")), lines({"①", "②"}));
    EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎"}));
    // Only the two list files are in the test folder, so no refused backup wrote a copy there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("ymbktomo")).size(), 2);
    EXPECT_TRUE(ui.unexpected().empty());
}

// A backup folder that cannot take the copies: the files there stay as they
// were and the error box gives the system's reason.
TEST_F(CharRegistrationTest, FailedBackupLeavesTheOldBackupWhole)
{
    // 3000 lines, far more than the 4096-byte limit set below lets a file reach.
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += J("★") + "\r\n";
    writeBytes(kList1, big);
    start();
    const QString target = path(QStringLiteral("backup"));
    QDir().mkpath(target);
    writeBytes(QStringLiteral("backup/ymbktomo1.txt"), "old one");
    writeBytes(QStringLiteral("backup/ymbktomo2.txt"), "old two");

    ui.answerMessage(MsgAnswer::Ok);
    ui.answerFolder(target);
    ui.answerMessage(MsgAnswer::Ok);
    // The second backup goes to a folder that does not exist.
    ui.answerFolder(path(QStringLiteral("gone")));
    runMojiregi([&](CharRegistrationDialog& m) {
        {
            // The test stops if the file size limit could not be set.
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active());
            click(m.backupButton);
        }

        click(m.backupButton);
        // The busy cursor is restored after the error.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    const auto errors = ui.asked(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 2u);
    const QString written = QDir::toNativeSeparators(target + QStringLiteral("/ymbktomo1.txt"));
    EXPECT_EQ(errors[0].text, QStringLiteral("ファイル \"") + written + QStringLiteral("\". ")
                                  + QStringLiteral("ファイルが大きすぎます") + QStringLiteral(" を作成できません"));
    EXPECT_TRUE(errors[1].text.contains(QStringLiteral("指定されたファイルが見つかりません"))) << errors[1].text.toStdString();
    EXPECT_EQ(readBytes(QStringLiteral("backup/ymbktomo1.txt")), "old one");
    EXPECT_EQ(readBytes(QStringLiteral("backup/ymbktomo2.txt")), "old two");
    // Counting hidden files too, only the two old backups are in the folder, so no partial copy is
    // left.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // No success was reported.
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(CharRegistrationTest, AnUnreadableFirstListKeepsTheDialogClosed)
{
    start();
    // With list 1 gone the dialog reports an error naming the file and is never shown.
    QFile::remove(path(kList1));
    win->w.charRegistrationItem->trigger();
    EXPECT_TRUE(ui.asked(QStringLiteral("exec")).empty());
    ASSERT_EQ(ui.asked(QStringLiteral("error")).size(), 1u);
    EXPECT_TRUE(ui.asked(QStringLiteral("error"))[0].text.contains(QStringLiteral("ymbktomo1.txt")));
}

TEST_F(CharRegistrationTest, AnUnreadableOtherListKeepsTheListShown)
{
    start();
    // With list 2 gone, the switch is confirmed and then fails with an error, keeping list 1 and
    // its unsaved entry on screen.
    QFile::remove(path(kList2));
    ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        clickCode(m, 0x8740);
        click(m.list2Button);
        EXPECT_TRUE(m.list1Button->isChecked());
        EXPECT_EQ(m.shownList(), 1);
        EXPECT_EQ(m.entryList->count(), 4);
        EXPECT_TRUE(m.charListDirty);
        EXPECT_EQ(ui.asked(QStringLiteral("error")).size(), 1u);
    });
}

TEST_F(CharRegistrationTest, ImportReplacesOnlyTheListShown)
{
    start();
    const QString old = path(QStringLiteral("old"));
    QDir().mkpath(old);
    writeBytes(QStringLiteral("old/ymbktomo2.txt"), lines({"♪", "♭", "♯"}));
    // Yes to the import question, the fake picker answers the old folder, and OK closes the
    // success message.
    ui.answerMessage(MsgAnswer::Yes);
    answerPicker(old + QDir::separator());
    ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        click(m.list2Button);
        // Code 0x8742 is added but not saved; the import replaces it with the imported list.
        clickCode(m, 0x8742);   // unsaved: the import replaces it
        click(m.importButton);
        EXPECT_EQ(texts(m.entryList), (QStringList{QStringLiteral("♪"), QStringLiteral("♭"), QStringLiteral("♯")}));
        EXPECT_FALSE(m.charListDirty);
        EXPECT_EQ(m.entryNumberLabel->text(), QStringLiteral("2個"));
        ASSERT_EQ(pickerCalls.size(), 1u);
        // The picker's owner is the dialog passed as a window handle.
        EXPECT_EQ(pickerCalls[0].owner, reinterpret_cast<plugin::WindowHandle>(&m));
        EXPECT_EQ(pickerCalls[0].token, plugin::PickerToken);
        EXPECT_EQ(pickerCalls[0].ownFolder, toSjis(win->paths().appDir));
        EXPECT_EQ(pickerCalls[0].fileName, "ymbktomo2.txt");
        EXPECT_EQ(pickerCalls[0].title, J("データのあるフォルダを指定して下さい。OKで取込みます"));
        EXPECT_EQ(pickerCalls[0].root, 0);
        EXPECT_EQ(pickerCalls[0].initial, "");
    });
    const auto asked = ui.asked(QStringLiteral("message"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, importQuestion("２", "ymbktomo2.txt"));
    EXPECT_EQ(asked[0].message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked[0].message.focus, MsgAnswer::No);
    EXPECT_EQ(asked[1].text, QStringLiteral("指定したデータ ymbktomo2.txt を取込みました"));
    EXPECT_EQ(asked[1].message.kind, MsgKind::Information);
    EXPECT_EQ(readBytes(kList2), lines({"♪", "♭", "♯"}));
    EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎"}));
    // No library remains loaded once the import has finished.
    EXPECT_EQ(ui.librariesLoaded(), 0);
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(CharRegistrationTest, ImportStopsOnNoOrWhenNothingIsPicked)
{
    start();
    // Answers in order: No ends the first import before any library load; Cancel on the close box
    // goes on to the picker, which picks nothing; Yes goes on to a library that is missing, and OK
    // closes its message.
    ui.answerMessage(MsgAnswer::No);
    ui.answerMessage(MsgAnswer::Cancel);   // the close box: goes on
    answerPicker(QString());
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerLibraryMissing();
    ui.answerMessage(MsgAnswer::Ok);
    runMojiregi([&](CharRegistrationDialog& m) {
        click(m.importButton);
        EXPECT_TRUE(ui.asked(QStringLiteral("loadLibrary")).empty());
        click(m.importButton);
        EXPECT_EQ(pickerCalls.size(), 1u);
        click(m.importButton);
        EXPECT_EQ(texts(m.entryList), (QStringList{QStringLiteral("★"), QStringLiteral("☆"), QStringLiteral("◎")}));
    });
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0], importQuestion("１", "ymbktomo1.txt"));
    EXPECT_TRUE(shown[3].endsWith(QStringLiteral(" が見つかりません"))) << shown[3].toStdString();
    EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎"}));
    EXPECT_TRUE(ui.unexpected().empty());
}

// The program's folder cannot take the imported copy: the list file there
// and the list shown stay as they were, and the error gives the reason.
TEST_F(CharRegistrationTest, FailedImportLeavesTheListWhole)
{
    start();
    const QString old = path(QStringLiteral("old"));
    QDir().mkpath(old);
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += J("♪") + "\r\n";
    // The imported file is larger than the size limit, so copying it into the program folder
    // fails.
    writeBytes(QStringLiteral("old/ymbktomo1.txt"), big);
    ui.answerMessage(MsgAnswer::Yes);
    answerPicker(old + QDir::separator());
    runMojiregi([&](CharRegistrationDialog& m) {
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active());
            click(m.importButton);
        }
        EXPECT_EQ(m.entryList->count(), 3);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    const auto errors = ui.asked(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("ファイル \"") + QDir::toNativeSeparators(path(kList1)) + QStringLiteral("\". ")
                                  + QStringLiteral("ファイルが大きすぎます") + QStringLiteral(" を作成できません"));
    EXPECT_EQ(readBytes(kList1), lines({"★", "☆", "◎"}));
    // No partial copy beside the list file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("ymbktomo1")).size(), 1);
    // Only the import question was shown; no success was reported.
    EXPECT_EQ(messages().size(), 1);
}
