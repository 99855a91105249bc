#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace yb;

namespace {

// A small dialog of the kind the program runs: an edit field and OK/Cancel,
// remembering what its accept and reject did.
class NameDialog : public QDialog {
public:
    // The button box's signals are routed to the overridden accept and reject, so a click on OK or
    // Cancel takes the same path a user's would; all child widgets are owned by the dialog through
    // their parent.
    explicit NameDialog(QWidget* parent = nullptr) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("環境設定"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("EDT_NAME"));
        layout->addWidget(edit);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // finished is emitted on each closing, whether by accept, reject or done, so finishedCount
        // shows whether a dialog was closed once or a second time by the script's result.
        connect(this, &QDialog::finished, this, [this](int) { ++finishedCount; });
    }
    void accept() override
    {
        // The text is stored before the base accept runs, so saved proves that the dialog's own
        // accept path was taken.
        saved = edit->text();
        QDialog::accept();
    }
    void reject() override
    {
        // Counted so a test can tell that an unscripted exec closed the dialog through reject, as
        // its Cancel button would.
        ++rejects;
        QDialog::reject();
    }

    QLineEdit* edit;
    QDialogButtonBox* buttons;
    QString saved;
    int rejects = 0;
    int finishedCount = 0;
};

// No title is set here; the first test still expects the recorded title of such a request to be
// 確認.
MessageRequest msg(const char* text, MsgButtons buttons = MsgButtons::YesNoCancel)
{
    MessageRequest req;
    req.kind = MsgKind::Confirmation;
    req.text = QString::fromUtf8(text);
    req.buttons = buttons;
    return req;
}

} // namespace

