#include "common/settings.h"

#include "common/ini_file.h"
#include "common/qt_sjis.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <variant>

namespace yb {

namespace {

using Field = std::variant<int Settings::*, bool Settings::*, QString Settings::*>;

struct Key {
    std::string_view section;
    std::string_view key;
    Field field;
};

const std::array<Key, 15> kKeys = {{
    {"Form", "LEFT", &Settings::LEFT},
    {"Form", "TOP", &Settings::TOP},
    {"Form", "WIDTH", &Settings::WIDTH},
    {"Form", "HEIGHT", &Settings::HEIGHT},
    {"SETTEI", "TAB_SEL", &Settings::TabSel},
    {"SETTEI", "TAB_CNT", &Settings::TabCnt},
    {"SETTEI", "WORK_FOL_SW", &Settings::WorkFolSw},
    {"SETTEI", "WORK_FOL", &Settings::WorkFol},
    {"SETTEI", "MN_AT_INDE", &Settings::MN_AT_INDE},
    {"SETTEI", "WORDWRAP", &Settings::WORDWRAP},
    {"SETTEI", "MN_BYTESP_INS", &Settings::MN_BYTESP_INS},
    {"SETTEI", "BYTEINS", &Settings::ByteIns},
    {"FONT", "Name", &Settings::FontName},
    {"FONT", "Size", &Settings::FontSize},
    {"SETTEI", "ImageVis", &Settings::ImageVis},
}};

const Key& keyNamed(std::string_view name)
{
    for (const Key& k : kKeys)
        if (k.key == name)
            return k;
    throw std::invalid_argument("no such setting");
}

struct Reader {
    const IniFile& ini;
    const Key& k;
    Settings& s;
    void operator()(int Settings::*f) const
    {
        const int64_t v = ini.readInteger(k.section, k.key, s.*f);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            s.*f = int(v);
    }
    void operator()(bool Settings::*f) const { s.*f = ini.readBool(k.section, k.key, s.*f); }
    void operator()(QString Settings::*f) const
    {
        s.*f = toQString(ini.readString(k.section, k.key, toSjis(s.*f)));
    }
};

struct Writer {
    IniFile& ini;
    const Key& k;
    const Settings& s;
    void operator()(int Settings::*f) const { ini.writeInteger(k.section, k.key, s.*f); }
    void operator()(bool Settings::*f) const { ini.writeBool(k.section, k.key, s.*f); }
    void operator()(QString Settings::*f) const { ini.writeString(k.section, k.key, toSjis(s.*f)); }
};

} // namespace

Settings readSettings(const IniFile& ini)
{
    Settings s;
    for (const Key& k : kKeys)
        std::visit(Reader{ini, k, s}, k.field);
    s.FontSize = boundedFontSize(s.FontSize);
    return s;
}

void writeSettings(IniFile& ini, const Settings& s, std::initializer_list<std::string_view> keys)
{
    for (std::string_view name : keys) {
        const Key& k = keyNamed(name);
        std::visit(Writer{ini, k, s}, k.field);
    }
}

} // namespace yb
