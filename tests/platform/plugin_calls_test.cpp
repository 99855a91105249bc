// The calling side of the plug-in libraries: what each call passes, in
// which buffers, and what the user is told when the library, its export or a
// path cannot be had. Stand-in exports record their arguments; a real
// library without the export and a missing file are loaded for real.
#include "platform/plugin_calls.h"

#include "common/app_paths.h"
#include "common/qt_sjis.h"
#include "platform/command_ui.h"
#include "platform/plugin_interface.h"
#include "platform/scripted_ui.h"
#include "sjis/sjis.h"
#include "support/loaded_libraries.h"
#include "support/sjis_literal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <functional>

using namespace yb;
using namespace yb::testing;

namespace {

// What the last stand-in export was called with.
struct Call {
    // How many recording exports have run since SetUp; tests expect exactly one, or zero when a
    // call must stop before reaching the export.
    int count = 0;
    // The handle the export received; tests compare it with the address of the widget passed to
    // the call.
    plugin::WindowHandle owner = 0;
    plugin::Token token = 0;
    // Each string argument in order, cut at its first zero by text256.
    std::vector<std::string> texts;
    // Only the folder picker sets root and initialIsNull; the other exports reset them to -1 and
    // true, because they assign a fresh aggregate.
    std::int32_t root = -1;
    bool initialIsNull = true;
};
// Shared by the free functions, which cannot capture the fixture; SetUp clears it before each
// test.
Call last;
// What the stand-in folder picker writes into the result buffer.
std::function<void(char*)> pickerAnswer;

std::string text256(const char* s)
{
    // The texts come in buffers of 256 bytes: the zero must be within them.
    EXPECT_NE(s, nullptr);
    // strnlen never reads past the buffer even when no zero comes; a result equal to
    // TextBufferSize means the terminator is missing, which the next check reports.
    const size_t n = strnlen(s, plugin::TextBufferSize);
    EXPECT_LT(n, plugin::TextBufferSize);
    return std::string(s, n);
}

void fakeHTMLView(plugin::WindowHandle owner, plugin::Token token, const char* caption, const char* page)
{
    // Only the count is carried over; every other field starts again from its default.
    last = {last.count + 1, owner, token, {text256(caption), text256(page)}};
}

void fakeFormView(plugin::WindowHandle owner, plugin::Token token, const char* caption, const char* version,
                  const char* edition, const char* years)
{
    last = {last.count + 1, owner, token, {text256(caption), text256(version), text256(edition), text256(years)}};
}

void fakeFolDlgDisp(char* result, plugin::WindowHandle owner, plugin::Token token, const char* ownFolder,
                    const char* fileName, const char* title, std::int32_t root, const char* initial)
{
    // Whether initial is null is recorded before its text is read, so a null initial folder and an
    // empty one can be told apart.
    last = {last.count + 1, owner, token, {text256(ownFolder), text256(fileName), text256(title)}, root,
            initial == nullptr};
    if (initial)
        last.texts.push_back(text256(initial));
    // The whole buffer is zeroed before any answer is written, so an answer shorter than the
    // buffer is terminated by the zeros after it.
    std::memset(result, 0, plugin::FolderBufferSize);
    if (pickerAnswer)
        pickerAnswer(result);
}

using yb::testing::J;

class PluginCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        last = {};
        pickerAnswer = nullptr;
        ASSERT_TRUE(dir.isValid());
    }

    // Built by sharedLibraryPath from the program's folder and the base name; warnings and
    // loadLibrary records are compared with it.
    QString libraryPath(const char* base) const { return sharedLibraryPath(paths.appDir, QString::fromLatin1(base)); }

    // The warnings shown, in order.
    QStringList warnings() const
    {
        QStringList texts;
        // Only message prompts are collected, and each must be an OK-only warning, so a question
        // or an error box fails the test.
        for (const auto& a : ui.asked(QStringLiteral("message"))) {
            EXPECT_EQ(a.message.kind, MsgKind::Warning);
            EXPECT_EQ(a.message.buttons, MsgButtons::Ok);
            texts << a.message.text;
        }
        return texts;
    }

    QTemporaryDir dir;
    AppPaths paths = AppPaths::in(dir.path());
    ScriptedUi ui;
    QWidget owner;
    // The title given here is what the manual's caption and the version dialog's first text are
    // built from in the tests below.
    CommandUi commands{ui, &owner, QStringLiteral("Yamabuki")};
};

} // namespace

