// What the user chose in the print dialog: which pages and how many copies.
// Where the output goes and on what paper stays in the QPrinter. The
// program prints each copy as a run of its own over the pages it prepared,
// so the choice is taken out of the printer when the dialog closes: the
// printer is left printing all it is given, once. Left in, a printer that
// makes copies itself would multiply every run.
#pragma once

class QPrinter;

namespace yb {

struct PrintChoice {
    bool allPages = true;
    int fromPage = 1;  // the pages to print, both included; with allPages,
    int toPage = 1;    // the lowest and highest page there are
    int copies = 1;    // print runs, at least one
};

// The state the print dialog opens with: all pages, the range spanning
// minPage..maxPage, one copy.
void preparePrintChoice(QPrinter& printer, int minPage, int maxPage);

// Reads the choice the dialog left in the printer, with the range brought
// into minPage..maxPage, and resets the printer to all pages and one copy.
PrintChoice takePrintChoice(QPrinter& printer, int minPage, int maxPage);

} // namespace yb
