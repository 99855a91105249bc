// Keyboard-level editing of the main window, as plain functions on
// Shift-JIS bytes: auto-indent after Enter, block indent and unindent, and
// box drawing with Ctrl and the arrow keys. No Qt, no widget: the main
// window reads the editor, calls these and writes the result through
// SelText, so every change is journalled.
#pragma once

#include "core/text_snapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yb {

// ---- auto-indent ------------------------------------------------------

// The most half-width spaces one key inserts (Tab with a space count, or
// auto-indent with a fixed count). The counts come from the settings file
// unchecked; a damaged one (2147483647) must not hang the program on
// gigabytes of spaces.
inline constexpr int kMaxSpacesPerKey = 1000;

// The indent to insert at the start of the new line after Enter.
// `previousLine` is the line Enter was pressed on (now ending where the caret
// was), `enterCol` the caret's byte column at that moment. In fixed-count
// mode the indent is `byteIns` half-width spaces. Otherwise a line starting
// with a double-byte character gives its leading full-width spaces (81 40),
// any other line its leading half-width spaces and Tabs; either way no more
// than the caret's column. The fixed count is kept within 0..kMaxSpacesPerKey.
std::string autoIndent(std::string_view previousLine, int64_t enterCol,
                       bool byteInsMode, int byteIns);

// ---- block indent / unindent -----------------------------------------

inline constexpr char kSelectLinesMessage[] = "行選択をして下さい";  // UTF-8

// First and last line (zero-based, inclusive) a block command works on.
struct BlockLines {
    int64_t first;
    int64_t last;
    bool operator==(const BlockLines&) const = default;
};

// The lines of a selection from `startLine` (the line of its earlier end) to
// the line and column (`endLine`, `endCol`) of its later end; a selection
// that ends at the start of a line does not take that line. The two ends are
// taken in order, so the same lines come out whichever way the selection was
// made (the remembered anchor may be either end, or stale).
BlockLines blockLineRange(int64_t startLine, int64_t endLine, int64_t endCol);

// The block (the selected lines, from the start of the first to the end of
// the last without its line end) with two half-width spaces put in front of
// every line. Each line keeps its own line end. The block may be a snapshot
// of the document's range, read where it lies, without a copy of it.
std::string blockIndent(std::string_view block);
std::string blockIndent(const TextSnapshot& block);

// The block with at most two leading half-width spaces taken from every line;
// Tabs and full-width spaces stay. Each line keeps its own line end.
std::string blockUnindent(std::string_view block);
std::string blockUnindent(const TextSnapshot& block);

// ---- box drawing -------------------------------------------------------

enum class BoxArrow { Left, Up, Right, Down };

// Two-byte neighbours of the caret at byte column `x` of its line:
// before (the two bytes in front of the caret), at, up (offset x of the line
// above), down (offset x of the line below). Each is shorter or empty where
// the line has fewer bytes; before is empty at x = 0, up on the first line,
// down on the last.
struct BoxNeighbours {
    std::string before;
    std::string at;
    std::string up;
    std::string down;
};
// `lineAbove` / `lineBelow` are absent on the first / last line.
BoxNeighbours boxNeighbours(std::optional<std::string_view> lineAbove, std::string_view line,
                            std::optional<std::string_view> lineBelow, int64_t x);

// The two Shift-JIS bytes of the box-drawing character Ctrl+`arrow` inserts.
std::string boxDrawingChar(BoxArrow arrow, const BoxNeighbours& n);

} // namespace yb
