// UiServices for tests: answers what the test scripted, in order per kind,
// records every request in order, and never blocks. A request with no
// scripted answer is recorded in unexpected() and answered Cancel / nothing
// (a non-modal window needs no answer: it is just left shown).
#pragma once

#include "platform/ui_services.h"

#include <QPointer>

#include <any>
#include <concepts>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace yb {

// A kind of request, tied to the type of its scripted answers.
template <typename Answer>
struct ScriptedKind {
    const char* name;
};

class ScriptedUi : public UiServices {
public:
    // One request as it was made. Fields a kind does not use stay empty.
    struct Asked {
        QString kind;      // "message", "error", "openFile", "saveFile", "chooseFont",
                           // "browseFolder", "inputQuery", "printDialog", "printerSetup",
                           // "exec", "showModeless", "loadLibrary", "openExternally";
                           // reading the clock is no request, but an unset clock is
                           // recorded in unexpected() as "now"
        QWidget* owner = nullptr;
        QString title;     // message: its kind's title; error, folder, dialog, window: the
                           // title; input query: the caption; print dialogs: the job title
        QString text;      // message or error text; input prompt; external target;
                           // dialog or window class name; library path
        MessageRequest message;
        FileDialogRequest file;  // as passed in, before the answer
        QFont font;
        int minSize = 0, maxSize = 0;
        QString initial;   // folder browser; input query: the proposed value
        int minPage = 0, maxPage = 0;  // print dialog
        QPointer<QWidget> widget;      // the dialog or window shown
    };

    // Each request beside the way its answers are scripted.

    void answerMessage(MsgAnswer answer);
    MsgAnswer message(QWidget* owner, const MessageRequest& req) override;
    void error(QWidget* owner, const QString& title, const QString& text) override;

    // filterIndex < 0 leaves the request's index as it was.
    void answerOpenFile(std::optional<QString> path, int filterIndex = -1);
    std::optional<QString> openFile(QWidget* owner, FileDialogRequest& req) override;
    void answerSaveFile(std::optional<QString> path, int filterIndex = -1);
    std::optional<QString> saveFile(QWidget* owner, FileDialogRequest& req) override;

    void answerFont(std::optional<QFont> font);
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial, int minSize, int maxSize) override;

    void answerFolder(std::optional<QString> folder);
    std::optional<QString> browseFolder(QWidget* owner, const QString& title, const QString& initial) override;

    // The text entered with OK, or nothing for Cancel.
    void answerInputQuery(std::optional<QString> value);
    bool inputQuery(QWidget* owner, const QString& caption, const QString& prompt, QString& value) override;

    // The function works the printer as the user would in the dialog (output
    // file, page range, copies) and returns true for OK. The choice is then
    // read from the printer as the real dialog's is.
    void answerPrintDialog(std::function<bool(QPrinter&)> run);
    // The choice made with OK, or nothing for Cancel.
    void answerPrintDialog(std::optional<PrintChoice> choice);
    std::optional<PrintChoice> printDialog(QWidget* owner, QPrinter& printer, int minPage, int maxPage) override;

    // The function sets up the printer as the user would and returns true for OK.
    void answerPrinterSetup(std::function<bool(QPrinter&)> run);
    // (A template, so that a lambda never turns into a bool.)
    void answerPrinterSetup(std::same_as<bool> auto accepted)
    {
        answerPrinterSetup([accepted](QPrinter&) { return bool(accepted); });
    }
    bool printerSetup(QWidget* owner, QPrinter& printer) override;

    // The function sees the shown dialog and may work its widgets. If it
    // closes the dialog (accept, reject, done), the dialog's result is the
    // answer; otherwise the dialog is closed with done(returned value).
    void answerExec(std::function<int(QDialog*)> run);
    void answerExec(int result);
    int exec(QDialog* dialog) override;

    // The function sees the shown window and may work it, read it or close
    // it. Unscripted, the window is just left shown.
    void answerModeless(std::function<void(QWidget*)> run);
    void showModeless(QWidget* window) override;

    // A stand-in library whose exports are the given functions (see
    // exportOf); without the export asked for, it loads but lacks it.
    void answerLibrary(std::map<std::string, ExportAddress> exports);
    // The library cannot be loaded, as when its file is missing.
    void answerLibraryMissing();
    // The library at the path asked for is loaded for real.
    void answerRealLibrary();
    LibraryLoad loadLibrary(const QString& path) override;
    // Stand-in libraries loaded and not yet unloaded.
    int librariesLoaded() const { return *librariesLoaded_; }

    void answerOpenExternally(bool ok, QString error = {});
    bool openExternally(const QString& target, QString* error) override;

    // The clock stands at this time until set again.
    void setNow(QDateTime time);
    QDateTime now() override;

    const std::vector<Asked>& asked() const { return asked_; }
    std::vector<Asked> asked(const QString& kind) const;
    const std::vector<Asked>& unexpected() const { return unexpected_; }
    // Scripted answers not yet used, over all kinds.
    size_t pendingAnswers() const;
    void clearRecords();

private:
    // Queues an answer of its kind.
    template <typename Answer>
    void script(const ScriptedKind<Answer>& kind, Answer answer);
    // The next answer of its kind, if one is scripted.
    template <typename Answer>
    std::optional<Answer> take(const ScriptedKind<Answer>& kind);
    // Records the request; hands back the next answer of its kind, or
    // records the request as unexpected and hands back nothing.
    template <typename Answer>
    std::optional<Answer> ask(const ScriptedKind<Answer>& kind, Asked asked);
    void record(const char* kind, Asked asked);

    std::map<std::string, std::deque<std::any>> answers_;
    std::optional<QDateTime> now_;
    std::shared_ptr<int> librariesLoaded_ = std::make_shared<int>(0);

    std::vector<Asked> asked_;
    std::vector<Asked> unexpected_;
};

} // namespace yb
