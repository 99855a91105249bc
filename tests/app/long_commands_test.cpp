// Commands over the whole text under the progress display, driven through
// the real window with the display's half second made zero: each shows its
// label and percentage in status panel 4 under the hourglass while events
// are let through, keeps typed keys out of the half-done work, and comes
// to the same result as without the display. Esc still stops replace-all.
#include "print_fixture.h"

#include "app/status_panels.h"
#include "platform/progress_scope.h"
#include "print/print_notice_dialog.h"
#include "print/report_preview_window.h"
#include "search/bulk_search.h"
#include "search/replace_commands.h"
#include "search/replace_dialog.h"
#include "search/result_list.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

using namespace yb;
using namespace yb::testing;

namespace {

// Watches the window whenever events are let through while a command runs:
// a timer that fires at each chance records status panel 4 and whether the
// hourglass shows, and may act once, as a user would meanwhile.
class WhileRunning {
public:
    WhileRunning(const StatusPanels* bar, std::function<bool()> act = {}) : bar_(bar), act_(std::move(act))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    ~WhileRunning() { timer_.stop(); }

    // The figures shown for `label`, in the order shown.
    QList<int> percents(const QString& label) const
    {
        static const QRegularExpression figure(QStringLiteral("^(\\S+) (\\d+)%$"));
        QList<int> out;
        for (const QString& t : texts) {
            const QRegularExpressionMatch m = figure.match(t);
            if (m.hasMatch() && m.captured(1) == label)
                out << m.captured(2).toInt();
        }
        return out;
    }

    QStringList texts;        // panel 4, each change once
    bool hourglass = true;    // at every look
    int looks = 0;

private:
    void look()
    {
        ++looks;
        const QString t = bar_->panelText(StatusPanel::Message);
        if (texts.isEmpty() || texts.back() != t)
            texts << t;
        const QCursor* c = QGuiApplication::overrideCursor();
        hourglass = hourglass && c && c->shape() == Qt::WaitCursor;
        if (act_ && act_())
            act_ = {};
    }

    const StatusPanels* bar_;
    std::function<bool()> act_;
    QTimer timer_;
};

class LongCommandsTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        start();
        QApplication::setActiveWindow(win.get());
        ed()->setFocus();
    }

    // Lines "line N", with `mark` on every 1000th.
    static std::string lines(int n, const std::string& mark)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "line " + std::to_string(i) + (i % 1000 == 999 ? mark : "") + "\r\n";
        return text;
    }

    // A key typed into the editor while the command runs.
    static bool typeX(EditorView* editor)
    {
        QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        return true;
    }

    // A document of `n` lines "a;" with the caret at its start, and the
    // replace dialog set to put "bb" for every "a".
    ReplaceDialog* replaceAByBbIn(int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "a;\r\n";
        ed()->setText(text);
        ed()->setSelStart(0);
        ReplaceDialog* dialog = win->replace().replaceDialog;
        dialog->setFindBytes("a");
        dialog->replaceEdit->setText(QStringLiteral("bb"));
        return dialog;
    }

    // Each byte's colour, as a letter per colour met.
    std::string colours() const
    {
        std::string out;
        QList<QRgb> seen;
        for (int64_t p = 0; p < ed()->textLength(); ++p) {
            const QRgb c = ed()->textColorAt(p).rgb();
            if (!seen.contains(c))
                seen << c;
            out += char('a' + seen.indexOf(c));
        }
        return out;
    }

    QStringList listItems() const
    {
        QStringList out;
        auto* list = qobject_cast<ResultList*>(win->w.paletteStrip->stripChild());
        for (int i = 0; list && i < list->results()->rowCount(); ++i)
            out << list->results()->data(list->results()->index(i)).toString();
        return out;
    }

    static QStringList wordsOfPdf(const QString& pdf)
    {
        QStringList out;
        for (const PdfPage& page : pdfWords(pdf))
            for (const PdfWord& w : page.words)
                out << w.text;
        return out;
    }

    static bool rising(const QList<int>& figures)
    {
        return std::is_sorted(figures.begin(), figures.end()) && !figures.isEmpty() && figures.back() <= 100;
    }
};

} // namespace

