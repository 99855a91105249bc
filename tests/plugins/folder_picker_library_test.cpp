// The folder picker library ymfol1 loaded for real, its dialog worked as a
// user works it: the folder handed back in the caller's 513-byte buffer
// (guard bytes behind it stay untouched), and every refusal with its
// warning and an empty result.
#include "plugin_test.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <array>
#include <cstring>

using namespace yb;
using namespace yb::testing;

namespace {

using Picker = LoadedExport<plugin::FolDlgDispFunction>;

// Bytes after the result area that the export must leave untouched; they catch any write past
// FolderBufferSize.
constexpr size_t Guard = 16;

// The caller's buffer: 513 bytes of result filled with junk, then guard bytes.
struct ResultBuffer {
    // Filling with '#' lets zeroed() tell a result cleared by the export from one it never wrote.
    ResultBuffer() { bytes.fill('#'); }
    char* data() { return bytes.data(); }
    // strnlen stops at FolderBufferSize, so text() never reads into the guard even when no
    // terminator was written.
    std::string text() const { return std::string(bytes.data(), strnlen(bytes.data(), plugin::FolderBufferSize)); }
    bool zeroed() const
    {
        // Every byte of the result area is checked, not only the first, so a refusal must clear
        // all of it.
        return std::all_of(bytes.begin(), bytes.begin() + plugin::FolderBufferSize, [](char c) { return c == 0; });
    }
    bool guardIntact() const
    {
        // The guard starts as '#' from the constructor; any other byte here means a write past the
        // result.
        return std::all_of(bytes.begin() + plugin::FolderBufferSize, bytes.end(), [](char c) { return c == '#'; });
    }
    std::array<char, plugin::FolderBufferSize + Guard> bytes;
};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// What the dialog showed when it came up.
struct Shown {
    QString windowName, title, status;
    QWidget* parent = nullptr;
};

// Selects `folder` in the dialog's tree and presses OK (or Cancel).
ModalScript::Step choose(const QString& folder, Shown* shown = nullptr, bool ok = true)
{
    // The returned step runs while the modal window is up; `shown` is captured as a pointer, so
    // what it points to must outlive the call to pick.
    return [folder, shown, ok](QWidget* w) {
        auto* tree = w->findChild<QTreeView*>(QStringLiteral("folderTree"));
        auto* buttons = w->findChild<QDialogButtonBox*>();
        if (shown) {
            shown->windowName = w->objectName();
            shown->parent = w->parentWidget();
            if (auto* t = w->findChild<QLabel*>(QStringLiteral("titleText")))
                shown->title = t->text();
            if (auto* s = w->findChild<QLabel*>(QStringLiteral("statusText")))
                shown->status = s->text();
        }
        // A window that is not the folder dialog, such as a message box, is closed without
        // choosing so the export can return.
        if (!tree || !buttons) {
            ModalScript::close(w);
            return;
        }
        // An empty folder keeps whatever selection the dialog starts with.
        if (!folder.isEmpty()) {
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            // QFileSystemModel::index expects '/' separators, hence the conversion back from
            // native ones.
            tree->setCurrentIndex(model->index(QDir::fromNativeSeparators(folder)));
        }
        for (QAbstractButton* b : buttons->buttons()) {
            // OK is told by its AcceptRole; with ok false the first button without that role,
            // Cancel, is clicked instead.
            const bool isOk = buttons->buttonRole(b) == QDialogButtonBox::AcceptRole;
            if (isOk == ok) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
    };
}

// Answers a message box, keeping what it said.
ModalScript::Step answerBox(QString* text, QString* title = nullptr, QMessageBox::Icon* icon = nullptr)
{
    return [text, title, icon](QWidget* w) {
        // Only a message box has its text, title and icon recorded; any other window is still
        // closed.
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            *text = box->text();
            if (title)
                *title = box->windowTitle();
            if (icon)
                *icon = box->icon();
        }
        ModalScript::close(w);
    };
}

class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test here needs the export; when loading fails the loader's own error is printed.
        ASSERT_TRUE(picker.function) << picker.load.error.toStdString();
        ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("program")));
        ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("old")));
        ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("empty")));
        // Both "old" and "program" hold ymbktomo1.txt, so a refusal of "program" can only come
        // from the own-folder rule and not from a missing file.
        touch(folder("old") + QStringLiteral("ymbktomo1.txt"));
        touch(folder("program") + QStringLiteral("ymbktomo1.txt"));
    }

    static void touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x81\x9a\r\n");
    }

    // A folder under the test's base, with one trailing separator.
    QString folder(const char* name) const
    {
        // The name goes through UTF-8, so non-ASCII folder names also work here.
        return native(base.filePath(QString::fromUtf8(name))) + QDir::separator();
    }

    // Calls the export as the registration dialog does.
    void pick(const QString& ownFolder, const char* fileName, const char* title = nullptr,
              std::int32_t root = plugin::DesktopRoot, const char* initial = "",
              plugin::Token token = plugin::PickerToken)
    {
        const std::string own = toSjis(ownFolder);
        const std::string file = J(fileName);
        // A null title or initial folder is passed on as a null pointer rather than an empty
        // string, so the export's own defaults can be tested.
        const std::string shownTitle = title ? J(title) : std::string();
        const std::string start = initial ? J(initial) : std::string();
        // The result pointer is the start of the test buffer, so the guard bytes lie directly
        // behind the area the export may fill.
        picker.function(result.data(), handleOf(&owner), token, own.c_str(), file.c_str(),
                        title ? shownTitle.c_str() : nullptr, root, initial ? start.c_str() : nullptr);
    }

    QTemporaryDir base;
    QWidget owner;
    ResultBuffer result;
    Picker picker{plugin::PickerLibrary, plugin::PickerExport};
};

} // namespace

