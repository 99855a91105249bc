// The document on screen: its untitled/named state, New, Open, Open from a
// folder, Save, Save As, the save-changes prompt, the backup copy, the file
// filters, and the recent-file history entries of the File menu.
#pragma once

#include <QString>

#include <cstdint>

class QAction;

namespace yb {

class TF_MAIN;

class Documents {
public:
    static constexpr const char16_t* Untitled = u"(無題)";
    static constexpr const char16_t* UntitledFileName = u"*.txt";

    explicit Documents(TF_MAIN& main);

    // True when the caller must stop (Cancel, or a save that did not happen).
    bool AskSaveChanges();
    void ACT_NEWExecute();
    void ClearDocument();
    // Loads the file named by OpenDialog1; returns the caret position to
    // restore. A file that exists but cannot be read leaves the document on
    // screen as it was, modified flag included, and the caller stops.
    int64_t LoadDocument();
    void ACT_OPENExecute();
    void MN_FOL_OPENClick();
    // Both return whether the document was written.
    bool ACT_SAVEExecute();
    bool MN_SAVEASClick();
    void BackupDocument();           // throws FileError
    void BuildFileFilters();         // throws FileError

    void AddToHistory();             // throws FileError
    void MN_FileClick();             // rebuilds the history entries of the File menu
    void HistoryItemClick(QAction* item);
    void MN_FILE_CLRClick();

    // The command-line document of start-up.
    void openFromCommandLine(const QString& path);

    bool isUntitled() const;
    static QString fileNamePart(const QString& path);
    static QString folderPart(const QString& path);

private:
    void setNamedCaptions(const QString& path);
    void openChosenFile();        // Open steps 4 to 9
    // What every way of opening a named file shares: LoadDocument, the
    // restored caret, the marker, the history entry, the caret's line in
    // view. False when the file could not be read (nothing changed then).
    bool loadNamedDocument(bool clearModified);
    void showRestoredPosition(int64_t s);
    QString historySlot0Path() const;
    void warnMissing(const QString& path);

    TF_MAIN& m;
    bool readFailed_ = false;     // the last LoadDocument could not read its file
};

} // namespace yb