TEST_F(LongCommandsTest, BulkSearchShowsItsProgressBesideTheWorkingWordAndFindsTheSame)
{
    const std::string text = lines(250000, " Key");  // about 3 MB: the scan reports every megabyte
    struct Case {
        bool matchCase;
        QString key;
        int hits;
    };
    for (const Case& c : {Case{false, QStringLiteral("KEY"), 250}, Case{true, QStringLiteral("KEY"), 0}}) {
        ed()->setText(text);
        auto search = [&] {
            ui.answerInputQuery(c.key);
            if (c.matchCase)
                win->w.bulkSearchMatchingCaseItem->trigger();
            else
                QTest::keyClick(ed(), Qt::Key_F, Qt::ControlModifier);
        };
        search();
        const QStringList items = listItems();
        const std::string red = colours();
        const int64_t caret = ed()->selStart();

        ed()->setSelStart(0);
        const ProgressScope::ShowAtOnce atOnce;
        WhileRunning running(win->w.statusPanels, [this] { return typeX(ed()); });
        search();
        const QList<int> figures = running.percents(QStringLiteral("処理中"));
        EXPECT_GE(figures.size(), 3) << running.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(rising(figures));
        EXPECT_TRUE(running.hourglass);
        EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("ｷｰﾜｰﾄﾞ： KEY の検索結果は %1 件").arg(c.hits));
        EXPECT_EQ(listItems().size(), c.hits);
        EXPECT_EQ(listItems(), items);
        EXPECT_EQ(colours(), red);
        EXPECT_EQ(ed()->selStart(), caret);
        EXPECT_EQ(ed()->textLength(), int64_t(text.size())) << "a key typed meanwhile never lands in the text";
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(LongCommandsTest, ReplaceAllShowsItsProgressAndReplacesTheSame)
{
    // Long enough that the run shows many figures on any machine.
    const int kLines = 2000000;
    std::string expected;
    for (int i = 0; i < kLines; ++i)
        expected += "bb;\r\n";
    ReplaceDialog* dialog = replaceAByBbIn(kLines);
    const ProgressScope::ShowAtOnce atOnce;
    WhileRunning running(win->w.statusPanels, [this] { return typeX(ed()); });
    QTest::mouseClick(dialog->replaceAllButton, Qt::LeftButton);
    const QList<int> figures = running.percents(QStringLiteral("置換中"));
    EXPECT_GE(figures.size(), 10);
    EXPECT_TRUE(rising(figures));
    EXPECT_GE(figures.back(), 99) << "the figure counts the text as it was, whatever the replacements add";
    EXPECT_TRUE(running.hourglass);
    EXPECT_TRUE(ed()->text() == expected);
    EXPECT_FALSE(win->replace().lastStopped());
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral(" %1 件の置換が終了").arg(kLines));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    dialog->hide();
}

// The progress display holds input back, yet the Esc key reaches the
// replace-all that watches for it, also with the display up from the start.
TEST_F(LongCommandsTest, EscStillStopsALongReplaceAllUnderTheProgressDisplay)
{
    const int kLines = 2000000;
    ReplaceDialog* dialog = replaceAByBbIn(kLines);
    const int64_t lengthBefore = ed()->textLength();
    const ProgressScope::ShowAtOnce atOnce;
    // Esc once the run has found something, and the display is up. (The
    // replacements go in together at the end, as one undo step.)
    WhileRunning running(win->w.statusPanels, [this] {
        if (!panel(StatusPanel::Message).startsWith(QStringLiteral("置換中 ")) || panel(StatusPanel::Message) == QStringLiteral("置換中 0%"))
            return false;
        QTest::keyClick(ed(), Qt::Key_Escape);
        return true;
    });
    QTest::mouseClick(dialog->replaceAllButton, Qt::LeftButton);
    ASSERT_TRUE(win->replace().lastStopped());
    const int64_t n = win->replace().lastCount();
    ASSERT_GT(n, 0);
    ASSERT_LT(n, kLines / 2) << "stopped soon after the Esc";
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral(" %1 件の置換が終了").arg(n));
    EXPECT_EQ(ed()->line(n - 1), "bb;");
    EXPECT_EQ(ed()->line(n), "a;");
    EXPECT_EQ(ed()->textLength(), lengthBefore + n);
    EXPECT_FALSE(running.percents(QStringLiteral("置換中")).isEmpty());
    dialog->hide();
}

