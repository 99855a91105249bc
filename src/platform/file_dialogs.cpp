/*
 * Turns a file-dialog request into Qt settings: the pattern list becomes Qt name filters. The same
 * conversion is rerun afterwards to map the dialog's chosen filter back to a pair index.
 */
#include "platform/file_dialogs.h"

#include <QFileDialog>

namespace yb {

QStringList qtNameFilters(const QStringList& filters)
{
    QStringList out;
    // Example: {"Text", "*.txt;*.log"} gives "Text (*.txt *.log)"; i + 1 < size drops an unpaired
    // last entry.
    for (qsizetype i = 0; i + 1 < filters.size(); i += 2) {
        const QString& desc = filters[i];
        const QString& pattern = filters[i + 1];
        const QString qtPattern = QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (desc.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))
            || desc.endsWith(QLatin1Char('(') + qtPattern + QLatin1Char(')')))
            out << desc;
        else
            out << desc + QStringLiteral(" (") + qtPattern + QLatin1Char(')');
    }
    return out;
}

void configureFileDialog(QFileDialog& dialog, const FileDialogRequest& req, bool save)
{
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name typed into the open dialog that does not exist comes back too:
    // the program answers it with its own not-found warning.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting an existing file, and the dialog's file model is not read-only.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (save) {
        QString suffix = req.defaultSuffix;
        // Leading dots are stripped: ".txt" and "..txt" both become "txt".
        while (suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
    }

    const QStringList names = qtNameFilters(req.filters);
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        // An out-of-range index leaves the selection as Qt sets it.
        if (req.filterIndex >= 0 && req.filterIndex < names.size())
            dialog.selectNameFilter(names[req.filterIndex]);
    }

    if (!req.initialFolder.isEmpty())
        dialog.setDirectory(req.initialFolder);
    // An absolute name also moves the dialog to its folder.
    if (!req.fileName.isEmpty() && !req.fileName.contains(QLatin1Char('*'))
        && !req.fileName.contains(QLatin1Char('?')))
        dialog.selectFile(req.fileName);
}

int chosenFilterIndex(const QFileDialog& dialog, const FileDialogRequest& req, int fallback)
{
    // The list is rebuilt from the same request, so its indexes match the pair indexes of
    // req.filters.
    const int index = int(qtNameFilters(req.filters).indexOf(dialog.selectedNameFilter()));
    return index >= 0 ? index : fallback;
}

} // namespace yb
