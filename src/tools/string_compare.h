// "文字列比較": after a confirmation, compares the document's first two
// lines character by character and reports in status panel 4 whether they
// are equal, differ in length, or where they first differ. A document with
// an empty (or no) first or second line gives no report. The document is
// not changed.
#pragma once

#include <QString>

namespace yb {

class Document;
class CommandUi;
class StatusServices;
struct LineComparison;

// The report of a comparison, as panel 4 shows it.
QString comparisonMessage(const LineComparison& c);

class StringCompare {
public:
    StringCompare(const Document& doc, CommandUi& ui, StatusServices& status);

    void compareStrings();

private:
    const Document& doc_;
    CommandUi& ui_;
    StatusServices& status_;
};

} // namespace yb
