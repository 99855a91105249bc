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
#include "editor/sjis_edit.h"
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

TF_MAIN::TF_MAIN(UiServices& services, const AppPaths& paths, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), paths_(paths)
{
    w.setupUi(this, textDocument_);
    commandUi_ = std::make_unique<CommandUi>(services, this, QApplication::applicationName());
    folders_ = std::make_unique<FolderChooser>(services, this);
    statusGutter_ = std::make_unique<StatusGutter>(w.RichEdit1, w.StatusBar1, w.Image1, w.TOOL_UNDO);
    navigation_ = std::make_unique<Navigation>(
        w.RichEdit1,
        Navigation::Items{w.POP_SHIORI1_MAKE, w.POP_SHIORI2_MAKE, w.POP_SHIORI3_MAKE, w.POP_SHIORI4_MAKE,
                          w.POP_SHIORI5_MAKE},
        Navigation::Items{w.POP_SHIORI1, w.POP_SHIORI2, w.POP_SHIORI3, w.POP_SHIORI4, w.POP_SHIORI5}, w.MN_UNDO,
        w.Undo1, *statusGutter_);
    fonts_ = std::make_unique<FontCommands>(w.RichEdit1, w.Image1, w.UD_FS, w.MN_WORDWRAP, *commandUi_, doc_,
                                            *statusGutter_);
    keyboard_ = std::make_unique<KeyboardCommands>(w.RichEdit1, keys_, settings_, w.MN_AT_INDE, w.MN_BYTESP_INS,
                                                   w.StatusBar1, *statusGutter_);
    Documents::Hooks documentHooks;
    documentHooks.documentReplaced = [this] { documentReplaced(); };
    documentHooks.setFontSizeNow = [this](int points) { fonts_->setFontSizeNow(points); };
    addFileSafetyHooks(documentHooks);
    documents_ = std::make_unique<Documents>(w.RichEdit1, *commandUi_, paths_, settings_, doc_, *folders_,
                                             *statusGutter_, w.StatusBar1, w.MN_File, w.N7, std::move(documentHooks));
    searchBox_ = std::make_unique<SearchBox>(textDocument_, w.RichEdit1, w.CBO_SEEK, *statusGutter_, paths_, *commandUi_);
    replace_ = std::make_unique<ReplaceCommands>(textDocument_, w.RichEdit1, keys_, *statusGutter_, *commandUi_);
    printing_ = std::make_unique<Printing>(std::make_unique<EditorReportText>(*w.RichEdit1), *commandUi_, paths_,
                                           doc_);
    palettes_ = std::make_unique<Palettes>(w.RichEdit1, w.PageScroller1, paths_, *commandUi_);
    bulkSearch_ = std::make_unique<BulkSearch>(textDocument_, w.RichEdit1, w.PageScroller1, *statusGutter_, *commandUi_);
    textTools_ = std::make_unique<TextTools>(textDocument_, w.RichEdit1, *commandUi_, *statusGutter_, paths_, doc_);
    progressDisplay_ = std::make_unique<ProgressScope::DisplayRegistration>(ProgressScope::Display{
        [this] { return w.StatusBar1->panelText(4); }, [this](const QString& t) { w.StatusBar1->setPanelText(4, t); }});
    dialogs_ = makeSettingsDialogs();
    makeFileSafety();

    wireWindow();
    wireDocuments();
    wireEditing();
    wireNavigation();
    wireEditorEvents();
    wireSearch();
    wireHelp();
    wirePrint();
    wirePalettes();
    wireBulkSearch();
    wireTextTools();
    wireDialogs();
    FormCreate(arguments);
}

TF_MAIN::~TF_MAIN()
{
    // The editor observes the document, a member, so it goes first; the
    // window's other widgets go after the members.
    delete w.RichEdit1;
    w.RichEdit1 = nullptr;
}

void TF_MAIN::documentReplaced()
{
    navigation_->resetBookmarks();
    w.PageScroller1->removeStripChild();
    // A file opened is remembered again once it has been read.
    diskWatch_->forget();
}

// ---- start-up ---------------------------------------------------------------

