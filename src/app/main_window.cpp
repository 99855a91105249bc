#include "app/main_window.h"

#include "app/disk_watch.h"
#include "app/documents.h"
#include "app/font_commands.h"
#include "app/keyboard_commands.h"
#include "app/navigation.h"
#include "app/recovery_offers.h"
#include "app/status_gutter.h"
#include "app/window_geometry.h"
#include "common/ini_file.h"
#include "common/qt_sjis.h"
#include "core/recovery_journal.h"
#include "dialogs/settings_dialogs.h"
#include "editor/edit_session.h"
#include "editor/gutter.h"
#include "editor/editor_view.h"
#include "platform/command_ui.h"
#include "platform/folder_chooser.h"
#include "platform/plugin_calls.h"
#include "platform/ui_services.h"
#include "print/editor_report_text.h"
#include "print/printing.h"
#include "search/bulk_search.h"
#include "search/replace_commands.h"
#include "search/search_box.h"
#include "tools/palettes.h"
#include "tools/text_tools.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QScreen>

namespace yb {

MainWindow::MainWindow(UiServices& services, const AppPaths& paths, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), paths_(paths)
{
    w.setupUi(this, textDocument_);
    commandUi_ = std::make_unique<CommandUi>(services, this, QApplication::applicationName());
    folders_ = std::make_unique<FolderChooser>(services, this);
    statusGutter_ = std::make_unique<StatusGutter>(w.editor, w.statusPanels, w.gutter, w.undoButton);
    navigation_ = std::make_unique<Navigation>(
        w.editor,
        Navigation::Items{w.setBookmark1Item, w.setBookmark2Item, w.setBookmark3Item, w.setBookmark4Item,
                          w.setBookmark5Item},
        Navigation::Items{w.jumpToBookmark1Item, w.jumpToBookmark2Item, w.jumpToBookmark3Item, w.jumpToBookmark4Item, w.jumpToBookmark5Item}, w.undoItem,
        w.popupUndoItem, *statusGutter_);
    fonts_ = std::make_unique<FontCommands>(w.editor, w.gutter, w.sizeStep, w.wordWrap, *commandUi_, doc_,
                                            *statusGutter_);
    keyboard_ = std::make_unique<KeyboardCommands>(w.editor, keys_, settings_, w.autoIndent, w.byteSpaces,
                                                   w.statusPanels, *statusGutter_);
    Documents::Hooks documentHooks;
    documentHooks.documentReplaced = [this] { documentReplaced(); };
    documentHooks.setFontSizeNow = [this](int points) { fonts_->setFontSizeNow(points); };
    addFileSafetyHooks(documentHooks);
    documents_ = std::make_unique<Documents>(w.editor, *commandUi_, paths_, settings_, doc_, *folders_,
                                             *statusGutter_, w.statusPanels, w.fileMenu, w.historySeparator, std::move(documentHooks));
    searchBox_ = std::make_unique<SearchBox>(textDocument_, w.editor, w.searchField, *statusGutter_, paths_, *commandUi_);
    replace_ = std::make_unique<ReplaceCommands>(textDocument_, w.editor, keys_, *statusGutter_, *commandUi_);
    printing_ = std::make_unique<Printing>(std::make_unique<EditorReportText>(*w.editor), *commandUi_, paths_,
                                           doc_);
    palettes_ = std::make_unique<Palettes>(w.editor, w.paletteStrip, paths_, *commandUi_);
    bulkSearch_ = std::make_unique<BulkSearch>(textDocument_, w.editor, w.paletteStrip, *statusGutter_, *commandUi_);
    textTools_ = std::make_unique<TextTools>(textDocument_, w.editor, *commandUi_, *statusGutter_, paths_, doc_);
    progressDisplay_ = std::make_unique<ProgressScope::DisplayRegistration>(ProgressScope::Display{
        [this] { return w.statusPanels->panelText(StatusPanel::Message); }, [this](const QString& t) { w.statusPanels->setPanelText(StatusPanel::Message, t); }});
    dialogs_ = makeSettingsDialogs();
    makeFileSafety();

    wireMainMenu();
    wireDocuments();
    wireEditing();
    wireNavigation();
    wireEditorEvents();
    wireSearch();
    wirePrint();
    wirePalettes();
    startUp(arguments);
}

MainWindow::~MainWindow()
{
    // The editor observes the document, a member, so it goes first; the
    // window's other widgets go after the members.
    delete w.editor;
    w.editor = nullptr;
}

void MainWindow::documentReplaced()
{
    navigation_->resetBookmarks();
    w.paletteStrip->removeStripChild();
    // A file opened is remembered again once it has been read.
    diskWatch_->forget();
}

// ---- start-up ---------------------------------------------------------------

void MainWindow::startUp(const QStringList& arguments)
{
    EditorView* ed = editor();
    {
        // The editor's notifications are off while the window is set up.
        EditSession quiet(*ed, EditSession::KeepCaret);
        keys_.insertMode = true;
        searchBox_->searchHistoryDirty = false;
        setWindowIconText(commandUi_->appTitle);

        readStartupSettings();
        // Placed before any box of the steps below can show: a box owned by
        // this window makes its native window, and a window manager then
        // takes a later move for the inner corner instead of the frame's, so
        // the frame would creep at every such start.
        placeWindow();
        // Untitled; the task bar keeps the application title until a document
        // is named.
        setWindowTitle(doc_.caption());
        doc_.openDialog.fileName = QString::fromUtf16(DocumentState::UntitledFileName);
        doc_.saveDialog.fileName = QString::fromUtf16(DocumentState::UntitledFileName);

        // A list file that cannot be read is reported, and start-up goes on.
        doc_.fileFilters = QStringList{QStringLiteral("テキストファイル(*.txt)"), QStringLiteral("*.txt"),
                                       QStringLiteral("すべてのファイル(*.*)"), QStringLiteral("*.*")};
        commandUi_->guarded([&] { documents_->reloadFileFilters(); });
        commandUi_->guarded([&] { searchBox_->loadSearchHistory(); });

        w.assignIndentShortcuts();
    }

    if (!arguments.isEmpty())
        documents_->openFromCommandLine(arguments.join(QLatin1Char(' ')));
    else
        recoveryOffers_->offerAtStartup();

    ImeColors colors;
    colors.input = {Qt::black, Qt::white, true};
    colors.targetConverted = {Qt::white, QColor(0, 0, 255), false};
    colors.converted = {Qt::black, Qt::white, false};
    colors.targetUnconverted = {Qt::white, QColor(0, 128, 0), false};
    ed->setImeColors(colors);
    // Typing goes to the document from the first key.
    ed->setFocus();
}

void MainWindow::readStartupSettings()
{
    commandUi_->guarded([&] { settings_ = readSettings(IniFile(toFsPath(paths_.iniPath))); });
    EditorView* ed = editor();
    w.autoIndent->setChecked(settings_.autoIndent);
    w.wordWrap->setChecked(settings_.wordWrap);
    ed->setWordWrap(settings_.wordWrap);
    w.byteSpaces->setChecked(settings_.byteSpaces);
    doc_.configuredFont = QFont(settings_.fontName);
    doc_.configuredFont.setPointSize(settings_.fontSize);
    w.gutter->setVisible(settings_.gutterVisible);

    QFont edFont = ed->defaultFont();
    edFont.setFamily(settings_.fontName);
    edFont.setPointSize(settings_.fontSize);
    ed->setDefaultFont(edFont);
    fonts_->setFontSizeNow(settings_.fontSize);
}

// The saved frame is fitted onto the screens there are now, so a window
// saved on a monitor since unplugged, or a damaged size, still opens where
// the user can reach it.
void MainWindow::placeWindow()
{
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas.push_back(s->availableGeometry());
    const Settings defaults;
    const QRect frame = fitOnScreen({settings_.windowLeft, settings_.windowTop, settings_.windowWidth, settings_.windowHeight}, areas,
                                    QSize(defaults.windowWidth, defaults.windowHeight));
    move(frame.topLeft());
    outerSizeWanted_ = frame.size();
    resize(outerSizeWanted_);
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (firstShow_) {
        firstShow_ = false;
        fitOuterFrame();
        // The status panels and the gutter show the caret from the start.
        statusGutter_->windowResized();
        editor()->setFocus();
    }
}

// The saved size is that of the outer frame. The window system may give the
// window its frame only after it is shown, so the frame's own size is taken
// off the first time it is known, once.
void MainWindow::fitOuterFrame()
{
    if (frameFitted_ || isMaximized())
        return;
    const QSize frameExtra = frameGeometry().size() - size();
    if (frameExtra.width() <= 0 && frameExtra.height() <= 0)
        return;
    frameFitted_ = true;
    resize(outerSizeWanted_ - frameExtra);
}

void MainWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (!firstShow_)
        fitOuterFrame();
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    statusGutter_->windowResized();
}

