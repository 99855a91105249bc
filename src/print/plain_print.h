// The plain print: the text laid out over the printer's whole printable
// area, page after page, as the editor shows it, with no header, page
// numbers or margins of its own. Throws PrintError when the run cannot
// start or the engine fails (a started job is aborted).
#pragma once

#include <cstdint>
#include <functional>

class QPrinter;

namespace yb {

class ReportText;

// Returns the number of pages printed. An empty text prints one empty page.
// `progress`, when given, hears the position the text is printed up to
// after each page.
int printPlain(QPrinter& printer, const ReportText& text,
               const std::function<void(int64_t reached)>& progress = {});

} // namespace yb
