// Files that are not Shift-JIS, opened in the main window: a notice naming
// what each seems to be; the bytes kept as they are (an unedited UTF-8 file
// saves back byte for byte); the conversion to Shift-JIS, shown modified and
// undoable; its refusal at a character Shift-JIS lacks, naming it and its
// line, with the document left as it was.
#include "main_window_fixture.h"

using namespace yb;
using namespace yb::testing;

namespace {

class EncodingNoticeTest : public MainWindowTest {
protected:
    // Writes the bytes to file.txt on every call, but starts the window and sets backupChoice to 1
    // only on the first call. A second open in one test therefore reopens into the same window and
    // meets whatever the first left there, such as a modified document.
    void open(const std::string& bytes)
    {
        writeBytes("file.txt", bytes);
        if (!win) {
            start();
            win->settings().backupChoice = 1;
        }
        // The answer has to be queued before the Open action fires, because the action asks for
        // the file while it runs.
        ui.answerOpenFile(path("file.txt"));
        win->w.openAction->trigger();
    }
    // Only records of kind "message" count, so file prompts and other kinds of question never
    // change these counts.
    std::vector<ScriptedUi::Asked> messages() const { return ui.asked(QStringLiteral("message")); }
};

// Each code unit becomes its low byte and then its high byte, so U+FEFF gives FF FE, the
// little-endian mark.
std::string utf16le(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return out;
}

// High byte first: U+FEFF gives FE FF, the big-endian mark.
std::string utf16be(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return out;
}

} // namespace

TEST_F(EncodingNoticeTest, EachKindIsNamedAndItsBytesKept)
{
    struct Case {
        const char* name;
        std::string bytes;
        QString named;  // what the notice calls it; empty: no notice
        QString title;
    } cases[] = {
        {"Shift-JIS", J("日本語のテキスト\r\n"), {}, {}},
        {"ASCII", "plain\r\n", {}, {}},
        {"UTF-8", "日本語のテキスト\r\n", QStringLiteral("UTF-8 で"), QStringLiteral("確認")},
        {"UTF-8 with a mark", "\xEF\xBB\xBFtext", QStringLiteral("UTF-8（BOM付き）"), QStringLiteral("確認")},
        {"UTF-16 LE", utf16le(u"\uFEFF日本"), QStringLiteral("UTF-16（リトルエンディアン"), QStringLiteral("確認")},
        {"UTF-16 BE", utf16be(u"\uFEFF日本"), QStringLiteral("UTF-16（ビッグエンディアン"), QStringLiteral("確認")},
        {"EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\r\n", QStringLiteral("EUC-JP"),
         QStringLiteral("確認")},
        {"binary", std::string("MZ\0\0\x90\0", 6), QStringLiteral("バイナリ"), QStringLiteral("情報")},
    };
    // Every case opens into the same window, so the records are cleared first and each count
    // starts from zero.
    for (const Case& c : cases) {
        ui.clearRecords();
        // Only a case that expects a notice queues an answer. Ok closes the 情報 notice; No turns
        // down the conversion the 確認 notice offers, so the text can then be compared with the
        // original bytes.
        if (!c.named.isEmpty())
            ui.answerMessage(c.title == QStringLiteral("情報") ? MsgAnswer::Ok : MsgAnswer::No);
        open(c.bytes);
        // The text is compared byte for byte with the file, so this fails if opening decoded or
        // re-encoded anything.
        EXPECT_EQ(ed()->text(), c.bytes) << c.name << ": the bytes as they are";
        EXPECT_FALSE(ed()->isModified()) << c.name;
        if (c.named.isEmpty()) {
            EXPECT_TRUE(messages().empty()) << c.name;
            continue;
        }
        // ASSERT ends the case before index 0 is read when no message came.
        ASSERT_EQ(messages().size(), 1u) << c.name;
        EXPECT_EQ(messages()[0].title, c.title) << c.name;
        EXPECT_TRUE(messages()[0].text.contains(c.named)) << c.name << ": " << messages()[0].text.toStdString();
        // Only the 確認 notice offers a choice, so the buttons and the default focus are checked
        // only there.
        if (c.title == QStringLiteral("確認")) {
            EXPECT_EQ(messages()[0].message.buttons, MsgButtons::YesNo) << c.name;
            EXPECT_EQ(messages()[0].message.focus, MsgAnswer::No) << c.name << ": converting is the user's choice";
        }
        EXPECT_TRUE(ui.unexpected().empty()) << c.name;
    }
}

