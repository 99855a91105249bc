// UiServices for tests: answers what the test scripted, in order per kind,
// records every request in order, and never blocks. A request with no
// scripted answer is recorded in unexpected() and answered Cancel / nothing.
#pragma once

#include "platform/ui_services.h"

#include <deque>
#include <vector>

namespace yb {

class ScriptedUi : public UiServices {
public:
    // One request as it was made. Fields a kind does not use stay empty.
    struct Asked {
        QString kind;      // "message", "error", "openFile", "saveFile", "chooseFont",
                           // "browseFolder", "exec", "openExternally"; reading the
                           // clock is no request, but an unset clock is recorded
                           // in unexpected() as "now"
        QWidget* owner = nullptr;
        QString title;     // message: its kind's title; error, folder, dialog: the title
        QString text;      // message or error text; external target; dialog class name
        MessageRequest message;
        FileDialogRequest file;  // as passed in, before the answer
        QFont font;
        int minSize = 0, maxSize = 0;
        QString initial;   // folder browser
    };

    void answerMessage(MsgAnswer answer);
    // filterIndex < 0 leaves the request's index as it was.
    void answerOpenFile(std::optional<QString> path, int filterIndex = -1);
    void answerSaveFile(std::optional<QString> path, int filterIndex = -1);
    void answerFont(std::optional<QFont> font);
    void answerFolder(std::optional<QString> folder);
    // The function sees the shown dialog and may work its widgets. If it
    // closes the dialog (accept, reject, done), the dialog's result is the
    // answer; otherwise the dialog is closed with done(returned value).
    void answerExec(std::function<int(QDialog*)> run);
    void answerExec(int result);
    void answerOpenExternally(bool ok, QString error = {});
    // The clock stands at this time until set again.
    void setNow(QDateTime time);

    const std::vector<Asked>& asked() const { return asked_; }
    std::vector<Asked> asked(const QString& kind) const;
    const std::vector<Asked>& unexpected() const { return unexpected_; }
    // Scripted answers not yet used, over all kinds.
    size_t pendingAnswers() const;
    void clearRecords();

    MsgAnswer message(QWidget* owner, const MessageRequest& req) override;
    void error(QWidget* owner, const QString& title, const QString& text) override;
    std::optional<QString> openFile(QWidget* owner, FileDialogRequest& req) override;
    std::optional<QString> saveFile(QWidget* owner, FileDialogRequest& req) override;
    std::optional<QFont> chooseFont(QWidget* owner, const QFont& initial, int minSize, int maxSize) override;
    std::optional<QString> browseFolder(QWidget* owner, const QString& title, const QString& initial) override;
    int exec(QDialog* dialog) override;
    bool openExternally(const QString& target, QString* error) override;
    QDateTime now() override;

private:
    struct FileAnswer { std::optional<QString> path; int filterIndex; };
    struct ExternalAnswer { bool ok; QString error; };

    Asked& record(Asked a);
    void recordUnexpected(const Asked& a) { unexpected_.push_back(a); }
    std::optional<QString> fileDialog(const char* kind, std::deque<FileAnswer>& answers, QWidget* owner,
                                      FileDialogRequest& req);

    std::deque<MsgAnswer> messages_;
    std::deque<FileAnswer> openFiles_, saveFiles_;
    std::deque<std::optional<QFont>> fonts_;
    std::deque<std::optional<QString>> folders_;
    std::deque<std::function<int(QDialog*)>> execs_;
    std::deque<ExternalAnswer> externals_;
    std::optional<QDateTime> now_;

    std::vector<Asked> asked_;
    std::vector<Asked> unexpected_;
};

} // namespace yb