TEST_F(FolderPickerTest, AChosenFolderWithTheFileComesBackWithOneTrailingSeparator)
{
    Shown shown;
    ModalScript script{choose(folder("old"), &shown)};
    pick(folder("program"), "ymbktomo1.txt", "データのあるフォルダを指定して下さい。OKで取込みます");
    // No steps left shows the dialog came up and the scripted choice was made.
    EXPECT_EQ(script.stepsLeft(), 0u);
    EXPECT_EQ(script.unexpected(), 0) << "no warning";
    // The folder comes back as Shift-JIS with a single trailing separator, the same form as
    // sjisPath.
    EXPECT_EQ(result.text(), toSjis(folder("old")));
    EXPECT_TRUE(result.guardIntact());
    EXPECT_EQ(shown.windowName, QStringLiteral("FolderBrowser"));
    EXPECT_EQ(shown.parent, &owner);
    EXPECT_EQ(shown.title, QStringLiteral("データのあるフォルダを指定して下さい。OKで取込みます"));
    // The initial folder here is "" and not null.
    EXPECT_EQ(shown.status, QDir::toNativeSeparators(QDir::rootPath())) << "no folder in particular: the top";
}

TEST_F(FolderPickerTest, TheInitialFolderIsSelectedAndTheStatusLineFollowsTheSelection)
{
    Shown atStart;
    QString statusAfterMove;
    // The step records the status line, moves the selection, reads the status line again, then
    // closes the window without OK.
    ModalScript script{[&](QWidget* w) {
        auto* tree = w->findChild<QTreeView*>(QStringLiteral("folderTree"));
        auto* status = w->findChild<QLabel*>(QStringLiteral("statusText"));
        if (auto* t = w->findChild<QLabel*>(QStringLiteral("titleText")))
            atStart.title = t->text();
        if (tree && status) {
            atStart.status = status->text();
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            tree->setCurrentIndex(model->index(base.filePath(QStringLiteral("empty"))));
            statusAfterMove = status->text();
        }
        ModalScript::close(w);
    }};
    // The initial folder is passed with a trailing separator; the status line then shows it
    // without one.
    pick(folder("program"), "ymbktomo1.txt", nullptr, plugin::DesktopRoot, toSjis(folder("old")).c_str());
    EXPECT_EQ(atStart.status, native(base.filePath(QStringLiteral("old"))));
    EXPECT_EQ(statusAfterMove, native(base.filePath(QStringLiteral("empty"))));
    EXPECT_EQ(atStart.title, QStringLiteral("旧ﾊﾞｰｼﾞｮﾝのﾌｫﾙﾀﾞを選択して下さい。OKで取込みます")) << "the default text";
    // Closing the window counts as cancelling: nothing is chosen and the whole result is cleared.
    EXPECT_EQ(result.text(), "") << "cancelled";
    EXPECT_TRUE(result.zeroed());
    EXPECT_TRUE(result.guardIntact());
}

