// The colours of mark-up: every tag (from "<" to the next ">") blue, every
// quoted value (from a double quote to the next) red, every comment (from
// "<!--" to "-->") silver, painted in that order over black text, so a
// later kind covers an earlier one. Plain C++ over the document's bytes.
//
// A pass pairs an opening delimiter with the first closing delimiter after
// it, unless another opening delimiter comes first: then the earlier one is
// abandoned and the later one takes over. The range holds both delimiters.
// A closing delimiter with no opening one stays black, and so does an
// opening one with no closing one after it. After a range the next opening
// delimiter is looked for from one byte into the closing one. Delimiters
// count only where a character starts (never on the second byte of a
// double-byte character).
//
// All three passes walk the text once, together, forwards: time linear in
// the text, however many openings are abandoned.
#pragma once

#include "core/color_runs.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace yb {

class TextBuffer;

namespace tagcolour {
constexpr uint32_t Tag = 0xFF0000FF;      // blue
constexpr uint32_t Quoted = 0xFFFF0000;   // red
constexpr uint32_t Comment = 0xFFC0C0C0;  // silver
} // namespace tagcolour

// `top` painted over `base` (each sorted and disjoint): sorted, disjoint
// ranges; touching ranges of one colour are joined.
std::vector<TextColorRange> paintOver(const std::vector<TextColorRange>& base,
                                      const std::vector<TextColorRange>& top);

// The colours after the three passes; what no range covers is black. The
// buffer is read a piece at a time, never copied whole; `progress`, when
// given, hears the position reached after each piece.
std::vector<TextColorRange> tagColourRanges(std::string_view text);
std::vector<TextColorRange> tagColourRanges(const TextBuffer& text,
                                            const std::function<void(int64_t reached)>& progress = {});

} // namespace yb
