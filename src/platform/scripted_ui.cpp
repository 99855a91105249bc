/*
 * Implements ScriptedUi, a UiServices that shows nothing and records every request as an Asked
 * entry under its kind name. Each request is answered from a per-kind queue, oldest first, that
 * the answer* methods fill beforehand. Answers are held in std::any and read back with the type
 * fixed by the ScriptedKind constant for that name. Most requests with no queued answer are also
 * noted in unexpected_ and get a default: Cancel, nothing, a rejected dialog or a failed load.
 * Dialog answers are functions run on the real printer, dialog or window.
 */
#include "platform/scripted_ui.h"

#include "platform/message_boxes.h"

#include <QDialog>
#include <QPrinter>

namespace yb {

namespace {

struct FileAnswer {
    std::optional<QString> path;
    // A negative index leaves the request's filter index as it was.
    int filterIndex;
};

struct ExternalAnswer {
    bool ok;
    // Copied to the caller only when `ok` is false.
    QString error;
};

using PrinterRun = std::function<bool(QPrinter&)>;
using LibraryAnswer = std::function<LibraryLoad(const QString& path)>;

// Each name is the text recorded in Asked::kind and the key of its own answer queue.
const ScriptedKind<MsgAnswer> kMessage{"message"};
const ScriptedKind<FileAnswer> kOpenFile{"openFile"};
const ScriptedKind<FileAnswer> kSaveFile{"saveFile"};
const ScriptedKind<std::optional<QFont>> kFont{"chooseFont"};
const ScriptedKind<std::optional<QString>> kFolder{"browseFolder"};
const ScriptedKind<std::optional<QString>> kInputQuery{"inputQuery"};
const ScriptedKind<PrinterRun> kPrintDialog{"printDialog"};
const ScriptedKind<PrinterRun> kPrinterSetup{"printerSetup"};
const ScriptedKind<std::function<int(QDialog*)>> kExec{"exec"};
const ScriptedKind<std::function<void(QWidget*)>> kModeless{"showModeless"};
const ScriptedKind<LibraryAnswer> kLibrary{"loadLibrary"};
const ScriptedKind<ExternalAnswer> kExternal{"openExternally"};

// Fills in only owner, title and text; the other fields keep their defaults.
ScriptedUi::Asked request(QWidget* owner, QString title = {}, QString text = {})
{
    ScriptedUi::Asked a;
    a.owner = owner;
    a.title = std::move(title);
    a.text = std::move(text);
    return a;
}

ScriptedUi::Asked windowRequest(QWidget* window)
{
    // The owner is the window's parent, and the text is the window's class name, so a test can
    // tell which dialog was shown.
    ScriptedUi::Asked a = request(window->parentWidget(), window->windowTitle(),
                                  QString::fromLatin1(window->metaObject()->className()));
    a.widget = window;
    return a;
}

std::optional<QString> chosenFile(const std::optional<FileAnswer>& answer, FileDialogRequest& req)
{
    // With no answer the filter index is untouched.
    if (!answer)
        return std::nullopt;
    // The filter index is updated only when a file was chosen, so a scripted cancel leaves it.
    if (answer->path && answer->filterIndex >= 0)
        req.filterIndex = answer->filterIndex;
    return answer->path;
}

// Runs the function on the shown dialog, then closes the dialog with its
// result unless the function closed it. A dialog that deletes itself on
// closing is guarded.
int runShownDialog(QDialog* dialog, const std::function<int(QDialog*)>& run)
{
    bool finished = false;
    int finishedWith = QDialog::Rejected;
    // The guard turns null if closing deletes the dialog.
    QPointer<QDialog> guard(dialog);
    // The lambda writes into these locals, so the connection must not outlive this call.
    const auto connection = QObject::connect(dialog, &QDialog::finished, [&](int result) {
        finished = true;
        finishedWith = result;
    });
    // Shown like a real run, so that show-time set-up and visibility hold.
    dialog->show();
    const int result = run(dialog);
    if (!finished && guard)
        dialog->done(result);
    if (!guard)
        return finishedWith;
    QObject::disconnect(connection);
    dialog->hide();
    // The dialog's own result wins: a run that accepted the dialog returns Accepted, whatever the
    // function returned.
    return finishedWith;
}

// The default for an unscripted exec; reject() emits finished with Rejected.
int rejectDialog(QDialog* dialog)
{
    dialog->reject();
    return QDialog::Rejected;
}

void setPrintChoice(QPrinter& printer, const PrintChoice& choice)
{
    // Writes the choice as the dialog would leave it, so takePrintChoice can read it back and
    // clamp the range.
    printer.setPrintRange(choice.allPages ? QPrinter::AllPages : QPrinter::PageRange);
    if (!choice.allPages)
        printer.setFromTo(choice.fromPage, choice.toPage);
    printer.setCopyCount(choice.copies);
}

// A stand-in library; the counter tells how many are loaded.
class FakeLibrary final : public SharedLibrary {
public:
    // The shared counter is raised here and lowered on destruction, so a test can check that every
    // loaded library has been unloaded.
    FakeLibrary(std::map<std::string, ExportAddress> exports, std::shared_ptr<int> loaded)
        : exports_(std::move(exports)), loaded_(std::move(loaded))
    {
        ++*loaded_;
    }
    ~FakeLibrary() override { --*loaded_; }

