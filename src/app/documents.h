// The document on screen: New, Open, Open from a folder, Save, Save As, the
// save-changes prompt, the backup copy, the file filters, and the
// recent-file history entries of the File menu. The document's untitled or
// named state is DocumentState; the window's captions follow it.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;

namespace yb {

class EditorView;
class CommandUi;
class FolderChooser;
class StatusGutter;
class StatusPanels;
struct AppPaths;
struct DocumentState;
struct Settings;

class Documents {
public:
    // What Save does with a file another program changed since it was read.
    enum class SaveChoice { Overwrite, SaveAs, Cancel };

    struct Hooks {
        // Another document replaces the one on screen (New, a successful
        // Open): bookmarks and the palette strip go.
        std::function<void()> documentReplaced;
        // The size of the document on screen changed (a size from the history).
        std::function<void(int)> setFontSizeNow;

        // What guards the document's file (each may be left unset):
        // Before a named file is read into the document, after the save
        // question; false stops the open with nothing changed.
        std::function<bool(const QString& path)> fileOpening;
        // A named file was read into the document (Open, a history entry,
        // the command line), its caret and history entry set.
        std::function<void(const QString& path)> fileOpened;
        // Before Save writes over the document's own file.
        std::function<SaveChoice(const QString& path)> fileSaving;
        // The document was written to path (Save, Save As).
        std::function<void(const QString& path)> fileSaved;
    };

    // fileMenu and historyAfter: the File menu, whose history entries follow
    // the item historyAfter.
    Documents(EditorView* editor, CommandUi& ui, const AppPaths& paths, const Settings& settings,
              DocumentState& document, FolderChooser& folders, StatusGutter& status, StatusPanels* panels,
              QMenu* fileMenu, QAction* historyAfter, Hooks hooks);

    // True when the caller must stop (Cancel, or a save that did not happen).
    bool askSaveChanges();
    void newDocument();
    void clearDocument();
    // Loads the file named by openDialog; returns the caret position to
    // restore. A file that exists but cannot be read leaves the document on
    // screen as it was, modified flag included, and the caller stops.
    int64_t loadDocument();
    void openDocument();
    void openFromFolder();
    // Both return whether the document was written.
    bool saveDocument();
    bool saveDocumentAs();
    void backupDocument();           // throws FileError
    void reloadFileFilters();         // throws FileError

    void recordInHistory();             // throws FileError
    void rebuildHistoryItems();             // rebuilds the history entries of the File menu
    void openHistoryItem(QAction* item);
    void clearFileHistory();

    // The command-line document of start-up.
    void openFromCommandLine(const QString& path);
    // Files dropped on the window: the first opens as Open opens a chosen
    // file (the save question first); a status message tells that the
    // others were left.
    void openDroppedFiles(const QStringList& paths);

    // Opens a named file as Open does once the file is chosen; false when
    // nothing was opened.
    bool openNamedFile(const QString& path);
    // Reads the document's file again into the document (another program
    // changed it), keeping the caret and the first visible line where the
    // text allows; false when it could not be read (nothing changed then).
    bool reloadDocument();

    // The window's caption and task-bar caption for the document's state.
    void showCaptions();

    static QString fileNamePart(const QString& path);
    static QString folderPart(const QString& path);

private:
    void setNamed(const QString& path);
    void openChosenFile();
    // What every way of opening a named file shares: loadDocument, the
    // restored caret, the marker, the history entry, the caret's line in
    // view. False when the file could not be read (nothing changed then).
    bool loadNamedDocument(bool clearModified);
    void showRestoredPosition(int64_t s);
    QString historySlot0Path() const;
    void warnMissing(const QString& path);

    EditorView* ed_;
    CommandUi& ui_;
    const AppPaths& paths_;
    const Settings& settings_;
    DocumentState& doc_;
    FolderChooser& folders_;
    StatusGutter& status_;
    StatusPanels* panels_;
    QMenu* fileMenu_;
    QAction* historyAfter_;
    Hooks hooks_;
    bool readFailed_ = false;     // the last loadDocument could not read its file
};

} // namespace yb