TEST_F(LongCommandsTest, UpwardAndDownwardSearchesShowTheirProgress)
{
    // About 10 MB: the downward search reports every 4 MB, the upward one
    // every window of up to 4 MB.
    std::string text = "target\r\n";
    while (text.size() < (10u << 20))
        text += "filler line of the document\r\n";
    text += "target\r\n";
    ed()->setText(text);
    const auto last = int64_t(text.size() - 8);
    win->w.searchField->setEditText(QStringLiteral("target"));
    const ProgressScope::ShowAtOnce atOnce;
    {
        ed()->setSelStart(8);
        WhileRunning running(win->w.statusPanels);
        win->w.searchDownButton->click();
        EXPECT_GE(running.percents(QStringLiteral("検索中")).size(), 2);
        EXPECT_TRUE(rising(running.percents(QStringLiteral("検索中"))));
        EXPECT_TRUE(running.hourglass);
        EXPECT_EQ(ed()->selStart(), last + 6) << "the caret behind the hit at the end";
    }
    {
        ed()->setSelStart(last);
        WhileRunning running(win->w.statusPanels);
        win->w.searchUpButton->click();
        EXPECT_GE(running.percents(QStringLiteral("検索中")).size(), 3);
        EXPECT_TRUE(rising(running.percents(QStringLiteral("検索中"))));
        EXPECT_TRUE(running.hourglass);
        EXPECT_EQ(ed()->selStart(), 0) << "the hit at the top";
        EXPECT_EQ(ed()->selLength(), 6);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(LongCommandsTest, TagColouringShowsItsProgressBesideTheWorkingWordAndColoursTheSame)
{
    std::string text;
    while (text.size() < (5u << 19))  // 2.5 MB
        text += "<p class=\"x\">text <!-- <b> --> more</p>\r\n";
    ed()->setText(text);
    QTest::keyClick(ed(), Qt::Key_T, Qt::ControlModifier);
    const std::string painted = colours();
    QTest::keyClick(ed(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_NE(colours(), painted);

    const ProgressScope::ShowAtOnce atOnce;
    WhileRunning running(win->w.statusPanels, [this] { return typeX(ed()); });
    QTest::keyClick(ed(), Qt::Key_T, Qt::ControlModifier);
    // The text is read a megabyte at a time.
    const auto length = int64_t(text.size());
    EXPECT_EQ(running.percents(QStringLiteral("処理中")),
              (QList<int>{int((1 << 20) * 100LL / length), int((2 << 20) * 100LL / length), 100}));
    EXPECT_TRUE(running.hourglass);
    EXPECT_EQ(colours(), painted);
    EXPECT_EQ(panel(StatusPanel::Message), QStringLiteral("処理中")) << "the word stays once the colours are on";
    EXPECT_EQ(ed()->textLength(), int64_t(text.size()));
}

TEST_F(LongCommandsTest, ReportPrintAndPreviewShowTheirProgressAndPrintTheSame)
{
    ed()->setText(numberedLines(300));
    const QStringList words = wordsOfPdf(printReport(QStringLiteral("plain.pdf")));
    const ProgressScope::ShowAtOnce atOnce;
    {
        WhileRunning running(win->w.statusPanels);
        EXPECT_EQ(wordsOfPdf(printReport(QStringLiteral("shown.pdf"))), words);
        EXPECT_TRUE(rising(running.percents(QStringLiteral("印刷準備中"))));
        const QList<int> printed = running.percents(QStringLiteral("印刷中"));
        EXPECT_GE(printed.size(), 3);
        EXPECT_TRUE(rising(printed));
        EXPECT_EQ(printed.back(), 100);
        EXPECT_TRUE(running.hourglass);
    }
    EXPECT_EQ(panel(StatusPanel::Message), QString()) << "the panel's text comes back";
    {
        WhileRunning running(win->w.statusPanels);
        win->w.previewButton->click();
        EXPECT_FALSE(running.percents(QStringLiteral("印刷準備中")).isEmpty());
        EXPECT_TRUE(running.hourglass);
    }
    ASSERT_NE(win->printing().preview(), nullptr);
    EXPECT_EQ(win->printing().preview()->pageCount(), pdfPageCount(path(QStringLiteral("plain.pdf"))));
    win->printing().closePreview();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(LongCommandsTest, PlainPrintShowsItsProgressAndPrintsTheSame)
{
    ed()->setText(numberedLines(300));
    auto printPlain = [this](const QString& name) {
        const QString pdf = path(name);
        ui.answerPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        ui.answerExec([](QDialog* d) {
            qobject_cast<PrintNoticeDialog*>(d)->setupButton->click();
            return int(QDialog::Accepted);
        });
        win->w.printItem->trigger();
        return wordsOfPdf(pdf);
    };
    const QStringList words = printPlain(QStringLiteral("plain.pdf"));
    ASSERT_FALSE(words.isEmpty());
    const ProgressScope::ShowAtOnce atOnce;
    WhileRunning running(win->w.statusPanels);
    EXPECT_EQ(printPlain(QStringLiteral("shown.pdf")), words);
    const QList<int> printed = running.percents(QStringLiteral("印刷中"));
    EXPECT_GE(printed.size(), 3);
    EXPECT_TRUE(rising(printed));
    EXPECT_EQ(printed.back(), 100);
    EXPECT_TRUE(running.hourglass);
}

// Block indent reads a selection over many of the buffer's blocks where it
// lies and puts the result in one piece; undo brings the text back.
TEST_F(LongCommandsTest, BlockIndentOfALargeSelection)
{
    std::string text, indented;
    for (int i = 0; i < 100000; ++i) {
        text += " x" + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
        indented += "   x" + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    }
    text += "end";
    indented += "  end";
    ed()->setText(text);
    ed()->selectAll();
    win->w.indentItem->trigger();
    EXPECT_EQ(ed()->text(), indented);
    EXPECT_EQ(ed()->selStart(), 0);
    EXPECT_EQ(ed()->selLength(), int64_t(indented.size()));
    win->w.unindentItem->trigger();
    win->w.unindentItem->trigger();
    std::string expected;
    for (int i = 0; i < 100000; ++i)
        expected += "x" + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
    EXPECT_EQ(ed()->text(), expected + "end");
    for (int step = 0; step < 6; ++step)  // each command is a deletion and an insertion
        ed()->undo();
    EXPECT_EQ(ed()->text(), text);
}
