/*
 * Advances the buffer's line count toward a position in repeated steps, reporting counted file
 * bytes as progress and pumping input between steps so that Esc can end the wait early.
 */
#include "app/line_count_wait.h"

#include "core/text_buffer.h"
#include "platform/progress_scope.h"
#include "search/input_during_run.h"

#include <QString>

namespace yb {

bool waitForLines(const TextBuffer& buffer, int64_t pos)
{
    const int64_t target = pos < 0 ? buffer.length() : pos;
    // countedLength must go strictly past the target, and a buffer whose lines are all counted
    // ends the wait at once for any target.
    const auto known = [&] { return buffer.linesCounted() || buffer.countedLength() > target; };
    if (known())
        return true;
    bool stopped = false;
    ProgressScope progress(QStringLiteral("行数を数えています"), buffer.fileBytesToCount());
    // After the scope, so that it sees the Esc key first.
    InputDuringRun input([&stopped] { stopped = true; });
    while (!stopped && !known()) {
        buffer.countLinesTo(target, 20);
        progress.step(buffer.countedFileBytes());
        input.pump();
    }
    return !stopped;
}

} // namespace yb
