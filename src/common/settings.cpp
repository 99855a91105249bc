/*
 * Binds each settings key to a Settings member through a member pointer held in a variant, so one
 * table drives both directions. readSettings visits every entry with Reader, reading into a fresh
 * Settings whose values serve as the defaults. writeSettings visits only the named entries, with
 * Writer.
 */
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

// keyNamed finds entries by key alone, ignoring the section, so key names must stay distinct
// across sections.
const std::array<Key, 16> kKeys = {{
    {"Form", "LEFT", &Settings::windowLeft},
    {"Form", "TOP", &Settings::windowTop},
    {"Form", "WIDTH", &Settings::windowWidth},
    {"Form", "HEIGHT", &Settings::windowHeight},
    {"SETTEI", "TAB_SEL", &Settings::tabKeyChoice},
    {"SETTEI", "TAB_CNT", &Settings::tabWidth},
    {"SETTEI", "WORK_FOL_SW", &Settings::backupChoice},
    {"SETTEI", "WORK_FOL", &Settings::backupFolder},
    {"SETTEI", "MN_AT_INDE", &Settings::autoIndent},
    {"SETTEI", "WORDWRAP", &Settings::wordWrap},
    {"SETTEI", "MN_BYTESP_INS", &Settings::byteSpaces},
    {"SETTEI", "BYTEINS", &Settings::indentSpaces},
    {"FONT", "Name", &Settings::fontName},
    {"FONT", "Size", &Settings::fontSize},
    {"SETTEI", "ImageVis", &Settings::gutterVisible},
    {"SETTEI", "SEL_FOL", &Settings::chosenFolder},
}};

const Key& keyNamed(std::string_view name)
{
    // This is an exact, case-sensitive match, unlike sameName inside IniFile.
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
        // A value beyond int's range leaves the field at its default, so 3000000000 keeps the
        // built-in value.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            s.*f = int(v);
    }
    void operator()(bool Settings::*f) const { s.*f = ini.readBool(k.section, k.key, s.*f); }
    void operator()(QString Settings::*f) const
    {
        // When the key is missing, the default is converted to Shift-JIS and back.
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
    // The clamp is applied after reading, so Size=40 gives 22 and Size=5 gives 8.
    s.fontSize = boundedFontSize(s.fontSize);
    return s;
}

void writeSettings(IniFile& ini, const Settings& s, std::initializer_list<std::string_view> keys)
{
    for (std::string_view name : keys) {
        // An unknown name throws here, after the names before it in the list have already been
        // written.
        const Key& k = keyNamed(name);
        std::visit(Writer{ini, k, s}, k.field);
    }
}

} // namespace yb
