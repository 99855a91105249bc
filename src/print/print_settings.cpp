#include "print/print_settings.h"

#include "common/ini_file.h"

#include <algorithm>
#include <climits>

namespace yb {

namespace {

constexpr const char* kSection = "PRN_SET";

int readInt(const IniFile& ini, const char* key, int def)
{
    const int64_t v = ini.readInteger(kSection, key, def);
    return v < INT_MIN || v > INT_MAX ? def : int(v);
}

} // namespace

PrintSettings readPrintSettings(const IniFile& ini)
{
    const PrintSettings d;
    PrintSettings s;
    s.showFileName = ini.readBool(kSection, "FLNM", d.showFileName);
    s.fileNameOnly = ini.readBool(kSection, "FLNM_ONLY", d.fileNameOnly);
    s.showTitle = ini.readBool(kSection, "TTL", d.showTitle);
    s.title = ini.readString(kSection, "TTLNM", d.title);
    s.topMargin = readInt(ini, "YOHAKU_TOP", d.topMargin);
    s.bottomMargin = readInt(ini, "YOHAKU_BOT", d.bottomMargin);
    s.leftMargin = readInt(ini, "YOHAKU_LEFT", d.leftMargin);
    s.rightMargin = readInt(ini, "YOHAKU_RIGHT", d.rightMargin);
    s.showDate = ini.readBool(kSection, "DATE", d.showDate);
    s.dateSource = readInt(ini, "DATE_SEL", d.dateSource);
    s.showPageNumber = ini.readBool(kSection, "PAGE", d.showPageNumber);
    s.pageNumberAlign = readInt(ini, "RDO_PAGE_AL", d.pageNumberAlign);
    s.orientation = readInt(ini, "RDO_ORIEN", d.orientation);
    return s;
}

void writePrintSettings(IniFile& ini, const PrintSettings& s)
{
    // The title first: a value the file cannot hold changes nothing.
    IniFile probe;
    probe.writeString(kSection, "TTLNM", s.title);

    ini.writeBool(kSection, "FLNM", s.showFileName);
    ini.writeBool(kSection, "FLNM_ONLY", s.fileNameOnly);
    ini.writeBool(kSection, "TTL", s.showTitle);
    ini.writeString(kSection, "TTLNM", s.title);
    ini.writeInteger(kSection, "YOHAKU_TOP", s.topMargin);
    ini.writeInteger(kSection, "YOHAKU_BOT", s.bottomMargin);
    ini.writeInteger(kSection, "YOHAKU_LEFT", s.leftMargin);
    ini.writeInteger(kSection, "YOHAKU_RIGHT", s.rightMargin);
    ini.writeBool(kSection, "DATE", s.showDate);
    ini.writeInteger(kSection, "DATE_SEL", s.dateSource);
    ini.writeBool(kSection, "PAGE", s.showPageNumber);
    ini.writeInteger(kSection, "RDO_PAGE_AL", s.pageNumberAlign);
    ini.writeInteger(kSection, "RDO_ORIEN", s.orientation);
}

PrintSettings clampedForDialog(PrintSettings s)
{
    s.topMargin = std::clamp(s.topMargin, kTopBottomMargin.min, kTopBottomMargin.max);
    s.bottomMargin = std::clamp(s.bottomMargin, kTopBottomMargin.min, kTopBottomMargin.max);
    s.leftMargin = std::clamp(s.leftMargin, kLeftRightMargin.min, kLeftRightMargin.max);
    s.rightMargin = std::clamp(s.rightMargin, kLeftRightMargin.min, kLeftRightMargin.max);
    s.dateSource = std::clamp(s.dateSource, int(DateOfFile), int(DateNow));
    s.pageNumberAlign = std::clamp(s.pageNumberAlign, int(PageAlignLeft), int(PageAlignRight));
    s.orientation = std::clamp(s.orientation, int(OrientPortrait), int(OrientLandscape));
    return s;
}

} // namespace yb
