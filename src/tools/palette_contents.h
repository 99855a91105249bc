// What each character palette holds: the buttons' captions, hints and texts,
// where its rows break and its font size. Palettes 1 to 4 come from fixed
// Shift-JIS code ranges, 6 to 9 from list files beside the program. Plain
// C++, no Qt.
#pragma once

#include "common/list_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace yb {

// The palettes by the numbers they have always had (no 5): 1 to 4 from code
// ranges, 6 to 9 from list files.
enum class PaletteKind {
    CircledNumbers = 1,
    BoxDrawing = 2,
    Symbols1 = 3,
    Symbols2 = 4,
    FaceMarks = 6,
    Words = 7,
    Registered1 = 8,
    Registered2 = 9,
};

struct PaletteItem {
    std::string caption;   // Shift-JIS, shown on the button
    std::string text;      // Shift-JIS, inserted or copied
    std::string hint;      // Shift-JIS; empty: the strip's own hint shows
    // False for a list line that is not whole Shift-JIS characters: its
    // button is shown disabled and empty, and inserts and copies nothing.
    bool usable = true;
};

struct PaletteContents {
    std::vector<PaletteItem> items;
    // 0: the bar wraps its buttons by itself; otherwise row one ends after
    // this many buttons (only when there are more).
    int rowBreakAfter = 0;
    int fontPoints = 12;
};

inline constexpr int PaletteDefaultPoints = 12;
inline constexpr int PaletteWordPoints = 10;   // PaletteKind::Words
inline constexpr int PaletteWordCaptionBytes = 8;

// True for the palettes built from a code range (1 to 4).
bool isCodePalette(PaletteKind kind);
// The list file a palette reads ("ymbkkao.txt" for 6...), or empty for the
// code-range palettes and for values that name no palette.
std::string paletteListFile(PaletteKind kind);
// The font size of the palette's bar.
int paletteFontPoints(PaletteKind kind);
// The forced row break of a list palette (0 for the others).
int paletteRowBreakAfter(PaletteKind kind);

// Palettes 1 to 4; any other value gives no buttons.
PaletteContents codePalette(PaletteKind kind);
// Palettes 6 to 9 from the lines of their list file; lines beyond the
// palette's maximum are ignored. A line whose text would hold a byte that is
// no character (a lone lead byte, a code with no character) gives an
// unusable item in its place, so the buttons after it keep their places.
PaletteContents listPalette(PaletteKind kind, const StringList& lines);

// Whether every character of the text is a whole Shift-JIS character that
// has a code point (a lone lead byte at the end is not).
bool isWholeCharacters(std::string_view text);

// The caption of a registered word: its first 8 bytes, less a lead byte whose
// trail byte the cut left off.
std::string wordCaption(const std::string& word);

} // namespace yb