    ExportAddress find(const char* name) const override
    {
        // An unknown name gives null, as a missing export does.
        const auto it = exports_.find(name);
        return it == exports_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, ExportAddress> exports_;
    std::shared_ptr<int> loaded_;
};

} // namespace

template <typename Answer>
void ScriptedUi::script(const ScriptedKind<Answer>& kind, Answer answer)
{
    answers_[kind.name].push_back(std::move(answer));
}

template <typename Answer>
std::optional<Answer> ScriptedUi::take(const ScriptedKind<Answer>& kind)
{
    // operator[] creates an empty queue for a kind never scripted.
    auto& queue = answers_[kind.name];
    if (queue.empty())
        return std::nullopt;
    // Only script() with the same kind fills this queue, so the cast type matches.
    Answer answer = std::any_cast<Answer>(std::move(queue.front()));
    queue.pop_front();
    return answer;
}

template <typename Answer>
std::optional<Answer> ScriptedUi::ask(const ScriptedKind<Answer>& kind, Asked asked)
{
    record(kind.name, std::move(asked));
    // Taken after recording: a dialog may ask for more while its answer runs.
    auto answer = take(kind);
    if (!answer)
        unexpected_.push_back(asked_.back());
    return answer;
}

void ScriptedUi::record(const char* kind, Asked asked)
{
    asked.kind = QString::fromLatin1(kind);
    asked_.push_back(std::move(asked));
}

void ScriptedUi::answerMessage(MsgAnswer answer) { script(kMessage, answer); }
void ScriptedUi::answerOpenFile(std::optional<QString> path, int filterIndex) { script(kOpenFile, FileAnswer{std::move(path), filterIndex}); }
void ScriptedUi::answerSaveFile(std::optional<QString> path, int filterIndex) { script(kSaveFile, FileAnswer{std::move(path), filterIndex}); }
void ScriptedUi::answerFont(std::optional<QFont> font) { script(kFont, std::move(font)); }
void ScriptedUi::answerFolder(std::optional<QString> folder) { script(kFolder, std::move(folder)); }
void ScriptedUi::answerInputQuery(std::optional<QString> value) { script(kInputQuery, std::move(value)); }
void ScriptedUi::answerPrintDialog(std::function<bool(QPrinter&)> run) { script(kPrintDialog, std::move(run)); }
void ScriptedUi::answerPrinterSetup(std::function<bool(QPrinter&)> run) { script(kPrinterSetup, std::move(run)); }
void ScriptedUi::answerExec(std::function<int(QDialog*)> run) { script(kExec, std::move(run)); }
void ScriptedUi::answerModeless(std::function<void(QWidget*)> run) { script(kModeless, std::move(run)); }
void ScriptedUi::answerOpenExternally(bool ok, QString error) { script(kExternal, ExternalAnswer{ok, std::move(error)}); }
void ScriptedUi::setNow(QDateTime time) { now_ = std::move(time); }

void ScriptedUi::answerExec(int result)
{
    // Every exec answered this way returns the same fixed result.
    answerExec([result](QDialog*) { return result; });
}

void ScriptedUi::answerPrintDialog(std::optional<PrintChoice> choice)
{
    answerPrintDialog([choice](QPrinter& printer) {
        // A nullopt choice answers as a cancel and leaves the printer as prepared.
        if (choice)
            setPrintChoice(printer, *choice);
        return choice.has_value();
    });
}

void ScriptedUi::answerLibrary(std::map<std::string, ExportAddress> exports)
{
    // Each load builds a new library from a copy of the exports and shares the counter, so the
    // counter outlives the libraries.
    script(kLibrary, LibraryAnswer([exports, loaded = librariesLoaded_](const QString& path) {
        return LibraryLoad{path, std::make_unique<FakeLibrary>(exports, loaded), {}};
    }));
}

void ScriptedUi::answerLibraryMissing()
{
    script(kLibrary, LibraryAnswer([](const QString& path) {
        // The error text is kept, but notFoundText shows it only when the file exists.
        return failedLoad(path, path + QStringLiteral(": cannot open shared object file: No such file or directory"));
    }));
}

void ScriptedUi::answerRealLibrary()
{
    // This loads the real file at the given path.
    script(kLibrary, LibraryAnswer(loadSharedLibrary));
}

std::vector<ScriptedUi::Asked> ScriptedUi::asked(const QString& kind) const
{
    // Copies in the order the requests were made.
    std::vector<Asked> out;
    for (const auto& a : asked_)
        if (a.kind == kind)
            out.push_back(a);
    return out;
}

size_t ScriptedUi::pendingAnswers() const
{
    // A sum over all kinds; a nonzero result after a test means some scripted answers were never
    // asked for.
    size_t pending = 0;
    for (const auto& [kind, queue] : answers_)
        pending += queue.size();
    return pending;
}

void ScriptedUi::clearRecords()
{
    // Queued answers stay queued.
    asked_.clear();
    unexpected_.clear();
}

MsgAnswer ScriptedUi::message(QWidget* owner, const MessageRequest& req)
{
    Asked a = request(owner, messageTitle(req.kind), req.text);
    a.message = req;
    // With no answer, the message reads as Cancel.
    return ask(kMessage, std::move(a)).value_or(MsgAnswer::Cancel);
}

void ScriptedUi::error(QWidget* owner, const QString& title, const QString& text)
{
    // Only recorded: no answer is taken, and it is never counted as unexpected.
    record("error", request(owner, title, text));
}

std::optional<QString> ScriptedUi::openFile(QWidget* owner, FileDialogRequest& req)
{
    Asked a = request(owner);
    a.file = req;
    return chosenFile(ask(kOpenFile, std::move(a)), req);
}

std::optional<QString> ScriptedUi::saveFile(QWidget* owner, FileDialogRequest& req)
{
    Asked a = request(owner);
    a.file = req;
    return chosenFile(ask(kSaveFile, std::move(a)), req);
}

std::optional<QFont> ScriptedUi::chooseFont(QWidget* owner, const QFont& initial, int minSize, int maxSize)
{
    Asked a = request(owner);
    a.font = initial;
    a.minSize = minSize;
    a.maxSize = maxSize;
    // A missing answer and a scripted cancel both give nullopt.
    return ask(kFont, std::move(a)).value_or(std::nullopt);
}

std::optional<QString> ScriptedUi::browseFolder(QWidget* owner, const QString& title, const QString& initial)
{
    Asked a = request(owner, title);
    a.initial = initial;
    return ask(kFolder, std::move(a)).value_or(std::nullopt);
}

bool ScriptedUi::inputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& value)
{
    Asked a = request(owner, caption, prompt);
    a.initial = value;
    const std::optional<QString> entered = ask(kInputQuery, std::move(a)).value_or(std::nullopt);
    // `value` changes only when an answer was entered.
    if (entered)
        value = *entered;
    return entered.has_value();
}

std::optional<PrintChoice> ScriptedUi::printDialog(QWidget* owner, QPrinter& printer, int minPage, int maxPage)
{
    Asked a = request(owner, printer.docName());
    a.minPage = minPage;
    a.maxPage = maxPage;
    const auto run = ask(kPrintDialog, std::move(a));
    // Prepared even without an answer, as the real dialog would be, so a run starts from all pages
    // and one copy.
    preparePrintChoice(printer, minPage, maxPage);
    if (!run || !(*run)(printer))
        return std::nullopt;
    // The range is clamped and the printer reset to all pages and one copy.
    return takePrintChoice(printer, minPage, maxPage);
}

bool ScriptedUi::printerSetup(QWidget* owner, QPrinter& printer)
{
    const auto run = ask(kPrinterSetup, request(owner, printer.docName()));
    // With no answer the setup counts as cancelled.
    return run && (*run)(printer);
}

int ScriptedUi::exec(QDialog* dialog)
{
    // An unscripted dialog is rejected.
    return runShownDialog(dialog, ask(kExec, windowRequest(dialog)).value_or(rejectDialog));
}

void ScriptedUi::showModeless(QWidget* window)
{
    // take() is used instead of ask(), so a modeless window with no answer is not counted as
    // unexpected. The window is shown before any answer runs.
    record(kModeless.name, windowRequest(window));
    window->show();
    window->raise();
    window->activateWindow();
    if (auto run = take(kModeless))
        (*run)(window);
}

LibraryLoad ScriptedUi::loadLibrary(const QString& path)
{
    // Recorded with no owner and the path as its text.
    const auto load = ask(kLibrary, request(nullptr, {}, path));
    if (!load)
        return failedLoad(path, path + QStringLiteral(": no scripted answer"));
    return (*load)(path);
}

bool ScriptedUi::openExternally(const QString& target, QString* error)
{
    // With no answer the call fails with "no scripted answer"; the error is written only on
    // failure and only when the pointer is non-null.
    const ExternalAnswer answer = ask(kExternal, request(nullptr, {}, target))
                                      .value_or(ExternalAnswer{false, QStringLiteral("no scripted answer")});
    if (!answer.ok && error)
        *error = answer.error;
    return answer.ok;
}

QDateTime ScriptedUi::now()
{
    if (now_)
        return *now_;
    // Without setNow, the real time is returned and a "now" entry goes only into unexpected_, not
    // into asked_.
    Asked a;
    a.kind = QStringLiteral("now");
    unexpected_.push_back(a);
    return QDateTime::currentDateTime();
}

} // namespace yb
