/*
 * Decides what becomes of recovery records of unsaved edits, at start-up and when a file is
 * opened, by asking the user through the command UI and then replaying, keeping or deleting each
 * record. offerAtStartup walks the journal's folder; for a file whose size and modification time
 * still match, it parks the record in pending_ and calls the openFile hook. The opening code then
 * calls fileOpening before reading and fileOpened after, and these take the record from pending_,
 * check the bytes read and replay it. pending_ is the only state shared across these calls, and a
 * replayed record passes to the journal through resume. When the file no longer matches,
 * offerRecordedText turns the record's inserted text into an untitled document instead.
 */
#include "app/recovery_offers.h"

#include "common/document_state.h"
#include "common/qt_sjis.h"
#include "core/recovery_journal.h"
#include "core/recovery_record.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/status_services.h"

#include <QDateTime>
#include <QFile>

namespace yb {

namespace fs = std::filesystem;

namespace {

// The untitled placeholder name for a record with no file; otherwise the recorded path, decoded as
// Qt decodes local file names.
QString shownName(const RecoveryBase& base)
{
    if (base.isUntitled())
        return QString::fromUtf16(DocumentState::Untitled);
    return QFile::decodeName(QByteArray::fromStdString(base.path.string()));
}

QString shownTime(int64_t nanoseconds)
{
    // The record keeps nanoseconds and QDateTime takes milliseconds, so 2,500,000,000 ns becomes
    // 2,500 ms before it is shown to the minute.
    return QDateTime::fromMSecsSinceEpoch(nanoseconds / 1000000).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

bool samePath(const fs::path& recorded, const QString& path)
{
    std::error_code ec1, ec2;
    const fs::path a = fs::weakly_canonical(recorded, ec1);
    const fs::path b = fs::weakly_canonical(toFsPath(path), ec2);
    // Weakly canonical forms let two spellings of one file compare equal; if either conversion
    // fails, the raw paths are compared instead.
    return !ec1 && !ec2 ? a == b : recorded == toFsPath(path);
}

} // namespace

RecoveryOffers::RecoveryOffers(EditorView* editor, RecoveryJournal& journal, CommandUi& ui, StatusServices& status,
                               Hooks hooks)
    : ed_(editor), journal_(journal), ui_(ui), status_(status), hooks_(std::move(hooks))
{
}

RecoveryOffers::~RecoveryOffers() = default;

RecoveryOffers::Choice RecoveryOffers::askRestore(const RecoveryRecord& record)
{
    const QString text = QStringLiteral("保存されていない編集が残っています。\r\n\r\n")
                         + QStringLiteral("ファイル: ") + shownName(record.base()) + QStringLiteral("\r\n")
                         + QStringLiteral("最後の編集: ") + shownTime(record.lastWritten())
                         + QStringLiteral("\r\n\r\n編集を復元しますか？\r\n")
                         + QStringLiteral("（「いいえ」で記録を削除し、「キャンセル」で次の機会まで残します）");
    // The default button is Yes; any answer other than Yes or No counts as Cancel.
    switch (ui_.message(MsgKind::Confirmation, text, MsgButtons::YesNoCancel, MsgAnswer::Yes)) {
    case MsgAnswer::Yes: return Choice::Yes;
    case MsgAnswer::No: return Choice::No;
    default: return Choice::Cancel;
    }
}

void RecoveryOffers::offerAtStartup()
{
    const fs::path folder = journal_.folder();
    RecoveryRecord::removeLeftovers(folder);
    for (const fs::path& file : RecoveryRecord::list(folder)) {
        std::unique_ptr<RecoveryRecord> record = RecoveryRecord::claim(file);
        if (!record)
            continue; // another running program writes it
        if (!record->isValid()) {
            // Cut inside its header: it holds no edit.
            record->remove();
            continue;
        }
        const Choice choice = askRestore(*record);
        // Cancel leaves the record on disk for a later start-up and moves on to the next record.
        if (choice == Choice::Cancel)
            continue;
        if (choice == Choice::No) {
            record->remove();
            continue;
        }
        // An untitled record is replayed into a new document at once, and the first restore ends
        // the walk, so later records wait for the next start-up or for their file to be opened.
        if (record->base().isUntitled()) {
            restoreUntitled(std::move(record));
            return;
        }
        const QString path = shownName(record->base());
        const std::optional<FileIdentity> now = FileIdentity::of(record->base().path);
        // Size and modification time are a cheap check made before reading; a file whose identity
        // cannot be read counts as changed.
        if (!now || now->size != record->base().identity.size
            || now->modifiedNanoseconds != record->base().identity.modifiedNanoseconds) {
            // Yes there put the recorded text on screen, so the walk stops; No or Cancel go on to
            // the next record.
            if (offerRecordedText(std::move(record)) == Choice::Yes)
                return;
            continue;
        }
        // Opened as the Open command opens it; fileOpening finds the
        // record chosen, and fileOpened replays it.
        pending_ = std::move(record);
        hooks_.openFile(path);
        // Cleared after the hook returns, so a record the opening did not take, for example
        // because openFile opened nothing, is not replayed into a later file.
        pending_.reset();
        return;
    }
}

// Looks for a record of this path. No deletes it and keeps looking for another of the same file,
// Yes parks it in pending_, and when no record matches the answer is No, so the file opens as it
// is.
RecoveryOffers::Choice RecoveryOffers::offerRecordOf(const QString& path)
{
    for (const fs::path& file : RecoveryRecord::list(journal_.folder())) {
        std::unique_ptr<RecoveryRecord> record = RecoveryRecord::claim(file);
        if (!record || !record->isValid() || record->base().isUntitled() || !samePath(record->base().path, path))
            continue;
        const Choice choice = askRestore(*record);
        if (choice == Choice::No) {
            record->remove();
            continue;
        }
        if (choice == Choice::Yes)
            pending_ = std::move(record);
        return choice;
    }
    return Choice::No;
}

bool RecoveryOffers::fileOpening(const QString& path)
{
    if (pending_ && samePath(pending_->base().path, path))
        return true; // chosen at start-up
    // A record parked for another path is stale and is dropped before this file's record is looked
    // up.
    pending_.reset();
    switch (offerRecordOf(path)) {
    case Choice::Cancel:
        return false;
    case Choice::No:
        return true;
    case Choice::Yes:
        break;
    }
    const std::optional<FileIdentity> now = FileIdentity::of(toFsPath(path));
    const RecoveryBase& base = pending_->base();
    // Size and time are unchanged, so reading goes ahead and fileOpened checks the bytes before
    // replaying pending_.
    if (now && now->size == base.identity.size && now->modifiedNanoseconds == base.identity.modifiedNanoseconds)
        return true;
    // Changed since the record was made: the file is opened as it is only
    // when the user declines the recorded text.
    const Choice choice = offerRecordedText(std::move(pending_));
    // Yes opened the text as an untitled document and Cancel kept the record; both stop the file
    // from being read.
    return choice == Choice::No;
}

bool RecoveryOffers::fileOpened(const QString& path, const FileIdentity& identity)
{
    // Only a record parked for this path is replayed; otherwise the caller makes the file the
    // journal's base.
    if (!pending_ || !samePath(pending_->base().path, path))
        return false;
    std::unique_ptr<RecoveryRecord> record = std::move(pending_);
    // The size and time were asked before reading; the bytes as read decide.
    if (!record->base().matches(identity, ed_->buffer())) {
        // The file stays open as read, and the record's text is offered on its own; false lets the
        // caller start the journal from the file.
        offerRecordedText(std::move(record));
        return false;
    }
    replayInto(*record);
    // The record's ownership passes to the journal, which goes on with it.
    journal_.resume(std::move(record));
    status_.showMessage(QStringLiteral("保存されていない編集を復元しました"));
    return true;
}

void RecoveryOffers::replayInto(RecoveryRecord& record)
{
    // If the record holds no edits, the caret stays where it was.
    int64_t caret = ed_->selStart();
    {
        EditSession session(*ed_);
        Document& doc = ed_->document();
        Document::Batch batch(doc);
        RecoveryJournal::Pause pause(journal_);
        record.readEdits([&](const RecoveryEdit& e) {
            doc.replace(e.position, e.removed, e.inserted, EditKind::Program);
            // Each edit leaves the caret after its inserted bytes, so an edit at 10 that inserts 4
            // bytes puts it at 14; the last edit replayed decides where it ends.
            caret = e.position + static_cast<int64_t>(e.inserted.size());
            return true;
        });
        // Undo would walk back through the replay one edit at a time.
        ed_->emptyUndoBuffer();
        ed_->setSelStart(caret);
    }
    // Runs after the edit session's scope has closed, so the marker shows the document's state
    // after the replay.
    status_.showModifiedMark(ed_->isModified());
}

void RecoveryOffers::restoreUntitled(std::unique_ptr<RecoveryRecord> record)
{
    // The edits apply to a new empty document; they hold no text of an original file.
    hooks_.newDocument();
    replayInto(*record);
    journal_.resume(std::move(record));
    status_.showMessage(QStringLiteral("保存されていない編集を復元しました"));
}

RecoveryOffers::Choice RecoveryOffers::offerRecordedText(std::unique_ptr<RecoveryRecord> record)
{
    const QString name = shownName(record->base());
    const std::vector<std::string> pieces = record->recordedText();
    // A record of deletions only has no text to offer, so the user is told and the record is
    // deleted.
    if (pieces.empty()) {
        ui_.message(MsgKind::Information,
                    QStringLiteral("ファイル ") + name
                        + QStringLiteral(" は、編集の記録の後で変更されたか、削除されています。\r\n\r\n")
                        + QStringLiteral("記録には入力した文字列がない（削除だけの）ため、復元するものはありません。"
                                         "記録は削除します。"));
        record->remove();
        return Choice::No;
    }
    const QString text =
        QStringLiteral("ファイル ") + name
        + QStringLiteral(" は、編集の記録の後で変更されたか、削除されています。\r\n")
        + QStringLiteral("記録した編集は元の内容に対するものなので、今のファイルには当てはめません。\r\n\r\n")
        + QStringLiteral("記録に残っている、入力や貼り付けをした文字列を、無題の文書として開きますか？\r\n")
        + QStringLiteral("（元のファイルにあった部分は含まれません。「いいえ」で記録を削除します）");
    const MsgAnswer answer = ui_.message(MsgKind::Warning, text, MsgButtons::YesNoCancel, MsgAnswer::Yes);
    if (answer == MsgAnswer::No) {
        record->remove();
        return Choice::No;
    }
    // Any answer other than Yes or No keeps the record for later.
    if (answer != MsgAnswer::Yes)
        return Choice::Cancel;

    // The stretches, each on its own lines, in the order they stood.
    std::string recovered;
    for (const std::string& piece : pieces) {
        // A line break is added only when the text so far does not already end in one: "ab" then
        // "cd" gives "ab\r\ncd", and "ab\r\n" then "cd" gives the same.
        if (!recovered.empty() && !recovered.ends_with("\r\n"))
            recovered += "\r\n";
        recovered += piece;
    }
    hooks_.newDocument();
    {
        EditSession session(*ed_);
        // An edit of the new untitled document, so that its own record starts.
        ed_->document().replace(0, 0, recovered, EditKind::Program);
        // Emptying the undo buffer keeps undo from taking the document back to empty.
        ed_->emptyUndoBuffer();
        ed_->setSelStart(0);
    }
    // Marked modified directly: the document now has text but no file.
    status_.showModifiedMark(true);
    // The record is deleted only once its text is in the new document.
    record->remove();
    status_.showMessage(QStringLiteral("記録に残っていた文字列を無題の文書にしました"));
    return Choice::Yes;
}

} // namespace yb
