/*
 * Reads and writes PrintSettings through kKeys, which pairs each key with a pointer to a member.
 * std::visit picks the Reader or Writer overload by the member's type, so bool, int and string
 * keys each go through the matching IniFile call. Reading starts from default-constructed
 * settings, so each default is the fallback for its key. clampedForDialog brings each ranged value
 * into its range.
 */
#include "print/print_settings.h"

#include "common/ini_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <variant>

namespace yb {

namespace {

constexpr const char* kSection = "PRN_SET";

using Field = std::variant<bool PrintSettings::*, int PrintSettings::*, std::string PrintSettings::*>;

// One entry of kKeys: the key's name and a pointer to the member it fills, typed so that
// std::visit can choose the read or write call.
struct Key {
    const char* key;
    Field field;
};

// Every key of the section in the order the file has always held them.
const std::array<Key, 13> kKeys = {{
    {"FLNM", &PrintSettings::showFileName},
    {"FLNM_ONLY", &PrintSettings::fileNameOnly},
    {"TTL", &PrintSettings::showTitle},
    {"TTLNM", &PrintSettings::title},
    {"YOHAKU_TOP", &PrintSettings::topMargin},
    {"YOHAKU_BOT", &PrintSettings::bottomMargin},
    {"YOHAKU_LEFT", &PrintSettings::leftMargin},
    {"YOHAKU_RIGHT", &PrintSettings::rightMargin},
    {"DATE", &PrintSettings::showDate},
    {"DATE_SEL", &PrintSettings::dateSource},
    {"PAGE", &PrintSettings::showPageNumber},
    {"RDO_PAGE_AL", &PrintSettings::pageNumberAlign},
    {"RDO_ORIEN", &PrintSettings::orientation},
}};

// Reads into a PrintSettings that holds the defaults; a number beyond int's
// range keeps the default.
struct Reader {
    const IniFile& ini;
    const char* key;
    PrintSettings& s;
    // The member's current value, its default, is what a missing or unreadable key gives.
    void operator()(bool PrintSettings::*f) const { s.*f = ini.readBool(kSection, key, s.*f); }
    void operator()(int PrintSettings::*f) const
    {
        const int64_t v = ini.readInteger(kSection, key, s.*f);
        // For example, YOHAKU_TOP=3000000000 is above INT_MAX, so topMargin stays 10.
        if (v >= INT_MIN && v <= INT_MAX)
            s.*f = int(v);
    }
    void operator()(std::string PrintSettings::*f) const { s.*f = ini.readString(kSection, key, s.*f); }
};

struct Writer {
    IniFile& ini;
    const char* key;
    const PrintSettings& s;
    void operator()(bool PrintSettings::*f) const { ini.writeBool(kSection, key, s.*f); }
    void operator()(int PrintSettings::*f) const { ini.writeInteger(kSection, key, s.*f); }
    void operator()(std::string PrintSettings::*f) const { ini.writeString(kSection, key, s.*f); }
};

} // namespace

PrintSettings readPrintSettings(const IniFile& ini)
{
    PrintSettings s;
    for (const Key& k : kKeys)
        std::visit(Reader{ini, k.key, s}, k.field);
    return s;
}

void writePrintSettings(IniFile& ini, const PrintSettings& s)
{
    // The title first: a value the file cannot hold changes nothing.
    IniFile probe;
    // probe is a throwaway file: a title the format cannot hold throws here, before any key
    // reaches ini, so ini stays as it was.
    probe.writeString(kSection, "TTLNM", s.title);

    // Keys go out in kKeys order, which fixes their order in the file.
    for (const Key& k : kKeys)
        std::visit(Writer{ini, k.key, s}, k.field);
}

PrintSettings clampedForDialog(PrintSettings s)
{
    // For example, a top margin of 30 shows as 15, and one of 0 shows as 5.
    s.topMargin = std::clamp(s.topMargin, kTopBottomMargin.min, kTopBottomMargin.max);
    s.bottomMargin = std::clamp(s.bottomMargin, kTopBottomMargin.min, kTopBottomMargin.max);
    s.leftMargin = std::clamp(s.leftMargin, kLeftRightMargin.min, kLeftRightMargin.max);
    s.rightMargin = std::clamp(s.rightMargin, kLeftRightMargin.min, kLeftRightMargin.max);
    // For example, a DATE_SEL of 5 becomes DateNow (1), and -1 becomes DateOfFile (0).
    s.dateSource = std::clamp(s.dateSource, int(DateOfFile), int(DateNow));
    s.pageNumberAlign = std::clamp(s.pageNumberAlign, int(PageAlignLeft), int(PageAlignRight));
    s.orientation = std::clamp(s.orientation, int(OrientPortrait), int(OrientLandscape));
    return s;
}

} // namespace yb
