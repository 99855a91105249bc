// The settings the program reads from the settings file at start-up and
// writes back: one table of section, key and default (the defaults are the
// values of a fresh Settings), read and written by one loader, so no command
// spells a key or a default of its own.
#pragma once

#include "common/font_names.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace yb {

class IniFile;

inline constexpr int kMinFontSize = 8;
inline constexpr int kMaxFontSize = 22;

// Font sizes read from the settings file or the history keep to the range
// the font dialog and the size step offer.
inline int boundedFontSize(int points) { return std::clamp(points, kMinFontSize, kMaxFontSize); }

struct Settings {
    // Form: the outer frame of the window.
    int windowLeft = 24;
    int windowTop = 24;
    int windowWidth = 692;
    int windowHeight = 470;
    // SETTEI: the program-wide copies the environment dialog changes.
    int tabKeyChoice = 0;
    int tabWidth = 4;
    int backupChoice = 0;
    QString backupFolder;
    // SETTEI: options of the menus.
    bool autoIndent = true;
    bool wordWrap = false;
    bool byteSpaces = false;
    int indentSpaces = 1;
    // FONT: the editor font.
    QString fontName = defaultFontFace();
    int fontSize = 11;
    // SETTEI: the gutter shown.
    bool gutterVisible = true;
    // SETTEI: the folder last chosen by "open from a folder"; empty: none.
    QString chosenFolder;
};

// Every key in table order; a missing key, a value that is no number where
// one is wanted, or a number beyond int's range gives the default. The font
// size is kept within kMinFontSize..kMaxFontSize.
Settings readSettings(const IniFile& ini);

// Writes the named keys ("LEFT", "TAB_CNT", "Name", ...) in the order given.
// A key the table does not hold throws std::invalid_argument.
void writeSettings(IniFile& ini, const Settings& s, std::initializer_list<std::string_view> keys);

} // namespace yb
