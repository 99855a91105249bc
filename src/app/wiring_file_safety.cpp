// Wiring of what guards the document's work: the recovery journal and the
// offers of records a crash left, the watch over the file on disk, and the
// notice of files that are not Shift-JIS.
#include "app/disk_watch.h"
#include "app/documents.h"
#include "app/encoding_notice.h"
#include "app/main_window.h"
#include "app/recovery_offers.h"
#include "app/status_gutter.h"
#include "common/qt_sjis.h"
#include "core/recovery_journal.h"
#include "platform/command_ui.h"

#include <QTimer>

namespace yb {

void MainWindow::addFileSafetyHooks(Documents::Hooks& hooks)
{
    hooks.fileOpening = [this](const QString& path) {
        diskWatch_->fileReading(path);
        return recoveryOffers_->fileOpening(path);
    };
    hooks.fileOpened = [this](const QString& path) {
        const std::optional<FileIdentity> identity = diskWatch_->fileRead();
        if (identity && recoveryOffers_->fileOpened(path, *identity))
            return;
        // The recorded text of a changed file may have taken its place.
        if (doc_.path != path)
            return;
        recoveryJournal_->setBase(fileBase(toFsPath(path), identity.value_or(FileIdentity{}), textDocument_.buffer()));
        offerShiftJisConversion(editor(), *commandUi_, *statusGutter_);
    };
    hooks.fileSaving = [this](const QString& path) { return diskWatch_->checkBeforeSave(path); };
    hooks.fileSaved = [this](const QString& path) {
        const std::optional<FileIdentity> identity = diskWatch_->fileWritten(path);
        recoveryJournal_->setBase(fileBase(toFsPath(path), identity.value_or(FileIdentity{}), textDocument_.buffer()));
    };
}

void MainWindow::makeFileSafety()
{
    recoveryJournal_ = std::make_unique<RecoveryJournal>(textDocument_, toFsPath(paths_.recoveryDir()));
    recoveryJournal_->onFailure = [this](const std::string& reason) {
        // Not in the middle of the edit that found it.
        QTimer::singleShot(0, this, [this, reason] {
            commandUi_->warn(QStringLiteral("復元用の記録を書き込めませんでした。\r\n")
                             + QString::fromLocal8Bit(reason.c_str())
                             + QStringLiteral("\r\n\r\nこの文書のこれからの編集は、異常終了の後に復元できません。"
                                              "こまめに保存してください。"));
        });
    };
    recoveryOffers_ = std::make_unique<RecoveryOffers>(
        editor(), *recoveryJournal_, *commandUi_, *statusGutter_,
        RecoveryOffers::Hooks{[this](const QString& path) { return documents_->openNamedFile(path); },
                              [this] { documents_->clearDocument(); }});
    diskWatch_ = std::make_unique<DiskWatch>(
        this, editor(), *commandUi_, doc_,
        DiskWatch::Hooks{[this] { return documents_->reloadDocument(); },
                         [this](const FileIdentity& identity) {
                             recoveryJournal_->setBase(
                                 fileBase(toFsPath(doc_.path), identity, textDocument_.buffer()));
                         }});
}

} // namespace yb