TEST_F(EncodingNoticeTest, AnUneditedUtf8FileSavesBackByteForByte)
{
    // The mark, the LF line ends and 〜 are all parts a conversion would change, and the save must
    // keep every one of them.
    const std::string bytes = "\xEF\xBB\xBFUTF-8 テキスト\nline two 〜\n";
    // No keeps the UTF-8 bytes as the document's text.
    ui.answerMessage(MsgAnswer::No);
    open(bytes);
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("file.txt"), bytes);
    // An edit changes only the bytes it touches.
    ed()->setSelStart(ed()->textLength());
    type(QStringLiteral("x"));
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("file.txt"), bytes + "x");
}

TEST_F(EncodingNoticeTest, ConversionMakesAModifiedShiftJisDocumentThatUndoes)
{
    const std::string bytes = "\xEF\xBB\xBF日本語〜\r\nテキスト\r\n";
    // Yes accepts the conversion the notice offers when the file opens.
    ui.answerMessage(MsgAnswer::Yes);
    open(bytes);
    EXPECT_EQ(ed()->text(), J("日本語～\r\nテキスト\r\n")) << "the wave dash takes code page 932's code";
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    // The conversion changes only the document; the file on disk still holds the original bytes.
    EXPECT_EQ(readBytes("file.txt"), bytes) << "the file waits for Save";
    // Like every edit that replaces text: the removal and the insertion are
    // a step each.
    ed()->undo();
    ed()->undo();
    // After both undo steps the text is the original UTF-8 bytes again, so the conversion can be
    // undone in full.
    EXPECT_EQ(ed()->text(), bytes);
    // Two redos bring back the converted text, so Save writes Shift-JIS.
    ed()->redo();
    ed()->redo();
    win->w.saveAction->trigger();
    EXPECT_EQ(readBytes("file.txt"), J("日本語～\r\nテキスト\r\n"));

    // EUC-JP and UTF-16 the same way.
    ui.answerMessage(MsgAnswer::Yes);
    open("\xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xC6\xA5\xAD\xA5\xB9\xA5\xC8\r\n");
    EXPECT_EQ(ed()->text(), J("日本語のテキスト\r\n"));
    // The answers are used in order. This No meets the save prompt for the modified EUC-JP
    // document, and the Yes after it meets the new file's notice.
    ui.answerMessage(MsgAnswer::No); // not saving the converted EUC-JP file
    ui.answerMessage(MsgAnswer::Yes);
    // A little-endian file with a mark, a CRLF and a last line with no line end, which the
    // conversion must keep.
    open(utf16le(u"\uFEFF日本\r\nx"));
    EXPECT_EQ(ed()->text(), J("日本\r\nx"));
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(EncodingNoticeTest, ACharacterShiftJisLacksStopsTheConversion)
{
    struct Case {
        const char* name;
        std::string bytes;
        QString said;
    } cases[] = {
        {"a character Shift-JIS lacks", "一行目\n二行目\n三行目 𠮷野家\n", QStringLiteral("3 行目の「𠮷」（U+20BB7）")},
        {"an accented letter", "café\r\n", QStringLiteral("1 行目の「é」（U+00E9）")},
        {"bytes that are no UTF-8 beyond the sample", "日本語\r\n" + std::string(1 << 20, 'a') + "\r\n\xFF\xFE",
         QStringLiteral("3 行目に UTF-8 として正しくないバイト")},
    };
    for (const Case& c : cases) {
        ui.clearRecords();
        // Two answers in order: Yes for the notice, then Ok for the warning that follows it.
        ui.answerMessage(MsgAnswer::Yes); // convert
        ui.answerMessage(MsgAnswer::Ok);  // the refusal
        open(c.bytes);
        // The notice comes first and the refusal second, so the refusal is at index 1.
        ASSERT_EQ(messages().size(), 2u) << c.name;
        EXPECT_EQ(messages()[1].title, QStringLiteral("警告")) << c.name;
        EXPECT_TRUE(messages()[1].text.contains(c.said)) << c.name << ": " << messages()[1].text.toStdString();
        // The offending character has to appear as itself; a message produced through a lossy
        // conversion would show "?" in its place.
        EXPECT_FALSE(messages()[1].text.contains(QLatin1Char('?'))) << c.name;
        // The refusal must leave the original bytes unmodified, with no half-converted text.
        EXPECT_EQ(ed()->text(), c.bytes) << c.name << ": the document as it was";
        EXPECT_FALSE(ed()->isModified()) << c.name;
        EXPECT_TRUE(ui.unexpected().empty()) << c.name;
    }
}
