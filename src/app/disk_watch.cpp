/*
 * Compares the document's file on disk with the identity recorded at its last read or write, asks
 * before Save overwrites a changed file, and reports changes after the window is activated.
 * Callers record a read with fileReading then fileRead, a write with fileWritten, and New with
 * forget. known_ holds the recorded identity, reading_ the one taken just before a read, and
 * reported_ the last disk state the user was told of, so each change is shown once. Activation
 * queues checkWhenIdle on a zero timer, which retries every 300 ms while a modal dialog or
 * override cursor is up and then runs checkDisk.
 */
#include "app/disk_watch.h"

#include "common/document_state.h"
#include "common/qt_sjis.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace yb {

namespace {

// While a command runs (its hourglass is up) or a dialog is open, the
// report waits: it must not come up in the middle of either.
constexpr int kRetryMs = 300;

} // namespace

DiskWatch::DiskWatch(QWidget* window, EditorView* editor, CommandUi& ui, const DocumentState& document, Hooks hooks)
    : window_(window), ed_(editor), ui_(ui), doc_(document), hooks_(std::move(hooks))
{
    window_->installEventFilter(this);
}

void DiskWatch::fileReading(const QString& path)
{
    // Taken before the read, so a change made while reading leaves the disk differing from what
    // becomes known_.
    reading_ = FileIdentity::of(toFsPath(path));
}

std::optional<FileIdentity> DiskWatch::fileRead()
{
    known_ = reading_;
    reading_.reset();
    // Clearing reported_ lets any later change be reported anew.
    reported_.reset();
    return known_;
}

std::optional<FileIdentity> DiskWatch::fileWritten(const QString& path)
{
    known_ = FileIdentity::of(toFsPath(path));
    reported_.reset();
    return known_;
}

void DiskWatch::forget()
{
    known_.reset();
    reported_.reset();
}

DiskWatch::SaveChoice DiskWatch::checkBeforeSave(const QString& path)
{
    // With nothing recorded (New, or no read yet), Save writes without asking.
    if (!known_)
        return SaveChoice::Overwrite;
    const std::optional<FileIdentity> now = FileIdentity::of(toFsPath(path));
    // A file deleted meanwhile is written anew.
    if (!now || *now == *known_)
        return SaveChoice::Overwrite;
    // Told now, so the activation after this box does not tell it again.
    reported_ = DiskState{true, *now};
    const QString text = QStringLiteral("ファイル ") + path
                         + QStringLiteral(" は、開いた後（または前回の保存の後）に他のプログラムによって変更されています。\r\n")
                         + QStringLiteral("上書きすると、他のプログラムによる変更は失われます。\r\n\r\n")
                         + QStringLiteral("上書き保存しますか？\r\n")
                         + QStringLiteral("（「いいえ」で別の名前を付けて保存します）");
    // The default answer is No, which leads to Save As; Cancel or any other answer stops the save.
    switch (ui_.message(MsgKind::Confirmation, text, MsgButtons::YesNoCancel, MsgAnswer::No)) {
    case MsgAnswer::Yes: return SaveChoice::Overwrite;
    case MsgAnswer::No: return SaveChoice::SaveAs;
    default: return SaveChoice::Cancel;
    }
}

bool DiskWatch::eventFilter(QObject* watched, QEvent* event)
{
    // checkQueued_ keeps repeated activations from queueing a second check while one is pending.
    if (watched == window_ && event->type() == QEvent::WindowActivate && !checkQueued_) {
        checkQueued_ = true;
        // After the activation is over, not inside it.
        QTimer::singleShot(0, this, [this] { checkWhenIdle(); });
    }
    return QObject::eventFilter(watched, event);
}

void DiskWatch::checkWhenIdle()
{
    // The window lost activation before the check ran, so nothing is checked now.
    if (!window_->isActiveWindow()) {
        checkQueued_ = false; // the next activation asks again
        return;
    }
    if (QApplication::activeModalWidget() || QGuiApplication::overrideCursor()) {
        QTimer::singleShot(kRetryMs, this, [this] { checkWhenIdle(); });
        return;
    }
    checkQueued_ = false;
    checkDisk();
}

void DiskWatch::checkDisk()
{
    if (doc_.isUntitled() || !known_)
        return;
    const QString path = doc_.path;
    const std::optional<FileIdentity> now = FileIdentity::of(toFsPath(path));
    // The file is back to the recorded identity, so a later change will be reported again.
    if (now && *now == *known_) {
        reported_.reset();
        return;
    }
    // A missing file becomes exists=false with a default identity, so repeated activations while
    // it stays missing compare equal and warn only once.
    const DiskState state{now.has_value(), now.value_or(FileIdentity{})};
    if (reported_ == state)
        return;
    reported_ = state;
    if (!now) {
        ui_.warn(QStringLiteral("ファイル ") + path + QStringLiteral(" は、削除されたか名前が変わりました。\r\n\r\n")
                 + QStringLiteral("保存すると、このファイル名で新しく作成します。"));
        return;
    }
    // A modified document is only warned, since a reload would discard its edits.
    if (ed_->isModified()) {
        ui_.warn(QStringLiteral("ファイル ") + path + QStringLiteral(" が、他のプログラムによって変更されました。\r\n\r\n")
                 + QStringLiteral("編集中の内容を保存すると、他のプログラムによる変更は失われます。"));
        return;
    }
    const MsgAnswer answer =
        ui_.message(MsgKind::Confirmation,
                    QStringLiteral("ファイル ") + path + QStringLiteral(" が、他のプログラムによって変更されました。\r\n\r\n")
                        + QStringLiteral("読み込み直しますか？"),
                    MsgButtons::YesNo, MsgAnswer::Yes);
    if (answer == MsgAnswer::Yes)
        reload(path);
}

void DiskWatch::reload(const QString& path)
{
    fileReading(path);
    // On failure known_ keeps the old identity, and reported_ already holds this state, so the
    // same change is not offered again.
    if (!hooks_.reload()) {
        reading_.reset();
        return;
    }
    const std::optional<FileIdentity> identity = fileRead();
    if (identity)
        hooks_.reloaded(*identity);
}

} // namespace yb
