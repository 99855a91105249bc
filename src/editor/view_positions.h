// Caret stops in the editor's text: the double-byte rules applied to the
// buffer's lines. A line end (CR LF, a lone CR or a lone LF) is one stop; a
// lead byte standing alone in front of a line end is a character of its own.
// Plain C++, no Qt.
#pragma once

#include <cstdint>

namespace yb {

class TextBuffer;

// The start of the character holding p, or the CR of a CR LF that p splits.
int64_t snapToCharacter(const TextBuffer& buf, int64_t p);

// The caret stop before / after p (p itself at the start / end of the text).
int64_t charBefore(const TextBuffer& buf, int64_t p);
int64_t charAfter(const TextBuffer& buf, int64_t p);

// Word-wise stops (Ctrl+Left / Ctrl+Right); a line end is a stop of its own.
int64_t wordBefore(const TextBuffer& buf, int64_t p);
int64_t wordAfter(const TextBuffer& buf, int64_t p);

// Bytes of the character at p, not counting a line end: 0 at a line end.
int64_t charLengthInLine(const TextBuffer& buf, int64_t p);

} // namespace yb
