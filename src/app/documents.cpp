#include "app/documents.h"

#include "app/file_filters.h"
#include "platform/folder_chooser.h"
#include "app/history.h"
#include "app/history_dialog.h"
#include "common/ini_file.h"
#include "common/list_file.h"
#include "app/main_window.h"
#include "app/navigation.h"
#include "common/path_shorten.h"
#include "common/qt_sjis.h"
#include "app/status_gutter.h"
#include "core/file_io.h"
#include "core/text_buffer.h"
#include "editor/undo_rich_edit.h"
#include "platform/progress_scope.h"
#include "platform/ui_services.h"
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

// The open dialog's name field shows the current document's extension with
// its dot, or nothing for a name without one.
QString extensionPattern(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix;
}

} // namespace

Documents::Documents(TF_MAIN& main) : m(main) {}

bool Documents::isUntitled() const { return m.SaveDialog1.fileName == QString::fromUtf16(UntitledFileName); }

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
    m.ui.message(&m, {MsgKind::Warning, QStringLiteral("ファイル名 ") + path + QStringLiteral(" は見つかりません"),
                      MsgButtons::Ok, {}});
}

QString Documents::historySlot0Path() const
{
    IniFile ini(toFsPath(m.IniPath));
    return toQString(ini.readString("F_RIREKI", "0", ""));
}

bool Documents::AskSaveChanges()
{
    const MsgAnswer a = m.ui.message(&m, {MsgKind::Confirmation, m.windowTitle() + QStringLiteral(" の変更を保存しますか？"),
                                          MsgButtons::YesNoCancel, {}});
    switch (a) {
    case MsgAnswer::Yes:
        return !ACT_SAVEExecute();
    case MsgAnswer::No:
        return false;
    default:
        return true;
    }
}

void Documents::ACT_NEWExecute()
{
    if (!m.editor()->isModified()) {
        ClearDocument();
        return;
    }
    const MsgAnswer a = m.ui.message(&m, {MsgKind::Confirmation, m.windowTitle() + QStringLiteral(" の変更を保存しますか？"),
                                          MsgButtons::YesNoCancel, {}});
    if (a == MsgAnswer::Yes) {
        MN_SAVEASClick();
        if (!m.editor()->isModified())
            ClearDocument();
    } else if (a == MsgAnswer::No) {
        ClearDocument();
    }
}

void Documents::ClearDocument()
{
    m.editor()->clear();
    m.statusGutter().ShowModifiedMark(false);
    m.setWindowTitle(QString::fromUtf16(Untitled));
    m.setTaskBarCaption(QString::fromUtf16(Untitled));
    m.OpenDialog1.fileName = QString::fromUtf16(UntitledFileName);
    m.SaveDialog1.fileName = QString::fromUtf16(UntitledFileName);
    m.navigation().resetBookmarks();
    m.statusGutter().forceFullRedraw();
    m.w.PageScroller1->removeStripChild();
}

int64_t Documents::LoadDocument()
{
    TUndouRichEd* ed = m.editor();
    const int64_t p = ed->selStart();
    const QString path = m.OpenDialog1.fileName;
    readFailed_ = false;
    if (!QFileInfo(path).isFile()) {
        warnMissing(path);
        m.OpenDialog1.fileName = m.SaveDialog1.fileName;
        return p;
    }
    // The file is read before anything of the document on screen changes: a
    // file that exists but cannot be read leaves text, bookmarks, captions
    // and both file names as they were, so a later Save never writes under a
    // name the user did not choose.
    m.statusGutter().setChangeHandlerAttached(false);
    ed->beginUpdate();
    const QString oldCaption = m.windowTitle();
    const QString oldTaskBar = m.taskBarCaption();
    m.setWindowTitle(path);
    m.setTaskBarCaption(fileNamePart(path));
    try {
        ProgressScope progress(QStringLiteral("読込中"), QFileInfo(path).size());
        ed->loadFromFile(path, [&](int64_t done) { progress.step(done); });
    } catch (const FileError& e) {
        m.setWindowTitle(oldCaption);
        m.setTaskBarCaption(oldTaskBar);
        ed->endUpdate();
        m.statusGutter().setChangeHandlerAttached(true);
        m.OpenDialog1.fileName = m.SaveDialog1.fileName;
        readFailed_ = true;
        m.showFileError(e);
        return p;
    }
    m.navigation().resetBookmarks();
    m.w.PageScroller1->removeStripChild();

    QFont font = ed->defaultFont();
    font.setFamily(m.FontDialogFont.family());
    font.setPointSize(m.FontDialogFont.pointSize());
    ed->setDefaultFont(font);
    m.SaveDialog1.fileName = m.OpenDialog1.fileName;

    int64_t restored = 0;
    m.guarded([&] {
        IniFile ini(toFsPath(m.IniPath));
        const int slot = findSlot(ini, historyKey(m.SaveDialog1.fileName));
        if (slot >= 0) {
            const HistorySlot s = readSlot(ini, slot);
            restored = s.pos;
            font.setPointSize(boundedFontSize(s.size));
            ed->setDefaultFont(font);
            ed->setModified(false);
        }
    });

    ed->endUpdate();
    m.setFontSizeNow(ed->defaultFont().pointSize());
    m.statusGutter().setChangeHandlerAttached(true);
    return std::clamp<int64_t>(restored, 0, ed->textLength());
}

