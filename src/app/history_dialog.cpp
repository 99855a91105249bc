/*
 * Shows the recent-file history as a checkable list and rewrites the settings file when lines are
 * deleted or the history is cleared. The constructor reads the history once through historyPaths,
 * so list line i matches slot i. Each button handler opens its own IniFile, changes it and calls
 * updateFile before accepting. An exception from a handler is caught by guardedClick, which closes
 * the dialog; runHistoryDeletion rethrows it after the dialog is destroyed.
 */
#include "app/history_dialog.h"
#include "common/font_names.h"

#include "app/history.h"
#include "common/ini_file.h"
#include "common/qt_sjis.h"
#include "platform/ui_services.h"

#include <QFont>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace yb {

namespace {

// The row height of each list line, in pixels, is the same as the list font's pixel size.
constexpr int kLineHeight = 15;

} // namespace

HistoryDialog::HistoryDialog(std::filesystem::path iniPath, UiServices& ui, QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      iniPath_(std::move(iniPath)),
      ui_(ui)
{
    setObjectName(QStringLiteral("F_RIREKI"));
    setWindowTitle(QStringLiteral("ファイル履歴の削除"));
    setFixedSize(356, 213);

    historyList = new QListWidget(this);
    historyList->setObjectName(QStringLiteral("CK_LBOX"));
    historyList->setGeometry(8, 8, 337, 161);
    QFont listFont(defaultFontFace());
    listFont.setPixelSize(15);
    historyList->setFont(listFont);
    // Uniform item sizes let the list use one row height for every line.
    historyList->setUniformItemSizes(true);

    deleteAllButton = new QPushButton(QStringLiteral("全削除"), this);
    deleteAllButton->setObjectName(QStringLiteral("BTN_ALL"));
    deleteAllButton->setGeometry(62, 180, 75, 25);

    okButton = new QPushButton(QStringLiteral("削除"), this);
    okButton->setObjectName(QStringLiteral("OKBtn"));
    okButton->setGeometry(143, 180, 75, 25);

    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    cancelButton->setGeometry(223, 180, 75, 25);
    cancelButton->setDefault(true); // Enter; QDialog maps Escape to reject()

    connect(deleteAllButton, &QPushButton::clicked, this, &HistoryDialog::deleteAll);
    connect(okButton, &QPushButton::clicked, this, &HistoryDialog::deleteChecked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Centred on the screen, whatever the owner's position.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // With no screen available, the dialog keeps its default position.
    if (screen)
        move(screen->geometry().center() - rect().center());

    fillControls();
    historyList->setFocus();
}

void HistoryDialog::fillControls()
{
    const IniFile ini(iniPath_);
    for (const std::string& path : historyPaths(ini)) {
        // Line i of the list is slot i; the full path stays in the file.
        auto* item = new QListWidgetItem(toQString(historyCaption(path)), historyList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, kLineHeight));
    }
}

template <class Fn> void HistoryDialog::guardedClick(Fn&& fn)
{
    // Exceptions must not cross Qt's event loop; keep it for the caller.
    try {
        fn();
    } catch (...) {
        failure_ = std::current_exception();
        // reject() ends ui.exec in runHistoryDeletion, which then reads failure().
        reject();
    }
}

void HistoryDialog::deleteChecked()
{
    guardedClick([this] {
        std::vector<int> ticked;
        // Collects the checked list indices; deleteTicked treats index i as slot i.
        for (int i = 0; i < historyList->count(); ++i) {
            if (historyList->item(i)->checkState() == Qt::Checked)
                ticked.push_back(i);
        }
        IniFile ini(iniPath_);
        const int deleted = deleteTicked(ini, ticked);
        // The file is written even when nothing was deleted, because deleteTicked may still have
        // dropped damaged slots.
        ini.updateFile();
        if (deleted > 0) {
            accept();
            return;
        }
        // Nothing was ticked, so the handler warns and leaves the dialog open for another try.
        MessageRequest req;
        req.kind = MsgKind::Warning;
        req.text = QStringLiteral("削除する履歴にチェック(レ点)を入れて下さい");
        req.buttons = MsgButtons::Ok;
        ui_.message(this, req);
    });
}

void HistoryDialog::deleteAll()
{
    guardedClick([this] {
        MessageRequest req;
        req.kind = MsgKind::Confirmation;
        req.text = QStringLiteral("最近開いたファイルの履歴を すべて 消去してもよろしいですか？");
        req.buttons = MsgButtons::YesNo;
        req.focus = MsgAnswer::No;
        // Any answer other than Yes leaves the history untouched and the dialog open.
        if (ui_.message(this, req) != MsgAnswer::Yes)
            return;
        IniFile ini(iniPath_);
        clearAll(ini);
        ini.updateFile();
        accept();
    });
}

bool runHistoryDeletion(const std::filesystem::path& iniPath, UiServices& ui, QWidget* owner)
{
    {
        const IniFile ini(iniPath);
        // Slot 0 is read with damaged slots dropped, so an empty path here means historyPaths
        // would list nothing.
        if (readSlot(ini, 0).path.empty()) {
            MessageRequest req;
            req.kind = MsgKind::Information;
            req.text = QStringLiteral("ファイルの履歴が０件です");
            req.buttons = MsgButtons::Ok;
            ui.message(owner, req);
            return false;
        }
    }
    // The read-only IniFile above has gone out of scope before the dialog reads the file itself.
    auto dialog = std::make_unique<HistoryDialog>(iniPath, ui, owner);
    const int result = ui.exec(dialog.get());
    const std::exception_ptr failure = dialog->failure();
    // The dialog is destroyed before the stored exception is rethrown, so it never outlives this
    // call.
    dialog.reset();
    if (failure)
        std::rethrow_exception(failure);
    return result == QDialog::Accepted;
}

} // namespace yb
