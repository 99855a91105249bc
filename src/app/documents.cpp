#include "app/documents.h"

#include "app/file_filters.h"
#include "app/history.h"
#include "app/history_dialog.h"
#include "app/status_gutter.h"
#include "app/status_panels.h"
#include "common/app_paths.h"
#include "common/document_state.h"
#include "common/folder_path.h"
#include "common/ini_file.h"
#include "common/list_file.h"
#include "common/qt_sjis.h"
#include "common/settings.h"
#include "core/file_io.h"
#include "core/text_buffer.h"
#include "editor/edit_session.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/progress_scope.h"
#include "platform/folder_chooser.h"
#include "sjis/sjis.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace yb {

namespace {

// The history holds paths as Shift-JIS. A path with a character Shift-JIS
// lacks would come back with "?" in its place and could share a slot with
// another file, so such a document gets no history entry (empty key); nor
// does one the settings file cannot hold as it is: a line break, or a blank
// at either end (values are read without their outer blanks).
std::string historyKey(const QString& path)
{
    std::string key = toSjis(path);
    if (key.empty() || key.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return {};
    if (key.front() == ' ' || key.front() == '\t' || key.back() == ' ' || key.back() == '\t')
        return {};
    return toQString(key) == path ? key : std::string();
}

// What status panel 0 shows after a save. A file written over in place (its
// folder refused the temporary file) was not saved crash-safe, and the user
// is told so.
QString savedText(SaveMethod method)
{
    return method == SaveMethod::InPlace ? QStringLiteral("保存完了(直接上書き・クラッシュ保護なし)")
                                         : QStringLiteral("保存完了");
}

// The open dialog's name field shows the current document's extension with
// its dot, or nothing for a name without one.
QString extensionPattern(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
}

} // namespace

Documents::Documents(EditorView* editor, CommandUi& ui, const AppPaths& paths, const Settings& settings,
                     DocumentState& document, FolderChooser& folders, StatusGutter& status, StatusPanels* panels,
                     QMenu* fileMenu, QAction* historyAfter, Hooks hooks)
    : ed_(editor), ui_(ui), paths_(paths), settings_(settings), doc_(document), folders_(folders), status_(status),
      panels_(panels), fileMenu_(fileMenu), historyAfter_(historyAfter), hooks_(std::move(hooks))
{
}

void Documents::showCaptions()
{
    QWidget* window = ui_.owner();
    window->setWindowTitle(doc_.caption());
    // The task bar shows the file's name only.
    window->setWindowIconText(doc_.isUntitled() ? doc_.caption() : fileNamePart(doc_.path));
}

QString Documents::fileNamePart(const QString& path)
{
    const int cut = path.lastIndexOf(QDir::separator());
    return cut < 0 ? path : path.mid(cut + 1);
}

QString Documents::folderPart(const QString& path)
{
    const int cut = path.lastIndexOf(QDir::separator());
    return cut < 0 ? QString() : path.left(cut + 1);
}

void Documents::warnMissing(const QString& path)
{
    ui_.warn(QStringLiteral("ファイル名 ") + path + QStringLiteral(" は見つかりません"));
}

QString Documents::historySlot0Path() const
{
    IniFile ini(toFsPath(paths_.iniPath));
    return toQString(ini.readString(kHistoryPathSection, "0", ""));
}

bool Documents::askSaveChanges()
{
    const MsgAnswer a = ui_.message(MsgKind::Confirmation, doc_.caption() + QStringLiteral(" の変更を保存しますか？"),
                                    MsgButtons::YesNoCancel);
    switch (a) {
    case MsgAnswer::Yes:
        return !saveDocument();
    case MsgAnswer::No:
        return false;
    default:
        return true;
    }
}

void Documents::newDocument()
{
    if (!ed_->isModified()) {
        clearDocument();
        return;
    }
    const MsgAnswer a = ui_.message(MsgKind::Confirmation, doc_.caption() + QStringLiteral(" の変更を保存しますか？"),
                                    MsgButtons::YesNoCancel);
    if (a == MsgAnswer::Yes) {
        saveDocumentAs();
        if (!ed_->isModified())
            clearDocument();
    } else if (a == MsgAnswer::No) {
        clearDocument();
    }
}

void Documents::clearDocument()
{
    ed_->clear();
    status_.showModifiedMark(false);
    doc_.path.clear();
    showCaptions();
    doc_.openDialog.fileName = QString::fromUtf16(DocumentState::UntitledFileName);
    doc_.saveDialog.fileName = QString::fromUtf16(DocumentState::UntitledFileName);
    status_.forceFullRedraw();
    hooks_.documentReplaced();
    ed_->setFocus();
}

int64_t Documents::loadDocument()
{
    const int64_t p = ed_->selStart();
    const QString path = doc_.openDialog.fileName;
    readFailed_ = false;
    if (!QFileInfo(path).isFile()) {
        warnMissing(path);
        doc_.openDialog.fileName = doc_.saveDialog.fileName;
        return p;
    }
    if (hooks_.fileOpening && !hooks_.fileOpening(path)) {
        doc_.openDialog.fileName = doc_.saveDialog.fileName;
        readFailed_ = true;
        return p;
    }
    // The file is read before anything of the document on screen changes: a
    // file that exists but cannot be read leaves text, bookmarks, captions
    // and both file names as they were, so a later Save never writes under a
    // name the user did not choose.
    status_.setChangeHandlerAttached(false);
    ed_->beginUpdate();
    try {
        ProgressScope progress(QStringLiteral("読込中"), QFileInfo(path).size());
        ed_->loadFromFile(path, [&](int64_t done) { progress.step(done); });
    } catch (const FileError& e) {
        ed_->endUpdate();
        status_.setChangeHandlerAttached(true);
        doc_.openDialog.fileName = doc_.saveDialog.fileName;
        readFailed_ = true;
        ui_.showFileError(e);
        return p;
    }
    doc_.path = path;
    showCaptions();
    hooks_.documentReplaced();

    QFont font = ed_->defaultFont();
    font.setFamily(doc_.configuredFont.family());
    font.setPointSize(doc_.configuredFont.pointSize());
    ed_->setDefaultFont(font);
    doc_.saveDialog.fileName = doc_.openDialog.fileName;

    int64_t restored = 0;
    ui_.guarded([&] {
        IniFile ini(toFsPath(paths_.iniPath));
        const int slot = findSlot(ini, historyKey(doc_.saveDialog.fileName));
        if (slot >= 0) {
            const HistorySlot s = readSlot(ini, slot);
            restored = s.pos;
            font.setPointSize(boundedFontSize(s.size));
            ed_->setDefaultFont(font);
            ed_->setModified(false);
        }
    });

    ed_->endUpdate();
    hooks_.setFontSizeNow(ed_->defaultFont().pointSize());
    status_.setChangeHandlerAttached(true);
    return std::clamp<int64_t>(restored, 0, ed_->textLength());
}

void Documents::openDocument()
{
    if (ed_->isModified() && askSaveChanges())
        return;
    if (!doc_.isUntitled())
        doc_.openDialog.initialFolder = folderPart(doc_.path);
    else if (!ui_.guarded([&] { doc_.openDialog.initialFolder = folderPart(historySlot0Path()); }))
        return;
    doc_.openDialog.fileName = extensionPattern(doc_.saveDialog.fileName);
    openChosenFile();
}

void Documents::openFromFolder()
{
    QString selFol;
    if (!ui_.guarded([&] { selFol = readSettings(IniFile(toFsPath(paths_.iniPath))).chosenFolder; }))
        return;
    if (selFol.isEmpty() || !QFileInfo(selFol).isDir())
        selFol.clear();
    if (!folders_.browseFolder(QStringLiteral("文書のあるフォルダを選択して下さい。現在は以下のフォルダです"), selFol))
        return;
    if (!ui_.guarded([&] {
            IniFile ini(toFsPath(paths_.iniPath));
            Settings chosen;
            chosen.chosenFolder = folders_.chosenFolder;
            writeSettings(ini, chosen, {"SEL_FOL"});
            ini.updateFile();
        }))
        return;
    if (ed_->isModified() && askSaveChanges())
        return;
    doc_.openDialog.initialFolder = folders_.chosenFolder;
    doc_.openDialog.fileName = extensionPattern(doc_.saveDialog.fileName);
    openChosenFile();
}

void Documents::openChosenFile()
{
    FileDialogRequest req;
    req.initialFolder = doc_.openDialog.initialFolder;
    req.fileName = doc_.openDialog.fileName;
    req.filters = doc_.fileFilters;
    req.filterIndex = doc_.openDialog.filterIndex;
    const std::optional<QString> chosen = ui_.services().openFile(ui_.owner(), req);
    doc_.openDialog.filterIndex = req.filterIndex;
    if (!chosen) {
        doc_.openDialog.fileName = doc_.caption();
        return;
    }
    doc_.openDialog.fileName = *chosen;
    if (loadNamedDocument(true))
        showRestoredPosition(ed_->selStart());
}

bool Documents::loadNamedDocument(bool clearModified)
{
    const int64_t pos = loadDocument();
    if (readFailed_)
        return false;
    ed_->setSelStart(pos);
    if (clearModified)
        ed_->setModified(false);
    status_.showModifiedMark(ed_->isModified());
    ui_.guarded([&] { recordInHistory(); });
    status_.scrollToCaretLine();
    status_.forceCaretRedraw();
    ed_->setFocus();
    if (hooks_.fileOpened)
        hooks_.fileOpened(doc_.path);
    return true;
}

void Documents::showRestoredPosition(int64_t s)
{
    // Scroll the line start into view, then the restored position, with
    // nothing selected: a selected character there would be replaced by the
    // first key the user types.
    ed_->setSelStart(ed_->lineIndex(-1));
    ed_->setSelLength(2);
    ed_->setSelStart(s);
    ed_->ensureCaretVisible();
}

void Documents::setNamed(const QString& path)
{
    doc_.path = path;
    showCaptions();
    doc_.openDialog.fileName = path;
}

bool Documents::saveDocument()
{
    if (doc_.isUntitled())
        return saveDocumentAs();
    const QString path = doc_.saveDialog.fileName;
    switch (hooks_.fileSaving ? hooks_.fileSaving(path) : SaveChoice::Overwrite) {
    case SaveChoice::Overwrite: break;
    case SaveChoice::SaveAs: return saveDocumentAs();
    case SaveChoice::Cancel: return false;
    }
    return ui_.guarded([&] {
        if (settings_.backupChoice == 0)
            backupDocument();
        ProgressScope progress(QStringLiteral("保存中"), ed_->textLength());
        const SaveMethod method = ed_->saveToFile(path, [&](int64_t done) { progress.step(done); });
        ed_->setModified(false);
        if (hooks_.fileSaved)
            hooks_.fileSaved(path);
        panels_->setPanelText(StatusPanel::Modified, savedText(method));
        setNamed(path);
        IniFile ini(toFsPath(paths_.iniPath));
        if (saveSlotUpdate(ini, historyKey(path), ed_->selStart(), ed_->defaultFont().pointSize()) >= 0)
            ini.updateFile();
    });
}

bool Documents::saveDocumentAs()
{
    const bool untitled = doc_.isUntitled();
    FileDialogRequest req;
    if (untitled) {
        if (!ui_.guarded([&] { doc_.saveDialog.initialFolder = folderPart(historySlot0Path()); }))
            return false;
    }
    req.initialFolder = doc_.saveDialog.initialFolder;
    req.fileName = doc_.saveDialog.fileName;
    req.filters = doc_.fileFilters;
    req.filterIndex = doc_.saveDialog.filterIndex;
    req.defaultSuffix = QStringLiteral("txt");
    const std::optional<QString> chosen = ui_.services().saveFile(ui_.owner(), req);
    doc_.saveDialog.filterIndex = req.filterIndex;
    if (!chosen)
        return false;
    const QString path = *chosen;
    bool written = false;
    ui_.guarded([&] {
        if (!untitled && settings_.backupChoice == 0)
            backupDocument();
        ProgressScope progress(QStringLiteral("保存中"), ed_->textLength());
        const SaveMethod method = ed_->saveToFile(path, [&](int64_t done) { progress.step(done); });
        written = true;
        doc_.saveDialog.fileName = path;
        ed_->setModified(false);
        if (hooks_.fileSaved)
            hooks_.fileSaved(path);
        panels_->setPanelText(StatusPanel::Modified, savedText(method));
        doc_.path = path;
        recordInHistory();
    });
    if (written)
        setNamed(path);
    return written;
}

void Documents::backupDocument()
{
    const QString folder = settings_.backupFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ui_.warn(QStringLiteral("ドライブの準備ができていない等の理由でバックアップができませんでした\r\n\r\n"
                                "環境設定で文書バックアップ先の場所(パス)をご確認下さい"));
        return;
    }
    const QString source = doc_.openDialog.fileName;
    // A document whose file has gone since it was opened has nothing to back
    // up; refusing the save would leave the user unable to keep the text. The
    // user is told, so no backup is taken for granted.
    if (!QFileInfo::exists(source)) {
        status_.showMessage(source + QStringLiteral(" が見つからないため、バックアップはしていません"));
        return;
    }
    const QString target = withOneTrailingSeparator(folder) + QStringLiteral("$") + fileNamePart(source);
    writeFileAtomically(toFsPath(target), readWholeFile(toFsPath(source)));
    status_.showMessage(QStringLiteral("変更前は ") + target + QStringLiteral(" としてﾊﾞｯｸｱｯﾌﾟ済"));
}

