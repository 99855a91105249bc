// The insertion and text tools through the real window: date and time by
// their keys with undo, the one-shot insertion, tag colouring and colour
// clear keeping caret, view and marker, the string comparison, the address
// items of the pop-up menu and the browser command.
#include "main_window_fixture.h"

#include "tools/text_tools.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

using namespace yb;
using namespace yb::testing;

namespace {

// The colours Ctrl+T gives: blue for tags, red for quoted values, silver for comments.
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Silver(192, 192, 192);

class TextToolsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        // The editor takes the focus, so the keys key() sends act as the window's shortcuts.
        ed()->setFocus();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(ed(), k, mods); }
    // The document's text as positions, compared against J() output.
    std::string text() const { return ed()->text(); }
    // Lines "line0" to "line<n-1>" with the text of line `at` replaced.
    void setLines(int n, int at = -1, const char* utf8 = "")
    {
        std::string t;
        // Each line ends in CR LF, the last one included.
        for (int i = 0; i < n; ++i)
            t += (i == at ? J(utf8) : "line" + std::to_string(i)) + "\r\n";
        ed()->setText(t);
    }
};

} // namespace

// ---- date, time, one-shot insertion -----------------------------------------

TEST_F(TextToolsTest, CtrlDReplacesTheSelectedWordAndOneUndoBringsItBack)
{
    // The clock is fixed to a Sunday, hence (日) in the date.
    ui.setNow(QDateTime(QDate(2006, 3, 5), QTime(9, 5)));
    ed()->setText("say hello now");
    // "hello" spans 4 to 9.
    ed()->setSelection(4, 9);
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(text(), J("say 2006/3/5(日) now"));
    EXPECT_EQ(ed()->selStart(), int64_t(4 + J("2006/3/5(日)").size())) << "caret after the date";
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));

    // The date replacing the word is a single undo step.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "say hello now") << "one undo brings the word back";
}

TEST_F(TextToolsTest, EraDateAndTimeItemsInsertTheirPatterns)
{
    // The fixed day is the first of the 令和 era, shown as year 1; half past midnight reads "AM
    // 12:30".
    ui.setNow(QDateTime(QDate(2019, 5, 1), QTime(0, 30)));
    key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(text(), J("令和1年5月1日(水)"));
    ed()->setText("");
    win->w.timeItem->trigger();
    EXPECT_EQ(text(), "AM 12:30");
    ed()->setText("");
    // A day earlier the era is still 平成 31, and noon reads "PM 12:00"; each item inserts at the
    // caret, so the three run on with nothing between them.
    ui.setNow(QDateTime(QDate(2019, 4, 30), QTime(12, 0)));
    win->w.westernDateItem->trigger();
    win->w.japaneseDateItem->trigger();
    win->w.timeItem->trigger();
    EXPECT_EQ(text(), J("2019/4/30(火)平成31年4月30日(火)PM 12:00"));
    EXPECT_TRUE(ui.unexpected().empty());
}

TEST_F(TextToolsTest, F5InsertsTheWholeFirstLineOfTheWordList)
{
    // The word list's first line replaces the selected "a".
    writeBytes(QStringLiteral("ymbktang.txt"), J("よろしくお願いいたします。\r\n二行目\r\n"));
    ed()->setText("ab");
    ed()->setSelection(0, 1);
    key(Qt::Key_F5);
    EXPECT_EQ(text(), J("よろしくお願いいたします。b"));

    // A first line without a line end is read whole; an empty one deletes
    // the selection.
    writeBytes(QStringLiteral("ymbktang.txt"), "only");
    // The caret sits behind the first insertion, so "only" goes in before "b".
    key(Qt::Key_F5);
    EXPECT_EQ(text(), J("よろしくお願いいたします。onlyb"));
    writeBytes(QStringLiteral("ymbktang.txt"), "\r\nsecond\r\n");
    // The empty first line deletes positions 0 to 4, the first two characters.
    ed()->setSelection(0, 4);
    key(Qt::Key_F5);
    EXPECT_EQ(text(), J("しくお願いいたします。onlyb"));
    // None of these reads raises an error.
    EXPECT_TRUE(ui.asked(QStringLiteral("error")).empty());
}

TEST_F(TextToolsTest, F5WithoutTheWordListReportsItAndInsertsNothing)
{
    // Without the file the error names its full path, and the text and selection stay as they
    // were.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("ymbktang.txt"))));
    ed()->setText("abc");
    ed()->setSelection(0, 2);
    key(Qt::Key_F5);
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(ed()->selLength(), 2);
    const auto errors = ui.asked(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("見つかりません")));
    EXPECT_TRUE(errors[0].text.contains(path(QStringLiteral("ymbktang.txt"))));
    EXPECT_EQ(errors[0].title, QStringLiteral("Yamabuki"));
}

