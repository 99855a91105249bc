// Waiting for the lines of a large file that are still being counted (see
// TextBuffer): a command that needs the line of a position not counted yet
// (the end of the text for Ctrl+End, say) waits here with the progress in
// the status bar and the Esc key to stop, instead of freezing the window.
#pragma once

#include <cstdint>

namespace yb {

class TextBuffer;

// Until the lines up to `pos` are known (pos < 0: every line). False when
// the user pressed Esc first; the count goes on in the background.
bool waitForLines(const TextBuffer& buffer, int64_t pos);

} // namespace yb
