/*
 * Runs QPrintDialog modally over the caller's printer. showPrintDialog puts the page range and one
 * copy into the printer before exec, then takes the user's choice back out through the
 * print_choice functions. After that the printer is left at all pages and one copy.
 */
#include "platform/print_dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace yb {

void configurePrintDialog(QPrintDialog& dialog, QPrinter& printer, int minPage, int maxPage)
{
    // A maxPage below minPage becomes minPage, so a range of 1..0 is offered as 1..1.
    maxPage = std::max(minPage, maxPage);
    preparePrintChoice(printer, minPage, maxPage);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(minPage, maxPage);
    dialog.setFromTo(minPage, maxPage);
}

void configurePrinterSetupDialog(QPrintDialog& dialog)
{
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
}

std::optional<PrintChoice> showPrintDialog(QWidget* owner, QPrinter& printer, int minPage, int maxPage)
{
    QPrintDialog dialog(&printer, owner);
    configurePrintDialog(dialog, printer, minPage, maxPage);
    // On cancel the printer keeps its prepared state of all pages and one copy.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return takePrintChoice(printer, minPage, maxPage);
}

bool showPrinterSetupDialog(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dialog(&printer, owner);
    configurePrinterSetupDialog(dialog);
    // Only the printer's own settings change; no page choice is taken.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace yb