// ---- shutdown ---------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (canClose()) {
        // A preview open on the document goes first.
        printing_->closePreview();
        e->accept();
    }
    else
        e->ignore();
}

void MainWindow::writeShutdownSettings()
{
    Settings s = settings_;
    s.autoIndent = w.autoIndent->isChecked();
    s.byteSpaces = w.byteSpaces->isChecked();
    const QRect frame = frameGeometry();
    s.windowLeft = frame.x();
    s.windowTop = frame.y();
    s.windowWidth = frame.width();
    s.windowHeight = frame.height();
    s.wordWrap = w.wordWrap->isChecked();
    // The font of the document on screen, which may differ from the font
    // dialog's (a size from the history, the size step).
    const QFont font = editor()->defaultFont();
    s.fontName = font.family();
    s.fontSize = font.pointSize();
    s.gutterVisible = !w.gutter->isHidden();

    IniFile ini(toFsPath(paths_.iniPath));
    writeSettings(ini, s, {"MN_AT_INDE", "MN_BYTESP_INS", "LEFT", "TOP"});
    // A maximized window keeps the size it last had as a normal one.
    if (!isMaximized())
        writeSettings(ini, s, {"WIDTH", "HEIGHT"});
    writeSettings(ini, s, {"WORDWRAP", "Name", "Size", "ImageVis"});
    ini.updateFile();
}

