// Set-up of the Qt file and folder dialogs from the program's requests, kept
// apart from running them so that it can be checked without a modal window.
#pragma once

#include "platform/ui_services.h"

#include <QStringList>

class QFileDialog;

namespace yb {

// {desc, pattern, desc, pattern...} to Qt name filters "desc (p1 p2)": the
// program joins patterns with ";", Qt with blanks. A description that
// already ends in "(pattern)" is taken as it is. A lone last description
// without a pattern is dropped.
QStringList qtNameFilters(const QStringList& filters);

// Mode, folder, name and filters of an open (save = false) or save dialog.
// A name holding a wildcard ("*.txt" while untitled) is not put into the
// name field, where it could be accepted as a file name.
void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& req, bool save);

// Index into req.filters' pairs of the filter the dialog has selected, or
// `fallback` when it is none of them.
int chosenFilterIndex(const QFileDialog& dialog, const FileDialogRequest& req, int fallback);

} // namespace yb