// ---- tag colouring ---------------------------------------------------------

TEST_F(TextToolsTest, CtrlTColoursAndKeepsCaretViewAndMarker)
{
    // Each katakana takes two positions, so リンク spans 17 to 23, "</a>" starts at 23, the comment
    // at 28 and the "<b>" inside it at 33.
    setLines(200, 120, "<a href=\"x.html\">リンク</a> <!-- <b> -->");
    const int64_t line = ed()->lineIndex(120);
    // The caret ends at line + 3, so the status shows column 4.
    ed()->setSelection(line + 3, line + 10);
    // Scrolls 100 lines down; top is kept to show the colouring does not move the view.
    ed()->lineScroll(100);
    const int64_t top = ed()->firstVisibleLine();
    ASSERT_GT(top, 50);
    ASSERT_FALSE(ed()->isModified());

    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(ed()->textColorAt(line), Blue);          // <
    EXPECT_EQ(ed()->textColorAt(line + 8), Red);       // the opening quote
    EXPECT_EQ(ed()->textColorAt(line + 15), Red);      // the closing quote
    EXPECT_EQ(ed()->textColorAt(line + 16), Blue);     // >
    EXPECT_EQ(ed()->textColorAt(line + 17), Qt::black);  // リンク
    EXPECT_EQ(ed()->textColorAt(line + 23), Blue);     // </a>
    EXPECT_EQ(ed()->textColorAt(line + 28), Silver);   // the comment
    EXPECT_EQ(ed()->textColorAt(line + 33), Silver);   // the tag inside it
    EXPECT_EQ(ed()->textColorAt(0), Qt::black);

    EXPECT_EQ(ed()->selStart(), line + 3);
    EXPECT_EQ(ed()->selLength(), 0) << "the caret at the former selection's start";
    EXPECT_EQ(ed()->firstVisibleLine(), top);
    EXPECT_FALSE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QString());
    EXPECT_EQ(panel(StatusPanel::CaretPosition), QStringLiteral("行: 121 桁:   4")) << "the status follows the caret";
    // The colouring reports 処理中 in the message panel.
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("処理中"));

    type(QStringLiteral("x"));
    EXPECT_EQ(panel(StatusPanel::Message), QString()) << "the next change empties panel 4";
}

TEST_F(TextToolsTest, ColouringAndClearingLeaveAModifiedDocumentModified)
{
    // A change is made first, so the document counts as modified before either command runs.
    setLines(5, 2, "<p>\"q\"</p>");
    type(QStringLiteral("z"));
    ASSERT_TRUE(ed()->isModified());
    const std::string before = text();
    win->w.tagColourItem->trigger();
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(panel(StatusPanel::Modified), QStringLiteral("変更中"));
    EXPECT_EQ(text(), before);
    win->w.clearColoursItem->trigger();
    EXPECT_TRUE(ed()->isModified());
    EXPECT_EQ(text(), before);
}

TEST_F(TextToolsTest, CtrlLClearsEveryColourAndKeepsCaretAndView)
{
    setLines(150);
    ed()->setTextColor(ed()->lineIndex(90), ed()->lineIndex(91), Red); // a search hit
    ed()->setTextColor(ed()->lineIndex(3), ed()->lineIndex(4), Blue);
    ed()->setSelection(ed()->lineIndex(95) + 2, ed()->lineIndex(96));
    ed()->lineScroll(80);
    const int64_t top = ed()->firstVisibleLine();

    key(Qt::Key_L, Qt::ControlModifier);
    // One position inside each coloured range is back to black.
    for (int64_t p : {ed()->lineIndex(3), ed()->lineIndex(90) + 2})
        EXPECT_EQ(ed()->textColorAt(p), Qt::black);
    EXPECT_EQ(ed()->selStart(), ed()->lineIndex(95) + 2);
    EXPECT_EQ(ed()->selLength(), 0);
    EXPECT_EQ(ed()->firstVisibleLine(), top);
    EXPECT_FALSE(ed()->isModified());
    // Unlike tag colouring, clearing leaves no message.
    EXPECT_EQ(panel(StatusPanel::Message), QString()) << "no message";
}

// ---- string comparison -------------------------------------------------------

