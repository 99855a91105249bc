// Prints prepared report pages: the pages the user chose, once per copy.
// On a printer each copy is a print job of its own, as the program has
// always printed copies; into a file all copies go one after another into
// that one file (a second job would overwrite the first). Throws PrintError
// when the run cannot start or the engine fails; a started job is then
// aborted.
#pragma once

#include "platform/print_choice.h"

#include <cstdint>
#include <functional>

class QPrinter;

namespace yb {

struct Report;
class ReportPages;
class ReportText;

// `progress`, when given, hears the number of pages printed so far after
// each page, out of printedPageCount(pages, choice).
void printReportPages(QPrinter& printer, const Report& report, const ReportText& text, const ReportPages& pages,
                      const PrintChoice& choice, const std::function<void(int64_t printed)>& progress = {});

// The pages a run prints: the chosen range, within the prepared pages, once
// per copy.
int64_t printedPageCount(const ReportPages& pages, const PrintChoice& choice);

} // namespace yb