TEST_F(FolderPickerTest, TheRootFolderComesBackWithExactlyOneSeparator)
{
    // The root must hold the file: one is put there for the test, where the
    // test may write.
    const QString name = QStringLiteral("yb_picker_test_%1.txt").arg(QCoreApplication::applicationPid());
    // The process id in the name keeps test runs from clashing over the same file in the root.
    QFile marker(QStringLiteral("/") + name);
    if (!marker.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "the root folder is not writable here";
    marker.close();
    ModalScript script{choose(QStringLiteral("/"))};
    pick(folder("program"), name.toLatin1().constData());
    // The marker is removed right after the call, before any check is made.
    marker.remove();
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(result.text(), toSjis(QDir::rootPath()));
    // The root's own "/" is the separator, so no second one is added.
    EXPECT_EQ(result.text(), std::string(1, '/'));
}

TEST_F(FolderPickerTest, TheProgramsOwnFolderIsRefusedHoweverItIsSpelt)
{
    // The program's folder in another letter case (a case-insensitive
    // compare), through "..", and through a link to it.
    ASSERT_TRUE(QDir(base.path()).mkpath(QStringLiteral("Prog")));
    touch(folder("Prog") + QStringLiteral("ymbktomo1.txt"));
    // A symbolic link to "program"; choosing it must still be seen as the program's folder.
    ASSERT_TRUE(QFile::link(base.filePath(QStringLiteral("program")), base.filePath(QStringLiteral("link"))));
    const struct {
        QString own;
        QString chosen;
    } cases[] = {
        {folder("program"), base.filePath(QStringLiteral("program"))},
        {folder("PROG"), base.filePath(QStringLiteral("Prog"))},
        {folder("old") + QStringLiteral("..") + QDir::separator() + QStringLiteral("program") + QDir::separator(),
         base.filePath(QStringLiteral("program"))},
        {folder("program"), base.filePath(QStringLiteral("link"))},
        {folder("program").chopped(1), base.filePath(QStringLiteral("program"))},
    };
    for (const auto& c : cases) {
        QString warning;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Two steps in order: the folder dialog, then the warning box that follows the refusal.
        ModalScript script{choose(c.chosen), answerBox(&warning, &title, &icon)};
        pick(c.own, "ymbktomo1.txt");
        EXPECT_EQ(warning, QStringLiteral("移行\"元\"として、旧データ（ymbktomo1.txt）のある\r\n\r\n"
                                          "別のフォルダ　を選択して下さい！"))
            << c.own.toStdString() << " / " << c.chosen.toStdString();
        EXPECT_EQ(title, QStringLiteral("警告"));
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(script.unexpected(), 0) << "the dialog is not shown again";
        // After each refusal the whole result is cleared and nothing is written past it.
        EXPECT_TRUE(result.zeroed());
        EXPECT_TRUE(result.guardIntact());
    }
}

TEST_F(FolderPickerTest, AFolderWithoutTheFileIsRefused)
{
    QString warning;
    ModalScript script{choose(folder("empty")), answerBox(&warning)};
    pick(folder("program"), "ymbktomo2.txt");
    EXPECT_EQ(warning, QStringLiteral("指定したフォルダには ymbktomo2.txt が見つかりません"));
    EXPECT_TRUE(result.zeroed());
    EXPECT_TRUE(result.guardIntact());
}

TEST_F(FolderPickerTest, APathTheResultCannotHoldIsRefusedWithoutOverrunningIt)
{
    // A folder whose path takes more than 512 bytes, and one with a character
    // Shift-JIS lacks; both hold the file.
    QString deep = base.path();
    // Each 60-letter ASCII name adds 61 Shift-JIS bytes; for a base of 40 bytes the loop stops at
    // 589 bytes, past the 512 the result can hold.
    while (toSjis(native(deep)).size() <= 512)
        deep += QLatin1Char('/') + QString(60, QLatin1Char('n'));
    ASSERT_TRUE(QDir().mkpath(deep));
    touch(deep + QStringLiteral("/ymbktomo1.txt"));
    const QString foreign = base.filePath(QStringLiteral("Ωmega😀"));
    ASSERT_TRUE(QDir().mkpath(foreign));
    touch(foreign + QStringLiteral("/ymbktomo1.txt"));
    const struct {
        QString chosen;
        QString warning;
    } cases[] = {
        {deep, plugin::pathTooLongText(native(deep) + QDir::separator(), 512)},
        {foreign, plugin::pathNotSjisText(native(foreign) + QDir::separator())},
    };
    for (const auto& c : cases) {
        QString warning;
        ModalScript script{choose(c.chosen), answerBox(&warning)};
        pick(folder("program"), "ymbktomo1.txt");
        EXPECT_EQ(warning, c.warning);
        EXPECT_TRUE(result.zeroed());
        EXPECT_TRUE(result.guardIntact());
    }
}

TEST_F(FolderPickerTest, APathOfExactly512BytesFills513BytesAndNoMore)
{
    QString deep = base.path();
    // Adds 61-byte pieces while one more would still leave room; from a 40-byte base the path
    // grows 40, 101, 162, 223, 284, 345, 406, 467 and stops.
    while (toSjis(native(deep)).size() + 1 + 60 < 511)
        deep += QLatin1Char('/') + QString(60, QLatin1Char('m'));
    // The last folder's name makes the path with its separator 512 bytes.
    const int rest = 512 - int(toSjis(native(deep)).size()) - 2;
    deep += QLatin1Char('/') + QString(rest, QLatin1Char('z'));
    ASSERT_EQ(toSjis(native(deep) + QDir::separator()).size(), 512u);
    ASSERT_TRUE(QDir().mkpath(deep));
    touch(deep + QStringLiteral("/ymbktomo1.txt"));
    ModalScript script{choose(deep)};
    pick(folder("program"), "ymbktomo1.txt");
    EXPECT_EQ(result.text(), toSjis(native(deep) + QDir::separator()));
    // bytes[512] is the 513th and last byte of the result, which must hold the terminator.
    EXPECT_EQ(result.bytes[512], '\0');
    EXPECT_TRUE(result.guardIntact());
}

TEST_F(FolderPickerTest, AnyOtherTokenLeavesTheResultEmptyAndShowsNoDialog)
{
    // Zero, the viewer's token and the value one below the picker's token must all be refused.
    for (const plugin::Token token : {plugin::Token(0), plugin::ViewerToken, plugin::PickerToken - 1}) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Only a box is expected; a folder dialog would reach the box step and fail the text
        // checks.
        ModalScript script{answerBox(&text, &title, &icon)};
        pick(folder("program"), "ymbktomo1.txt", nullptr, plugin::DesktopRoot, "", token);
        EXPECT_EQ(text, QStringLiteral("使用できません"));
        EXPECT_EQ(title, QStringLiteral("エラー"));
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_EQ(script.unexpected(), 0) << "no folder dialog";
        EXPECT_TRUE(result.zeroed());
        EXPECT_TRUE(result.guardIntact());
    }
}