TEST_F(TextToolsTest, CompareReportsTheFirstDifferenceWithItsSpaces)
{
    // Full-width text: the lines first differ at the third character, Ｃ against Ｄ, each framed in
    // the message by ideographic spaces U+3000.
    ed()->setText(J("ＡＢＣ\r\nＡＢＤ\r\n"));
    ui.answerMessage(MsgAnswer::Yes);
    win->w.compareItem->trigger();
    ASSERT_EQ(ui.asked(QStringLiteral("message")).size(), 1u);
    const MessageRequest q = ui.asked(QStringLiteral("message"))[0].message;
    EXPECT_EQ(q.kind, MsgKind::Confirmation);
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.text, QStringLiteral("文字列比較を実施しますか？\r\n１行目と２行目の文字列を比較します\r\n\r\n"
                                     "※どちらかが未入力の場合は実行されません"));
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("文字列比較の結果、１行目の 3文字目の\u3000Ｃ\u3000と２行目の\u3000Ｄ\u3000が異なります"));

    // The second line has no line end and still matches.
    ed()->setText("abc\r\nabc");
    ui.answerMessage(MsgAnswer::Yes);
    win->w.compareItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("文字列比較の結果、完全に一致しました"));

    // The trailing space makes the lengths differ, which is reported in place of a position.
    ed()->setText("abc\r\nabc \r\n");
    ui.answerMessage(MsgAnswer::Yes);
    win->w.compareItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("文字列比較の結果、１行目と２行目とで文字数が異なります"));
    EXPECT_FALSE(ed()->isModified());
}

TEST_F(TextToolsTest, CompareAnsweredNoOrWithAnEmptyLineReportsNothing)
{
    ed()->setText("abc\r\nabd");
    // Answering No leaves the message panel empty.
    ui.answerMessage(MsgAnswer::No);
    win->w.compareItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), QString());

    // An empty second or first line, a single line or an empty document: the question is still
    // asked, but nothing is reported.
    for (const char* t : {"abc\r\n\r\nabc", "\r\nabc", "abc", ""}) {
        ed()->setText(t);
        ui.answerMessage(MsgAnswer::Yes);
        win->w.compareItem->trigger();
        EXPECT_EQ(panel(StatusPanel::Message), QString()) << t;
    }
    // One question for the No and one for each of the four texts.
    EXPECT_EQ(ui.asked(QStringLiteral("message")).size(), 5u);
}

// ---- addresses and browser -----------------------------------------------------

TEST_F(TextToolsTest, AddressCopyFromThePopupMenuLandsOnTheClipboard)
{
    // Emptied so the check below can only pass through the copy.
    QGuiApplication::clipboard()->clear();
    ed()->setText(J("一行目\r\n詳しくは http://example.com/a.html をご覧下さい\r\n三行目"));
    ed()->setSelStart(ed()->lineIndex(1) + 3);

    // Right click in the editor (the window system follows the press with
    // a context-menu event), then "アドレス" and "コピー" with the mouse.
    QWidget* view = ed()->viewport();
    // The pixel of the caret's position, moved a little into the character.
    const QPoint at = ed()->pixelPosOf(ed()->selStart()) + QPoint(2, 4);
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &menuEvent);
    QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, at);
    QMenu* popup = win->w.editorPopup;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    // Hovering then clicking the "アドレス" item opens its submenu, which is waited for before "コピー"
    // is clicked.
    const QPoint item = popup->actionGeometry(win->w.addressMenu->menuAction()).center();
    QTest::mouseMove(popup, item);
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, item);
    QMenu* sub = win->w.addressMenu;
    ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sub));
    QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, sub->actionGeometry(win->w.copyAddressItem).center());

    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://example.com/a.html"));
    // The address is selected: it starts behind "詳しくは " and is 25 ASCII positions long.
    const int64_t start = ed()->lineIndex(1) + int64_t(J("詳しくは ").size());
    EXPECT_EQ(ed()->selStart(), start);
    EXPECT_EQ(ed()->selLength(), int64_t(std::string("http://example.com/a.html").size()));
    EXPECT_EQ(panel(StatusPanel::SelectionLength), QStringLiteral("25")) << "the status follows the selection";
    // Copying hands nothing to the desktop.
    EXPECT_TRUE(ui.asked(QStringLiteral("openExternally")).empty());
}

