// The platform's print dialogs over a printer the caller prepared: the print
// dialog with a page range and copies, and the printer setup dialog of the
// plain print (printer, paper, orientation, the printer's own properties;
// no page range). Printing to a PDF file is offered where no printer is.
#pragma once

#include "platform/print_choice.h"

#include <optional>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace yb {

// Sets up a print dialog for pages minPage..maxPage, all of them chosen.
void configurePrintDialog(QPrintDialog& dialog, QPrinter& printer, int minPage, int maxPage);
// Sets up the printer setup dialog: no page range, selection or current page.
void configurePrinterSetupDialog(QPrintDialog& dialog);

// Show modally; the choice, or nothing when cancelled.
std::optional<PrintChoice> showPrintDialog(QWidget* owner, QPrinter& printer, int minPage, int maxPage);
// Show modally; true when the user confirmed.
bool showPrinterSetupDialog(QWidget* owner, QPrinter& printer);

} // namespace yb