TEST_F(PluginCallsTest, ManualPageIsLoadedByFullPathAndPassedWithItsCaption)
{
    QWidget dialog;  // a dialog's help button passes the dialog
    ui.answerLibrary({{"HTMLView", exportOf(&fakeHTMLView)}});
    // The owner passed is the dialog rather than the main window, and the export must receive
    // exactly that handle.
    showManualPage(commands, paths, &dialog, QStringLiteral("yamabk_etc2.html"));
    ASSERT_EQ(last.count, 1);
    EXPECT_EQ(last.owner, reinterpret_cast<plugin::WindowHandle>(&dialog));
    EXPECT_EQ(last.token, plugin::ViewerToken);
    EXPECT_EQ(last.texts[0], J("説明書：Yamabuki"));
    // The page goes by full path: the program's folder joined with the file name, converted with
    // toSjis.
    EXPECT_EQ(last.texts[1], toSjis(paths.appDir + QStringLiteral("yamabk_etc2.html")));
    ASSERT_EQ(ui.asked(QStringLiteral("loadLibrary")).size(), 1u);
    EXPECT_EQ(ui.asked(QStringLiteral("loadLibrary"))[0].text, libraryPath("ymweb10"));
    EXPECT_TRUE(QDir::isAbsolutePath(libraryPath("ymweb10")));
    EXPECT_EQ(ui.librariesLoaded(), 0) << "unloaded after the call";
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(PluginCallsTest, VersionDialogGetsItsFourTexts)
{
    ui.answerLibrary({{"FormView", exportOf(&fakeFormView)}});
    showVersionDialog(commands, paths, &owner);
    ASSERT_EQ(last.count, 1);
    EXPECT_EQ(last.owner, reinterpret_cast<plugin::WindowHandle>(&owner));
    EXPECT_EQ(last.token, plugin::AboutToken);
    EXPECT_EQ(last.texts[0], J("製品名　Yamabuki"));
    EXPECT_EQ(last.texts[1], J("３．０１"));
    EXPECT_EQ(last.texts[2], toSjis(QString::fromUtf16(plugin_texts::Edition)));
    EXPECT_EQ(last.texts[3], toSjis(QString::fromUtf16(plugin_texts::Years)));
    EXPECT_EQ(ui.asked(QStringLiteral("loadLibrary"))[0].text, libraryPath("ymabt20"));
    EXPECT_EQ(ui.librariesLoaded(), 0);
}

TEST_F(PluginCallsTest, ImportFolderPickerGetsTheProgramsFolderAndHandsBackTheChoice)
{
    const QString chosen = QDir::toNativeSeparators(QStringLiteral("/old/山吹/"));
    // Only the bytes of the path are written; the zeros already in the buffer terminate it.
    pickerAnswer = [&](char* result) {
        const std::string bytes = toSjis(chosen);
        std::memcpy(result, bytes.data(), bytes.size());
    };
    ui.answerLibrary({{"FolDlgDisp", exportOf(&fakeFolDlgDisp)}});
    // The bytes the picker wrote come back as the same folder text, native separators and trailing
    // separator included.
    EXPECT_EQ(chooseImportFolder(commands, paths, &owner, QStringLiteral("ymbktomo2.txt")), chosen);
    ASSERT_EQ(last.count, 1);
    EXPECT_EQ(last.token, plugin::PickerToken);
    EXPECT_EQ(last.texts[0], toSjis(paths.appDir));
    EXPECT_EQ(last.texts[1], "ymbktomo2.txt");
    EXPECT_EQ(last.texts[2], J("データのあるフォルダを指定して下さい。OKで取込みます"));
    EXPECT_EQ(last.root, 0) << "the desktop";
    EXPECT_FALSE(last.initialIsNull);
    // The initial folder is passed as a non-null but empty string.
    EXPECT_EQ(last.texts[3], "") << "no initial folder";
    EXPECT_EQ(ui.asked(QStringLiteral("loadLibrary"))[0].text, libraryPath("ymfol1"));
    EXPECT_EQ(ui.librariesLoaded(), 0);
}

TEST_F(PluginCallsTest, ImportFolderPickerResultsThatAreNoFolder)
{
    // The second answer fills the whole buffer and leaves no zero, so the result must be refused
    // rather than read past its end.
    const struct {
        const char* what;
        std::function<void(char*)> answer;
    } cases[] = {
        {"left empty", nullptr},
        {"all 513 bytes without a terminating zero", [](char* r) { std::memset(r, 'a', plugin::FolderBufferSize); }},
    };
    for (const auto& c : cases) {
        pickerAnswer = c.answer;
        // An answer is set before each call, one for each load.
        ui.answerLibrary({{"FolDlgDisp", exportOf(&fakeFolDlgDisp)}});
        EXPECT_EQ(chooseImportFolder(commands, paths, &owner, QStringLiteral("ymbktomo1.txt")), QString()) << c.what;
    }
    // Neither result is treated as an error to report: no message at all.
    EXPECT_TRUE(ui.asked(QStringLiteral("message")).empty());
}

TEST_F(PluginCallsTest, AMissingLibraryNamesTheFileLookedFor)
{
    // Each of the three entry points is tried on an empty folder; one warning per call must come,
    // in the same order, each naming the full path looked for.
    const std::function<void()> calls[] = {
        [&] { showManualPage(commands, paths, &owner, QStringLiteral("yamabk_00.html")); },
        [&] { showVersionDialog(commands, paths, &owner); },
        [&] { EXPECT_EQ(chooseImportFolder(commands, paths, &owner, QStringLiteral("ymbktomo1.txt")), QString()); },
    };
    for (const auto& call : calls) {
        ui.answerRealLibrary();  // the folder holds no library
        call();
    }
    EXPECT_EQ(warnings(), (QStringList{libraryPath("ymweb10") + QStringLiteral(" が見つかりません"),
                                       libraryPath("ymabt20") + QStringLiteral(" が見つかりません"),
                                       libraryPath("ymfol1") + QStringLiteral(" が見つかりません")}));
    // No export ran, so the record is still as SetUp left it.
    EXPECT_EQ(last.count, 0);
}

TEST_F(PluginCallsTest, ALibraryWithoutTheExportIsReportedAndUnloaded)
{
    // A real library of another kind in the place of each plug-in.
    for (const char* base : {"ymweb10", "ymabt20", "ymfol1"})
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(YB_TEST_PLUGIN), libraryPath(base)));
    // The copies load for real but lack the export each call looks for; after every call isMapped
    // confirms the library was unloaded again.
    ui.answerRealLibrary();
    showManualPage(commands, paths, &owner, QStringLiteral("yamabk_00.html"));
    EXPECT_FALSE(isMapped(libraryPath("ymweb10")));
    ui.answerRealLibrary();
    showVersionDialog(commands, paths, &owner);
    EXPECT_FALSE(isMapped(libraryPath("ymabt20")));
    ui.answerRealLibrary();
    EXPECT_EQ(chooseImportFolder(commands, paths, &owner, QStringLiteral("ymbktomo1.txt")), QString());
    EXPECT_FALSE(isMapped(libraryPath("ymfol1")));
    // The same text for all three calls, without a path.
    EXPECT_EQ(warnings(), QStringList(3, QStringLiteral("DLL内の関数が見つかりません")));
}