TEST_F(FolderPickerTest, ARootThatCannotBeHadShowsNothing)
{
    ModalScript script;
    // The script has no steps, so any window shown for this root number is counted as unexpected.
    pick(folder("program"), "ymbktomo1.txt", nullptr, 12345);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(result.zeroed());
    EXPECT_TRUE(result.guardIntact());
}

TEST(FolderPickerLibrary, FiftyRoundsOfLoadCallAndUnload)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("old")));
    QFile file(dir.filePath(QStringLiteral("old/ymbktomo2.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString old = native(dir.filePath(QStringLiteral("old"))) + QDir::separator();
    const QString library = builtLibrary(plugin::PickerLibrary);
    int picked = 0;
    int threadsAfterFirstRounds = 0;
    int mappedWhileShown = 0;
    for (int round = 0; round < 50; ++round) {
        // Widget count before the round, to check every window of the round is destroyed.
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        {
            // The picker lives only in this block; its LoadedExport unloads the library when the
            // block ends.
            Picker picker(plugin::PickerLibrary, plugin::PickerExport);
            ASSERT_TRUE(picker.function) << round;
            ResultBuffer result;
            ModalScript script{[&](QWidget* w) {
                // Counting isMapped while the dialog is up shows the check can see a loaded
                // library, which gives weight to the false expected after the block.
                mappedWhileShown += isMapped(library);
                choose(old)(w);
            }};
            // Handle 0 passes no owner window; the own folder is the temporary folder itself, so
            // "old" is not refused as the program's folder.
            picker.function(result.data(), 0, plugin::PickerToken,
                            toSjis(native(dir.path()) + QDir::separator()).c_str(), "ymbktomo2.txt", nullptr,
                            plugin::DesktopRoot, nullptr);
            // A round counts only when the folder came back right and the guard is untouched.
            picked += result.text() == toSjis(old) && result.guardIntact();
        }
        EXPECT_FALSE(isMapped(library)) << "unloaded after round " << round;
        EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore) << "every window of round " << round << " is gone";
        // Threads are counted after round 5, once any threads started by the first rounds exist;
        // later rounds may add at most one.
        if (round == 5)
            threadsAfterFirstRounds = threadCount();
    }
    EXPECT_EQ(picked, 50);
    EXPECT_EQ(mappedWhileShown, 50) << "the check sees a loaded library";
    EXPECT_LE(settledThreadCount(threadsAfterFirstRounds), threadsAfterFirstRounds + 1)
        << "no thread is left behind by a round";
}
