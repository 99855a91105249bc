// Word boundaries for double-click selection and word-wise caret moves.
// Plain C++, no Qt. Positions are byte offsets into one line without its
// line end; a word never crosses a line end.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace yb {

// A word is a run of characters of one class. Spaces (half-width, full-width
// and Tab) form a class of their own so that word moves can skip them.
enum class CharClass { Space, AsciiWord, Kanji, Hiragana, Katakana, FullWidthAlnum, Other };

CharClass charClass(char16_t u);
// Class of the character starting at pos (pos must not be a trail byte).
CharClass charClassAt(std::string_view line, size_t pos);

// The word holding the character that starts at pos; at the end of a
// non-empty line, the word before it. [first, second) in bytes.
std::pair<size_t, size_t> wordAt(std::string_view line, size_t pos);

// Ctrl+Right: behind the run of characters at pos and the spaces after it.
size_t nextWordStart(std::string_view line, size_t pos);
// Ctrl+Left: to the start of the word before pos, skipping spaces first.
size_t prevWordStart(std::string_view line, size_t pos);

} // namespace yb