// The two message answers are taken Yes then No even though a save request comes between them,
// because each kind has its own queue; error needs no answer and is recorded without being
// unexpected, which makes six records.
TEST(ScriptedUi, AnswersInOrderPerKindAndRecordsEveryRequestInOrder)
{
    ScriptedUi ui;
    QWidget owner;
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerMessage(MsgAnswer::No);
    // The second argument is the chosen filter, which is written back into the request's
    // filterIndex, as checked below.
    ui.answerSaveFile(QStringLiteral("/tmp/a.txt"), 2);
    ui.answerFolder(QStringLiteral("/home/"));
    ui.answerOpenFile(std::nullopt);

    EXPECT_EQ(ui.message(&owner, msg("一つ目")), MsgAnswer::Yes);
    FileDialogRequest save;
    save.fileName = QStringLiteral("*.txt");
    save.filters = {QStringLiteral("*.txt"), QStringLiteral("*.txt"), QStringLiteral("*.*"), QStringLiteral("*.*"),
                    QStringLiteral("*.log"), QStringLiteral("*.log")};
    EXPECT_EQ(ui.saveFile(&owner, save), QStringLiteral("/tmp/a.txt"));
    EXPECT_EQ(save.filterIndex, 2) << "the chosen filter is reported back";
    EXPECT_EQ(ui.message(nullptr, msg("二つ目", MsgButtons::YesNo)), MsgAnswer::No);
    // error takes nothing from the queues and is recorded with its title and text.
    ui.error(&owner, QStringLiteral("Yamabuki"), QStringLiteral("だめ"));
    FileDialogRequest open;
    // With a cancelled answer (nullopt) the request's filterIndex is left as the caller set it,
    // here 1.
    open.filterIndex = 1;
    EXPECT_EQ(ui.openFile(&owner, open), std::nullopt);
    EXPECT_EQ(open.filterIndex, 1) << "cancelling keeps the filter";
    EXPECT_EQ(ui.browseFolder(&owner, QStringLiteral("選んで"), QStringLiteral("/tmp/")), QStringLiteral("/home/"));

    const auto& asked = ui.asked();
    ASSERT_EQ(asked.size(), 6u);
    const QStringList kinds = {QStringLiteral("message"), QStringLiteral("saveFile"), QStringLiteral("message"),
                               QStringLiteral("error"), QStringLiteral("openFile"), QStringLiteral("browseFolder")};
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(asked[i].kind, kinds[int(i)]) << i;
    EXPECT_EQ(asked[0].text, QStringLiteral("一つ目"));
    EXPECT_EQ(asked[0].title, QStringLiteral("確認"));
    EXPECT_EQ(asked[0].owner, &owner);
    EXPECT_EQ(asked[1].file.fileName, QStringLiteral("*.txt"));
    // The record still holds 0 while the caller's request now holds 2, so the record is taken as
    // asked, before the answer is written back.
    EXPECT_EQ(asked[1].file.filterIndex, 0) << "recorded as asked, before the answer";
    EXPECT_EQ(asked[2].message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked[3].title, QStringLiteral("Yamabuki"));
    EXPECT_EQ(asked[3].text, QStringLiteral("だめ"));
    EXPECT_EQ(asked[5].title, QStringLiteral("選んで"));
    EXPECT_EQ(asked[5].initial, QStringLiteral("/tmp/"));
    // asked with a kind returns only the records of that kind: the two message requests.
    EXPECT_EQ(ui.asked(QStringLiteral("message")).size(), 2u);
    EXPECT_TRUE(ui.unexpected().empty());
    // Zero pending answers means every scripted answer was used up.
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

// One message answer is queued, so the second message and all later requests fall back: seven
// unexpected records out of eight requests in all.
TEST(ScriptedUi, UnscriptedRequestsAreRecordedAndAnsweredWithNothing)
{
    ScriptedUi ui;
    ui.answerMessage(MsgAnswer::Ok);
    EXPECT_EQ(ui.message(nullptr, msg("ok")), MsgAnswer::Ok);
    // The only message answer was taken on the line above, so this request falls back to Cancel.
    EXPECT_EQ(ui.message(nullptr, msg("one too many")), MsgAnswer::Cancel);
    FileDialogRequest req;
    EXPECT_EQ(ui.openFile(nullptr, req), std::nullopt);
    EXPECT_EQ(ui.saveFile(nullptr, req), std::nullopt);
    EXPECT_EQ(ui.chooseFont(nullptr, QFont(), 8, 22), std::nullopt);
    EXPECT_EQ(ui.browseFolder(nullptr, {}, {}), std::nullopt);
    QString error;
    // An unscripted openExternally fails and fills in an error text.
    EXPECT_FALSE(ui.openExternally(QStringLiteral("http://example.com/"), &error));
    EXPECT_FALSE(error.isEmpty());
    NameDialog dialog;
    // An unscripted exec closes the dialog through its reject and returns Rejected.
    EXPECT_EQ(ui.exec(&dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.rejects, 1) << "closed as its Cancel would close it";

    const auto& unexpected = ui.unexpected();
    ASSERT_EQ(unexpected.size(), 7u);
    EXPECT_EQ(unexpected[0].text, QStringLiteral("one too many"));
    EXPECT_EQ(unexpected[1].kind, QStringLiteral("openFile"));
    EXPECT_EQ(unexpected[6].kind, QStringLiteral("exec"));
    EXPECT_EQ(ui.asked().size(), 8u);
}

// The record keeps the initial font and the allowed size range, not the scripted answer.
TEST(ScriptedUi, FontRequestIsRecordedWithItsRange)
{
    ScriptedUi ui;
    QFont chosen(QStringLiteral("IPAGothic"), 14);
    ui.answerFont(chosen);
    QFont initial(QStringLiteral("ＭＳ Ｐゴシック"), 11);
    EXPECT_EQ(ui.chooseFont(nullptr, initial, 8, 22), chosen);
    const auto& a = ui.asked().at(0);
    EXPECT_EQ(a.kind, QStringLiteral("chooseFont"));
    EXPECT_EQ(a.font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(a.minSize, 8);
    EXPECT_EQ(a.maxSize, 22);
}

// A function answer runs while the dialog is shown; it fills the edit field and clicks OK, so the
// dialog's own accept closes it, and the Accepted the function returns does not close it a second
// time.
TEST(ScriptedUi, ExecLetsTheScriptWorkTheShownDialog)
{
    ScriptedUi ui;
    QWidget owner;
    bool sawVisible = false;
    ui.answerExec([&](QDialog* d) {
        // The cast holds only because this test passes a NameDialog to exec.
        auto* dialog = static_cast<NameDialog*>(d);
        sawVisible = dialog->isVisible();
        dialog->findChild<QLineEdit*>(QStringLiteral("EDT_NAME"))->setText(QStringLiteral("新しい名前"));
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        return QDialog::Accepted;
    });

    NameDialog dialog(&owner);
    EXPECT_EQ(ui.exec(&dialog), QDialog::Accepted);
    EXPECT_TRUE(sawVisible);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.saved, QStringLiteral("新しい名前")) << "the dialog's own accept ran";
    EXPECT_EQ(dialog.finishedCount, 1) << "closed once, not again by the script's result";
    const auto& a = ui.asked().at(0);
    EXPECT_EQ(a.kind, QStringLiteral("exec"));
    // The recorded title is the dialog's window title and the owner is its parent widget.
    EXPECT_EQ(a.title, QStringLiteral("環境設定"));
    EXPECT_EQ(a.owner, &owner);
}

// A plain result closes a dialog with that result; when a function closes the dialog itself, its
// return value is ignored and exec reports the result the dialog closed with, here Rejected.
TEST(ScriptedUi, ExecClosesTheDialogWithTheReturnedResult)
{
    ScriptedUi ui;
    ui.answerExec(QDialog::Accepted);
    ui.answerExec([](QDialog* d) {
        d->reject();
        return QDialog::Accepted;  // ignored: the dialog closed itself
    });
    NameDialog first;
    EXPECT_EQ(ui.exec(&first), QDialog::Accepted);
    EXPECT_EQ(first.result(), QDialog::Accepted);
    EXPECT_EQ(first.finishedCount, 1);
    EXPECT_FALSE(first.isVisible());
    NameDialog second;
    EXPECT_EQ(ui.exec(&second), QDialog::Rejected);
    EXPECT_EQ(second.rejects, 1);
    EXPECT_EQ(second.finishedCount, 1);
}

// exec must return the result even though closing has scheduled the dialog for deletion.
TEST(ScriptedUi, ExecOfADialogThatDeletesItselfOnClosing)
{
    ScriptedUi ui;
    ui.answerExec([](QDialog* d) {
        d->accept();
        return QDialog::Accepted;
    });
    auto* dialog = new NameDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> guard(dialog);
    EXPECT_EQ(ui.exec(dialog), QDialog::Accepted);
    // No event loop runs in this test, so the deferred delete is delivered explicitly before the
    // guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// Answers to openExternally are taken in order; the second also gives an error text. The clock is
// read through setNow and now and is never recorded as a request.
TEST(ScriptedUi, OpenExternallyAndTheClock)
{
    ScriptedUi ui;
    ui.answerOpenExternally(true);
    ui.answerOpenExternally(false, QStringLiteral("開けません"));
    QString error;
    EXPECT_TRUE(ui.openExternally(QStringLiteral("mailto:a@example.com"), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(ui.openExternally(QStringLiteral("/tmp/readme09.txt"), &error));
    EXPECT_EQ(error, QStringLiteral("開けません"));
    ASSERT_EQ(ui.asked().size(), 2u);
    EXPECT_EQ(ui.asked()[0].text, QStringLiteral("mailto:a@example.com"));

    const QDateTime fixed(QDate(2019, 5, 1), QTime(9, 30, 0));
    ui.setNow(fixed);
    EXPECT_EQ(ui.now(), fixed);
    EXPECT_EQ(ui.now(), fixed);
    EXPECT_TRUE(ui.unexpected().empty());
    EXPECT_EQ(ui.asked().size(), 2u) << "reading the clock is no request";

    ScriptedUi unset;
    // The return value is unused; only the unexpected record of kind now is checked.
    unset.now();
    ASSERT_EQ(unset.unexpected().size(), 1u);
    EXPECT_EQ(unset.unexpected()[0].kind, QStringLiteral("now"));
}

// pendingAnswers counts queued answers of all kinds: 3 here, and 2 once browseFolder has taken its
// answer; clearRecords empties the records but leaves the queues.
TEST(ScriptedUi, PendingAnswersAndClearRecords)
{
    ScriptedUi ui;
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerFolder(std::nullopt);
    ui.answerExec(QDialog::Rejected);
    EXPECT_EQ(ui.pendingAnswers(), 3u);
    EXPECT_EQ(ui.browseFolder(nullptr, {}, {}), std::nullopt);
    EXPECT_EQ(ui.pendingAnswers(), 2u);
    ui.clearRecords();
    EXPECT_TRUE(ui.asked().empty());
    EXPECT_EQ(ui.pendingAnswers(), 2u) << "scripted answers stay";
}

namespace {

// A non-modal window of the kind the program shows: a status text and a
// close button.
class ToolWindow : public QWidget {
public:
    // The Qt::Window flag makes this a top-level window even with a parent, so it shows as its own
    // window while the parent is still the recorded owner.
    explicit ToolWindow(QWidget* parent = nullptr) : QWidget(parent, Qt::Window)
    {
        setWindowTitle(QStringLiteral("プレビュー"));
        auto* layout = new QVBoxLayout(this);
        status = new QLabel(QStringLiteral("0%"), this);
        layout->addWidget(status);
        close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
        layout->addWidget(close);
        connect(close, &QPushButton::clicked, this, &QWidget::close);
    }
    QLabel* status;
    QPushButton* close;
};

// Counts calls into fakeFormView; reset before the library test uses it.
int formViewCalls = 0;
extern "C" void fakeFormView(void*, quint32, const char*, const char*, const char*, const char*)
{
    ++formViewCalls;
}

// Compares the four fields of a PrintChoice one by one for the print tests.
bool sameChoice(const PrintChoice& a, const PrintChoice& b)
{
    return a.allPages == b.allPages && a.fromPage == b.fromPage && a.toPage == b.toPage && a.copies == b.copies;
}

} // namespace

// The newer request kinds share the per-kind queues and the one ordered record; the two
// printerSetup answers are taken true, then false, with other kinds called in between.
TEST(ScriptedUi, NewKindsAreAnsweredInOrderPerKindAndRecordedInOrderAcrossKinds)
{
    ScriptedUi ui;
    QWidget owner;
    ui.answerInputQuery(QStringLiteral("検索語"));
    ui.answerMessage(MsgAnswer::Yes);
    ui.answerInputQuery(std::nullopt);
    ui.answerPrinterSetup(true);
    ui.answerPrintDialog(PrintChoice{});
    ui.answerLibraryMissing();
    ui.answerPrinterSetup(false);

    QString value = QStringLiteral("選択中");
    // On an answer, inputQuery writes it into value and returns true; on a cancelled answer it
    // returns false and leaves value unchanged.
    EXPECT_TRUE(ui.inputQuery(&owner, QStringLiteral("先頭から最後まで一括検索"), QStringLiteral("検索する文字列"), value));
    EXPECT_EQ(value, QStringLiteral("検索語"));
    QPrinter printer;
    printer.setDocName(QStringLiteral("(無題)"));
    EXPECT_TRUE(ui.printerSetup(&owner, printer));
    EXPECT_EQ(ui.message(&owner, msg("間に")), MsgAnswer::Yes);
    EXPECT_TRUE(ui.printDialog(&owner, printer, 1, 4));
    value = QStringLiteral("そのまま");
    EXPECT_FALSE(ui.inputQuery(nullptr, QStringLiteral("二度目"), {}, value)) << "Cancel";
    EXPECT_EQ(value, QStringLiteral("そのまま")) << "Cancel keeps the value";
    EXPECT_FALSE(ui.loadLibrary(QStringLiteral("/opt/yb/ymweb10.so")).library);
    EXPECT_FALSE(ui.printerSetup(nullptr, printer));

    const QStringList kinds = {QStringLiteral("inputQuery"), QStringLiteral("printerSetup"), QStringLiteral("message"),
                               QStringLiteral("printDialog"), QStringLiteral("inputQuery"),
                               QStringLiteral("loadLibrary"), QStringLiteral("printerSetup")};
    const auto& asked = ui.asked();
    ASSERT_EQ(asked.size(), size_t(kinds.size()));
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(asked[i].kind, kinds[int(i)]) << i;
    EXPECT_EQ(asked[0].owner, &owner);
    EXPECT_EQ(asked[0].title, QStringLiteral("先頭から最後まで一括検索"));
    EXPECT_EQ(asked[0].text, QStringLiteral("検索する文字列"));
    EXPECT_EQ(asked[0].initial, QStringLiteral("選択中")) << "the proposed value, as asked";
    // printerSetup records the printer's document name as the title.
    EXPECT_EQ(asked[1].title, QStringLiteral("(無題)")) << "the job title";
    EXPECT_EQ(asked[3].minPage, 1);
    EXPECT_EQ(asked[3].maxPage, 4);
    EXPECT_EQ(asked[5].text, QStringLiteral("/opt/yb/ymweb10.so"));
    EXPECT_TRUE(ui.unexpected().empty());
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

// Each case gets a fresh ScriptedUi with one message answer, which must stay pending: an answer of
// another kind is never taken, and the request falls back and is listed as unexpected.
TEST(ScriptedUi, UnscriptedNewKindsAreRecordedAndAnsweredWithTheFallback)
{
    QPrinter printer;
    QString value = QStringLiteral("元の値");
    const struct {
        const char* kind;
        std::function<bool(ScriptedUi&)> answeredWithFallback;
    } cases[] = {
        {"inputQuery",
         [&](ScriptedUi& ui) { return !ui.inputQuery(nullptr, {}, {}, value) && value == QStringLiteral("元の値"); }},
        {"printDialog",
         [&](ScriptedUi& ui) {
             // printDialog returns an optional choice, so the negation is true on nullopt; the
             // printer must also be left with one copy and all pages.
             return !ui.printDialog(nullptr, printer, 1, 3) && printer.copyCount() == 1
                 && printer.printRange() == QPrinter::AllPages;
         }},
        {"printerSetup", [&](ScriptedUi& ui) { return !ui.printerSetup(nullptr, printer); }},
        {"loadLibrary",
         [&](ScriptedUi& ui) {
             // A failed load still reports the path asked for, and its error text contains that
             // path.
             const LibraryLoad load = ui.loadLibrary(QStringLiteral("/opt/yb/ymfol1.so"));
             return !load.library && load.path == QStringLiteral("/opt/yb/ymfol1.so")
                 && load.error.contains(load.path);
         }},
    };
    for (const auto& c : cases) {
        ScriptedUi ui;
        // An answer of another kind is not taken for this one.
        ui.answerMessage(MsgAnswer::Ok);
        EXPECT_TRUE(c.answeredWithFallback(ui)) << c.kind;
        ASSERT_EQ(ui.unexpected().size(), 1u) << c.kind;
        EXPECT_EQ(ui.unexpected()[0].kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(ui.asked().size(), 1u) << c.kind;
        EXPECT_EQ(ui.pendingAnswers(), 1u) << c.kind;
    }
}

// Each row is the answer, the page bounds and the expected choice. With all pages and bounds 1 to
// 5 the range becomes 1 to 5; a last page of 9 is cut to 5; zero copies becomes one.
TEST(ScriptedUi, PrintDialogChoiceIsReadBackFromThePrinterAndTakenOutOfIt)
{
    const struct {
        PrintChoice answer;
        int minPage, maxPage;
        PrintChoice expected;
    } cases[] = {
        {{true, 0, 0, 1}, 1, 5, {true, 1, 5, 1}},
        {{false, 2, 3, 3}, 1, 5, {false, 2, 3, 3}},
        {{false, 4, 9, 1}, 1, 5, {false, 4, 5, 1}},   // beyond the last page
        {{false, 1, 1, 0}, 1, 1, {false, 1, 1, 1}},   // no copies still prints once
        {{true, 0, 0, 2}, 1, 1, {true, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        ScriptedUi ui;
        ui.answerPrintDialog(c.answer);
        QPrinter printer;
        const std::optional<PrintChoice> choice = ui.printDialog(nullptr, printer, c.minPage, c.maxPage);
        ASSERT_TRUE(choice);
        EXPECT_TRUE(sameChoice(*choice, c.expected))
            << c.answer.fromPage << "-" << c.answer.toPage << " got " << choice->allPages << " " << choice->fromPage
            << "-" << choice->toPage << " x" << choice->copies;
        // The copies and the range are moved into the returned choice and the printer is reset to
        // one copy of all pages, so the caller prints each copy as a run of its own.
        EXPECT_EQ(printer.copyCount(), 1) << "each copy is a run of its own";
        EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    }
}

// Function answers get the caller's own printer. printDialog shows it with one copy although 4
// were left on it, reads the choice back from what the function set, and a function returning
// false gives nullopt whatever it changed.
TEST(ScriptedUi, PrintAnswersWorkTheCallersPrinter)
{
    // The PDF is written into a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QPrinter printer;
    ScriptedUi ui;
    QPrinter* seen = nullptr;
    int copiesWhenShown = 0;
    ui.answerPrinterSetup([&](QPrinter& p) {
        seen = &p;
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    ui.answerPrintDialog([&](QPrinter& p) {
        copiesWhenShown = p.copyCount();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 2);
        p.setCopyCount(2);
        return true;
    });
    ui.answerPrintDialog([](QPrinter& p) {
        p.setCopyCount(9);
        return false;
    });

    printer.setCopyCount(4);  // left over from before
    ASSERT_TRUE(ui.printerSetup(nullptr, printer));
    EXPECT_EQ(seen, &printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const auto choice = ui.printDialog(nullptr, printer, 1, 3);
    EXPECT_EQ(copiesWhenShown, 1) << "the dialog opens with one copy";
    ASSERT_TRUE(choice);
    EXPECT_TRUE(sameChoice(*choice, {false, 2, 2, 2}));
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_FALSE(ui.printDialog(nullptr, printer, 1, 3)) << "the function said Cancel";
}

// showModeless shows the window without making it modal and runs the function while it is visible;
// without a function the window is left shown, and that is not unexpected.
TEST(ScriptedUi, ModelessWindowIsShownAndHandedToTheScript)
{
    ScriptedUi ui;
    QWidget owner;
    QString statusSeen;
    bool visibleWhenRun = false;
    ui.answerModeless([&](QWidget* w) {
        auto* window = static_cast<ToolWindow*>(w);
        visibleWhenRun = window->isVisible();
        statusSeen = window->status->text();
        window->close->click();
    });
    ToolWindow preview(&owner);
    ui.showModeless(&preview);
    EXPECT_TRUE(visibleWhenRun);
    EXPECT_EQ(statusSeen, QStringLiteral("0%"));
    EXPECT_FALSE(preview.isVisible()) << "closed by its own button";

    ToolWindow replace;
    ui.showModeless(&replace);
    EXPECT_TRUE(replace.isVisible()) << "unscripted, it is left shown";
    EXPECT_FALSE(replace.isModal());
    EXPECT_TRUE(ui.unexpected().empty()) << "a non-modal window needs no answer";

    const auto asked = ui.asked(QStringLiteral("showModeless"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].owner, &owner);
    EXPECT_EQ(asked[0].title, QStringLiteral("プレビュー"));
    // The record keeps the shown widget itself, next to its owner and window title.
    EXPECT_EQ(asked[0].widget, &preview);
    EXPECT_EQ(asked[1].widget, &replace);
}

// The record's widget pointer must become null once the window has deleted itself, rather than
// point at freed memory.
TEST(ScriptedUi, ModelessWindowThatDeletesItselfOnClosing)
{
    ScriptedUi ui;
    ui.answerModeless([](QWidget* w) { w->close(); });
    auto* window = new ToolWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    ui.showModeless(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ui.asked().size(), 1u);
    EXPECT_TRUE(ui.asked()[0].widget.isNull()) << "the record does not dangle";
}

// The four library answers are taken in order: an export table with FormView, an empty table that
// loads but exports nothing, a missing library, and a real load of the path asked for.
// librariesLoaded counts handles still alive.
TEST(ScriptedUi, LibraryAnswersStandInMissingOrReal)
{
    ScriptedUi ui;
    ui.answerLibrary({{"FormView", exportOf(&fakeFormView)}});
    ui.answerLibrary({});
    ui.answerLibraryMissing();
    ui.answerRealLibrary();
    using FormViewFn = void(void*, quint32, const char*, const char*, const char*, const char*);
    formViewCalls = 0;
    {
        LibraryLoad load = ui.loadLibrary(QStringLiteral("/opt/yb/ymabt20.so"));
        ASSERT_TRUE(load.library);
        EXPECT_EQ(ui.librariesLoaded(), 1);
        // function looks up the named export and casts it; find gives nullptr for a name not in
        // the table.
        auto* formView = load.library->function<FormViewFn>("FormView");
        ASSERT_NE(formView, nullptr);
        formView(nullptr, 0, "", "", "", "");
        EXPECT_EQ(formViewCalls, 1);
        EXPECT_EQ(load.library->find("HTMLView"), nullptr);
    }
    EXPECT_EQ(ui.librariesLoaded(), 0) << "unloaded with its handle";
    {
        LibraryLoad load = ui.loadLibrary(QStringLiteral("/opt/yb/ymweb10.so"));
        ASSERT_TRUE(load.library) << "loads";
        EXPECT_EQ(load.library->find("HTMLView"), nullptr) << "but lacks the export";
    }
    const LibraryLoad missing = ui.loadLibrary(QStringLiteral("/opt/yb/ymfol1.so"));
    EXPECT_FALSE(missing.library);
    EXPECT_EQ(missing.path, QStringLiteral("/opt/yb/ymfol1.so"));
    EXPECT_TRUE(missing.error.contains(missing.path));
    EXPECT_EQ(ui.librariesLoaded(), 0);

    // The path in YB_TEST_PLUGIN is loaded for real, because the last scripted answer was
    // answerRealLibrary.
    const LibraryLoad real = ui.loadLibrary(QString::fromUtf8(YB_TEST_PLUGIN));
    ASSERT_TRUE(real.library) << real.error.toStdString();
    // A result of 1 shows a fresh load, since the plug-in counts calls from the moment it is
    // loaded.
    EXPECT_EQ(real.library->function<int()>("yb_test_count")(), 1);
    EXPECT_TRUE(ui.unexpected().empty());
}
