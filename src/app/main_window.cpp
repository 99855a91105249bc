#include "app/main_window.h"
#include "common/font_names.h"

#include "app/documents.h"
#include "platform/folder_chooser.h"
#include "app/font_commands.h"
#include "common/ini_file.h"
#include "app/keyboard_commands.h"
#include "common/list_file.h"
#include "app/navigation.h"
#include "common/qt_sjis.h"
#include "app/status_gutter.h"
#include "editor/gutter.h"
#include "editor/undo_rich_edit.h"
#include "platform/file_errors.h"
#include "platform/ui_services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMoveEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <limits>

namespace yb {

TF_MAIN::TF_MAIN(UiServices& services, const QString& appDir, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), ui(services)
{
    w.setupUi(this);
    documents_ = std::make_unique<Documents>(*this);
    statusGutter_ = std::make_unique<StatusGutter>(*this);
    keyboard_ = std::make_unique<KeyboardCommands>(*this);
    navigation_ = std::make_unique<Navigation>(*this);
    fonts_ = std::make_unique<FontCommands>(*this);
    progressDisplay_ = std::make_unique<ProgressScope::DisplayRegistration>(ProgressScope::Display{
        [this] { return w.StatusBar1->panelText(4); }, [this](const QString& t) { w.StatusBar1->setPanelText(4, t); }});
    AppDir = withOneTrailingSeparator(appDir);
    connectCommands();
    FormCreate(arguments);
}

TF_MAIN::~TF_MAIN() = default;

void TF_MAIN::showError(const QString& text) { ui.error(this, AppTitle, text); }

void TF_MAIN::showFileError(const FileError& e) { showError(fileErrorText(e)); }

void TF_MAIN::setFontSizeNow(int points)
{
    FontSizeNow = points;
    w.UD_FS->setPosition(points);
    w.Image1->setFontSize(points);
    // The editor's rows follow the gutter's row geometry so numbers and
    // lines line up.
    const RowGeometry rows = rowGeometry(points);
    w.RichEdit1->setLinePitch(rows.height);
    w.RichEdit1->setTextTopOffset(rows.offset);
}

// ---- start-up ---------------------------------------------------------------

void TF_MAIN::FormCreate(const QStringList& arguments)
{
    TUndouRichEd* ed = editor();
    const unsigned mask = ed->eventMask();
    ed->setEventMask(0);
    InsertMode = true;
    SearchHistoryDirty = false;
    AppTitle = QApplication::applicationName();
    setTaskBarCaption(AppTitle);
    IniPath = AppDir + QStringLiteral("yamabk.ini");

    int left = 24, top = 24, width = 692, height = 470;
    bool autoIndent = true, wordWrap = false, byteSpIns = false, gutterVisible = true;
    QString face = defaultFontFace();
    int size = 11;
    guarded([&] {
        IniFile ini(toFsPath(IniPath));
        // A number beyond int's range does not read as an integer here: it
        // gives the default instead of wrapping round.
        auto readInt = [&ini](std::string_view section, std::string_view key, int def) {
            const int64_t v = ini.readInteger(section, key, def);
            return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max() ? def : int(v);
        };
        left = readInt("Form", "LEFT", left);
        top = readInt("Form", "TOP", top);
        width = readInt("Form", "WIDTH", width);
        height = readInt("Form", "HEIGHT", height);
        TabSel = readInt("SETTEI", "TAB_SEL", 0);
        TabCnt = readInt("SETTEI", "TAB_CNT", 4);
        WorkFolSw = readInt("SETTEI", "WORK_FOL_SW", 0);
        WorkFol = toQString(ini.readString("SETTEI", "WORK_FOL", ""));
        autoIndent = ini.readBool("SETTEI", "MN_AT_INDE", true);
        wordWrap = ini.readBool("SETTEI", "WORDWRAP", false);
        byteSpIns = ini.readBool("SETTEI", "MN_BYTESP_INS", false);
        ByteIns = readInt("SETTEI", "BYTEINS", 1);
        face = toQString(ini.readString("FONT", "Name", toSjis(face)));
        size = boundedFontSize(readInt("FONT", "Size", 11));
        gutterVisible = ini.readBool("SETTEI", "ImageVis", true);
    });
    w.MN_AT_INDE->setChecked(autoIndent);
    w.MN_WORDWRAP->setChecked(wordWrap);
    ed->setWordWrap(wordWrap);
    w.MN_BYTESP_INS->setChecked(byteSpIns);
    FontDialogFont = QFont(face);
    FontDialogFont.setPointSize(size);
    w.Image1->setVisible(gutterVisible);

    QFont edFont = ed->defaultFont();
    edFont.setFamily(face);
    edFont.setPointSize(size);
    ed->setDefaultFont(edFont);
    setFontSizeNow(size);

    setWindowTitle(QString::fromUtf16(Documents::Untitled));
    OpenDialog1.fileName = QString::fromUtf16(Documents::UntitledFileName);
    SaveDialog1.fileName = QString::fromUtf16(Documents::UntitledFileName);

    // A list file that cannot be read is reported, and start-up goes on:
    // the steps after it (above all restoring the event mask) must run.
    FileFilters = QStringList{QStringLiteral("テキストファイル(*.txt)"), QStringLiteral("*.txt"),
                              QStringLiteral("すべてのファイル(*.*)"), QStringLiteral("*.*")};
    guarded([&] { documents_->BuildFileFilters(); });
    guarded([&] {
        const StringList items = loadList(toFsPath(AppDir + QStringLiteral("ymbkseek.txt")));
        w.CBO_SEEK->clear();
        for (const std::string& item : items)
            w.CBO_SEEK->addItem(toQString(item));
        w.CBO_SEEK->setCurrentIndex(-1);
    });

    w.assignIndentShortcuts();
    // The gutter's face is fixed; its size follows FontSizeNow.
    move(left, top);
    outerSizeWanted_ = QSize(width, height);
    resize(outerSizeWanted_);

    ed->setEventMask(mask);

    if (!arguments.isEmpty()) {
        documents_->openFromCommandLine(arguments.join(QLatin1Char(' ')));
    }

    ImeColors colors;
    colors.input = {Qt::black, Qt::white, true};
    colors.targetConverted = {Qt::white, QColor(0, 0, 255), false};
    colors.converted = {Qt::black, Qt::white, false};
    colors.targetUnconverted = {Qt::white, QColor(0, 128, 0), false};
    ed->setImeColors(colors);
}

void TF_MAIN::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (firstShow_) {
        firstShow_ = false;
        fitOuterFrame();
        // The status panels and the gutter show the caret from the start.
        statusGutter_->FormResize();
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

// ---- shutdown ---------------------------------------------------------------

void TF_MAIN::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

void TF_MAIN::writeSearchHistory()
{
    if (!SearchHistoryDirty)
        return;
    StringList items;
    for (int i = 0; i < w.CBO_SEEK->count(); ++i)
        items.push_back(toSjis(w.CBO_SEEK->itemText(i)));
    saveList(items, toFsPath(AppDir + QStringLiteral("ymbkseek.txt")));
}

void TF_MAIN::writeShutdownSettings()
{
    IniFile ini(toFsPath(IniPath));
    ini.writeBool("SETTEI", "MN_AT_INDE", w.MN_AT_INDE->isChecked());
    ini.writeBool("SETTEI", "MN_BYTESP_INS", w.MN_BYTESP_INS->isChecked());
    const QRect frame = frameGeometry();
    ini.writeInteger("Form", "LEFT", frame.x());
    ini.writeInteger("Form", "TOP", frame.y());
    if (!isMaximized()) {
        ini.writeInteger("Form", "WIDTH", frame.width());
        ini.writeInteger("Form", "HEIGHT", frame.height());
    }
    ini.writeBool("SETTEI", "WORDWRAP", w.MN_WORDWRAP->isChecked());
    const QFont font = editor()->defaultFont();
    ini.writeString("FONT", "Name", toSjis(font.family()));
    ini.writeInteger("FONT", "Size", font.pointSize());
    ini.writeBool("SETTEI", "ImageVis", !w.Image1->isHidden());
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
        const MsgAnswer a = ui.message(this, {MsgKind::Confirmation,
                                              QStringLiteral("設定を保存できませんでした。このまま終了しますか？"),
                                              MsgButtons::YesNo, MsgAnswer::No});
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
            writeSearchHistory();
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
    const bool historyWritten = guarded([&] { writeSearchHistory(); });
    const bool settingsWritten = guarded([&] { writeShutdownSettings(); });
    return historyWritten && settingsWritten;
}

void TF_MAIN::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    statusGutter_->FormResize();
}

// ---- the window's own commands ------------------------------------------------

void TF_MAIN::MN_EXITClick() { close(); }

void TF_MAIN::MN_POP_GUIDEClick()
{
    ui.message(this, {MsgKind::Information,
                      QStringLiteral("入力画面上で右クリックをするとポップアップメニューが表示されます"), MsgButtons::Ok, {}});
}

void TF_MAIN::MN_READMEClick()
{
    const QString name = QStringLiteral("readme09.txt");
    const QString path = AppDir + name;
    if (!QFileInfo::exists(path)) {
        ui.message(this, {MsgKind::Warning,
                          QStringLiteral("このソフトと同じフォルダに ") + name + QStringLiteral(" が見つかりません"),
                          MsgButtons::Ok, {}});
        return;
    }
    QString error;
    if (!ui.openExternally(path, &error))
        showError(error);
}

} // namespace yb

