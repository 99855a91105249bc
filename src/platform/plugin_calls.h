// The calling side of the three plug-in libraries, one function each. Every
// call loads its library by full path from the program's own library folder
// (AppPaths::libraryDir; never through a search path), looks up the one export, passes its texts in
// buffers of its own, and unloads the library again on every way out, after
// the library's deferred deletions have run. A missing library names the file
// looked for; a missing export gives "DLL内の関数が見つかりません". A path that
// cannot be passed whole as Shift-JIS (too long for its buffer, or holding a
// character Shift-JIS lacks) is reported and the library is not called:
// a cut path would name another file. Captions and labels are cut at a
// character boundary instead.
//
// `owner` is the window that owns the library's windows and the warnings:
// the main window for the Help menu, the dialog for a dialog's button.
#pragma once

#include <QString>

class QWidget;

namespace yb {

class CommandUi;
struct AppPaths;

// The manual page `pageFile` (a file name in the program's documentation
// folder, such as "yamabk_00.html") in the viewer library's window, captioned "説明書："
// followed by the application title. Returns when the window has closed.
void showManualPage(const CommandUi& ui, const AppPaths& paths, QWidget* owner, const QString& pageFile);

// The about-box library's version dialog, captioned "製品名　" followed by the
// application title. Returns when the dialog has closed.
void showVersionDialog(const CommandUi& ui, const AppPaths& paths, QWidget* owner);

// Lets the user pick the folder of an older installation or a backup that
// holds `listFileName` ("ymbktomo1.txt" or "ymbktomo2.txt"). The library
// refuses the program's own folder (appDir, where the list files are) and a
// folder without the file (with its own warnings). Returns the folder with one trailing separator, or an empty
// string when nothing was picked.
QString chooseImportFolder(const CommandUi& ui, const AppPaths& paths, QWidget* owner, const QString& listFileName);

// What the calls pass besides the caller's texts.
namespace plugin_texts {
QString manualCaption(const QString& appTitle);   // "説明書：" + title
QString versionCaption(const QString& appTitle);  // "製品名　" + title
extern const char16_t Version[];                  // "３．０１"
extern const char16_t Edition[];
extern const char16_t Years[];
extern const char16_t ImportTitle[];              // the text above the folder tree
} // namespace plugin_texts

} // namespace yb