TEST_F(PluginCallsTest, AFileThatIsNoLibrarySaysWhy)
{
    QFile junk(libraryPath("ymweb10"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Arbitrary bytes in the library's place, so the load itself fails rather than the export
    // lookup.
    junk.write("not a library");
    junk.close();
    ui.answerRealLibrary();
    showManualPage(commands, paths, &owner, QStringLiteral("yamabk_00.html"));
    const QStringList shown = warnings();
    ASSERT_EQ(shown.size(), 1);
    // The warning begins like a missing file's, then adds a blank line and further text.
    EXPECT_TRUE(shown[0].startsWith(libraryPath("ymweb10") + QStringLiteral(" が見つかりません\r\n\r\n")))
        << shown[0].toStdString();
}

TEST_F(PluginCallsTest, APathThatCannotBePassedWholeIsReportedAndTheLibraryNotLoaded)
{
    // A single folder name of 240 letters pushes the manual's path past 255 bytes, however long
    // the temporary folder is.
    const QString deep = dir.path() + QLatin1Char('/') + QString(240, QLatin1Char('d'));
    const QString tooLongByOne = [&] {
        // appDir + "yamabk_00.html" is exactly 256 bytes: one too many.
        QString folder = dir.path() + QLatin1Char('/');
        // 14 is the length of yamabk_00.html and 1 the separator after the folder, so room letters
        // give a path of exactly 255 bytes: for a 20-byte folder, room is 220 and 20 + 220 + 1 +
        // 14 = 255; the next line adds one more letter, making 256.
        const int room = 255 - int(toSjis(QDir::toNativeSeparators(folder)).size()) - 14 - 1;
        return folder + QString(room + 1, QLatin1Char('x'));
    }();
    // Two paths over the 255-byte limit and two with characters that have no Shift-JIS form; each
    // expected warning is built by the plugin helpers from the manual's full path.
    const struct {
        QString folder;
        QString expected;
    } cases[] = {
        {deep, plugin::pathTooLongText(AppPaths::in(deep).file(QStringLiteral("yamabk_00.html")), 255)},
        {tooLongByOne, plugin::pathTooLongText(AppPaths::in(tooLongByOne).file(QStringLiteral("yamabk_00.html")), 255)},
        {dir.path() + QStringLiteral("/café"),
         plugin::pathNotSjisText(AppPaths::in(dir.path() + QStringLiteral("/café")).file(QStringLiteral("yamabk_00.html")))},
        {dir.path() + QStringLiteral("/😀"),
         plugin::pathNotSjisText(AppPaths::in(dir.path() + QStringLiteral("/😀")).file(QStringLiteral("yamabk_00.html")))},
    };
    for (const auto& c : cases) {
        // Records are cleared for each case, so warnings() and the loadLibrary check see only this
        // call.
        ui.clearRecords();
        showManualPage(commands, AppPaths::in(c.folder), &owner, QStringLiteral("yamabk_00.html"));
        EXPECT_EQ(warnings(), QStringList{c.expected}) << c.folder.toStdString();
        EXPECT_TRUE(ui.asked(QStringLiteral("loadLibrary")).empty()) << "not loaded for nothing";
    }
    // The import passes the program's folder: the same refusal.
    ui.clearRecords();
    // Here the limit is applied to the program's folder itself, which the picker receives as its
    // own folder, so the warning names appDir rather than a file.
    EXPECT_EQ(chooseImportFolder(commands, AppPaths::in(deep), &owner, QStringLiteral("ymbktomo1.txt")), QString());
    EXPECT_EQ(warnings(), QStringList{plugin::pathTooLongText(AppPaths::in(deep).appDir, 255)});
    // The picker export never ran.
    EXPECT_EQ(last.count, 0);
}

TEST_F(PluginCallsTest, APathThatJustFitsIsPassedWhole)
{
    QString folder = dir.path() + QLatin1Char('/');
    // The same arithmetic as above without the extra letter, landing on exactly 255 bytes, which
    // the next assertion confirms.
    const int room = 255 - int(toSjis(QDir::toNativeSeparators(folder)).size()) - 14 - 1;
    folder += QString(room, QLatin1Char('x'));
    const AppPaths fits = AppPaths::in(folder);
    ASSERT_EQ(toSjis(fits.file(QStringLiteral("yamabk_00.html"))).size(), 255u);
    ui.answerLibrary({{"HTMLView", exportOf(&fakeHTMLView)}});
    showManualPage(commands, fits, &owner, QStringLiteral("yamabk_00.html"));
    ASSERT_EQ(last.count, 1);
    // At 255 bytes the path is passed unchanged and no warning is shown.
    EXPECT_EQ(last.texts[1], toSjis(fits.file(QStringLiteral("yamabk_00.html"))));
    EXPECT_TRUE(warnings().isEmpty());
}

TEST_F(PluginCallsTest, ALongCaptionIsCutAtACharacterBoundary)
{
    // 249 bytes of "説明書：" and one letter, then double-byte characters: the
    // last one that fits ends at byte 255 or 254, never half-way.
    for (const int letters : {1, 2}) {
        // One or two letters followed by 200 double-byte characters make a caption far longer than
        // 255 bytes.
        CommandUi longTitle(ui, &owner, QString(letters, QLatin1Char('Y')) + QString(200, QChar(u'山')));
        ui.answerLibrary({{"HTMLView", exportOf(&fakeHTMLView)}});
        showManualPage(longTitle, paths, &owner, QStringLiteral("yamabk_00.html"));
        const std::string& caption = last.texts[0];
        // With one letter, 8 + 1 + 2×123 = 255 bytes; with two, 8 + 2 + 2×122 = 254, because one
        // more character would need 256.
        EXPECT_GE(caption.size(), 254u);
        EXPECT_LE(caption.size(), 255u);
        // The kept bytes must decode to whole characters: the number of 山 is the remaining bytes
        // divided by two, so half a character would fail the comparison.
        EXPECT_EQ(toQString(caption), QStringLiteral("説明書：") + QString(letters, QLatin1Char('Y'))
                                          + QString(int(caption.size() - 8 - letters) / 2, QChar(u'山')));
    }
}
