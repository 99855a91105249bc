// PrintSettings: the print options of section PRN_SET of the settings file,
// what the print settings dialog shows and writes and what every report
// print and preview reads. Plain C++, no Qt.
//
// readPrintSettings gives the values as the file holds them (a missing or
// unreadable key gives its default); a hand-edited file may hold values
// outside the ranges below, and each reader decides what to do with them:
// the dialog shows the nearest valid value (clampedForDialog), the report
// falls back as its layout says. writePrintSettings writes all thirteen
// keys in their fixed order.
#pragma once

#include <string>

namespace yb {

class IniFile;

struct MarginRange {
    int min;
    int max;
};
inline constexpr MarginRange kTopBottomMargin{5, 15};
inline constexpr MarginRange kLeftRightMargin{5, 20};
// Left plus right may not exceed this (millimetres).
inline constexpr int kMaxLeftRightSum = 30;

enum PageNumberAlign { PageAlignLeft = 0, PageAlignCenter = 1, PageAlignRight = 2 };
enum DateSource { DateOfFile = 0, DateNow = 1 };
enum PaperOrientation { OrientPortrait = 0, OrientLandscape = 1 };

struct PrintSettings {
    bool showFileName = true;          // the file name at the left of the header
    bool fileNameOnly = false;    // without its folder
    bool showTitle = true;           // the title in the centre
    std::string title;         // the title, Shift-JIS
    int topMargin = 10;       // margins in millimetres
    int bottomMargin = 10;
    int leftMargin = 10;
    int rightMargin = 10;
    bool showDate = true;          // a date and time at the right
    int dateSource = DateOfFile; // DateSource
    bool showPageNumber = true;          // the page number
    int pageNumberAlign = PageAlignCenter;
    int orientation = OrientPortrait;

    bool operator==(const PrintSettings&) const = default;
};

PrintSettings readPrintSettings(const IniFile& ini);
// All thirteen keys in the order "FLNM", "FLNM_ONLY", "TTL", "TTLNM",
// "YOHAKU_TOP", "YOHAKU_BOT", "YOHAKU_LEFT", "YOHAKU_RIGHT", "DATE",
// "DATE_SEL", "PAGE", "RDO_PAGE_AL", "RDO_ORIEN" (new keys are appended in
// that order). A title the format cannot hold (a line break) throws
// std::invalid_argument.
void writePrintSettings(IniFile& ini, const PrintSettings& s);

// Every value brought to the nearest one the dialog can show: margins into
// their ranges, the radio choices into their item ranges. The left plus
// right rule is not applied here: the dialog warns about it on closing.
PrintSettings clampedForDialog(PrintSettings s);

} // namespace yb
