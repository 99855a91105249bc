#include "platform/scripted_ui.h"

#include "platform/message_boxes.h"

#include <QDialog>
#include <QPointer>

namespace yb {

namespace {

template <typename T>
std::optional<T> take(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

void ScriptedUi::answerMessage(MsgAnswer answer) { messages_.push_back(answer); }
void ScriptedUi::answerOpenFile(std::optional<QString> path, int filterIndex) { openFiles_.push_back({std::move(path), filterIndex}); }
void ScriptedUi::answerSaveFile(std::optional<QString> path, int filterIndex) { saveFiles_.push_back({std::move(path), filterIndex}); }
void ScriptedUi::answerFont(std::optional<QFont> font) { fonts_.push_back(std::move(font)); }
void ScriptedUi::answerFolder(std::optional<QString> folder) { folders_.push_back(std::move(folder)); }
void ScriptedUi::answerExec(std::function<int(QDialog*)> run) { execs_.push_back(std::move(run)); }
void ScriptedUi::answerExec(int result)
{
    execs_.push_back([result](QDialog*) { return result; });
}
void ScriptedUi::answerOpenExternally(bool ok, QString error) { externals_.push_back({ok, std::move(error)}); }
void ScriptedUi::setNow(QDateTime time) { now_ = std::move(time); }

std::vector<ScriptedUi::Asked> ScriptedUi::asked(const QString& kind) const
{
    std::vector<Asked> out;
    for (const auto& a : asked_)
        if (a.kind == kind)
            out.push_back(a);
    return out;
}

size_t ScriptedUi::pendingAnswers() const
{
    return messages_.size() + openFiles_.size() + saveFiles_.size() + fonts_.size() + folders_.size()
        + execs_.size() + externals_.size();
}

void ScriptedUi::clearRecords()
{
    asked_.clear();
    unexpected_.clear();
}

ScriptedUi::Asked& ScriptedUi::record(Asked a)
{
    asked_.push_back(std::move(a));
    return asked_.back();
}

MsgAnswer ScriptedUi::message(QWidget* owner, const MessageRequest& req)
{
    Asked a;
    a.kind = QStringLiteral("message");
    a.owner = owner;
    a.title = messageTitle(req.kind);
    a.text = req.text;
    a.message = req;
    const Asked& r = record(std::move(a));
    if (auto answer = take(messages_))
        return *answer;
    recordUnexpected(r);
    return MsgAnswer::Cancel;
}

void ScriptedUi::error(QWidget* owner, const QString& title, const QString& text)
{
    Asked a;
    a.kind = QStringLiteral("error");
    a.owner = owner;
    a.title = title;
    a.text = text;
    record(std::move(a));
}

std::optional<QString> ScriptedUi::fileDialog(const char* kind, std::deque<FileAnswer>& answers, QWidget* owner,
                                              FileDialogRequest& req)
{
    Asked a;
    a.kind = QString::fromLatin1(kind);
    a.owner = owner;
    a.file = req;
    const Asked& r = record(std::move(a));
    auto answer = take(answers);
    if (!answer) {
        recordUnexpected(r);
        return std::nullopt;
    }
    if (answer->path && answer->filterIndex >= 0)
        req.filterIndex = answer->filterIndex;
    return answer->path;
}

std::optional<QString> ScriptedUi::openFile(QWidget* owner, FileDialogRequest& req)
{
    return fileDialog("openFile", openFiles_, owner, req);
}

std::optional<QString> ScriptedUi::saveFile(QWidget* owner, FileDialogRequest& req)
{
    return fileDialog("saveFile", saveFiles_, owner, req);
}

std::optional<QFont> ScriptedUi::chooseFont(QWidget* owner, const QFont& initial, int minSize, int maxSize)
{
    Asked a;
    a.kind = QStringLiteral("chooseFont");
    a.owner = owner;
    a.font = initial;
    a.minSize = minSize;
    a.maxSize = maxSize;
    const Asked& r = record(std::move(a));
    if (auto answer = take(fonts_))
        return *answer;
    recordUnexpected(r);
    return std::nullopt;
}

std::optional<QString> ScriptedUi::browseFolder(QWidget* owner, const QString& title, const QString& initial)
{
    Asked a;
    a.kind = QStringLiteral("browseFolder");
    a.owner = owner;
    a.title = title;
    a.initial = initial;
    const Asked& r = record(std::move(a));
    if (auto answer = take(folders_))
        return *answer;
    recordUnexpected(r);
    return std::nullopt;
}

int ScriptedUi::exec(QDialog* dialog)
{
    Asked a;
    a.kind = QStringLiteral("exec");
    a.owner = dialog->parentWidget();
    a.title = dialog->windowTitle();
    a.text = QString::fromLatin1(dialog->metaObject()->className());
    // Copy before running: the dialog may ask for more while it runs.
    const Asked r = record(std::move(a));

    auto run = take(execs_);
    if (!run)
        recordUnexpected(r);

    // Shown like a real run, so that show-time set-up and visibility hold.
    // A dialog that deletes itself on closing is guarded.
    bool finished = false;
    int finishedWith = QDialog::Rejected;
    QPointer<QDialog> guard(dialog);
    const auto connection = QObject::connect(dialog, &QDialog::finished, [&](int result) {
        finished = true;
        finishedWith = result;
    });
    dialog->show();
    if (run) {
        const int result = (*run)(dialog);
        if (!finished && guard)
            dialog->done(result);
    } else {
        dialog->reject();
        if (!finished && guard)
            dialog->done(QDialog::Rejected);
    }
    if (!guard)
        return finishedWith;
    QObject::disconnect(connection);
    dialog->hide();
    return finishedWith;
}

bool ScriptedUi::openExternally(const QString& target, QString* error)
{
    Asked a;
    a.kind = QStringLiteral("openExternally");
    a.text = target;
    const Asked& r = record(std::move(a));
    auto answer = take(externals_);
    if (!answer) {
        recordUnexpected(r);
        if (error)
            *error = QStringLiteral("no scripted answer");
        return false;
    }
    if (!answer->ok && error)
        *error = answer->error;
    return answer->ok;
}

QDateTime ScriptedUi::now()
{
    if (now_)
        return *now_;
    Asked a;
    a.kind = QStringLiteral("now");
    recordUnexpected(a);
    return QDateTime::currentDateTime();
}

} // namespace yb
