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
    s.FLNM = ini.readBool(kSection, "FLNM", d.FLNM);
    s.FLNM_ONLY = ini.readBool(kSection, "FLNM_ONLY", d.FLNM_ONLY);
    s.TTL = ini.readBool(kSection, "TTL", d.TTL);
    s.TTLNM = ini.readString(kSection, "TTLNM", d.TTLNM);
    s.YOHAKU_TOP = readInt(ini, "YOHAKU_TOP", d.YOHAKU_TOP);
    s.YOHAKU_BOT = readInt(ini, "YOHAKU_BOT", d.YOHAKU_BOT);
    s.YOHAKU_LEFT = readInt(ini, "YOHAKU_LEFT", d.YOHAKU_LEFT);
    s.YOHAKU_RIGHT = readInt(ini, "YOHAKU_RIGHT", d.YOHAKU_RIGHT);
    s.DATE = ini.readBool(kSection, "DATE", d.DATE);
    s.DATE_SEL = readInt(ini, "DATE_SEL", d.DATE_SEL);
    s.PAGE = ini.readBool(kSection, "PAGE", d.PAGE);
    s.RDO_PAGE_AL = readInt(ini, "RDO_PAGE_AL", d.RDO_PAGE_AL);
    s.RDO_ORIEN = readInt(ini, "RDO_ORIEN", d.RDO_ORIEN);
    return s;
}

void writePrintSettings(IniFile& ini, const PrintSettings& s)
{
    // The title first: a value the file cannot hold changes nothing.
    IniFile probe;
    probe.writeString(kSection, "TTLNM", s.TTLNM);

    ini.writeBool(kSection, "FLNM", s.FLNM);
    ini.writeBool(kSection, "FLNM_ONLY", s.FLNM_ONLY);
    ini.writeBool(kSection, "TTL", s.TTL);
    ini.writeString(kSection, "TTLNM", s.TTLNM);
    ini.writeInteger(kSection, "YOHAKU_TOP", s.YOHAKU_TOP);
    ini.writeInteger(kSection, "YOHAKU_BOT", s.YOHAKU_BOT);
    ini.writeInteger(kSection, "YOHAKU_LEFT", s.YOHAKU_LEFT);
    ini.writeInteger(kSection, "YOHAKU_RIGHT", s.YOHAKU_RIGHT);
    ini.writeBool(kSection, "DATE", s.DATE);
    ini.writeInteger(kSection, "DATE_SEL", s.DATE_SEL);
    ini.writeBool(kSection, "PAGE", s.PAGE);
    ini.writeInteger(kSection, "RDO_PAGE_AL", s.RDO_PAGE_AL);
    ini.writeInteger(kSection, "RDO_ORIEN", s.RDO_ORIEN);
}

PrintSettings clampedForDialog(PrintSettings s)
{
    s.YOHAKU_TOP = std::clamp(s.YOHAKU_TOP, kTopBottomMargin.min, kTopBottomMargin.max);
    s.YOHAKU_BOT = std::clamp(s.YOHAKU_BOT, kTopBottomMargin.min, kTopBottomMargin.max);
    s.YOHAKU_LEFT = std::clamp(s.YOHAKU_LEFT, kLeftRightMargin.min, kLeftRightMargin.max);
    s.YOHAKU_RIGHT = std::clamp(s.YOHAKU_RIGHT, kLeftRightMargin.min, kLeftRightMargin.max);
    s.DATE_SEL = std::clamp(s.DATE_SEL, int(DateOfFile), int(DateNow));
    s.RDO_PAGE_AL = std::clamp(s.RDO_PAGE_AL, int(PageAlignLeft), int(PageAlignRight));
    s.RDO_ORIEN = std::clamp(s.RDO_ORIEN, int(OrientPortrait), int(OrientLandscape));
    return s;
}

} // namespace yb
