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

const QString kFaces = QStringLiteral("ymbkkao.txt");
const QString kWords = QStringLiteral("ymbktang.txt");
const QString kExts = QStringLiteral("ymbkext.txt");

// A stand-in for the viewer library's export.
struct ViewCall {
    plugin::WindowHandle owner = 0;
    plugin::Token token = 0;
    std::string caption, page;
};
std::vector<ViewCall> viewCalls;

void fakeHTMLView(plugin::WindowHandle owner, plugin::Token token, const char* caption, const char* page)
{
    viewCalls.push_back({owner, token, caption, page});
}

class EnvironmentDialogTest : public SettingsDialogsTest {
protected:
    void SetUp() override
    {
        SettingsDialogsTest::SetUp();
        writeBytes(kFaces, lines({"(^_^)", "(T_T)", "(*_*)"}));
        writeBytes(kWords, lines({"よろしく", "お願いします", "ありがとう"}));
        writeBytes(kExts, lines({"*.txt", "*.log;*.csv", "*.*"}));
    }

    static void chooseList(TF_KANKYO& k, EnvList list) { click(k.RADIO_SYORI->button(static_cast<int>(list))); }

    // Types the text into the input box and presses the button.
    static void enter(TF_KANKYO& k, const QString& text, QAbstractButton* button)
    {
        typeInto(k.TXT_MOJI_EDIT, text);
        click(button);
    }

    static void spinTo(QSpinBox* spin, int steps, Qt::Key key)
    {
        spin->setFocus();
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(spin, key);
    }

    std::vector<QStringList> filtersAtOpen()
    {
        ui.answerOpenFile(std::nullopt);
        win->w.ACT_OPEN->trigger();
        return {ui.asked(QStringLiteral("openFile")).back().file.filters};
    }
};

} // namespace