namespace yb {

// ---- wiring ----------------------------------------------------------------------

void TF_MAIN::updateEditActions()
{
    const TUndouRichEd* ed = editor();
    const bool selection = ed->selLength() > 0;
    w.EditCut1->setEnabled(selection && !ed->isReadOnly());
    w.EditCopy1->setEnabled(selection);
    w.EditDelete1->setEnabled(selection && !ed->isReadOnly());
    w.EditSelectAll1->setEnabled(ed->textLength() > 0);
}

QLineEdit* TF_MAIN::focusedLineEdit() const
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

void TF_MAIN::connectCommands()
{
    auto on = [this](QAction* a, auto&& fn) { connect(a, &QAction::triggered, this, fn); };
    auto click = [this](QAbstractButton* b, auto&& fn) { connect(b, &QAbstractButton::clicked, this, fn); };
    auto tagOf = [](QObject* o) { return o->property("tag").toInt(); };
    Documents& doc = *documents_;
    KeyboardCommands& kbd = *keyboard_;
    Navigation& nav = *navigation_;
    FontCommands& font = *fonts_;
    StatusGutter& sg = *statusGutter_;

    // Documents and the window itself.
    on(w.ACT_NEW, [&doc] { doc.ACT_NEWExecute(); });
    on(w.ACT_OPEN, [&doc] { doc.ACT_OPENExecute(); });
    on(w.ACT_SAVE, [&doc] { doc.ACT_SAVEExecute(); });
    on(w.MN_FOL_OPEN, [&doc] { doc.MN_FOL_OPENClick(); });
    on(w.MN_SAVEAS, [&doc] { doc.MN_SAVEASClick(); });
    on(w.MN_PRINT, [this] { MN_PRINTClick(); });
    on(w.MN_EXIT, [this] { MN_EXITClick(); });
    connect(w.MN_File, &QMenu::aboutToShow, this, [&doc] { doc.MN_FileClick(); });
    on(w.MN_FILE_CLR, [&doc] { doc.MN_FILE_CLRClick(); });
    on(w.MN_POP_GUIDE, [this] { MN_POP_GUIDEClick(); });
    on(w.MN_README, [this] { MN_READMEClick(); });

    // Editing.
    for (QAction* a : {w.ACT_UNDO, w.MN_UNDO, w.Undo1})
        on(a, [&kbd] { kbd.ACT_UNDOExecute(); });
    click(w.TOOL_UNDO, [&kbd] { kbd.ACT_UNDOExecute(); });
    on(w.ACT_REDO, [&kbd] { kbd.ACT_REDOExecute(); });
    for (QAction* a : {w.MN_PASTE, w.Paste1, w.EditPaste1})
        on(a, [&kbd] { kbd.MN_PASTEClick(); });
    click(w.ToolButton2, [&kbd] { kbd.MN_PASTEClick(); });
    // The standard edit actions work on the focused edit control: the search
    // box when it has the focus, the editor otherwise.
    on(w.EditCut1, [this] { if (QLineEdit* le = focusedLineEdit()) le->cut(); else editor()->cut(); });
    on(w.EditCopy1, [this] { if (QLineEdit* le = focusedLineEdit()) le->copy(); else editor()->copy(); });
    on(w.EditDelete1, [this] { if (QLineEdit* le = focusedLineEdit()) le->del(); else editor()->clearSelection(); });
    on(w.EditSelectAll1, [this] { if (QLineEdit* le = focusedLineEdit()) le->selectAll(); else editor()->selectAll(); });
    on(w.MN_INDE, [&kbd] { kbd.MN_INDEClick(); });
    on(w.MN_UNINDE, [&kbd] { kbd.MN_UNINDEClick(); });
    on(w.MN_AT_INDE, [&kbd] { kbd.MN_AT_INDEClick(); });
    on(w.MN_BYTESP_INS, [&kbd] { kbd.MN_BYTESP_INSClick(); });
    on(w.MN_WORDWRAP, [&font] { font.MN_WORDWRAPClick(); });
    on(w.MN_FONT, [&font] { font.MN_FONTClick(); });
    connect(w.UD_FS, &UpDown::clicked, this, [&font] { font.UD_FSClick(); });
    click(w.BTN_KETA, [&sg] { sg.BTN_KETAClick(); });

    // Undo items are enabled by the journal when their menu opens; the menu
    // item owns Ctrl+Z, so it is enabled again when the menu closes and the
    // key keeps working after later edits.
    connect(w.MN_EDIT, &QMenu::aboutToShow, this, [&nav, this] { nav.MN_EDITClick(); updateEditActions(); });
    connect(w.MN_EDIT, &QMenu::aboutToHide, this, [this] { w.MN_UNDO->setEnabled(true); });
    connect(w.POP_EDIT, &QMenu::aboutToShow, this, [&nav, this] { nav.POP_EDITPopup(); updateEditActions(); });

    // Navigation and line commands.
    on(w.MN_TOP, [&nav] { nav.MN_TOPClick(); });
    on(w.MN_END, [&nav] { nav.MN_ENDClick(); });
    on(w.POP_LINE_SEL, [&nav] { nav.POP_LINE_SELClick(); });
    on(w.POP_LINE_COPY, [&nav] { nav.POP_LINE_COPYClick(); });
    on(w.POP_ALL_COPY, [&nav] { nav.POP_ALL_COPYClick(); });
    for (QAction* a : {w.POP_SHIORI1_MAKE, w.POP_SHIORI2_MAKE, w.POP_SHIORI3_MAKE, w.POP_SHIORI4_MAKE, w.POP_SHIORI5_MAKE})
        on(a, [&nav, a] { nav.POP_SHIORI1_MAKEClick(a); });
    for (QAction* a : {w.POP_SHIORI1, w.POP_SHIORI2, w.POP_SHIORI3, w.POP_SHIORI4, w.POP_SHIORI5})
        on(a, [&nav, a] { nav.POP_SHIORI1Click(a); });

    // Commands of later work: wired to their named handlers.
    click(w.TOOL_PRINT, [this, tagOf] { TOOL_PRTVIEWClick(tagOf(w.TOOL_PRINT)); });
    click(w.TOOL_PRTVIEW, [this, tagOf] { TOOL_PRTVIEWClick(tagOf(w.TOOL_PRTVIEW)); });
    click(w.BTN_PRN_SET, [this] { BTN_PRN_SETClick(); });
    click(w.BTN_SEEK_DOWN, [this] { BTN_SEEK_DOWNClick(); });
    click(w.BTN_SEEK_UP, [this] { BTN_SEEK_UPClick(); });
    on(w.N8, [this] { BTN_SEEK_DOWNClick(); });
    for (QPushButton* b : {w.BTN_KAO, w.BTN_SUUJI, w.BTN_KEISEN, w.BTN_KIGO1, w.BTN_KIGO2, w.BTN_TANGO, w.BTN_TOU1, w.BTN_TOU2})
        click(b, [this, b, tagOf] { ACT_TOOL_BARExecute(tagOf(b)); });
    for (QAction* a : {w.N30, w.N1, w.N18, w.N25, w.POP_KIGO2, w.N27, w.N28, w.N29})
        on(a, [this, a, tagOf] { ACT_TOOL_BARExecute(tagOf(a)); });
    on(w.MN_TAG, [this] { MN_TAGClick(); });
    on(w.MN_COLOR_CL, [this] { MN_COLOR_CLClick(); });
    on(w.MN_IKKATSU_KEN2, [this] { MN_IKKATSU_KEN2Click(); });
    on(w.MN_IKKATSU_KENSAKU, [this] { MN_IKKATSU_KENSAKUClick(); });
    on(w.MN_REP, [this] { MN_REPClick(); });
    on(w.MN_COMPARE, [this] { MN_COMPAREClick(); });
    on(w.MN_WWW, [this] { MN_WWWClick(); });
    for (QAction* a : {w.MN_YMD_HM, w.W1, w.T1})
        on(a, [this, a, tagOf] { MN_YMD_HMClick(tagOf(a)); });
    on(w.MN_IPPATU, [this] { MN_IPPATUClick(); });
    on(w.MN_MOJITOU, [this] { MN_MOJITOUClick(); });
    on(w.MN_SEEK_CLR, [this] { MN_SEEK_CLRClick(); });
    on(w.MN_KANKYO, [this] { MN_KANKYOClick(); });
    on(w.MN_HELP, [this] { MN_HELPClick(); });
    on(w.MN_ABORT, [this] { MN_ABORTClick(); });
    for (QAction* a : {w.POP_AD_EXE, w.POP_AD_COPY})
        on(a, [this, a, tagOf] { POP_AD_COPYClick(tagOf(a)); });

    // Editor events.
    TUndouRichEd* ed = editor();
    connect(ed, &SjisEdit::changed, this, [&sg, this] { sg.RichEdit1Change(); updateEditActions(); });
    connect(ed, &SjisEdit::selectionChanged, this, [&sg, this] { sg.RichEdit1SelectionChange(); updateEditActions(); });
    // Scrolling with the scroll bar or the wheel moves no caret; the gutter
    // follows the view all the same. Inside a notification bracket the
    // command brings the gutter up to date itself.
    connect(ed, &SjisEdit::scrolled, this, [&sg, ed] {
        if (ed->eventMask() & EventSelectionChange)
            sg.RichEdit1SelectionChange();
    });
    ed->onKeyDown = [&kbd](KeyDownEvent& e) { kbd.RichEdit1KeyDown(e); };
    ed->onKeyPress = [&kbd](std::string& ch) { kbd.RichEdit1KeyPress(ch); };
    ed->onKeyUp = [&kbd](KeyDownEvent& e) { kbd.RichEdit1KeyUp(e); };
    ed->onMouseDown = [&kbd](Qt::MouseButton, QPoint) { kbd.RichEdit1MouseDown(); };
    updateEditActions();
}

} // namespace yb