bool MainWindow::canClose()
{
    if (editor()->isModified() && documents_->askSaveChanges())
        return false;
    // The settings are written before the editor is emptied: when a write
    // fails the user is told and asked whether to close anyway, and answering
    // No leaves the document on screen untouched.
    if (!writeClosingState()) {
        const MsgAnswer a = commandUi_->message(MsgKind::Confirmation,
                                                QStringLiteral("設定を保存できませんでした。このまま終了しますか？"),
                                                MsgButtons::YesNo, MsgAnswer::No);
        if (a != MsgAnswer::Yes)
            return false;
    }
    editor()->clear();
    return true;
}

bool MainWindow::commitSession(bool mayAsk)
{
    if (!mayAsk) {
        // No boxes may be shown now; what cannot be written stays unwritten.
        try {
            searchBox_->writeSearchHistory();
        } catch (const std::exception&) {
        }
        try {
            writeShutdownSettings();
        } catch (const std::exception&) {
        }
        return true;
    }
    if (editor()->isModified() && documents_->askSaveChanges())
        return false;
    writeClosingState();
    return true;
}

bool MainWindow::writeClosingState()
{
    // Each write is tried on its own, so one that fails loses only its part.
    const bool historyWritten = commandUi_->guarded([&] { searchBox_->writeSearchHistory(); });
    const bool settingsWritten = commandUi_->guarded([&] { writeShutdownSettings(); });
    return historyWritten && settingsWritten;
}

// ---- the window's own commands ------------------------------------------------

void MainWindow::exitProgram() { close(); }

void MainWindow::showPopupGuide()
{
    commandUi_->message(MsgKind::Information,
                        QStringLiteral("入力画面上で右クリックをするとポップアップメニューが表示されます"));
}

void MainWindow::showReadme()
{
    const QString name = QStringLiteral("readme09.txt");
    const QString path = paths_.docFile(name);
    if (!QFileInfo::exists(path)) {
        commandUi_->warn(QStringLiteral("このソフトと同じフォルダに ") + name + QStringLiteral(" が見つかりません"));
        return;
    }
    // Where the desktop has no program for text files, the program's own
    // viewer shows the readme instead of an error.
    if (!commandUi_->services().openExternally(path, nullptr))
        showManualPage(*commandUi_, paths_, this, name);
}

void MainWindow::showManual()
{
    showManualPage(*commandUi_, paths_, this, QStringLiteral("yamabk_00.html"));
}

void MainWindow::showAbout()
{
    showVersionDialog(*commandUi_, paths_, this);
}

} // namespace yb