void TF_MAIN::FormCreate(const QStringList& arguments)
{
    SjisEdit* ed = editor();
    {
        // The editor's notifications are off while the window is set up.
        EditSession quiet(*ed, EditSession::KeepCaret);
        keys_.InsertMode = true;
        searchBox_->SearchHistoryDirty = false;
        setWindowIconText(commandUi_->AppTitle);

        readStartupSettings();
        // Placed before any box of the steps below can show: a box owned by
        // this window makes its native window, and a window manager then
        // takes a later move for the inner corner instead of the frame's, so
        // the frame would creep at every such start.
        placeWindow();
        // Untitled; the task bar keeps the application title until a document
        // is named.
        setWindowTitle(doc_.caption());
        doc_.OpenDialog1.fileName = QString::fromUtf16(DocumentState::UntitledFileName);
        doc_.SaveDialog1.fileName = QString::fromUtf16(DocumentState::UntitledFileName);

        // A list file that cannot be read is reported, and start-up goes on.
        doc_.FileFilters = QStringList{QStringLiteral("テキストファイル(*.txt)"), QStringLiteral("*.txt"),
                                       QStringLiteral("すべてのファイル(*.*)"), QStringLiteral("*.*")};
        commandUi_->guarded([&] { documents_->BuildFileFilters(); });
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

void TF_MAIN::readStartupSettings()
{
    commandUi_->guarded([&] { settings_ = readSettings(IniFile(toFsPath(paths_.IniPath))); });
    SjisEdit* ed = editor();
    w.MN_AT_INDE->setChecked(settings_.MN_AT_INDE);
    w.MN_WORDWRAP->setChecked(settings_.WORDWRAP);
    ed->setWordWrap(settings_.WORDWRAP);
    w.MN_BYTESP_INS->setChecked(settings_.MN_BYTESP_INS);
    doc_.FontDialogFont = QFont(settings_.FontName);
    doc_.FontDialogFont.setPointSize(settings_.FontSize);
    w.Image1->setVisible(settings_.ImageVis);

    QFont edFont = ed->defaultFont();
    edFont.setFamily(settings_.FontName);
    edFont.setPointSize(settings_.FontSize);
    ed->setDefaultFont(edFont);
    fonts_->setFontSizeNow(settings_.FontSize);
}

// The saved frame is fitted onto the screens there are now, so a window
// saved on a monitor since unplugged, or a damaged size, still opens where
// the user can reach it.
void TF_MAIN::placeWindow()
{
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens())
        areas.push_back(s->availableGeometry());
    const Settings defaults;
    const QRect frame = fitOnScreen({settings_.LEFT, settings_.TOP, settings_.WIDTH, settings_.HEIGHT}, areas,
                                    QSize(defaults.WIDTH, defaults.HEIGHT));
    move(frame.topLeft());
    outerSizeWanted_ = frame.size();
    resize(outerSizeWanted_);
}

void TF_MAIN::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (firstShow_) {
        firstShow_ = false;
        fitOuterFrame();
        // The status panels and the gutter show the caret from the start.
        statusGutter_->FormResize();
        editor()->setFocus();
    }
}

// The saved size is that of the outer frame. The window system may give the
// window its frame only after it is shown, so the frame's own size is taken
// off the first time it is known, once.
void TF_MAIN::fitOuterFrame()
{
    if (frameFitted_ || isMaximized())
        return;
    const QSize frameExtra = frameGeometry().size() - size();
    if (frameExtra.width() <= 0 && frameExtra.height() <= 0)
        return;
    frameFitted_ = true;
    resize(outerSizeWanted_ - frameExtra);
}

void TF_MAIN::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (!firstShow_)
        fitOuterFrame();
}

void TF_MAIN::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    statusGutter_->FormResize();
}

// ---- shutdown ---------------------------------------------------------------

void TF_MAIN::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery()) {
        // A preview open on the document goes first.
        printing_->closePreview();
        e->accept();
    }
    else
        e->ignore();
}

void TF_MAIN::writeShutdownSettings()
{
    Settings s = settings_;
    s.MN_AT_INDE = w.MN_AT_INDE->isChecked();
    s.MN_BYTESP_INS = w.MN_BYTESP_INS->isChecked();
    const QRect frame = frameGeometry();
    s.LEFT = frame.x();
    s.TOP = frame.y();
    s.WIDTH = frame.width();
    s.HEIGHT = frame.height();
    s.WORDWRAP = w.MN_WORDWRAP->isChecked();
    // The font of the document on screen, which may differ from the font
    // dialog's (a size from the history, the size step).
    const QFont font = editor()->defaultFont();
    s.FontName = font.family();
    s.FontSize = font.pointSize();
    s.ImageVis = !w.Image1->isHidden();

    IniFile ini(toFsPath(paths_.IniPath));
    writeSettings(ini, s, {"MN_AT_INDE", "MN_BYTESP_INS", "LEFT", "TOP"});
    // A maximized window keeps the size it last had as a normal one.
    if (!isMaximized())
        writeSettings(ini, s, {"WIDTH", "HEIGHT"});
    writeSettings(ini, s, {"WORDWRAP", "Name", "Size", "ImageVis"});
    ini.updateFile();
}

bool TF_MAIN::FormCloseQuery()
{
    if (editor()->isModified() && documents_->AskSaveChanges())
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

bool TF_MAIN::commitSession(bool mayAsk)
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
    if (editor()->isModified() && documents_->AskSaveChanges())
        return false;
    writeClosingState();
    return true;
}

bool TF_MAIN::writeClosingState()
{
    // Each write is tried on its own, so one that fails loses only its part.
    const bool historyWritten = commandUi_->guarded([&] { searchBox_->writeSearchHistory(); });
    const bool settingsWritten = commandUi_->guarded([&] { writeShutdownSettings(); });
    return historyWritten && settingsWritten;
}

// ---- the window's own commands ------------------------------------------------

void TF_MAIN::MN_EXITClick() { close(); }

void TF_MAIN::MN_POP_GUIDEClick()
{
    commandUi_->message(MsgKind::Information,
                        QStringLiteral("入力画面上で右クリックをするとポップアップメニューが表示されます"));
}

void TF_MAIN::MN_READMEClick()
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
        ShowManualPage(*commandUi_, paths_, this, name);
}

} // namespace yb
