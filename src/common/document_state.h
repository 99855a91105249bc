// The document on screen as the commands see it: its file (none while
// untitled), what the open and save dialogs remember between uses, the font
// new documents open in, and the file-type filters of both dialogs.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace yb {

struct FileDialogState {
    QString fileName;
    QString initialFolder;
    int filterIndex = 0;
};

struct DocumentState {
    static constexpr const char16_t* Untitled = u"(無題)";
    static constexpr const char16_t* UntitledFileName = u"*.txt";

    QString path;                  // the document's file; empty while untitled
    FileDialogState openDialog;
    FileDialogState saveDialog;
    QFont configuredFont;          // the configured editor font (face, size)
    QStringList fileFilters;       // {description, pattern, ...}

    bool isUntitled() const { return path.isEmpty(); }
    // The window caption: the full path, or "(無題)".
    QString caption() const { return isUntitled() ? QString::fromUtf16(Untitled) : path; }
};

} // namespace yb
