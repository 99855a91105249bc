#include "platform/print_choice.h"

#include <QPrinter>

#include <algorithm>

namespace yb {

void preparePrintChoice(QPrinter& printer, int minPage, int maxPage)
{
    maxPage = std::max(minPage, maxPage);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(minPage, maxPage);
    printer.setCopyCount(1);
}

PrintChoice takePrintChoice(QPrinter& printer, int minPage, int maxPage)
{
    maxPage = std::max(minPage, maxPage);
    PrintChoice choice;
    // Only a page range is offered besides all pages (no selection, no
    // current page), so anything else prints everything.
    choice.allPages = printer.printRange() != QPrinter::PageRange;
    choice.fromPage = minPage;
    choice.toPage = maxPage;
    if (!choice.allPages) {
        choice.fromPage = std::clamp(printer.fromPage(), minPage, maxPage);
        choice.toPage = std::clamp(printer.toPage(), choice.fromPage, maxPage);
    }
    choice.copies = std::max(1, printer.copyCount());
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(1);
    return choice;
}

} // namespace yb