void Documents::reloadFileFilters()
{
    const StringList lines = loadList(toFsPath(paths_.file(QStringLiteral("ymbkext.txt"))));
    doc_.fileFilters = splitFilterString(buildFileFilters(lines));
}

void Documents::recordInHistory()
{
    if (doc_.isUntitled())
        return;
    IniFile ini(toFsPath(paths_.iniPath));
    addToHistory(ini, historyKey(doc_.saveDialog.fileName), ed_->selStart(), ed_->defaultFont().pointSize());
    ini.updateFile();
}

void Documents::rebuildHistoryItems()
{
    QMenu* menu = fileMenu_;
    const QList<QAction*> actions = menu->actions();
    const int fixed = actions.indexOf(historyAfter_) + 1;
    for (int i = fixed; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    std::vector<std::string> paths;
    try {
        paths = historyPaths(IniFile(toFsPath(paths_.iniPath)));
    } catch (const FileError& e) {
        // A box shown while the menu opens would take the menu down, and
        // with it the way to save or quit: the error waits until the menu
        // closes, and comes before the command chosen in it runs.
        QObject::connect(
            menu, &QMenu::aboutToHide, menu, [this, e] { ui_.showFileError(e); }, Qt::SingleShotConnection);
        return;
    }
    for (size_t n = 0; n < paths.size(); ++n) {
        QString caption = toQString(historyCaption(paths[n]));
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(caption, menu);
        item->setObjectName(QStringLiteral("RIREKI_OPN%1").arg(n));
        QObject::connect(item, &QAction::triggered, menu, [this, item] { openHistoryItem(item); });
        menu->addAction(item);
    }
}

void Documents::openHistoryItem(QAction* item)
{
    // The path is read before the save question: saving an untitled document
    // there enters it into the history and shifts the slots, and the file
    // the user clicked must still be the one that opens.
    const int n = item->objectName().mid(10, 2).toInt();
    QString path;
    if (!ui_.guarded([&] { path = toQString(readSlot(IniFile(toFsPath(paths_.iniPath)), n).path); }))
        return;
    if (ed_->isModified() && askSaveChanges())
        return;
    doc_.openDialog.fileName = path;
    if (loadNamedDocument(false))
        showRestoredPosition(ed_->selStart());
}

void Documents::clearFileHistory()
{
    ui_.guarded([&] { runHistoryDeletion(toFsPath(paths_.iniPath), ui_.services(), ui_.owner()); });
}

void Documents::openDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (ed_->isModified() && askSaveChanges())
        return;
    if (!openNamedFile(paths.first()))
        return;
    if (paths.size() > 1)
        status_.showMessage(QStringLiteral("ドロップされた %1 個のファイルのうち、最初の %2 だけを開きました")
                                .arg(paths.size())
                                .arg(fileNamePart(paths.first())));
}

bool Documents::openNamedFile(const QString& path)
{
    doc_.openDialog.fileName = path;
    if (!loadNamedDocument(true))
        return false;
    showRestoredPosition(ed_->selStart());
    return true;
}

bool Documents::reloadDocument()
{
    const QString path = doc_.path;
    const int64_t caret = ed_->selStart();
    return ui_.guarded([&] {
        // The first visible line stays where it was, as far as the new text goes.
        EditSession session(*ed_, EditSession::KeepTopLine);
        {
            ProgressScope progress(QStringLiteral("読込中"), QFileInfo(path).size());
            ed_->loadFromFile(path, [&](int64_t done) { progress.step(done); });
        }
        ed_->setSelStart(std::min(caret, ed_->textLength()));
        status_.forceFullRedraw();
    });
}

void Documents::openFromCommandLine(const QString& path)
{
    // A path relative to the shell's folder is made absolute, so the history
    // names the file wherever the program is started next time.
    const bool relative = !path.isEmpty() && QFileInfo(path).isRelative();
    doc_.openDialog.fileName =
        relative ? QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path))) : path;
    loadNamedDocument(true);
}

} // namespace yb