TEST_F(TextToolsTest, AddressOpenHandsTheTargetToTheDesktop)
{
    // A mail address, its last line without a line end: opened as mailto:,
    // with what could start a query escaped.
    ed()->setText(J("一行目\r\n宛先：taro@example.jp?cc=x"));
    // The caret at the very end of the text, in the last line.
    ed()->setSelStart(ed()->textLength());
    ui.answerOpenExternally(true);
    win->w.openAddressItem->trigger();
    EXPECT_EQ(ed()->selText(), "taro@example.jp?cc=x");
    auto opened = ui.asked(QStringLiteral("openExternally"));
    ASSERT_EQ(opened.size(), 1u);
    // '?' and '=' go out as %3F and %3D behind mailto:.
    EXPECT_EQ(opened[0].text, QStringLiteral("mailto:taro@example.jp%3Fcc%3Dx"));

    // A web address is handed over as it stands; a failure is not reported.
    ed()->setText("see <a href=\"https://example.org/x\">");
    ed()->setSelStart(2);
    // The desktop answers with a failure; no error or message follows.
    ui.answerOpenExternally(false, QStringLiteral("no program"));
    win->w.openAddressItem->trigger();
    opened = ui.asked(QStringLiteral("openExternally"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].text, QStringLiteral("https://example.org/x"));
    EXPECT_TRUE(ui.asked(QStringLiteral("error")).empty());
    EXPECT_TRUE(ui.asked(QStringLiteral("message")).empty());

    // Another scheme is selected but not opened.
    ed()->setText("file:///usr/bin/xterm");
    // The count stays at two, while the address is still selected and a message names the schemes
    // that open.
    win->w.openAddressItem->trigger();
    EXPECT_EQ(ed()->selText(), "file:///usr/bin/xterm");
    EXPECT_EQ(ui.asked(QStringLiteral("openExternally")).size(), 2u);
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("http・https・ftp 以外のアドレスは開けません"));
}

TEST_F(TextToolsTest, AnAddressEndsWhereJapaneseTextBegins)
{
    // Written straight on into a sentence, as Japanese text is: the desktop
    // gets the address alone, and copy takes the same.
    const struct {
        const char* line;
        const char* address;
        const char* target;
    } cases[] = {
        {"https://example.com/path?q=1&r=2を参照", "https://example.com/path?q=1&r=2", "https://example.com/path?q=1&r=2"},
        {"taro.yamada@example.co.jpまでどうぞ", "taro.yamada@example.co.jp", "mailto:taro.yamada@example.co.jp"},
        {"移転先：http://example.org/a_b）に移転しました", "http://example.org/a_b", "http://example.org/a_b"},
    };
    // Running count of hand-overs, one per case.
    size_t opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ui.answerOpenExternally(true);
        ed()->setText(J(c.line));
        ed()->setSelStart(1);
        win->w.openAddressItem->trigger();
        // The selection stops at the first Japanese character, the full-width ） included.
        EXPECT_EQ(ed()->selText(), std::string(c.address));
        const auto asked = ui.asked(QStringLiteral("openExternally"));
        ASSERT_EQ(asked.size(), ++opened);
        EXPECT_EQ(asked.back().text, QString::fromUtf8(c.target));

        // Emptied before each copy so the check sees this case's address.
        QGuiApplication::clipboard()->clear();
        win->w.copyAddressItem->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.address));
    }
}

TEST_F(TextToolsTest, LineWithoutAnAddressKeepsTheSelection)
{
    ed()->setText(J("アドレスのない行　全角空白\r\nx@y"));
    ed()->setSelection(2, 6);
    win->w.copyAddressItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("この行にアドレス文字はありません"));
    EXPECT_EQ(ed()->selStart(), 2);
    EXPECT_EQ(ed()->selLength(), 4);
}

TEST_F(TextToolsTest, BrowserCommandOpensTheSavedFileOnly)
{
    // With no file behind the document the command reports *.txt as missing and opens nothing.
    win->w.openInBrowserItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("*.txt が見つかりません"));
    EXPECT_TRUE(ui.asked(QStringLiteral("openExternally")).empty());

    const QString file = path(QStringLiteral("page.html"));
    writeBytes(QStringLiteral("page.html"), "<html></html>");
    // The open dialog is scripted to answer with page.html, which then becomes the document's
    // path.
    ui.answerOpenFile(file);
    win->w.openAction->trigger();
    ASSERT_EQ(win->document().path, file);
    ui.answerOpenExternally(true);
    // The saved file's path goes to the desktop as it stands.
    win->w.openInBrowserItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), QString());
    const auto opened = ui.asked(QStringLiteral("openExternally"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, file);

    // Once the file is gone the message names it, and the desktop gets no second request.
    ASSERT_TRUE(QFile::remove(file));
    win->w.openInBrowserItem->trigger();
    EXPECT_EQ(panel(StatusPanel::Message), file + QStringLiteral(" が見つかりません"));
    EXPECT_EQ(ui.asked(QStringLiteral("openExternally")).size(), 1u);
}