void Documents::ACT_OPENExecute()
{
    if (m.editor()->isModified() && AskSaveChanges())
        return;
    if (m.windowTitle() != QString::fromUtf16(Untitled))
        m.OpenDialog1.initialFolder = folderPart(m.windowTitle());
    else if (!m.guarded([&] { m.OpenDialog1.initialFolder = folderPart(historySlot0Path()); }))
        return;
    m.OpenDialog1.fileName = extensionPattern(m.SaveDialog1.fileName);
    openChosenFile();
}

void Documents::MN_FOL_OPENClick()
{
    QString selFol;
    if (!m.guarded([&] { selFol = toQString(IniFile(toFsPath(m.IniPath)).readString("SETTEI", "SEL_FOL", "")); }))
        return;
    if (selFol.isEmpty() || !QFileInfo(selFol).isDir())
        selFol.clear();
    if (!BrowseFolder(m.ui, &m, QStringLiteral("文書のあるフォルダを選択して下さい。現在は以下のフォルダです"), selFol,
                      m.ChosenFolder))
        return;
    if (!m.guarded([&] {
            IniFile ini(toFsPath(m.IniPath));
            ini.writeString("SETTEI", "SEL_FOL", toSjis(m.ChosenFolder));
            ini.updateFile();
        }))
        return;
    if (m.editor()->isModified() && AskSaveChanges())
        return;
    m.OpenDialog1.initialFolder = m.ChosenFolder;
    m.OpenDialog1.fileName = extensionPattern(m.SaveDialog1.fileName);
    openChosenFile();
}

void Documents::openChosenFile()
{
    FileDialogRequest req;
    req.initialFolder = m.OpenDialog1.initialFolder;
    req.fileName = m.OpenDialog1.fileName;
    req.filters = m.FileFilters;
    req.filterIndex = m.OpenDialog1.filterIndex;
    const std::optional<QString> chosen = m.ui.openFile(&m, req);
    m.OpenDialog1.filterIndex = req.filterIndex;
    if (!chosen) {
        m.OpenDialog1.fileName = m.windowTitle();
        return;
    }
    m.OpenDialog1.fileName = *chosen;
    if (loadNamedDocument(true))
        showRestoredPosition(m.editor()->selStart());
}

bool Documents::loadNamedDocument(bool clearModified)
{
    TUndouRichEd* ed = m.editor();
    const int64_t pos = LoadDocument();
    if (readFailed_)
        return false;
    ed->setSelStart(pos);
    if (clearModified)
        ed->setModified(false);
    m.statusGutter().ShowModifiedMark(ed->isModified());
    m.guarded([&] { AddToHistory(); });
    m.statusGutter().ScrollToCaretLine();
    m.statusGutter().forceCaretRedraw();
    return true;
}

void Documents::showRestoredPosition(int64_t s)
{
    // Scroll the line start into view, then the restored position, and
    // select the character behind it: a whole character (one or two bytes,
    // or CR LF), so typing over the selection never splits a character.
    TUndouRichEd* ed = m.editor();
    ed->setSelStart(ed->lineIndex(-1));
    ed->setSelLength(2);
    ed->setSelStart(s);
    const int64_t len = ed->textLength();
    if (s >= len) {
        ed->setSelLength(0);
        return;
    }
    const std::string two = ed->buffer().substr(s, 2);
    int64_t n = 1;
    if (two.size() == 2 && (two == "\r\n" || sjis::isLeadValue(static_cast<unsigned char>(two[0]))))
        n = 2;
    ed->setSelLength(n);
}

void Documents::setNamedCaptions(const QString& path)
{
    m.setWindowTitle(path);
    m.setTaskBarCaption(fileNamePart(path));
    m.OpenDialog1.fileName = path;
}

bool Documents::ACT_SAVEExecute()
{
    if (isUntitled())
        return MN_SAVEASClick();
    TUndouRichEd* ed = m.editor();
    const QString path = m.SaveDialog1.fileName;
    return m.guarded([&] {
        if (m.WorkFolSw == 0)
            BackupDocument();
        ProgressScope progress(QStringLiteral("保存中"), ed->textLength());
        ed->saveToFile(path, [&](int64_t done) { progress.step(done); });
        ed->setModified(false);
        m.w.StatusBar1->setPanelText(0, QStringLiteral("保存完了"));
        setNamedCaptions(path);
        IniFile ini(toFsPath(m.IniPath));
        if (saveSlotUpdate(ini, historyKey(path), ed->selStart(), ed->defaultFont().pointSize()) >= 0)
            ini.updateFile();
    });
}