TEST_F(EnvironmentDialogTest, OpensWithTheSettingsAndTheWordListAndEmptiesTheStrip)
{
    writeBytes(QStringLiteral("yamabk.ini"),
               "[SETTEI]\r\nTAB_SEL=1\r\nTAB_CNT=8\r\nWORK_FOL_SW=1\r\nWORK_FOL=/srv/backup/\r\nBYTEINS=3\r\n");
    start();
    click(win->w.BTN_KAO);
    ASSERT_NE(win->w.PageScroller1->stripChild(), nullptr);

    bool ran = false;
    runKankyo([&](TF_KANKYO& k) {
        ran = true;
        EXPECT_EQ(win->w.PageScroller1->stripChild(), nullptr);
        EXPECT_EQ(k.windowTitle(), QStringLiteral("環境設定"));
        EXPECT_EQ(k.size(), QSize(545, 453));
        EXPECT_EQ(k.parentWidget(), win.get());

        EXPECT_EQ(k.RADIO_TAB->itemIndex(), 1);
        EXPECT_EQ(k.UpDown1->value(), 8);
        EXPECT_FALSE(k.TXT_HANKAKU->isEnabled());
        EXPECT_EQ(k.RADIO_BUNSYO->itemIndex(), 1);
        EXPECT_FALSE(k.BTN_FOL_SANSYO->isEnabled());
        EXPECT_FALSE(k.BTN_DOC->isEnabled());
        EXPECT_FALSE(k.EDT_PATH->isEnabled());
        EXPECT_EQ(k.SV_FOLDER->text(), QStringLiteral("/srv/backup/"));
        EXPECT_EQ(k.EDT_PATH->text(), QStringLiteral("/srv/backup/"));
        EXPECT_FALSE(k.SV_FOLDER->isVisible());
        EXPECT_EQ(k.UD_BYTESP->value(), 3);

        EXPECT_EQ(k.RADIO_SYORI->itemIndex(), 1);
        EXPECT_EQ(texts(k.ListBox1),
                  (QStringList{QStringLiteral("よろしく"), QStringLiteral("お願いします"), QStringLiteral("ありがとう")}));
        EXPECT_EQ(k.LB_BANME->text(), QStringLiteral("　　"));
        EXPECT_EQ(k.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);

        // Places, captions and ranges.
        EXPECT_EQ(k.RADIO_TAB->geometry(), QRect(8, 8, 153, 65));
        EXPECT_EQ(k.RADIO_SYORI->geometry(), QRect(8, 80, 153, 81));
        EXPECT_EQ(k.ListBox1->geometry(), QRect(168, 120, 193, 172));
        EXPECT_EQ(k.TXT_MOJI_EDIT->geometry(), QRect(168, 96, 193, 20));
        EXPECT_EQ(k.EDT_PATH->geometry(), QRect(238, 25, 217, 20));
        EXPECT_EQ(k.OKBtn->geometry(), QRect(224, 415, 75, 25));
        EXPECT_EQ(k.CancelBtn->geometry(), QRect(311, 415, 75, 25));
        EXPECT_EQ(k.BTN_JYUNBAN->text(), QStringLiteral("順番保存"));
        EXPECT_EQ(k.BTN_DOC->text(), QStringLiteral("ﾄﾞｷｭﾒﾝﾄ"));
        EXPECT_EQ(k.RADIO_SYORI->button(2)->text(), QStringLiteral("ファイル拡張子(10ヶ)"));
        EXPECT_EQ(k.UpDown1->toolTip(), QStringLiteral("最大は16"));
        for (QSpinBox* spin : {k.UpDown1, k.UD_BYTESP}) {
            EXPECT_EQ(spin->minimum(), 1);
            EXPECT_EQ(spin->maximum(), 16);
        }
        EXPECT_TRUE(k.EDT_PATH->isReadOnly());
        // The items of each group stand inside its frame, one under the other.
        for (const OptionGroup* g : {k.RADIO_TAB, k.RADIO_BUNSYO, k.RADIO_SYORI}) {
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
        const int itemMiddle = k.RADIO_TAB->mapTo(&k, k.RADIO_TAB->button(0)->geometry().center()).y();
        EXPECT_GT(itemMiddle, k.UpDown1->geometry().top());
        EXPECT_LT(itemMiddle, k.UpDown1->geometry().bottom());
        EXPECT_EQ(k.font().pixelSize(), 12);
        EXPECT_EQ(k.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(EnvironmentDialogTest, OptionGroupsEnableTheirControlsAndSpinsStayInRange)
{
    start();
    runKankyo([&](TF_KANKYO& k) {
        EXPECT_TRUE(k.TXT_HANKAKU->isEnabled());
        EXPECT_TRUE(k.BTN_FOL_SANSYO->isEnabled());
        click(k.RADIO_TAB->button(1));
        EXPECT_FALSE(k.TXT_HANKAKU->isEnabled());
        click(k.RADIO_TAB->button(0));
        EXPECT_TRUE(k.TXT_HANKAKU->isEnabled());

        click(k.RADIO_BUNSYO->button(1));
        EXPECT_FALSE(k.BTN_FOL_SANSYO->isEnabled());
        EXPECT_FALSE(k.BTN_DOC->isEnabled());
        EXPECT_FALSE(k.EDT_PATH->isEnabled());
        click(k.RADIO_BUNSYO->button(0));
        EXPECT_TRUE(k.BTN_FOL_SANSYO->isEnabled());
        EXPECT_TRUE(k.BTN_DOC->isEnabled());
        EXPECT_TRUE(k.EDT_PATH->isEnabled());

        spinTo(k.UpDown1, 30, Qt::Key_Up);
        EXPECT_EQ(k.UpDown1->value(), 16);
        EXPECT_EQ(k.TXT_HANKAKU->text(), QStringLiteral("16"));
        spinTo(k.UD_BYTESP, 30, Qt::Key_Down);
        EXPECT_EQ(k.UD_BYTESP->value(), 1);
    });
}

TEST_F(EnvironmentDialogTest, AddWritesTheFileAtOnceAndRefusesInOrder)
{
    start();
    const std::string words = readBytes(kWords);
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](TF_KANKYO& k) {
        enter(k, QStringLiteral("お疲れさまです"), k.BTN_TSUIKA);
        EXPECT_EQ(readBytes(kWords), words + u8sj("お疲れさまです") + "\r\n");
        EXPECT_EQ(k.TXT_MOJI_EDIT->text(), QString());
        EXPECT_EQ(focused(k), k.TXT_MOJI_EDIT);
        EXPECT_EQ(k.ListBox1->count(), 4);

        enter(k, QString(), k.BTN_TSUIKA);
        enter(k, QStringLiteral("お願いします"), k.BTN_TSUIKA);
        EXPECT_EQ(focused(k), k.TXT_MOJI_EDIT);
        // A character Shift-JIS has no code for would be written as "?".
        enter(k, QStringLiteral("(^o^)\U0001F600"), k.BTN_TSUIKA);
        EXPECT_EQ(k.ListBox1->count(), 4);
    });
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("未入力です"), QStringLiteral("お願いします は既に登録済みです"),
                                       QStringLiteral("シフトJISで表せない文字が含まれているため登録できません")}));
    EXPECT_EQ(ui.asked(QStringLiteral("message"))[0].message.kind, MsgKind::Warning);
    EXPECT_EQ(readBytes(kWords), words + u8sj("お疲れさまです") + "\r\n");
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(EnvironmentDialogTest, EachListStopsAtItsLimit)
{
    writeBytes(kFaces, numberedLines("face", 20));
    writeBytes(kWords, numberedLines("word", 24));
    writeBytes(kExts, numberedLines("*.e", 9));
    start();
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](TF_KANKYO& k) {
        enter(k, QStringLiteral("word25"), k.BTN_TSUIKA);
        chooseList(k, EnvList::FaceMarks);
        EXPECT_EQ(focused(k), k.TXT_MOJI_EDIT);
        enter(k, QStringLiteral("(x_x)"), k.BTN_TSUIKA);
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.md"), k.BTN_TSUIKA);
        EXPECT_EQ(readBytes(kExts), numberedLines("*.e", 9) + "*.md\r\n");
        enter(k, QStringLiteral("*.rst"), k.BTN_TSUIKA);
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
    runKankyo([&](TF_KANKYO& k) {
        clickItem(k.ListBox1, 1);
        EXPECT_EQ(k.TXT_MOJI_EDIT->text(), QStringLiteral("お願いします"));
        EXPECT_EQ(k.LB_BANME->text(), QStringLiteral("2 番目"));
        enter(k, QStringLiteral("よろしくお願いします"), k.BTN_KOUSIN);
        EXPECT_EQ(readBytes(kWords), lines({"よろしく", "よろしくお願いします", "ありがとう"}));
        EXPECT_EQ(focused(k), k.ListBox1);
        // No duplicate check on an update.
        enter(k, QStringLiteral("ありがとう"), k.BTN_KOUSIN);
        EXPECT_EQ(readBytes(kWords), lines({"よろしく", "ありがとう", "ありがとう"}));
        enter(k, QString(), k.BTN_KOUSIN);
        EXPECT_EQ(focused(k), k.TXT_MOJI_EDIT);
    });
    EXPECT_EQ(messages(), QStringList{QStringLiteral("未選択です")});
    EXPECT_EQ(readBytes(kWords), lines({"よろしく", "ありがとう", "ありがとう"}));
}

TEST_F(EnvironmentDialogTest, UpdateOfAnEmptyListDoesNothing)
{
    writeBytes(kFaces, "");
    start();
    runKankyo([&](TF_KANKYO& k) {
        chooseList(k, EnvList::FaceMarks);
        enter(k, QStringLiteral("(^^)"), k.BTN_KOUSIN);
        EXPECT_EQ(k.ListBox1->count(), 0);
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
    runKankyo([&](TF_KANKYO& k) {
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.*"), k.BTN_TSUIKA);
        EXPECT_EQ(focused(k), k.TXT_MOJI_EDIT);

        clickItem(k.ListBox1, 2);
        enter(k, QStringLiteral("*.md"), k.BTN_KOUSIN);

        // "*.*" selected together with another entry.
        clickItem(k.ListBox1, 0);
        clickItem(k.ListBox1, 2, Qt::ControlModifier);
        EXPECT_EQ(k.ListBox1->selectedItems().size(), 2);
        click(k.BTN_SAKUJYO);
        EXPECT_EQ(k.ListBox1->count(), 3);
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
    ui.answerMessage(MsgAnswer::Ok);   // nothing selected
    ui.answerMessage(MsgAnswer::No);
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerMessage(MsgAnswer::Yes);
    runKankyo([&](TF_KANKYO& k) {
        click(k.BTN_SAKUJYO);
        clickItem(k.ListBox1, 1);
        click(k.BTN_SAKUJYO);
        EXPECT_EQ(readBytes(kWords), lines({"a", "b", "c", "d", "e"}));
        click(k.BTN_SAKUJYO);
        EXPECT_EQ(readBytes(kWords), lines({"a", "c", "d", "e"}));
        EXPECT_EQ(k.TXT_MOJI_EDIT->text(), QString());
        EXPECT_EQ(focused(k), k.TXT_MOJI_EDIT);

        clickItem(k.ListBox1, 0);
        clickItem(k.ListBox1, 2, Qt::ShiftModifier);
        click(k.BTN_SAKUJYO);
        EXPECT_EQ(texts(k.ListBox1), QStringList{QStringLiteral("e")});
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
    runKankyo([&](TF_KANKYO& k) {
        // Nothing selected: the buttons do nothing.
        click(k.SPD_L_DOWN);
        EXPECT_EQ(texts(k.ListBox1).join(QString()), QStringLiteral("abcd"));

        clickItem(k.ListBox1, 0);
        click(k.SPD_L_DOWN);
        click(k.SPD_L_DOWN);
        EXPECT_EQ(texts(k.ListBox1).join(QString()), QStringLiteral("bcad"));
        EXPECT_EQ(k.LB_BANME->text(), QStringLiteral("3 番目"));
        EXPECT_EQ(readBytes(kWords), lines({"a", "b", "c", "d"}));

        chooseList(k, EnvList::FaceMarks);
        chooseList(k, EnvList::Words);
        EXPECT_EQ(texts(k.ListBox1).join(QString()), QStringLiteral("abcd"));

        clickItem(k.ListBox1, 0);
        click(k.SPD_L_UP);   // already first
        EXPECT_EQ(texts(k.ListBox1).join(QString()), QStringLiteral("abcd"));
        click(k.SPD_L_DOWN);
        click(k.SPD_L_DOWN);
        click(k.SPD_L_UP);
        EXPECT_EQ(k.LB_BANME->text(), QStringLiteral("2 番目"));
        clickItem(k.ListBox1, 3);
        click(k.SPD_L_DOWN);   // already last
        click(k.BTN_JYUNBAN);
        EXPECT_EQ(readBytes(kWords), lines({"b", "a", "c", "d"}));

        chooseList(k, EnvList::FaceMarks);
        chooseList(k, EnvList::Words);
        EXPECT_EQ(texts(k.ListBox1).join(QString()), QStringLiteral("bacd"));
    });
    EXPECT_TRUE(messages().isEmpty());
}

// Cancel: what was written to the lists stays; the settings do not change.
TEST_F(EnvironmentDialogTest, CancelKeepsListChangesButNotSettings)
{
    start();
    const std::vector<QStringList> before = filtersAtOpen();
    runKankyo([&](TF_KANKYO& k) {
        enter(k, QStringLiteral("新しい単語"), k.BTN_TSUIKA);
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.md"), k.BTN_TSUIKA);
        click(k.RADIO_TAB->button(1));
        click(k.RADIO_BUNSYO->button(1));
        click(k.CancelBtn);
    });
    EXPECT_EQ(readBytes(kWords), lines({"よろしく", "お願いします", "ありがとう", "新しい単語"}));
    EXPECT_EQ(readBytes(kExts), lines({"*.txt", "*.log;*.csv", "*.*", "*.md"}));
    EXPECT_EQ(win->settings().TabSel, 0);
    EXPECT_EQ(win->settings().WorkFolSw, 0);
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
    runKankyo([&](TF_KANKYO& k) {
        chooseList(k, EnvList::Extensions);
        enter(k, QStringLiteral("*.md"), k.BTN_TSUIKA);
        click(k.RADIO_TAB->button(1));
        spinTo(k.UpDown1, 2, Qt::Key_Up);   // disabled: stays
        spinTo(k.UD_BYTESP, 4, Qt::Key_Up);
        click(k.BTN_FOL_SANSYO);
        click(k.OKBtn);
    });
    const Settings& s = win->settings();
    EXPECT_EQ(s.TabSel, 1);
    EXPECT_EQ(s.TabCnt, 4);
    EXPECT_EQ(s.WorkFolSw, 0);
    EXPECT_EQ(s.WorkFol, QDir::toNativeSeparators(backup) + QDir::separator());
    EXPECT_EQ(s.ByteIns, 5);
    EXPECT_EQ(readBytes(QStringLiteral("yamabk.ini")),
              "[SETTEI]\r\nWORK_FOL_SW=0\r\nWORK_FOL=" + toSjis(s.WorkFol)
                  + "\r\nTAB_SEL=1\r\nTAB_CNT=4\r\nBYTEINS=5\r\n\r\n");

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
    const QString deep = QStringLiteral("/home/someone/書類/プロジェクト/二〇二四年/バックアップ/文書");
    ui.answerFolder(deep);
    ui.answerFolder(std::nullopt);
    runKankyo([&](TF_KANKYO& k) {
        click(k.BTN_FOL_SANSYO);
        EXPECT_EQ(k.SV_FOLDER->text(), QDir::toNativeSeparators(deep) + QDir::separator());
        const QString shown = k.EDT_PATH->text();
        EXPECT_LE(k.EDT_PATH->fontMetrics().horizontalAdvance(shown), 220);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("/.../"))) << shown.toStdString();
        EXPECT_TRUE(k.SV_FOLDER->text().endsWith(shown.mid(4))) << shown.toStdString();

        click(k.BTN_FOL_SANSYO);   // cancelled
        EXPECT_EQ(k.SV_FOLDER->text(), QDir::toNativeSeparators(deep) + QDir::separator());
        EXPECT_EQ(k.EDT_PATH->text(), shown);

        const auto asked = ui.asked(QStringLiteral("browseFolder"));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].owner, &k);
        EXPECT_EQ(asked[0].title, QStringLiteral("バックアップ先のフォルダを選択して下さい。"));
        EXPECT_EQ(asked[0].initial, QStringLiteral("/old/"));
        EXPECT_EQ(asked[1].initial, k.SV_FOLDER->text());

        click(k.CancelBtn);
    });
    EXPECT_EQ(win->settings().WorkFol, QStringLiteral("/old/"));
}

namespace {

// The documents folder is where the desktop's folder settings put it; the
// test gives the program a home of its own and puts it back afterwards.
class ScopedEnvironment {
public:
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
    const ScopedEnvironment homeVar("HOME", QFile::encodeName(home.path()));
    const ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    ASSERT_FALSE(QFileInfo::exists(documents));
    const QString homeFolder = QDir::toNativeSeparators(home.path()) + QDir::separator();

    writeBytes(QStringLiteral("yamabk.ini"), "[SETTEI]\r\nWORK_FOL=/old/\r\n");
    start();
    runKankyo([&](TF_KANKYO& k) {
        // No documents folder (yet): the home folder, which every save can use.
        click(k.BTN_DOC);
        EXPECT_EQ(k.SV_FOLDER->text(), homeFolder);
        EXPECT_EQ(k.EDT_PATH->text(), homeFolder);

        ASSERT_TRUE(QDir().mkpath(documents));
        click(k.BTN_DOC);
        EXPECT_EQ(k.SV_FOLDER->text(), QDir::toNativeSeparators(documents) + QDir::separator());
        click(k.OKBtn);
    });
    EXPECT_EQ(win->settings().WorkFol, QDir::toNativeSeparators(documents) + QDir::separator());
}

TEST_F(EnvironmentDialogTest, ClickingTheListAlreadyChosenKeepsMovesAndTypedText)
{
    writeBytes(kWords, lines({"a", "b", "c"}));
    start();
    runKankyo([&](TF_KANKYO& k) {
        clickItem(k.ListBox1, 0);
        click(k.SPD_L_DOWN);
        typeInto(k.TXT_MOJI_EDIT, QStringLiteral("入力中"));
        chooseList(k, EnvList::Words);   // the choice already made
        EXPECT_EQ(texts(k.ListBox1).join(QString()), QStringLiteral("bac"));
        EXPECT_EQ(k.TXT_MOJI_EDIT->text(), QStringLiteral("入力中"));
        EXPECT_EQ(k.RADIO_SYORI->itemIndex(), static_cast<int>(EnvList::Words));

        // A real change of list still loads it afresh.
        chooseList(k, EnvList::FaceMarks);
        EXPECT_EQ(texts(k.ListBox1), (QStringList{QStringLiteral("(^_^)"), QStringLiteral("(T_T)"), QStringLiteral("(*_*)")}));
        EXPECT_TRUE(k.TXT_MOJI_EDIT->text().isEmpty());
    });
    EXPECT_EQ(readBytes(kWords), lines({"a", "b", "c"}));
}

TEST_F(EnvironmentDialogTest, AnUnreadableListKeepsTheListShown)
{
    start();
    QFile::remove(path(kFaces));
    runKankyo([&](TF_KANKYO& k) {
        clickItem(k.ListBox1, 0);
        click(k.SPD_L_DOWN);
        chooseList(k, EnvList::FaceMarks);
        EXPECT_EQ(k.RADIO_SYORI->itemIndex(), 1);
        EXPECT_EQ(k.shownList(), EnvList::Words);
        EXPECT_EQ(texts(k.ListBox1),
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
    const QString moved = dir.path() + QStringLiteral("-moved");
    runKankyo([&](TF_KANKYO& k) {
        // The program's folder is gone while the dialog is open.
        ASSERT_TRUE(QDir().rename(dir.path(), moved));
        enter(k, QStringLiteral("新しい単語"), k.BTN_TSUIKA);
        EXPECT_EQ(k.ListBox1->count(), 3);
        EXPECT_EQ(k.TXT_MOJI_EDIT->text(), QStringLiteral("新しい単語"));
        ASSERT_TRUE(QDir().rename(moved, dir.path()));
        const auto errors = ui.asked(QStringLiteral("error"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].text.endsWith(QStringLiteral(" を作成できません"))) << errors[0].text.toStdString();
        EXPECT_EQ(errors[0].owner, &k);
    });
    EXPECT_EQ(readBytes(kWords), lines({"よろしく", "お願いします", "ありがとう"}));
}

TEST_F(EnvironmentDialogTest, AMissingWordListKeepsTheDialogClosed)
{
    start();
    click(win->w.BTN_KAO);
    QFile::remove(path(kWords));
    win->w.MN_KANKYO->trigger();
    EXPECT_TRUE(ui.asked(QStringLiteral("exec")).empty());
    ASSERT_EQ(ui.asked(QStringLiteral("error")).size(), 1u);
    EXPECT_NE(win->w.PageScroller1->stripChild(), nullptr);
}

TEST_F(EnvironmentDialogTest, HelpShowsItsManualPageOverTheDialog)
{
    start();
    viewCalls.clear();
    ui.answerLibrary({{plugin::ViewerExport, exportOf(&fakeHTMLView)}});
    ui.answerLibraryMissing();
    ui.answerMessage(MsgAnswer::Ok);
    runKankyo([&](TF_KANKYO& k) {
        click(k.BTN_HELP);
        ASSERT_EQ(viewCalls.size(), 1u);
        EXPECT_EQ(viewCalls[0].owner, reinterpret_cast<plugin::WindowHandle>(&k));
        EXPECT_EQ(viewCalls[0].token, plugin::ViewerToken);
        EXPECT_EQ(viewCalls[0].caption, u8sj("説明書：Yamabuki"));
        EXPECT_EQ(viewCalls[0].page, toSjis(win->paths().file(QStringLiteral("yamabk_etc2.html"))));
        click(k.BTN_HELP);
        const auto asked = ui.asked(QStringLiteral("message"));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].owner, &k);
        EXPECT_TRUE(asked[0].text.endsWith(QStringLiteral(" が見つかりません")));
    });
    EXPECT_EQ(ui.librariesLoaded(), 0);
    EXPECT_TRUE(ui.unexpected().empty());
}