bool Documents::MN_SAVEASClick()
{
    const bool untitled = isUntitled();
    FileDialogRequest req;
    if (m.windowTitle() == QString::fromUtf16(Untitled)) {
        if (!m.guarded([&] { m.SaveDialog1.initialFolder = folderPart(historySlot0Path()); }))
            return false;
    }
    req.initialFolder = m.SaveDialog1.initialFolder;
    req.fileName = m.SaveDialog1.fileName;
    req.filters = m.FileFilters;
    req.filterIndex = m.SaveDialog1.filterIndex;
    req.defaultSuffix = QStringLiteral("txt");
    const std::optional<QString> chosen = m.ui.saveFile(&m, req);
    m.SaveDialog1.filterIndex = req.filterIndex;
    if (!chosen)
        return false;
    const QString path = *chosen;
    TUndouRichEd* ed = m.editor();
    bool written = false;
    m.guarded([&] {
        if (!untitled && m.WorkFolSw == 0)
            BackupDocument();
        ProgressScope progress(QStringLiteral("保存中"), ed->textLength());
        ed->saveToFile(path, [&](int64_t done) { progress.step(done); });
        written = true;
        m.SaveDialog1.fileName = path;
        ed->setModified(false);
        m.w.StatusBar1->setPanelText(0, QStringLiteral("保存完了"));
        m.setWindowTitle(path);
        AddToHistory();
    });
    if (written)
        setNamedCaptions(path);
    return written;
}

void Documents::BackupDocument()
{
    const QString folder = m.WorkFol;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        m.ui.message(&m, {MsgKind::Warning,
                          QStringLiteral("ドライブの準備ができていない等の理由でバックアップができませんでした\r\n\r\n"
                                         "環境設定で文書バックアップ先の場所(パス)をご確認下さい"),
                          MsgButtons::Ok, {}});
        return;
    }
    const QString source = m.OpenDialog1.fileName;
    // A document whose file has gone since it was opened has nothing to back
    // up; refusing the save would leave the user unable to keep the text.
    if (!QFileInfo::exists(source))
        return;
    const QString target = withOneTrailingSeparator(folder) + QStringLiteral("$") + fileNamePart(source);
    writeFileAtomically(toFsPath(target), readWholeFile(toFsPath(source)));
    m.w.StatusBar1->setPanelText(4, QStringLiteral("変更前は ") + target + QStringLiteral(" としてﾊﾞｯｸｱｯﾌﾟ済"));
}

void Documents::BuildFileFilters()
{
    const StringList lines = loadList(toFsPath(m.AppDir + QStringLiteral("ymbkext.txt")));
    m.FileFilters = splitFilterString(buildFileFilters(lines));
}

void Documents::AddToHistory()
{
    if (m.windowTitle() == QString::fromUtf16(Untitled))
        return;
    IniFile ini(toFsPath(m.IniPath));
    addToHistory(ini, historyKey(m.SaveDialog1.fileName), m.editor()->selStart(), m.editor()->defaultFont().pointSize());
    ini.updateFile();
}

void Documents::MN_FileClick()
{
    QMenu* menu = m.w.MN_File;
    const QList<QAction*> actions = menu->actions();
    const int fixed = actions.indexOf(m.w.N7) + 1;
    for (int i = fixed; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    std::vector<std::string> paths;
    if (!m.guarded([&] { paths = historyPaths(IniFile(toFsPath(m.IniPath))); }))
        return;
    for (size_t n = 0; n < paths.size(); ++n) {
        QString caption = toQString(ShortenPath(paths[n], 40));
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(caption, menu);
        item->setObjectName(QStringLiteral("RIREKI_OPN%1").arg(n));
        QObject::connect(item, &QAction::triggered, &m, [this, item] { HistoryItemClick(item); });
        menu->addAction(item);
    }
}

void Documents::HistoryItemClick(QAction* item)
{
    // The path is read before the save question: saving an untitled document
    // there enters it into the history and shifts the slots, and the file
    // the user clicked must still be the one that opens.
    const int n = item->objectName().mid(10, 2).toInt();
    QString path;
    if (!m.guarded([&] { path = toQString(readSlot(IniFile(toFsPath(m.IniPath)), n).path); }))
        return;
    if (m.editor()->isModified() && AskSaveChanges())
        return;
    m.OpenDialog1.fileName = path;
    if (loadNamedDocument(false))
        showRestoredPosition(m.editor()->selStart());
}

void Documents::MN_FILE_CLRClick()
{
    m.guarded([&] { runHistoryDeletion(toFsPath(m.IniPath), m.ui, &m); });
}

void Documents::openFromCommandLine(const QString& path)
{
    // A path relative to the shell's folder is made absolute, so the history
    // names the file wherever the program is started next time.
    const bool relative = !path.isEmpty() && QFileInfo(path).isRelative();
    m.OpenDialog1.fileName =
        relative ? QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path))) : path;
    loadNamedDocument(true);
}

} // namespace yb
